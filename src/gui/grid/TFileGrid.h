#pragma once

#include <QWidget>

class QLabel;
class QStatusBar;
class QTableView;
class TdmFileList;

// The grid of the extended page over the file list.
class TFileGrid : public QWidget
{
    Q_OBJECT
public:
    explicit TFileGrid(TdmFileList *fileList, QWidget *parent = nullptr);

    // Hides the folder column and the level and name-field columns.
    void HideSplitColumns();
    // Shows the split columns that the rows so far need; never hides one.
    void UpdateGridColumns(bool showSplitFolder, bool showSplitFields);
    // Fits the column widths to their contents.
    void FitColumns();
    // Writes the walk's progress: the folder being listed and the count of what was found.
    void ShowScanStatus(QStatusBar *bottomStatusBar, QLabel *scanStatusLabel);
    // Gives the grid the focus on its first row.
    void FocusFirstRow();
    bool IsGrouped() const { return false; }

public Q_SLOTS:
    void CollapseAll() {}
    void ExpandAll() {}

Q_SIGNALS:
    // Whether any column is grouped now; collapse and expand are offered only then.
    void GroupingChanged(bool grouped);

private:
    TdmFileList *m_fileList;
    QTableView *m_view;
};
