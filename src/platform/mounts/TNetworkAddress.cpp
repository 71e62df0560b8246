#include "mounts/TNetworkAddress.h"

#include <QUrl>

namespace {

TNetworkAddress::TParsed refused(const QString &error)
{
    return {QString(), error};
}

QString schemeList()
{
    QStringList shown;
    for (const QString &scheme : TNetworkAddress::Schemes())
        shown << scheme + QStringLiteral("://");
    return shown.join(QStringLiteral("、"));
}

} // namespace

const QStringList &TNetworkAddress::Schemes()
{
    // The network backends of gvfs; ssh:// is its other name for sftp://.
    static const QStringList schemes{
        QStringLiteral("smb"), QStringLiteral("sftp"), QStringLiteral("ssh"),  QStringLiteral("ftp"),
        QStringLiteral("ftps"), QStringLiteral("dav"), QStringLiteral("davs"), QStringLiteral("nfs"),
        QStringLiteral("afp"),
    };
    return schemes;
}

bool TNetworkAddress::IsNetworkScheme(const QString &scheme)
{
    return Schemes().contains(scheme.toLower());
}

TNetworkAddress::TParsed TNetworkAddress::Parse(const QString &text)
{
    QString address = text.trimmed();
    if (address.isEmpty())
        return refused(QStringLiteral("アドレスを入力してください。"));

    if (address.startsWith(QStringLiteral("\\\\"))) {
        address = QStringLiteral("smb:") + address;
        address.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    const qsizetype separator = address.indexOf(QStringLiteral("://"));
    if (separator <= 0)
        return refused(QStringLiteral("アドレスは smb://サーバー/共有名 のように、%1 などの種類から入力してください。")
                           .arg(QStringLiteral("smb://、sftp://、dav://")));

    const QString scheme = address.left(separator).toLower();
    if (!IsNetworkScheme(scheme))
        return refused(QStringLiteral("「%1://」はネットワークの場所の種類ではありません。%2 のいずれかで始めてください。")
                           .arg(address.left(separator), schemeList()));

    // Tolerant: a share name may hold spaces and Japanese; they are encoded for GIO.
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid())
        return refused(QStringLiteral("アドレスの形式が正しくありません。"));
    if (url.host().isEmpty())
        return refused(QStringLiteral("サーバー名がありません。%1://サーバー名/… のように入力してください。").arg(scheme));
    // A password typed into the address would stay in the address box and in the mount's
    // name; the credentials dialog asks for it instead.
    if (!url.password().isEmpty())
        return refused(QStringLiteral("アドレスにパスワードを含めないでください。パスワードは接続するときに尋ねます。"));

    QUrl normalised = url;
    normalised.setScheme(scheme);
    return {QString::fromLatin1(normalised.toEncoded()), QString()};
}
