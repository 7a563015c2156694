#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A spreadsheet the user brings in: a CSV file or the first sheet of an .xlsx
// workbook, turned into rows of cell texts in the forms the records keep
// (numbers with ",", dates "dd/mm/yyyy", times "hh:nn", yes/no as "Sì"/"No").
namespace SheetFile {

// The file cannot be read as a spreadsheet; the text says why, in Italian.
class ReadError : public std::runtime_error
{
public:
    explicit ReadError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) { }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

struct Row {
    int number = 0; // the row as a spreadsheet numbers it, from 1
    QStringList cells;
};

struct Sheet {
    QList<Row> rows; // rows without any text left out; the first is the header
    QString format; // "CSV" or "Excel (.xlsx)", for messages
};

// What the readers refuse, so a damaged or hostile file cannot take all memory.
inline constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
inline constexpr qint64 kMaxPartBytes = 512LL * 1024 * 1024; // a part of an .xlsx, unpacked
inline constexpr int kMaxPackRatio = 200; // unpacked / packed bytes of one part above 1 MB
inline constexpr int kMaxColumns = 1000;
inline constexpr int kMaxRows = 1000000;

// CSV: separator ";" or "," (the one the first line uses), cells in double
// quotes with "" for a quote, UTF-8 with or without its mark, otherwise
// Windows-1252. Cells are trimmed.
Sheet parseCsv(const QByteArray &bytes);

// .xlsx: the first sheet of the workbook, shared and inline strings, numbers
// as shortest text with ",", cells styled as dates "dd/mm/yyyy" and as times
// "hh:nn", TRUE/FALSE as "Sì"/"No".
Sheet parseXlsx(const QString &path);

// By content: an .xlsx starts as a zip file; anything else is read as CSV.
Sheet read(const QString &path);

// "A" for 0, "B" for 1, ... "AA" for 26.
QString columnLetters(int index);

} // namespace SheetFile
