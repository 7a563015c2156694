#pragma once

#include "framework/ExcelExport.h"
#include "framework/RecordFile.h"
#include "framework/RecordLayout.h"
#include "framework/RequiredField.h"
#include "framework/ScanTally.h"
#include "framework/SheetFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Records brought in from a spreadsheet: the columns matched to the record's
// fields by their headers, every row checked as the editor's Save checks a
// sheet, the rows already in the archive set apart, and the whole batch
// appended in one locked write, or nothing at all.
namespace SheetImport {

// A header the import recognises and the fields its cells fill. A column of
// several fields (the export's "Città": postcode, town and province) is split
// by `split`; when the file also has a column of its own for one of those
// fields, the column fills `alone` only.
struct Header {
    QStringList names; // as a spreadsheet writes them; compared folded
    std::vector<std::string_view> fields;
    std::function<QStringList(const QString &cell)> split = {}; // one text per field
    std::string_view alone = {};
};

// One row as the archive's own rules see it: the field texts the columns gave,
// which the rules may change, and the problems they find.
class RowContext {
public:
    // `columnOf` names, for each field of the layout, the header that gave it
    // (empty when none did); `fallback` the name a problem of a field no
    // column gave is told under.
    RowContext(
        std::span<const FieldDef> layout, const std::vector<QString> &columnOf, const std::vector<QString> &fallback);

    // The text of a field (trimmed), empty when the file has no column for it.
    QString value(std::string_view field) const;
    void set(std::string_view field, const QString &text);
    // Whether the file has a column for the field.
    bool given(std::string_view field) const;
    // A problem of the row, in the column that gave the field.
    void error(std::string_view field, const QString &message);
    // Something the user should know that does not keep the row out (the
    // editor would ask, or leave a value out).
    void note(std::string_view field, const QString &message);

    // For the engine: the row's texts by field index, and its problems.
    void reset(int number);
    std::vector<QString> &texts() { return m_values; }
    void error(std::size_t index, const QString &message);
    bool faulty(std::size_t index) const { return m_faulty[index]; }
    const QList<QPair<QString, QString>> &errors() const { return m_errors; } // column, message
    const QList<QPair<QString, QString>> &notes() const { return m_notes; }

private:
    std::size_t indexOf(std::string_view field) const;

    std::span<const FieldDef> m_layout;
    const std::vector<QString> &m_columnOf;
    const std::vector<QString> &m_fallback;
    std::vector<QString> m_values;
    std::vector<bool> m_faulty;
    QList<QPair<QString, QString>> m_errors;
    QList<QPair<QString, QString>> m_notes;
};

// What one archive's import needs to know.
struct Spec {
    QString archiveName; // the record file in the program folder
    std::span<const FieldDef> layout;
    QList<Header> headers;
    QList<RequiredField> required;
    // The archive's own rules for a row, after the generic ones (lengths are
    // checked last, on the texts as they will be stored).
    std::function<void(RowContext &row)> rules;
    // The field that tells two records of the same thing apart ("Targa",
    // "CodFisc"); empty when the archive keeps no such key.
    std::string_view key = {};
    QString keyCaption; // "targa", "codice fiscale"
};

// How many error lines a check keeps; the rest are only counted.
inline constexpr int kMaxErrors = 100;

struct Row {
    int number = 0; // the spreadsheet's row number
    QByteArray record;
    bool duplicate = false;
};

struct Check {
    QString format; // "CSV" or "Excel (.xlsx)"
    QStringList columns; // the headers matched, as written in the file
    QStringList unknownColumns; // headers ignored
    QStringList missingColumns; // mandatory fields without a column: the file is refused
    QList<Row> rows; // every data row that became a record, in file order
    QStringList errors; // "riga N, colonna X: ...", the first kMaxErrors
    int errorCount = 0;
    QStringList duplicates; // "riga N: targa AB123CD già presente ...", every one
    int duplicateCount = 0;
    QStringList notes; // "riga N, colonna X: ..." of rows that are imported all the same
    bool addDuplicates = false;
    ScanTally tally; // the archive's records the duplicate check could not read

    bool refused() const { return !missingColumns.isEmpty() || errorCount > 0; }
    // Rows that would be written: duplicates only when they are to be added.
    qsizetype toWrite() const;
    // The records that would be written, one after another.
    QByteArray batch() const;
    // The refusal in one text: missing columns, or the error lines and how
    // many more there are.
    QString refusalText() const;
    // One line on the file as checked: why it is refused, or how many records
    // it brings and what of it is left out.
    QString summaryText() const;
};

// Folded for comparing: letters without accents, in small letters, with
// everything but letters and digits left out ("Tel. Cellulare" -> "telcellulare").
QString fold(const QString &header);

// The headers of an archive: for every field but the hidden ones its name and
// `caption(field)`, and the captions of the export's grid and file for the
// columns that show it. A caption two fields share names neither. The export's
// columns of several fields come first, without a split: the archive adds it.
QList<Header> headers(std::span<const FieldDef> layout, const std::function<QString(std::string_view)> &caption,
    const ExportSetup &exported);

// How the import names a field to the user: the export's caption, or the
// editor's, or the field's name.
QString fieldCaption(const Spec &spec, std::string_view field);

// Checks a sheet read from a file against the archive (its keys read through
// the shared scan). Throws FileError when the archive cannot be read.
Check check(const Spec &spec, const SheetFile::Sheet &sheet, const RecordFile &archive, bool addDuplicates);

// Appends the rows that are to be written in one locked operation; returns
// the 1-based position of the first (0 when there was nothing to write).
// Throws FileError, the archive then holding what it held before.
qint64 write(const RecordFile &archive, const Check &check);

// An editor's message ("Attenzione: ...", with its paragraph breaks) as one
// line of a list of problems.
QString asLine(const QString &message);

// Lenient readings of what a spreadsheet holds, in the records' forms.
// "dd/mm/yyyy" from d/m/yyyy, dd-mm-yyyy, dd.mm.yyyy or yyyy-mm-dd; nothing
// when the text is no real date.
std::optional<QString> dateText(const QString &text);
// "Sì" / "No" from the ways a spreadsheet says yes or no; empty stays empty;
// nothing for anything else.
std::optional<QString> flagText(const QString &text);
// A number with "," from one written with "," or "." as decimal separator
// (and "." between thousands when "," is the separator); nothing when the
// text is no number.
std::optional<QString> numberText(const QString &text);

} // namespace SheetImport
