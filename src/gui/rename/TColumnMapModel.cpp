#include "rename/TColumnMapModel.h"

#include "rename/RenameMarkIcon.h"

TColumnMapModel::TColumnMapModel(QAbstractItemModel *Source, QList<TColumn> Columns, QObject *Parent)
    : QAbstractTableModel(Parent), FSource(Source), FColumns(std::move(Columns)),
      FCollision(RenameMarkIcon(true)), FGood(RenameMarkIcon(false))
{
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
    return Parent.isValid() || !FSource ? 0 : FSource->rowCount();
}

int TColumnMapModel::columnCount(const QModelIndex &Parent) const
{
    return Parent.isValid() ? 0 : int(FColumns.size());
}

QModelIndex TColumnMapModel::SourceIndex(const QModelIndex &Index) const
{
    const TColumn &Column = FColumns.at(Index.column());
    return Column.Kind == TKind::Arrow ? QModelIndex() : FSource->index(Index.row(), Column.Source);
}

QVariant TColumnMapModel::data(const QModelIndex &Index, int Role) const
{
    if (!Index.isValid() || !FSource)
        return {};
    const TColumn &Column = FColumns.at(Index.column());
    switch (Column.Kind) {
    case TKind::Arrow:
        if (Role == Qt::DisplayRole)
            return ArrowText();
        if (Role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    case TKind::Mark: {
        const bool Collides = SourceIndex(Index).data(Qt::EditRole).toBool();
        if (Role == Qt::DecorationRole)
            return Collides ? FCollision : FGood;
        if (Role == Qt::ToolTipRole)
            return Collides ? QStringLiteral("変更できません") : QStringLiteral("変更できます");
        return {};
    }
    case TKind::Value:
        break;
    }
    return SourceIndex(Index).data(Role);
}

QVariant TColumnMapModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation == Qt::Horizontal && Role == Qt::DisplayRole && Section >= 0
        && Section < FColumns.size())
        return FColumns.at(Section).Caption;
    return QAbstractTableModel::headerData(Section, Orientation, Role);
}

Qt::ItemFlags TColumnMapModel::flags(const QModelIndex &Index) const
{
    if (!Index.isValid() || !FSource)
        return Qt::NoItemFlags;
    if (FColumns.at(Index.column()).Kind != TKind::Value)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return FSource->flags(SourceIndex(Index));
}

bool TColumnMapModel::setData(const QModelIndex &Index, const QVariant &Value, int Role)
{
    if (!Index.isValid() || !FSource || FColumns.at(Index.column()).Kind != TKind::Value)
        return false;
    return FSource->setData(SourceIndex(Index), Value, Role);
}

void TColumnMapModel::SourceDataChanged(const QModelIndex &TopLeft, const QModelIndex &BottomRight)
{
    for (int Column = 0; Column < FColumns.size(); ++Column) {
        const TColumn &Mapped = FColumns.at(Column);
        if (Mapped.Kind != TKind::Arrow && Mapped.Source >= TopLeft.column()
            && Mapped.Source <= BottomRight.column())
            Q_EMIT dataChanged(index(TopLeft.row(), Column), index(BottomRight.row(), Column));
    }
}
