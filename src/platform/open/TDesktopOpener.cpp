/*
 * Opens items with the desktop's programs through GIO. OpenWithDefault launches asynchronously and
 * reports through a heap-held TDone that launchFinished frees. ApplicationsFor lists the programs
 * for the item's MIME type with the default first. OpenWith starts one chosen desktop entry
 * synchronously on any number of paths.
 */
#include "open/TDesktopOpener.h"

#include "GioHandles.h"
#include "MimeTypeOf.h"

#include <gio/gdesktopappinfo.h>

#include <QFile>

#include <memory>

namespace {

// Turns the native path into a file URI through GFile, which escapes bytes that a URI cannot hold.
QByteArray uriOf(const QByteArray &path)
{
    const GObjectPtr<GFile> file(g_file_new_for_path(path.constData()));
    const GCharPtr uri(g_file_get_uri(file.get()));
    return QByteArray(uri.get());
}

QString noProgramText()
{
    return QStringLiteral("このファイルを開くプログラムが見つかりません。");
}

// Takes back the TDone allocated in OpenWithDefault; it is freed even when empty.
void launchFinished(GObject *, GAsyncResult *result, gpointer data)
{
    const std::unique_ptr<TDesktopOpener::TDone> done(static_cast<TDesktopOpener::TDone *>(data));
    GError *error = nullptr;
    const bool ok = g_app_info_launch_default_for_uri_finish(result, &error);
    const GErrorPtr owned(error);
    if (!*done)
        return;
    // NOT_SUPPORTED means no program handles the type and gets the fixed text; other errors pass
    // on GIO's message.
    if (ok)
        (*done)(QString());
    else if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED))
        (*done)(noProgramText());
    else
        (*done)(error ? QString::fromUtf8(error->message) : noProgramText());
}

} // namespace

// The callback carries only a pointer, so done is moved to the heap and handed to launchFinished.
void TDesktopOpener::OpenWithDefault(const QByteArray &path, TDone done)
{
    const QByteArray uri = uriOf(path);
    g_app_info_launch_default_for_uri_async(uri.constData(), nullptr, nullptr, launchFinished,
                                            new TDone(std::move(done)));
}

QList<TDesktopOpener::TApplication> TDesktopOpener::ApplicationsFor(const QByteArray &path)
{
    const QString type = MimeTypeOf(path).name();
    const QByteArray typeBytes = type.toUtf8();
    // FALSE means the default need not accept URIs. The result may be null when no default is set.
    const GObjectPtr<GAppInfo> preferred(g_app_info_get_default_for_type(typeBytes.constData(), FALSE));

    QList<TApplication> applications;
    auto add = [&](GAppInfo *info) {
        TApplication application;
        application.Id = QString::fromUtf8(g_app_info_get_id(info));
        application.Name = QString::fromUtf8(g_app_info_get_display_name(info));
        // Only themed icons have a name; the first name, the most specific one, is kept.
        if (GIcon *icon = g_app_info_get_icon(info); icon && G_IS_THEMED_ICON(icon)) {
            const gchar *const *names = g_themed_icon_get_names(G_THEMED_ICON(icon));
            if (names && names[0])
                application.IconName = QString::fromUtf8(names[0]);
        }
        application.IsDefault = preferred && g_app_info_equal(info, preferred.get());
        applications.append(application);
    };
    // The default first, also when no index lists it for the type.
    if (preferred)
        add(preferred.get());
    GList *all = g_app_info_get_all_for_type(typeBytes.constData());
    for (GList *item = all; item; item = item->next) {
        GAppInfo *info = G_APP_INFO(item->data);
        // Entries marked not to show are left out, and so is the default, which was already added
        // first.
        if (g_app_info_should_show(info) && !(preferred && g_app_info_equal(info, preferred.get())))
            add(info);
    }
    g_list_free_full(all, g_object_unref);
    return applications;
}

bool TDesktopOpener::OpenWith(const QString &applicationId, const QList<QByteArray> &paths,
                              QString *error)
{
    const QByteArray id = applicationId.toUtf8();
    // Null when no desktop entry has that id; this is reported as no program.
    const GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new(id.constData()));
    if (!info) {
        if (error)
            *error = noProgramText();
        return false;
    }
    GList *files = nullptr;
    for (const QByteArray &path : paths)
        files = g_list_append(files, g_file_new_for_path(path.constData()));
    GError *launchError = nullptr;
    // One launch for all the files, given in order. The list and its GFile references are freed
    // right after.
    const bool ok = g_app_info_launch(G_APP_INFO(info.get()), files, nullptr, &launchError);
    const GErrorPtr owned(launchError);
    g_list_free_full(files, g_object_unref);
    if (!ok && error)
        *error = launchError ? QString::fromUtf8(launchError->message) : noProgramText();
    return ok;
}
