#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QPointer>

// A view's columns over one of the wizard's tables: each column shows a column of the
// table under its own caption, the arrow "⇒", or a mark image for a Boolean column. The
// table stays the only place that holds and edits the data.
class TColumnMapModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class TKind {
        Value, // the source column's value
        Arrow, // "⇒" in every cell
        Mark,  // a red × where the source column is true, a green flag where false
    };

    struct TColumn
    {
        QString Caption;
        TKind Kind = TKind::Value;
        int Source = -1; // the source column for Value and Mark
    };

    TColumnMapModel(QAbstractItemModel *Source, QList<TColumn> Columns, QObject *Parent = nullptr);

    static QString ArrowText(); // "⇒"

    int rowCount(const QModelIndex &Parent = {}) const override;
    int columnCount(const QModelIndex &Parent = {}) const override;
    QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &Index) const override;
    bool setData(const QModelIndex &Index, const QVariant &Value, int Role = Qt::EditRole) override;

private:
    QModelIndex SourceIndex(const QModelIndex &Index) const;
    void SourceDataChanged(const QModelIndex &TopLeft, const QModelIndex &BottomRight);

    QPointer<QAbstractItemModel> m_source;
    QList<TColumn> m_columns;
    QIcon m_collision;
    QIcon m_good;
};
