#pragma once

#include "grid/TGridColumns.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QVariant>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class TdmFileList;
class TGridHeader;
class TGridModel;
class TGridView;
class TGroupByBox;
class TTextWidths;

// The grid of the extended page over the file list: sortable by several columns,
// groupable through the box above its headers, with the files' pictures in the name
// column. Follows a running walk without re-sorting or measuring what it showed before.
class TFileGrid : public QWidget
{
    Q_OBJECT
public:
    using SortKey = TGridColumns::SortKey;

    // What an export writes: the visible columns in their on-screen order, and the rows.
    struct TExport
    {
        QStringList Header;
        QList<QVariantList> Rows;
    };

    explicit TFileGrid(TdmFileList *fileList, QWidget *parent = nullptr);
    ~TFileGrid() override;

    // Hides the folder column and the level and name-field columns.
    void HideSplitColumns();
    // Shows the split columns that the rows so far need; never hides one.
    void UpdateGridColumns(bool showSplitFolder, bool showSplitFields);
    // Fits the column widths to their contents.
    void FitColumns();
    // Writes the walk's progress: the folder being listed (the walk's CurrentScanFolder
    // at its latest step) and the count of what was found.
    void ShowScanStatus(const QString &scanFolder, QLabel *statusText, QLabel *scanStatusLabel);
    // Gives the grid the focus on its first row.
    void FocusFirstRow();
    // Does to the current row what a double-click does.
    void OpenCurrent();
    void SelectAll();
    bool IsGrouped() const;

    // The exact paths of the selected rows in grid order; group rows carry none.
    QList<QByteArray> GetSelectedPaths() const;
    // The grid as an export writes it (all rows, or the selected ones).
    TExport ExportTable(bool selectedOnly) const;

    void SetSorting(const QList<SortKey> &sorting);
    QList<SortKey> Sorting() const;
    void SetGrouping(const QList<SortKey> &grouping);
    QList<SortKey> Grouping() const;
    void SetColumnVisible(int column, bool visible);
    bool IsColumnVisible(int column) const;
    // Fits one column to the rows, sampled; the name column at most 300 wide plus its
    // picture, the folder and folder level columns at most 300.
    void FitColumn(int column);

    TGridModel *Model() const { return m_model; }
    TGridView *View() const { return m_view; }
    TGridHeader *Header() const { return m_header; }
    TGroupByBox *GroupByBox() const { return m_groupBox; }

public Q_SLOTS:
    void CollapseAll();
    void ExpandAll();

Q_SIGNALS:
    // Whether any column is grouped now; collapse and expand are offered only then.
    void GroupingChanged(bool grouped);
    // A data row was double-clicked.
    void RowDoubleClicked(const QByteArray &path, bool isFolder);
    // The sizing edge of the name column's header was double-clicked (the column is fitted).
    void FileNameEdgeDoubleClicked();
    // A right-click (or the menu key) on selected rows.
    void ContextMenuRequested(const QList<QByteArray> &paths, const QPoint &globalPos);
    // The Delete key, with any modifiers but Shift alone.
    void DeleteRequested();
    // Files were dropped onto the grid from another program (already shown to the user).
    void FilesDropped(const QList<QByteArray> &paths);
    // Items dropped onto a folder row made these.
    void ItemsTransferred(const QList<QByteArray> &made);

private:
    void applyVisibility(int column);
    void sortClicked(int column, bool add, bool remove);
    void groupDropped(int column, int level);
    void ungroupDropped(int column, int visualIndex);
    void groupDirectionClicked(int column);
    void ungroupAll();
    void showDroppedFiles(const QList<QByteArray> &paths);
    int contentWidth(int column, const std::vector<int> &rows);
    int headerWidth(int column) const;
    void prepareMeasuring();
    void applyFit(int column);

    TdmFileList *m_fileList;
    TGridModel *m_model;
    TGroupByBox *m_groupBox;
    TGridHeader *m_header;
    TGridView *m_view;
    std::array<bool, TGridColumns::Count> m_wanted{};  // visible unless grouped
    std::array<int, TGridColumns::Count> m_content{};  // widest cell measured so far
    std::array<int, TGridColumns::Count> m_fitted{};   // the width the last fit gave
    int m_measuredRows = 0;
    bool m_fitOnMerge = false; // a fit was asked for since the grid last took in rows
    std::unique_ptr<TTextWidths> m_widths;
    QFont m_widthsFont;
    QFont m_headerFont;
    std::array<int, TGridColumns::Count> m_headerWidths{};
};
