/*
 * Words file failures in Japanese: Text gives one fixed phrase per reason, ForErrno maps errno
 * values onto those reasons, and Unexplained wraps any code without a reason of its own in a
 * general system-error sentence.
 */
#include "errors/FileErrorText.h"

#include <cerrno>
#include <cstring>

namespace FileErrorText {

QString Text(TReason Reason)
{
    // Every enumerator has a case, so the empty return below is reached only for a value outside
    // the enumeration.
    switch (Reason) {
    case TReason::NotFound: return QStringLiteral("ファイルが見つかりません");
    case TReason::Exists: return QStringLiteral("同じ名前のファイルまたはフォルダが既にあります");
    case TReason::AccessDenied: return QStringLiteral("アクセスが拒否されました");
    case TReason::Busy: return QStringLiteral("ファイルが使用中です");
    case TReason::ReadOnly: return QStringLiteral("読み取り専用の場所です");
    case TReason::NameTooLong: return QStringLiteral("ファイル名が長すぎます");
    case TReason::InvalidName: return QStringLiteral("このファイル名は使用できません");
    case TReason::NoSpace: return QStringLiteral("ディスクの空き領域が足りません");
    case TReason::OtherFileSystem: return QStringLiteral("別のファイルシステムへは移動できません");
    case TReason::NotSupported: return QStringLiteral("この場所ではできない操作です");
    case TReason::InputOutput: return QStringLiteral("読み書きの途中でエラーが起きました");
    case TReason::NotAFolder: return QStringLiteral("パスの途中にフォルダでない項目があります");
    case TReason::IsAFolder: return QStringLiteral("フォルダにはできない操作です");
    case TReason::TooManyLinks: return QStringLiteral("リンクが多すぎます");
    case TReason::TooLarge: return QStringLiteral("ファイルが大きすぎます");
    case TReason::TimedOut: return QStringLiteral("応答がありません");
    case TReason::Stale: return QStringLiteral("ネットワーク上の項目が見つからなくなりました");
    case TReason::UnreadableName: return QStringLiteral("名前に文字として読めないバイトを含みます");
    case TReason::NotLocal: return QStringLiteral("このコンピュータのファイルの場所ではありません");
    }
    return {};
}

QString ForErrno(int Error)
{
    switch (Error) {
    case ENOENT: return Text(TReason::NotFound);
    // Several errno values share one reason: ENOTEMPTY is worded like EEXIST, EPERM like EACCES,
    // EDQUOT like ENOSPC.
    case EEXIST:
    case ENOTEMPTY: return Text(TReason::Exists);
    case EACCES:
    case EPERM: return Text(TReason::AccessDenied);
    case EBUSY:
    case ETXTBSY: return Text(TReason::Busy);
    case EROFS: return Text(TReason::ReadOnly);
    case ENAMETOOLONG: return Text(TReason::NameTooLong);
    // EINVAL and EILSEQ are both read as a name the file system refuses.
    case EINVAL:
    case EILSEQ: return Text(TReason::InvalidName);
    case ENOSPC:
    case EDQUOT: return Text(TReason::NoSpace);
    case EXDEV: return Text(TReason::OtherFileSystem);
    case ENOTSUP: return Text(TReason::NotSupported);
    case EIO: return Text(TReason::InputOutput);
    case ENOTDIR: return Text(TReason::NotAFolder);
    case EISDIR: return Text(TReason::IsAFolder);
    case ELOOP:
    case EMLINK: return Text(TReason::TooManyLinks);
    case EFBIG: return Text(TReason::TooLarge);
    case ETIMEDOUT: return Text(TReason::TimedOut);
    case ESTALE: return Text(TReason::Stale);
    // strerrorname_np, from the GNU C library, gives the symbolic name or null for a value it does
    // not know; then "errno" and the number are shown instead.
    default:
        // The system's own text would be in the system's language, English on many desktops.
        if (const char *name = ::strerrorname_np(Error))
            return Unexplained(QString::fromLatin1(name));
        return Unexplained(QStringLiteral("errno %1").arg(Error));
    }
}

QString Unexplained(const QString &Code)
{
    return QStringLiteral("システムエラーです (%1)").arg(Code);
}

} // namespace FileErrorText
