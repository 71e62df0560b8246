#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What the properties dialog shows of one item.
struct TItemProperties
{
    QString Name;
    QString Kind;     // the type's description, e.g. "プレーンテキスト文書"
    QString Location; // the folder it lies in
    qint64 Size = -1; // bytes; -1 for a folder
    QDateTime Created; // invalid where the file system keeps no birth time
    QDateTime Modified;
    QString Permissions; // e.g. "rw-r--r--"
    QString Owner;
    bool IsFolder = false;
    bool IsLink = false;

    // False when the item cannot be read (gone, no access).
    static bool Read(const QByteArray &path, TItemProperties &properties);
};
