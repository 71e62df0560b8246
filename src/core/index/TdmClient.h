#pragma once

#include <QObject>
#include <QString>

// The lookup that tells whether a separate index service covers a folder.
//
// The index path is switched off: every folder is reported as not indexed, so a keyword
// search always walks the folder tree itself. No settings file is read and nothing is
// sent anywhere.
class TdmClient : public QObject
{
    Q_OBJECT
public:
    explicit TdmClient(QObject *parent = nullptr);

    // True when Folder is indexed; ServerFolderPath then names it as the service knows
    // it. The caller clears ServerFolderPath before the call.
    bool IsIndexedFolder(const QString &Folder, QString &ServerFolderPath) const;
};
