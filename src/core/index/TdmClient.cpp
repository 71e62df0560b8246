#include "TdmClient.h"

TdmClient::TdmClient(QObject *parent) : QObject(parent) {}

bool TdmClient::IsIndexedFolder(const QString &Folder, QString &ServerFolderPath) const
{
    Q_UNUSED(Folder);
    Q_UNUSED(ServerFolderPath);
    return false;
}
