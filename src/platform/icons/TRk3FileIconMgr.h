#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

// Small pictures of file types, fetched once per extension (and once for all folders)
// and kept for the life of the process.
//
// A type's picture comes from the name alone, never from the file: the MIME type that
// the extension gives, then the icon theme's picture for it or for its generic type, then
// a picture of our own. Every picture is 16 × 16 on white.
class TRk3FileIconMgr
{
public:
    TRk3FileIconMgr();
    ~TRk3FileIconMgr();
    TRk3FileIconMgr(const TRk3FileIconMgr &) = delete;
    TRk3FileIconMgr &operator=(const TRk3FileIconMgr &) = delete;

    // The picture for a name or path; owned by the cache and never null.
    const QImage &GetFileIcon(const QString &Name, bool IsFolder);
    void ClearIcons();

    // ".folder_" for folders, else the extension with its dot ("" for none).
    static QString KeyOf(const QString &Name, bool IsFolder);
    int Count() const { return int(IconCache.size()); }
    // How many pictures were looked up in the theme so far.
    int RenderCount() const { return FRenderCount; }

private:
    struct TEntry
    {
        QString Key;
        QImage Bitmap;
    };

    void RenderShellIcon(const QString &Name, bool IsFolder, QImage &Bitmap);

    std::vector<std::unique_ptr<TEntry>> IconCache;
    int FRenderCount = 0;
};

// The process-wide cache, made on first use (it needs the application object).
TRk3FileIconMgr &FileIcons();
