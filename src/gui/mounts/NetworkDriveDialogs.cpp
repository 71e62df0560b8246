/*
 * Runs each network drive dialog modally and returns the local folder path it reports once
 * accepted, or an empty text when the dialog is cancelled.
 */
#include "mounts/NetworkDriveDialogs.h"

#include "mounts/TNetworkConnectDialog.h"
#include "mounts/TNetworkDisconnectDialog.h"

QString ShowNetworkConnectDialog(QWidget *owner, INetworkMounts &mounts)
{
    TNetworkConnectDialog dialog(mounts, owner);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.Result().LocalPath;
}

QString ShowNetworkDisconnectDialog(QWidget *owner, INetworkMounts &mounts)
{
    TNetworkDisconnectDialog dialog(mounts, owner);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.Unmounted().LocalPath;
}
