/*
 * Wraps Window in a handler that turns each bus call's URIs, as UTF-8 bytes, into a start request:
 * ShowFolders opens them, the other calls select them, and ShowItemProperties also asks for
 * properties.
 */
#include "mainwindow/FileManagerCalls.h"

#include "cli/TStartRequest.h"
#include "mainwindow/TDornMainForm.h"

TFileManagerService::THandler FileManagerCallsFor(TDornMainForm *Window)
{
    return [Window](TFileManagerService::TCall Call, const QStringList &Uris, const QString &) {
        QList<QByteArray> locations;
        for (const QString &uri : Uris)
            locations << uri.toUtf8();
        const TStartRequest::TMode mode =
            Call == TFileManagerService::ShowFoldersCall ? TStartRequest::Open : TStartRequest::Select;
        Window->ShowRequest(TStartRequest::For(locations, mode, QByteArrayLiteral("/")),
                            Call == TFileManagerService::ShowItemPropertiesCall);
    };
}
