/*
 * Maps a GIO error code to a Japanese message. Permission and cancellation messages differ between
 * connecting and disconnecting. Any code not listed gets a generic message for the step, with
 * GIO's own detail appended.
 */
#include "mounts/TMountErrorText.h"

#include "errors/FileErrorText.h"

#include <gio/gio.h>

QString TMountErrorText::For(TStep step, int code, const QString &detail)
{
    switch (code) {
    case G_IO_ERROR_NOT_FOUND:
        return QStringLiteral("指定されたネットワークの場所が見つかりません。アドレスを確認してください。");
    case G_IO_ERROR_HOST_NOT_FOUND:
        return QStringLiteral("サーバーが見つかりません。サーバー名を確認してください。");
    case G_IO_ERROR_PERMISSION_DENIED:
        // For a mount, the shared access-denied wording gets a hint about user name and password;
        // an unmount gets its own wording.
        return step == TStep::Mount ? FileErrorText::Text(FileErrorText::TReason::AccessDenied)
                                          + QStringLiteral("。ユーザー名とパスワードを確認してください。")
                                    : QStringLiteral("この場所を切断する権限がありません。");
    case G_IO_ERROR_NOT_SUPPORTED:
        return QStringLiteral("この種類のアドレスには接続できません。"
                              "ネットワークの場所を扱う gvfs が入っていないか、動作していません。");
    // A user's cancel and an error the operation already handled read the same.
    case G_IO_ERROR_CANCELLED:
    case G_IO_ERROR_FAILED_HANDLED:
        return step == TStep::Mount ? QStringLiteral("接続を取り消しました。")
                                    : QStringLiteral("切断を取り消しました。");
    case G_IO_ERROR_TIMED_OUT:
        return QStringLiteral("サーバーから応答がありません。");
    case G_IO_ERROR_CONNECTION_REFUSED:
        return QStringLiteral("サーバーが接続を拒否しました。");
    case G_IO_ERROR_NETWORK_UNREACHABLE:
    case G_IO_ERROR_HOST_UNREACHABLE:
        return QStringLiteral("ネットワークに接続できません。");
    case G_IO_ERROR_INVALID_ARGUMENT:
    case G_IO_ERROR_INVALID_FILENAME:
        return QStringLiteral("アドレスの形式が正しくありません。");
    case G_IO_ERROR_BUSY:
        return QStringLiteral("この場所のファイルが使用中のため切断できません。ファイルを閉じてからもう一度お試しください。");
    case G_IO_ERROR_NOT_MOUNTED:
        return QStringLiteral("この場所は接続されていません。");
    default:
        break;
    }
    const QString text = step == TStep::Mount ? QStringLiteral("ネットワークの場所に接続できませんでした。")
                                              : QStringLiteral("ネットワークの場所を切断できませんでした。");
    // The detail appears only here. With detail "X", the result is the generic text, a newline and
    // the detail label, then "X". With an empty detail, it is the generic text alone.
    return detail.isEmpty() ? text : text + QStringLiteral("\n詳細: ") + detail;
}
