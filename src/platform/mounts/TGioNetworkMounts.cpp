/*
 * Implements the network-mount service on GIO, asynchronously. Mount turns the checked address
 * into a GFile and starts g_file_mount_enclosing_volume. It hands a heap TMountJob to GIO, which
 * passes it to the ask-password and ask-question handlers and finally to mountFinished, which
 * frees it. Unmount does the same with a TUnmountJob and unmountFinished. All running mounts share
 * m_cancellable, so CancelMounts stops every one of them at once. Listing and unmounting both walk
 * the volume monitor's mounts through forEachMount.
 */
#include "mounts/TGioNetworkMounts.h"

#include "GioHandles.h"
#include "mounts/TMountErrorText.h"
#include "mounts/TNetworkAddress.h"

namespace {

// Everything one mount needs until its callback runs. The job owns the GFile, the mount operation
// and its own reference to the cancellable.
struct TMountJob
{
    INetworkMounts::TPrompts Prompts;
    INetworkMounts::TMountDone Done;
    GObjectPtr<GFile> File;
    GObjectPtr<GMountOperation> Operation;
    GObjectPtr<GCancellable> Cancellable;
    QString Uri;
    // The user declined a question; backends then fail in their own ways (gvfs's WebDAV
    // with "permission denied"), and the failure is the user's cancel.
    bool Declined = false;
};

struct TUnmountJob
{
    INetworkMounts::TUnmountDone Done;
    GObjectPtr<GMount> Mount;
};

// Takes ownership of a g_malloc'd string and frees it after converting it. A null pointer gives an
// empty QString.
QString takeText(gchar *text)
{
    const GCharPtr owned(text);
    return QString::fromUtf8(owned.get());
}

// A null error or one outside the GIO domain becomes G_IO_ERROR_FAILED, so TMountErrorText gives
// its generic text with the detail.
int gioCode(const GError *error)
{
    return error && error->domain == G_IO_ERROR ? error->code : G_IO_ERROR_FAILED;
}

QString messageOf(const GError *error)
{
    return error ? QString::fromUtf8(error->message) : QString();
}

// Handler for the operation's "ask-password" signal. Every path replies exactly once: ABORTED when
// there is no prompt or the user declines, otherwise HANDLED.
void askPassword(GMountOperation *operation, const gchar *message, const gchar *defaultUser,
                 const gchar *defaultDomain, GAskPasswordFlags flags, gpointer data)
{
    auto *job = static_cast<TMountJob *>(data);
    if (!job->Prompts.AskCredentials) {
        job->Declined = true;
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    INetworkMounts::TCredentialsRequest request;
    request.Message = QString::fromUtf8(message);
    request.DefaultUser = QString::fromUtf8(defaultUser);
    request.DefaultDomain = QString::fromUtf8(defaultDomain);
    // Each flag bit becomes its own bool in the request passed to the dialog.
    request.NeedUser = flags & G_ASK_PASSWORD_NEED_USERNAME;
    request.NeedDomain = flags & G_ASK_PASSWORD_NEED_DOMAIN;
    request.NeedPassword = flags & G_ASK_PASSWORD_NEED_PASSWORD;
    request.AnonymousAllowed = flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED;

    std::optional<INetworkMounts::TCredentials> answer = job->Prompts.AskCredentials(request);
    if (!answer) {
        job->Declined = true;
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    // Neither gvfs nor a keyring may keep the password.
    g_mount_operation_set_password_save(operation, G_PASSWORD_SAVE_NEVER);
    g_mount_operation_set_anonymous(operation, answer->Anonymous);
    if (!answer->Anonymous) {
        g_mount_operation_set_username(operation, answer->User.toUtf8().constData());
        g_mount_operation_set_domain(operation, answer->Domain.toUtf8().constData());
        // The UTF-8 copy and the answer's password are overwritten with zeros once they have been
        // handed to the operation.
        QByteArray password = answer->Password.toUtf8();
        g_mount_operation_set_password(operation, password.constData());
        password.fill('\0');
        answer->Password.fill(QLatin1Char('\0'));
    }
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
}

// Handler for "ask-question". The choices are a null-terminated array, and a null array yields no
// choices.
void askQuestion(GMountOperation *operation, const gchar *message, const gchar **choices, gpointer data)
{
    auto *job = static_cast<TMountJob *>(data);
    QStringList texts;
    for (const gchar **choice = choices; choice && *choice; ++choice)
        texts << QString::fromUtf8(*choice);
    const std::optional<int> chosen = job->Prompts.AskQuestion
                                          ? job->Prompts.AskQuestion(QString::fromUtf8(message), texts)
                                          : std::nullopt;
    // An index outside the offered choices is treated the same as no answer.
    if (!chosen || *chosen < 0 || *chosen >= texts.size()) {
        job->Declined = true;
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    g_mount_operation_set_choice(operation, *chosen);
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
}

// Takes back the job that Mount released, so it is freed on every completion.
void mountFinished(GObject *, GAsyncResult *asyncResult, gpointer data)
{
    const std::unique_ptr<TMountJob> job(static_cast<TMountJob *>(data));
    GError *error = nullptr;
    const bool mounted = g_file_mount_enclosing_volume_finish(job->File.get(), asyncResult, &error);
    const GErrorPtr owned(error);

    INetworkMounts::TMountResult result;
    result.Uri = job->Uri;
    // ALREADY_MOUNTED counts as success, as the interface promises; the local path is filled in
    // just as for a new mount.
    if (mounted || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED)) {
        // gvfs shows a mounted location in the file system through its FUSE daemon.
        result.LocalPath = takeText(g_file_get_path(job->File.get()));
    } else if (job->Declined || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)
               || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_FAILED_HANDLED)) {
        // A decline is reported as a cancel, because backends turn it into various other errors.
        result.Cancelled = true;
    } else {
        result.Error = TMountErrorText::For(TMountErrorText::TStep::Mount, gioCode(error), messageOf(error));
    }
    if (job->Done)
        job->Done(result);
}

// Takes back the released unmount job. NOT_MOUNTED counts as success, so done receives empty text.
void unmountFinished(GObject *, GAsyncResult *asyncResult, gpointer data)
{
    const std::unique_ptr<TUnmountJob> job(static_cast<TUnmountJob *>(data));
    GError *error = nullptr;
    const bool unmounted = g_mount_unmount_with_operation_finish(job->Mount.get(), asyncResult, &error);
    const GErrorPtr owned(error);
    QString text;
    if (!unmounted && !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_MOUNTED))
        text = TMountErrorText::For(TMountErrorText::TStep::Unmount, gioCode(error), messageOf(error));
    if (job->Done)
        job->Done(text);
}

