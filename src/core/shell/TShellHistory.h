#pragma once

#include <QObject>
#include <QStringList>

// The folders visited, with a current position that Back and Next move.
//
// A folder visited after going back replaces the entries after the current one. Visiting
// the current folder again adds nothing, so the folder that Back or Next leads to is not
// recorded a second time when the window follows it.
class TShellHistory : public QObject
{
    Q_OBJECT
public:
    explicit TShellHistory(QObject *parent = nullptr);

    void Add(const QString &Folder);
    void Clear();

    int ItemIndex() const { return FIndex; }
    int Count() const { return int(FEntries.size()); }
    QString Current() const;
    bool CanBack() const { return FIndex > 0; }
    bool CanNext() const { return FIndex < Count() - 1; }

    // The entries before and after the current one, nearest first: entry k of either
    // list is reached by Back(k + 1) or Next(k + 1).
    QStringList EntriesBefore() const;
    QStringList EntriesAfter() const;

    // Moves the position and returns the folder there; empty when it cannot move so far.
    QString Back(int Steps = 1);
    QString Next(int Steps = 1);

Q_SIGNALS:
    void Changed();

private:
    QString MoveTo(int Index);

    QStringList FEntries;
    int FIndex = -1;
};
