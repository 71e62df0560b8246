/*
 * Exports this object's scriptable slots at the file manager object path on the session bus and
 * then claims the service name. Each incoming call goes to the handler given at construction,
 * tagged with which call it was. m_connection is set only after a successful Register, and the
 * destructor undoes the registration on that same connection.
 */
#include "dbus/TFileManagerService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

const char *const TFileManagerService::ServiceName = "org.freedesktop.FileManager1";
const char *const TFileManagerService::ObjectPath = "/org/freedesktop/FileManager1";

TFileManagerService::TFileManagerService(THandler Handler, QObject *parent)
    : QObject(parent), m_handler(std::move(Handler))
{
}

TFileManagerService::~TFileManagerService()
{
    // Register failed or was never called, so there is nothing to withdraw.
    if (m_connection.isEmpty())
        return;
    QDBusConnection bus(m_connection);
    bus.unregisterObject(QString::fromLatin1(ObjectPath));
    if (bus.interface())
        bus.interface()->unregisterService(QString::fromLatin1(ServiceName));
}

bool TFileManagerService::Register(bool WaitInLine, const QString &ConnectionName)
{
    QDBusConnection bus = ConnectionName.isEmpty()
                              ? QDBusConnection::sessionBus()
                              : QDBusConnection::connectToBus(QDBusConnection::SessionBus, ConnectionName);
    if (!bus.isConnected() || !bus.interface())
        return false;
    // The object first: a call that started this program comes as soon as it owns the name.
    if (!bus.registerObject(QString::fromLatin1(ObjectPath), this, QDBusConnection::ExportScriptableSlots))
        return false;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        QString::fromLatin1(ServiceName),
        WaitInLine ? QDBusConnectionInterface::QueueService : QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    // A queued reply counts only when waiting was asked for. Without it the request is
    // DontQueueService, so any other holder means failure, and DontAllowReplacement keeps a later
    // program from taking the name away once held.
    const bool taken = reply.isValid()
                       && (reply.value() == QDBusConnectionInterface::ServiceRegistered
                           || (WaitInLine && reply.value() == QDBusConnectionInterface::ServiceQueued));
    if (!taken) {
        // The object is withdrawn so that a failed attempt leaves nothing exported on the bus.
        bus.unregisterObject(QString::fromLatin1(ObjectPath));
        return false;
    }
    // The name lets the destructor find this connection again, whether it is the shared session
    // bus or one opened under ConnectionName.
    m_connection = bus.name();
    return true;
}

void TFileManagerService::ShowFolders(const QStringList &URIs, const QString &StartupId)
{
    // The three slots differ only in the TCall they pass; the URIs and startup id go to the
    // handler unchanged.
    m_handler(ShowFoldersCall, URIs, StartupId);
}

void TFileManagerService::ShowItems(const QStringList &URIs, const QString &StartupId)
{
    m_handler(ShowItemsCall, URIs, StartupId);
}

void TFileManagerService::ShowItemProperties(const QStringList &URIs, const QString &StartupId)
{
    m_handler(ShowItemPropertiesCall, URIs, StartupId);
}
