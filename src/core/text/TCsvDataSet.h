#pragma once

#include "text/TCsv.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// An in-memory table read from delimited text: one text field per column of the first
// line (named by it, or numbered), one record per further line. Field names are compared
// without regard to case. A load that fails throws ERk3UserException and leaves the table
// empty.
class TCsvDataSet
{
public:
    // The longest cell a field holds, in UTF-16 units as QString counts them. A longer
    // cell fails the load: cutting it would silently change the data.
    static constexpr qsizetype FieldSize = 60000;

    TCsvDataSet();

    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar Value);
    // The character 0 switches quoting off.
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar Value);
    // Whether the first line names the fields.
    bool HasHeader() const { return FHasHeader; }
    void SetHasHeader(bool Value) { FHasHeader = Value; }

    // The line parser, set from Delimiter and QuoteChar again by every load.
    TCsv &CSVCtrl() { return FCSVCtrl; }

    // A load replaces whatever the table held.
    void LoadFromText(const QString &Text);
    void LoadFromLines(const QStringList &Lines);
    // Replaces the fields, and drops the records, by the items of Line.
    void DefineFields(const QString &Line);
    // Adds the items of Line as one record; items beyond the fields are ignored and
    // fields beyond the items stay empty.
    void AppendLine(const QString &Line);
    void Clear();

    qsizetype FieldCount() const { return FFieldNames.size(); }
    const QStringList &FieldNames() const { return FFieldNames; }
    // The field's position, or -1 when no field has this name.
    qsizetype FindField(const QString &Name) const;

    qsizetype RecordCount() const { return FRecords.size(); }
    QString Value(qsizetype Record, qsizetype Field) const;

private:
    void ApplySeparators();

    QChar FDelimiter = u',';
    QChar FQuoteChar = u'"';
    bool FHasHeader = false;
    TCsv FCSVCtrl;
    QStringList FFieldNames;
    QHash<QString, qsizetype> FFieldByFoldedName;
    // A record keeps only the cells its line gave: a blank line costs nothing per field.
    QList<QStringList> FRecords;
};
