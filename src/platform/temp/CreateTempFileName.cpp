#include "temp/CreateTempFileName.h"

#include "errors/ERk3EnvException.h"
#include "errors/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Tries before giving up: random names collide only when the folder is flooded.
constexpr int MaxAttempts = 100;

QString RandomStem()
{
    return QString::number(QRandomGenerator::system()->generate(), 16).toUpper().rightJustified(8, u'0');
}

} // namespace

QString CreateTempFileIn(const QString &Folder, const QString &Extension,
                         const std::function<QString()> &NextStem)
{
    if (Extension.contains(u'/') || Extension.contains(QChar(0)))
        throw ERk3EnvException(CreateFormatted, QStringLiteral("一時ファイルの拡張子が正しくありません: %1"),
                               Extension);
    // QDir::tempPath() is empty when TMPDIR names no folder; a relative name would put the
    // file in the working folder.
    if (QDir::isRelativePath(Folder))
        throw ERk3EnvException(CreateFormatted, QStringLiteral("一時フォルダが見つかりません: %1"),
                               qEnvironmentVariable("TMPDIR"));
    int lastError = EEXIST;
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const QString path = QDir(Folder).filePath(u'~' + NextStem() + Extension);
        // O_EXCL also refuses a link at the name, dangling or not.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        lastError = errno;
        if (lastError != EEXIST)
            break;
    }
    throw ERk3EnvException(CreateFormatted, QStringLiteral("一時ファイルを作成できません: %1\n%2"),
                           QDir::toNativeSeparators(Folder), FileErrorText::ForErrno(lastError));
}

QString CreateTempFileName(const QString &Extension)
{
    return CreateTempFileIn(QDir::tempPath(), Extension, RandomStem);
}
