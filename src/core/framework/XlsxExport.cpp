#include "XlsxExport.h"

#include "RecordFile.h"
#include "Text.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include <filesystem>
#include <system_error>

namespace XlsxExport {

QList<Column> columns(const ExportSetup &setup)
{
    QList<Column> out;
    for (qsizetype c = 0; c < setup.header.size(); ++c) {
        const GridColumn grid = setup.columns.value(c + 1);
        out.append({ setup.header.at(c).caption, grid.width > 0 ? grid.width : setup.header.at(c).width, grid.kind });
    }
    return out;
}

QString fileName(const ExportSetup &setup)
{
    QString name = setup.fileName;
    if (name.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        name.chop(4);
    return name + QStringLiteral(".xlsx");
}

namespace {

// A double holds 15 significant digits exactly; a longer figure (a code, a
// card number typed into the wrong box) would come back changed.
constexpr int kExactDigits = 15;

// "-"? digits ("," digits)?, nothing else; nothing when the text is not such a
// number or has a leading zero before other digits (a code such as "0123" is not
// a quantity). `whole` refuses the decimals.
std::optional<double> strictNumber(QStringView text, bool whole)
{
    qsizetype i = 0;
    if (i < text.size() && text.at(i) == u'-')
        ++i;
    const qsizetype intStart = i;
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    const qsizetype intDigits = i - intStart;
    if (intDigits == 0 || (intDigits > 1 && text.at(intStart) == u'0'))
        return std::nullopt;
    qsizetype fracDigits = 0;
    if (i < text.size() && text.at(i) == u',') {
        if (whole)
            return std::nullopt;
        ++i;
        const qsizetype fracStart = i;
        while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
            ++i;
        fracDigits = i - fracStart;
        if (fracDigits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    // Leading zeros of "0,05" do not count, trailing ones of "12,50" neither.
    QString digits = text.mid(intStart, intDigits).toString();
    if (fracDigits > 0)
        digits += text.mid(intStart + intDigits + 1, fracDigits);
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    while (digits.endsWith(u'0'))
        digits.chop(1);
    if (digits.size() > kExactDigits)
        return std::nullopt;
    return Text::toNumber(text.toString());
}

// Excel's day numbers count from 30/12/1899 for every date from 01/03/1900 on;
// earlier dates fall into its false 29/02/1900 and stay text.
const QDate kSerialEpoch(1899, 12, 30);
const QDate kFirstSerialDate(1900, 3, 1);

} // namespace

Cell typed(CellKind kind, const QString &text)
{
    const QString trimmed = Text::trimmed(text);
    if (trimmed.isEmpty())
        return {};
    const Cell asText { Cell::Type::Text, 0, trimmed };
    switch (kind) {
    case CellKind::Text:
        return asText;
    case CellKind::Whole:
    case CellKind::Decimal:
        if (const auto value = strictNumber(trimmed, kind == CellKind::Whole))
            return { Cell::Type::Number, *value, {} };
        return asText;
    case CellKind::Amount: {
        // The euro sign may stand before or after the figure.
        QStringView figure = trimmed;
        if (figure.startsWith(u'\u20ac'))
            figure = Text::trimmedView(figure.mid(1));
        else if (figure.endsWith(u'\u20ac'))
            figure = Text::trimmedView(figure.chopped(1));
        if (const auto value = strictNumber(figure, false))
            return { Cell::Type::Number, *value, {} };
        return asText;
    }
    case CellKind::Date:
        if (const auto date = Text::parseDate(trimmed); date && *date >= kFirstSerialDate)
            return { Cell::Type::Date, double(kSerialEpoch.daysTo(*date)), {} };
        return asText;
    }
    return asText;
}

class Writer::Private
{
public:
    ~Private()
    {
        if (workbook)
            lxw_workbook_free(workbook);
        if (!temporary.isEmpty())
            QFile::remove(temporary);
    }

    void check(lxw_error error) const
    {
        if (error != LXW_NO_ERROR)
            throw FileError(lxw_strerror(error));
    }

    lxw_workbook *workbook = nullptr;
    lxw_worksheet *sheet = nullptr;
    lxw_format *bold = nullptr;
    lxw_format *amount = nullptr;
    lxw_format *date = nullptr;
    lxw_format *whole = nullptr;
    QList<Column> columns;
    QString target;
    QString temporary;
    lxw_row_t row = 0;
    qint64 rowsWritten = 0; // rows that hold a cell, the header's included
};

namespace {

// Where the file goes: through symbolic links to the file they name, as every
// other export writes through them.
QString landing(const QString &path)
{
    QFileInfo info(path);
    for (int hops = 0; hops < 40 && info.isSymLink(); ++hops)
        info = QFileInfo(info.symLinkTarget());
    return info.absoluteFilePath();
}

// The rows of the finished file's sheet, counted from its zip: the library
// does not notice every failed write of its temporary files (a full temporary
// folder leaves rows out of the sheet without an error), so the file is only
// trusted once it holds every row given to it.
qint64 rowsInFile(const QString &path)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return -1;
    qint64 rows = -1;
    if (zip_file_t *sheet = zip_fopen(archive, "xl/worksheets/sheet1.xml", 0)) {
        constexpr char kRow[] = "<row ";
        constexpr size_t kKeep = sizeof kRow - 2; // a tag cut between two reads
        std::vector<char> buffer(kKeep + (1 << 18));
        size_t kept = 0;
        rows = 0;
        zip_int64_t got = 0;
        while ((got = zip_fread(sheet, buffer.data() + kept, buffer.size() - kept)) > 0) {
            const char *begin = buffer.data();
            const char *end = begin + kept + size_t(got);
            const std::string_view read(begin, size_t(end - begin));
            for (size_t at = read.find(kRow); at != std::string_view::npos; at = read.find(kRow, at + 1))
                ++rows;
            kept = std::min<size_t>(kKeep, size_t(end - begin));
            std::memmove(buffer.data(), end - kept, kept);
        }
        if (got < 0)
            rows = -1;
        zip_fclose(sheet);
    }
    zip_discard(archive);
    return rows;
}

} // namespace

Writer::Writer(const QString &path, const QString &sheetName, const QList<Column> &columns)
    : d(std::make_unique<Private>())
{
    d->columns = columns;
    d->target = landing(path);
    // The library writes the file by name when the workbook is closed: it gets
    // a fresh name beside the target, renamed over it once complete.
    {
        QTemporaryFile aside(d->target + QStringLiteral(".XXXXXX"));
        aside.setAutoRemove(false);
        if (!aside.open())
            throw FileError(aside.errorString().toStdString());
        d->temporary = aside.fileName();
    }
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    d->workbook = workbook_new_opt(QFile::encodeName(d->temporary).constData(), &options);
    if (!d->workbook)
        throw FileError("workbook not created");
    d->sheet = workbook_add_worksheet(d->workbook, sheetName.toUtf8().constData());
    if (!d->sheet)
        throw FileError("worksheet not created");
    d->bold = workbook_add_format(d->workbook);
    format_set_bold(d->bold);
    d->amount = workbook_add_format(d->workbook);
    format_set_num_format(d->amount, kAmountFormat);
    d->date = workbook_add_format(d->workbook);
    format_set_num_format(d->date, kDateFormat);
    d->whole = workbook_add_format(d->workbook);
    format_set_num_format(d->whole, kWholeFormat);

    for (qsizetype c = 0; c < columns.size(); ++c) {
        const auto column = lxw_col_t(c);
        d->check(worksheet_set_column_pixels(d->sheet, column, column, uint32_t(columns.at(c).width), nullptr));
        d->check(worksheet_write_string(d->sheet, 0, column, columns.at(c).caption.toUtf8().constData(), d->bold));
    }
    if (!columns.isEmpty())
        ++d->rowsWritten;
    worksheet_freeze_panes(d->sheet, 1, 0);
}

Writer::~Writer() = default;

void Writer::row(const QStringList &cells)
{
    const lxw_row_t at = ++d->row;
    bool written = false;
    for (qsizetype c = 0; c < d->columns.size(); ++c) {
        const CellKind kind = d->columns.at(c).kind;
        const Cell cell = typed(kind, cells.value(c));
        const auto column = lxw_col_t(c);
        written = written || cell.type != Cell::Type::Blank;
        switch (cell.type) {
        case Cell::Type::Blank:
            break;
        case Cell::Type::Text:
            d->check(worksheet_write_string(d->sheet, at, column, cell.text.toUtf8().constData(), nullptr));
            break;
        case Cell::Type::Number:
            d->check(worksheet_write_number(d->sheet, at, column, cell.number,
                kind == CellKind::Amount      ? d->amount
                    : kind == CellKind::Whole ? d->whole
                                              : nullptr));
            break;
        case Cell::Type::Date:
            d->check(worksheet_write_number(d->sheet, at, column, cell.number, d->date));
            break;
        }
    }
    if (written)
        ++d->rowsWritten;
}

void Writer::commit()
{
    if (!d->columns.isEmpty())
        d->check(worksheet_autofilter(d->sheet, 0, 0, d->row, lxw_col_t(d->columns.size() - 1)));
    // Rows already out of memory went to the library's temporary file; a write
    // that failed there is remembered by the stream.
    if (FILE *rows = d->sheet->optimize_tmpfile; rows && (std::fflush(rows) != 0 || std::ferror(rows)))
        throw FileError("rows not written");
    lxw_workbook *workbook = std::exchange(d->workbook, nullptr);
    d->check(workbook_close(workbook));
    if (rowsInFile(d->temporary) != d->rowsWritten)
        throw FileError("rows missing from the file");
    // A new file gets the usual permissions, a replaced one keeps its own.
    const QFileDevice::Permissions permissions = QFileInfo::exists(d->target)
        ? QFile::permissions(d->target)
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
            | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(d->temporary, permissions);
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(d->temporary.toStdU16String()),
        std::filesystem::path(d->target.toStdU16String()), error);
    if (error)
        throw FileError(error.message());
    d->temporary.clear();
}

void write(const QString &path, const QString &sheetName, const QList<Column> &columns, int rowCount,
    const std::function<QString(int row, int column)> &cell)
{
    Writer writer(path, sheetName, columns);
    QStringList cells;
    for (int r = 0; r < rowCount; ++r) {
        cells.clear();
        for (qsizetype c = 0; c < columns.size(); ++c)
            cells.append(cell(r, int(c)));
        writer.row(cells);
    }
    writer.commit();
}

} // namespace XlsxExport