// Calls `visit` with each mount of the volume monitor and its root, until it returns true.
template <typename TVisit>
void forEachMount(TVisit visit)
{
    // g_volume_monitor_get_mounts returns a reference for each mount, and all of them are dropped
    // after the loop. A shadowed mount is skipped because another mount covers it.
    const GObjectPtr<GVolumeMonitor> monitor(g_volume_monitor_get());
    GList *mounts = g_volume_monitor_get_mounts(monitor.get());
    for (GList *item = mounts; item; item = item->next) {
        GMount *mount = G_MOUNT(item->data);
        if (g_mount_is_shadowed(mount))
            continue;
        const GObjectPtr<GFile> root(g_mount_get_root(mount));
        if (visit(mount, root.get()))
            break;
    }
    g_list_free_full(mounts, g_object_unref);
}

} // namespace

// One cancellable, created up front, is shared by every mount started until the next CancelMounts.
TGioNetworkMounts::TGioNetworkMounts() : m_cancellable(g_cancellable_new())
{
}

TGioNetworkMounts::~TGioNetworkMounts()
{
    g_object_unref(m_cancellable);
}

// A refused address is reported through done before Mount returns, and GIO is never called.
void TGioNetworkMounts::Mount(const QString &address, TPrompts prompts, TMountDone done)
{
    const TNetworkAddress::TParsed parsed = TNetworkAddress::Parse(address);
    if (parsed.Uri.isEmpty()) {
        TMountResult result;
        result.Error = parsed.Error;
        if (done)
            done(result);
        return;
    }
    auto job = std::make_unique<TMountJob>();
    job->Prompts = std::move(prompts);
    job->Done = std::move(done);
    job->Uri = parsed.Uri;
    job->File.reset(g_file_new_for_uri(parsed.Uri.toUtf8().constData()));
    job->Operation.reset(g_mount_operation_new());
    // The job keeps its own reference, so the mount still holds a valid object after CancelMounts
    // replaces the member.
    job->Cancellable.reset(G_CANCELLABLE(g_object_ref(m_cancellable)));
    // The handlers get the raw job pointer. This is valid while the operation lives, because the
    // job owns the operation.
    g_signal_connect(job->Operation.get(), "ask-password", G_CALLBACK(askPassword), job.get());
    g_signal_connect(job->Operation.get(), "ask-question", G_CALLBACK(askQuestion), job.get());

    // From here the job belongs to mountFinished.
    TMountJob *pending = job.release();
    g_file_mount_enclosing_volume(pending->File.get(), G_MOUNT_MOUNT_NONE, pending->Operation.get(),
                                  pending->Cancellable.get(), mountFinished, pending);
}

// Cancels every mount holding the current cancellable, then starts a fresh one so later mounts do
// not begin already cancelled.
void TGioNetworkMounts::CancelMounts()
{
    g_cancellable_cancel(m_cancellable);
    g_object_unref(m_cancellable);
    m_cancellable = g_cancellable_new();
}

// Lists only mounts whose root uses a network scheme. LocalPath is empty when GIO gives no path
// for the root.
QList<INetworkMounts::TMount> TGioNetworkMounts::NetworkMounts()
{
    QList<TMount> found;
    // Returns false to keep visiting, so every mount is listed.
    forEachMount([&](GMount *mount, GFile *root) {
        const GCharPtr scheme(g_file_get_uri_scheme(root));
        if (!scheme || !TNetworkAddress::IsNetworkScheme(QString::fromUtf8(scheme.get())))
            return false;
        found.append({takeText(g_mount_get_name(mount)), takeText(g_file_get_uri(root)),
                      takeText(g_file_get_path(root))});
        return false;
    });
    return found;
}

// Finds the first mount whose root URI equals uri exactly, string for string.
void TGioNetworkMounts::Unmount(const QString &uri, TUnmountDone done)
{
    GObjectPtr<GMount> target;
    forEachMount([&](GMount *mount, GFile *root) {
        if (takeText(g_file_get_uri(root)) != uri)
            return false;
        // Takes a reference of its own, because forEachMount drops the list's references when it
        // returns.
        target.reset(G_MOUNT(g_object_ref(mount)));
        return true;
    });
    if (!target) {
        // Gone already: what the user asked for holds.
        if (done)
            done(QString());
        return;
    }
    auto job = std::make_unique<TUnmountJob>();
    job->Done = std::move(done);
    job->Mount = std::move(target);
    // From here the job belongs to unmountFinished.
    TUnmountJob *pending = job.release();
    // No operation: files in use fail the unmount with a busy error instead of a question.
    g_mount_unmount_with_operation(pending->Mount.get(), G_MOUNT_UNMOUNT_NONE, nullptr, nullptr,
                                   unmountFinished, pending);
}
