#pragma once

#include <QAbstractTableModel>

class TFileTable;

// The table model over the file list, through which views follow it.
//
// A walk step appends many rows; while the step runs, the views need not follow each
// append. DisableControls() holds the notifications back and EnableControls() catches
// the views up in one go: one insertion, or one reset if the list was emptied meanwhile.
class TFileListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TFileListModel(const TFileTable &table, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disabled > 0; }

    // Called by the owner of the table after it changed.
    void TableAppended();
    void TableCleared();

private:
    void catchUp();

    const TFileTable &m_table;
    int m_shownRows = 0;
    int m_disabled = 0;
    bool m_resetPending = false;
};
