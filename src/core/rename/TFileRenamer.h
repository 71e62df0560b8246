#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>

// Renames one item within its folder, never over an existing item: with the kernel's
// no-replace rename; where the file system refuses that flag, by moving the item to a
// temporary name of its own and linking the new name to it, so that a file another
// program saves under the old name meanwhile is kept; where it refuses both, by a check
// for the new name immediately before a plain rename (a file created between the two can
// then be replaced: this is the only window left). A change of letter case alone goes
// through a temporary name, so it also works where the file system ignores case.
class TFileRenamer
{
public:
    // The strongest method the file system allows is used; a test may start lower.
    enum class TMethod { NoReplace, LinkUnlink, CheckThenRename };

    // Whether an item may be renamed to Name: not empty, not "." or "..", no "/" or NUL,
    // at most 255 bytes in the file system's encoding.
    static bool IsUsableName(QStringView Name);

    // Renames the item at ExactPath (its bytes on disk) to NewFileName in the same
    // folder. Returns the empty text on success, else the reason, for the user.
    static QString Rename(const QByteArray &ExactPath, const QString &NewFileName,
                          TMethod Method = TMethod::NoReplace);
    // The same with the new name's bytes on disk, for a name that is no text.
    static QString RenameNative(const QByteArray &ExactPath, const QByteArray &NewName,
                                TMethod Method = TMethod::NoReplace);

    // For tests: runs while an item is between its old and its new name, where another
    // program may save a file under either name.
    static inline std::function<void()> WhileAside;
    // For tests: runs after each rename that succeeded.
    static inline std::function<void()> AfterRename;
};
