#pragma once

#include <QString>
#include <QStringList>

// Cuts one line of delimited text into items. Quotes stay in the items until
// StripQuotes and UndoubleQuotes take them out, so a caller can tell "" from an empty cell.
class TCsv
{
public:
    // The line to cut.
    const QString &text() const { return Ftext; }
    void SetText(const QString &Value) { Ftext = Value; }

    // Every character of tokns separates items; every character of stokns opens or
    // closes a quoted stretch.
    const QString &tokns() const { return Ftokns; }
    void SetTokns(const QString &Value) { Ftokns = Value; }
    const QString &stokns() const { return Fstokns; }
    void SetStokns(const QString &Value) { Fstokns = Value; }

    // Whether quoted stretches protect separators.
    bool strflg() const { return Fstrflg; }
    void SetStrflg(bool Value) { Fstrflg = Value; }

    // Whether a run of adjacent separators counts as one.
    bool blockflg() const { return Fblockflg; }
    void SetBlockflg(bool Value) { Fblockflg = Value; }

    // The result of the last cut.
    const QStringList &items() const { return Fitems; }

    void Split();
    void StripQuotes();
    void UndoubleQuotes();

private:
    QString Ftext;
    QString Ftokns = QStringLiteral(",");
    QString Fstokns = QStringLiteral("\"");
    bool Fstrflg = true;
    bool Fblockflg = false;
    QStringList Fitems;
};
