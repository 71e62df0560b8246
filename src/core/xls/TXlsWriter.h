#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// Writes a table as a workbook in the legacy Excel format (.xls: BIFF8 records in a
// compound file). The first row of every sheet holds the header; a table longer than a
// sheet holds goes on in further sheets, each beginning with the header again, so no
// row is dropped. Text is stored as UTF-16.
//
// Cells are typed by their QVariant: text (QString, or anything else that converts to
// text), whole numbers (int, qint64 …), decimal numbers (double), booleans; a null
// QVariant or an empty text is an empty cell. A whole number beyond ±2^53, which a
// spreadsheet's numbers cannot hold exactly, is written as its digits in text.
class TXlsWriter
{
public:
    // The cell of data row Row (0 = the first row below the header) in column Column.
    using TCellSource = std::function<QVariant(int Row, int Column)>;

    // The rows of a sheet below its header.
    static constexpr int DataRowsPerSheet = 65535;

    TXlsWriter(const QString &SheetName, const QStringList &Header, int RowCount, TCellSource Cells);
    // Rows shorter than the header are filled with empty cells.
    TXlsWriter(const QString &SheetName, const QStringList &Header, const QList<QVariantList> &Rows);

    int SheetCount() const;
    // The name of sheet Index: the given name, then "name (2)", "name (3)" …, cut to the
    // 31 characters a sheet name may have and rid of the characters it may not hold.
    QString SheetName(int Index) const;

    // Writes the workbook to Path. The file at Path is replaced only once the whole
    // workbook is written; on any failure it is left as it was and nothing new remains.
    // Throws ERk3UserException when the table cannot be stored in this format (too many
    // columns, a text longer than a cell holds), ERk3EnvException when the file cannot
    // be written.
    void Write(const QString &Path) const;

private:
    QString FSheetName;
    QStringList FHeader;
    int FRowCount;
    TCellSource FCells;
};
