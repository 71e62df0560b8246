/*
 * Converts item paths, as native bytes, to and from clipboard and drag data. Create writes the
 * same paths as a text/uri-list, as the GNOME copied-files format with a leading "cut" or "copy"
 * line, and as plain text. Paths reads the uri-list first and the GNOME format otherwise, keeping
 * only local file URIs. IsCut reads the GNOME flag, or else the KDE cut-selection flag.
 */
#include "menu/TItemMimeData.h"

#include <QFile>
#include <QMimeData>

namespace {

const QString UriListType = QStringLiteral("text/uri-list");
const QString CopiedFilesType = QStringLiteral("x-special/gnome-copied-files");

// A file URI from the native bytes, percent-encoded, so that any file name survives.
QByteArray fileUri(const QByteArray &path)
{
    return "file://" + path.toPercentEncoding("/");
}

} // namespace

QMimeData *TItemMimeData::Create(const QList<QByteArray> &paths, bool cut)
{
    auto *data = new QMimeData;
    QByteArray uris;
    QStringList texts;
    QByteArray copied = cut ? "cut" : "copy";
    for (const QByteArray &path : paths) {
        // URI list lines end in CR LF, while the GNOME list is joined by LF after its first line.
        uris += fileUri(path) + "\r\n";
        copied += '\n' + fileUri(path);
        texts << QFile::decodeName(path);
    }
    data->setData(UriListType, uris);
    data->setData(CopiedFilesType, copied);
    data->setText(texts.join(QLatin1Char('\n')));
    return data;
}

QList<QByteArray> TItemMimeData::Paths(const QMimeData *data)
{
    QList<QByteArray> paths;
    if (!data)
        return paths;
    QList<QByteArray> lines;
    if (data->hasFormat(UriListType)) {
        // Splitting on LF leaves the CR on each line; the trimmed call below strips it.
        lines = data->data(UriListType).split('\n');
    } else if (data->hasFormat(CopiedFilesType)) {
        lines = data->data(CopiedFilesType).split('\n');
        if (!lines.isEmpty())
            lines.removeFirst(); // "copy" or "cut"
    }
    for (QByteArray line : std::as_const(lines)) {
        line = line.trimmed();
        // Lines starting with "#" are uri-list comments, and other schemes have no local path.
        if (line.startsWith('#') || !line.startsWith("file://"))
            continue;
        QByteArray rest = line.mid(7);
        const qsizetype slash = rest.indexOf('/');
        if (slash < 0)
            continue;
        const QByteArray host = rest.left(slash);
        if (!host.isEmpty() && host != "localhost")
            continue;
        // Decoding back to raw bytes returns exactly the path that Create encoded.
        paths << QByteArray::fromPercentEncoding(rest.mid(slash));
    }
    return paths;
}

bool TItemMimeData::IsCut(const QMimeData *data)
{
    if (!data)
        return false;
    if (data->hasFormat(CopiedFilesType))
        return data->data(CopiedFilesType).split('\n').first().trimmed() == "cut";
    // A missing format gives empty data, which reads as a copy.
    return data->data(QStringLiteral("application/x-kde-cutselection")).trimmed() == "1";
}
