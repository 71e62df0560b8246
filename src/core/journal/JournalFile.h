#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The journal file's locked appends and its replacement, shared by the journal and the
// writer of a running batch.
namespace JournalFile {

// Appends Lines to the file at Path (created with owner-only permissions), under an
// exclusive lock, synced when Sync. Before appending, Update may replace the file: it
// gets the file's contents and returns the new contents, or a null array to leave it.
// Returns 0 or an errno value.
int Append(const QString &Path, const QByteArray &Lines, bool Sync,
           const std::function<QByteArray(const QByteArray &)> &Update = {});

QByteArray ReadAll(const QString &Path);

} // namespace JournalFile
