#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The freedesktop file manager interface (org.freedesktop.FileManager1 on the session
// bus): how other programs, a browser's "show in folder" for one, ask the file manager to
// show folders, items in their folder, or items' properties. The first Dorn to take the
// name serves the calls.
class TFileManagerService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    enum TCall { ShowFoldersCall, ShowItemsCall, ShowItemPropertiesCall };
    // Uris as the caller sent them; StartupId, when not empty, lets the window come to the
    // front on the caller's behalf.
    using THandler = std::function<void(TCall Call, const QStringList &Uris, const QString &StartupId)>;

    static const char *const ServiceName;
    static const char *const ObjectPath;

    explicit TFileManagerService(THandler Handler, QObject *parent = nullptr);
    ~TFileManagerService() override;

    // Serves the calls on the session bus (a connection of its own when ConnectionName is
    // given). Returns false when there is no session bus, or when another program holds
    // the name and WaitInLine is false; with WaitInLine this one takes over the name when
    // the holder ends.
    bool Register(bool WaitInLine, const QString &ConnectionName = QString());

public Q_SLOTS:
    Q_SCRIPTABLE void ShowFolders(const QStringList &URIs, const QString &StartupId);
    Q_SCRIPTABLE void ShowItems(const QStringList &URIs, const QString &StartupId);
    Q_SCRIPTABLE void ShowItemProperties(const QStringList &URIs, const QString &StartupId);

private:
    THandler m_handler;
    QString m_connection; // the connection the object is registered on
};
