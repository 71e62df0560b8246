#pragma once

#include <QString>

// Why a file operation failed, in the user's words: one wording per reason, whichever
// command failed (rename, trash, delete, export, temporary files, mounts) and whichever
// layer saw it (an errno, or a GIO code mapped to the same reasons by the platform).
namespace FileErrorText {

enum class TReason
{
    NotFound,
    Exists,
    AccessDenied,
    Busy,
    ReadOnly,
    NameTooLong,
    InvalidName,
    NoSpace,
    OtherFileSystem,
    NotSupported,
    InputOutput,
    NotAFolder,
    IsAFolder,
    TooManyLinks,
    TooLarge,
    TimedOut,
    Stale,
    UnreadableName,
    NotLocal,
};

// The reason as a phrase without a closing "。", to follow a file's name and ": ".
QString Text(TReason Reason);

// The reason for an errno value; one without a reason of its own is Unexplained by its
// name ("ECHILD").
QString ForErrno(int Error);

// A failure without a reason of its own, by the code the system or a library gave it: a
// person can still read that it failed, and look the code up.
QString Unexplained(const QString &Code);

} // namespace FileErrorText
