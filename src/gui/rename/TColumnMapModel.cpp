/*
 * Presents a flat table whose columns are picked from a source model by a column list. Value
 * columns pass reads, flags and edits to the mapped source cell; Arrow columns show a fixed text;
 * Mark columns turn the source's Boolean into an icon and a tooltip. Rows match the source row for
 * row. Source resets are relayed as resets, and source data changes are translated to every view
 * column that maps a changed source column. A destroyed source leaves an empty model, since
 * m_source is a guarded pointer.
 */
#include "rename/TColumnMapModel.h"

#include "rename/RenameMarkIcon.h"

#include <QColor>

TColumnMapModel::TColumnMapModel(QAbstractItemModel *Source, QList<TColumn> Columns, QObject *Parent)
    : QAbstractTableModel(Parent), m_source(Source), m_columns(std::move(Columns)),
      m_collision(RenameMarkIcon(true)), m_good(RenameMarkIcon(false))
{
    // A source reset resets this model too, so views refit and reread everything.
    connect(Source, &QAbstractItemModel::modelAboutToBeReset, this, &TColumnMapModel::beginResetModel);
    connect(Source, &QAbstractItemModel::modelReset, this, &TColumnMapModel::endResetModel);
    connect(Source, &QAbstractItemModel::dataChanged, this, &TColumnMapModel::SourceDataChanged);
}

QString TColumnMapModel::ArrowText()
{
    return QStringLiteral("⇒");
}

int TColumnMapModel::rowCount(const QModelIndex &Parent) const
{
    // Zero rows once the source is gone; there are never child rows.
    return Parent.isValid() || !m_source ? 0 : m_source->rowCount();
}

int TColumnMapModel::columnCount(const QModelIndex &Parent) const
{
    return Parent.isValid() ? 0 : int(m_columns.size());
}

QModelIndex TColumnMapModel::SourceIndex(const QModelIndex &Index) const
{
    const TColumn &Column = m_columns.at(Index.column());
    // Arrow columns have no source cell, so they get an invalid index.
    return Column.Kind == TKind::Arrow ? QModelIndex() : m_source->index(Index.row(), Column.Source);
}

QVariant TColumnMapModel::data(const QModelIndex &Index, int Role) const
{
    if (!Index.isValid() || !m_source)
        return {};
    const TColumn &Column = m_columns.at(Index.column());
    switch (Column.Kind) {
    case TKind::Arrow:
        if (Role == Qt::DisplayRole)
            return ArrowText();
        if (Role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    case TKind::Mark: {
        // The source cell's edit value as a Boolean, e.g. true gives the red × and the "cannot
        // change" tooltip.
        const bool Collides = SourceIndex(Index).data(Qt::EditRole).toBool();
        if (Role == Qt::DecorationRole)
            return Collides ? m_collision : m_good;
        if (Role == Qt::ToolTipRole)
            return Collides ? QStringLiteral("変更できません") : QStringLiteral("変更できます");
        return {};
    }
    case TKind::Value:
        break;
    }
    // A value that carries a warning shows it in the warning colour too.
    if (Role == Qt::ForegroundRole && !SourceIndex(Index).data(Qt::ToolTipRole).toString().isEmpty())
        return QColor(0xb0, 0x50, 0x00);
    // Value columns pass every other role to the source cell unchanged.
    return SourceIndex(Index).data(Role);
}

QVariant TColumnMapModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation == Qt::Horizontal && Role == Qt::DisplayRole && Section >= 0
        && Section < m_columns.size())
        return m_columns.at(Section).Caption;
    return QAbstractTableModel::headerData(Section, Orientation, Role);
}

Qt::ItemFlags TColumnMapModel::flags(const QModelIndex &Index) const
{
    if (!Index.isValid() || !m_source)
        return Qt::NoItemFlags;
    // Arrow and Mark cells can be selected but never edited.
    if (m_columns.at(Index.column()).Kind != TKind::Value)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return m_source->flags(SourceIndex(Index));
}

bool TColumnMapModel::setData(const QModelIndex &Index, const QVariant &Value, int Role)
{
    // Only Value cells write to the source; the view hears of the change only through
    // SourceDataChanged when the source reports it.
    if (!Index.isValid() || !m_source || m_columns.at(Index.column()).Kind != TKind::Value)
        return false;
    return m_source->setData(SourceIndex(Index), Value, Role);
}

void TColumnMapModel::SourceDataChanged(const QModelIndex &TopLeft, const QModelIndex &BottomRight)
{
    // Several view columns may map one source column, and each is notified; e.g. source columns 3
    // to 5 changing in rows 2 to 4 emit rows 2 to 4 of every view column whose source is 3, 4 or
    // 5.
    for (int Column = 0; Column < m_columns.size(); ++Column) {
        const TColumn &Mapped = m_columns.at(Column);
        // Arrow columns are skipped, as they map no source column.
        if (Mapped.Kind != TKind::Arrow && Mapped.Source >= TopLeft.column()
            && Mapped.Source <= BottomRight.column())
            Q_EMIT dataChanged(index(TopLeft.row(), Column), index(BottomRight.row(), Column));
    }
}
