#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

enum class TTransferKind
{
    Copy,
    Move,
    Link, // a symbolic link to the item
};

// One item of a paste or a drop: where it goes, or why it does not.
struct TTransferItem
{
    QByteArray Source;
    QByteArray Target;   // in the target folder; a free numbered name for a copy beside itself
    QString Refused;     // why the item is left alone; empty when it goes
    bool Unchanged = false; // moved into the folder it is in: nothing to do
};

// What a paste or a drop of items into a folder does with each item, decided before any
// file is touched. Paths are native bytes.
class TTransferPlan
{
public:
    static QList<TTransferItem> Make(TTransferKind kind, const QList<QByteArray> &sources, const QByteArray &folder);

    // Whether two paths name the same folder (or the same item).
    static bool IsSameFolder(const QByteArray &a, const QByteArray &b);
    // Whether `folder` is the folder `source` or lies inside it, links resolved.
    static bool IsWithin(const QByteArray &folder, const QByteArray &source);
    // The first of "name (2).ext", "name (3).ext"… that is free in `folder`.
    static QByteArray FreeName(const QByteArray &folder, const QByteArray &name);
    // A folder's own path joined with a name, without a doubled "/" at the root.
    static QByteArray Join(const QByteArray &folder, const QByteArray &name);
    // The reason given for a folder put into itself.
    static QString IntoItselfReason();
};
