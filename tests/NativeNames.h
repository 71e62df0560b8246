#pragma once

// Files whose names are bytes that are not text (not UTF-8): Qt's file classes cannot
// name them, so the tests make and remove them through the system's calls.

#include <QByteArray>
#include <QtTest>

#include <cstdio>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

inline void makeNativeFile(const QByteArray &path, const QByteArray &content = QByteArray())
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY2(fd >= 0, path.constData());
    QCOMPARE(::write(fd, content.constData(), size_t(content.size())), content.size());
    ::close(fd);
}

inline QByteArray readNativeFile(const QByteArray &path)
{
    QByteArray content;
    if (std::FILE *file = std::fopen(path.constData(), "rb")) {
        char buffer[4096];
        size_t read;
        while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            content.append(buffer, qsizetype(read));
        std::fclose(file);
    }
    return content;
}

inline bool nativeExists(const QByteArray &path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0;
}

// Removes a tree by its bytes when it goes out of scope (QTemporaryDir cannot).
struct TNativeTreeRemover
{
    QByteArray root;
    ~TNativeTreeRemover()
    {
        ::nftw(root.constData(), [](const char *path, const struct stat *, int, FTW *) { return ::remove(path); },
               16, FTW_DEPTH | FTW_PHYS);
    }
};
