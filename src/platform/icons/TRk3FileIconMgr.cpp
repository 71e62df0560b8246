#include "TRk3FileIconMgr.h"

#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPolygonF>
#include <QStandardPaths>

namespace {

const QString FolderKey = QStringLiteral(".folder_");
constexpr int IconSize = 16;

// Without a desktop session Qt's theme is hicolor, which holds next to no type icons.
// A theme the set-up installs takes its place; a user's own theme is left alone.
void chooseTheme()
{
    static bool chosen = false;
    if (chosen)
        return;
    chosen = true;
    // Some platforms (offscreen) give no search paths beyond the resources.
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList dataDirs = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                           QStringLiteral("icons"),
                                                           QStandardPaths::LocateDirectory);
    for (const QString &dir : dataDirs) {
        if (!paths.contains(dir))
            paths.append(dir);
    }
    QIcon::setThemeSearchPaths(paths);
    const QString breeze = QStringLiteral("breeze");
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QStringLiteral("hicolor"))
        QIcon::setThemeName(breeze);
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QStringLiteral("hicolor"))
        QIcon::setFallbackThemeName(breeze);
}

// The last resort when no theme has a picture: a sheet of paper, or a folder.
void drawOwnPicture(QPainter &painter, bool folder)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (folder) {
        painter.setPen(QColor(0xB0, 0x8A, 0x20));
        painter.setBrush(QColor(0xF4, 0xC8, 0x4A));
        painter.drawPolygon(QPolygonF({{1.5, 3.5}, {6.5, 3.5}, {8.0, 5.0}, {14.5, 5.0}, {14.5, 13.5}, {1.5, 13.5}}));
        return;
    }
    painter.setPen(QColor(0x70, 0x70, 0x70));
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({{3.5, 1.5}, {9.5, 1.5}, {12.5, 4.5}, {12.5, 14.5}, {3.5, 14.5}}));
    painter.drawPolyline(QPolygonF({{9.5, 1.5}, {9.5, 4.5}, {12.5, 4.5}}));
}

} // namespace

TRk3FileIconMgr::TRk3FileIconMgr() = default;

TRk3FileIconMgr::~TRk3FileIconMgr()
{
    ClearIcons();
}

void TRk3FileIconMgr::ClearIcons()
{
    IconCache.clear();
}

QString TRk3FileIconMgr::KeyOf(const QString &Name, bool IsFolder)
{
    if (IsFolder)
        return FolderKey;
    const qsizetype slash = Name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? Name.mid(dot) : QString();
}

const QImage &TRk3FileIconMgr::GetFileIcon(const QString &Name, bool IsFolder)
{
    const QString key = KeyOf(Name, IsFolder);
    for (const auto &entry : IconCache) {
        if (entry->Key.compare(key, Qt::CaseInsensitive) == 0)
            return entry->Bitmap;
    }
    auto entry = std::make_unique<TEntry>();
    entry->Key = key;
    // A file called "x.folder_" shares the folders' picture, as it shares their key.
    RenderShellIcon(Name, IsFolder || key.compare(FolderKey, Qt::CaseInsensitive) == 0, entry->Bitmap);
    IconCache.push_back(std::move(entry));
    return IconCache.back()->Bitmap;
}

void TRk3FileIconMgr::RenderShellIcon(const QString &Name, bool IsFolder, QImage &Bitmap)
{
    ++FRenderCount;
    chooseTheme();
    QIcon icon;
    if (IsFolder) {
        icon = QIcon::fromTheme(QStringLiteral("folder"));
    } else {
        // The type from the extension alone: the file is never opened.
        static const QMimeDatabase mimeDatabase;
        const QMimeType type = mimeDatabase.mimeTypeForFile(QStringLiteral("x") + KeyOf(Name, false),
                                                            QMimeDatabase::MatchExtension);
        icon = QIcon::fromTheme(type.iconName());
        if (icon.isNull())
            icon = QIcon::fromTheme(type.genericIconName());
        if (icon.isNull())
            icon = QIcon::fromTheme(QStringLiteral("application-octet-stream"));
    }

    Bitmap = QImage(IconSize, IconSize, QImage::Format_RGB32);
    Bitmap.fill(Qt::white);
    QPainter painter(&Bitmap);
    const QPixmap picture = icon.isNull() ? QPixmap() : icon.pixmap(QSize(IconSize, IconSize), 1.0);
    if (picture.isNull())
        drawOwnPicture(painter, IsFolder);
    else
        painter.drawPixmap(QRect(0, 0, IconSize, IconSize), picture);
}

TRk3FileIconMgr &FileIcons()
{
    static TRk3FileIconMgr icons;
    return icons;
}
