/*
 * Checks SheetFile's readers. CSV bytes are parsed across separators, encodings, quoting and blank
 * lines, and both the cell texts and the row number each kept row carries are compared. An
 * unclosed quote must throw ReadError. Workbooks built here with libxlsxwriter, in both string
 * forms, must come back with typed cells turned into the texts the sheet shows. Packages built
 * with libzip, one that unpacks far larger than it packs and one that is not a real zip, must be
 * refused. m_dir lives as long as the test object, so the files of one test stay on disk until the
 * end.
 */
#include "framework/SheetFile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <xlsxwriter.h>
#include <zip.h>

// Spreadsheets read into rows: CSV in its usual dialects and .xlsx workbooks
// written here with libxlsxwriter.
class TestSheetFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Drops the row numbers so that comparisons look only at cell texts.
    static QList<QStringList> cells(const SheetFile::Sheet &sheet)
    {
        QList<QStringList> out;
        for (const SheetFile::Row &row : sheet.rows)
            out.append(row.cells);
        return out;
    }

private slots:
    void csv_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QList<int>>("numbers");
        const QList<QStringList> plain { { "Marca", "Modello" }, { "Fiat", "Doblò" } };
        // The first three rows share one expected result: the same two rows whatever the
        // separator, line ending or encoding. The mark bytes must not be left at the start of
        // "Marca".
        QTest::newRow("semicolon, UTF-8 with its mark")
            << QByteArray("\xEF\xBB\xBFMarca;Modello\r\nFiat;Dobl\xC3\xB2\r\n") << plain << QList<int> { 1, 2 };
        QTest::newRow("comma, UTF-8 without mark")
            << QByteArray("Marca,Modello\nFiat,Dobl\xC3\xB2\n") << plain << QList<int> { 1, 2 };
        // The lone 0xF2 byte is not valid UTF-8, so the expected "Doblò" means the bytes are read
        // as Windows-1252, where that byte is ò.
        QTest::newRow("Windows-1252") << QByteArray("Marca;Modello\r\nFiat;Dobl\xF2") << plain << QList<int> { 1, 2 };
        // Quoted cells may hold the separator, a doubled quote standing for one quote, and a CRLF
        // that stays inside the cell instead of ending the row; the third row is still numbered 3.
        QTest::newRow("quotes, separators and breaks inside")
            << QByteArray("A;B\r\n\"x;y\";\"dice \"\"ok\"\"\"\r\n\"due\r\nrighe\";z\r\n")
            << QList<QStringList> { { "A", "B" }, { "x;y", "dice \"ok\"" }, { "due\r\nrighe", "z" } }
            << QList<int> { 1, 2, 3 };
        // A row of separators only and an empty line are both dropped, but the numbering keeps
        // counting them, so " a ; b " is row 4 and its cells are trimmed to "a" and "b".
        QTest::newRow("blank rows skipped, numbered as written")
            << QByteArray("A;B\n;\n\n a ; b \n") << QList<QStringList> { { "A", "B" }, { "a", "b" } }
            << QList<int> { 1, 4 };
        // The header has one comma and one semicolon; the semicolon is taken as the separator,
        // which keeps "12,5" as one decimal cell.
        QTest::newRow("semicolons beat a comma in a caption")
            << QByteArray("Prezzo, euro;Nome\n12,5;x\n") << QList<QStringList> { { "Prezzo, euro", "Nome" }, { "12,5", "x" } }
            << QList<int> { 1, 2 };
    }
    void csv()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QList<int>, numbers);
        const SheetFile::Sheet sheet = SheetFile::parseCsv(bytes);
        QCOMPARE(cells(sheet), rows);
        QList<int> got;
        for (const SheetFile::Row &row : sheet.rows)
            got.append(row.number);
        QCOMPARE(got, numbers);
    }

    void csvQuoteLeftOpenIsRefused()
    {
        // The quote before "aperte" never closes, so input ends inside a quoted cell and the
        // parser throws instead of returning the rows it has.
        QVERIFY_THROWS_EXCEPTION(SheetFile::ReadError, SheetFile::parseCsv("A;B\n\"aperte;x\n"));
    }

    void xlsxTypedCells_data()
    {
        QTest::addColumn<bool>("inlineStrings");
        QTest::newRow("shared strings") << false;
        QTest::newRow("inline strings") << true;
    }
    void xlsxTypedCells()
    {
        QFETCH(bool, inlineStrings);
        const QString path = m_dir.filePath(QStringLiteral("typed%1.xlsx").arg(inlineStrings));
        lxw_workbook_options options {};
        // In constant-memory mode libxlsxwriter writes strings inline instead of into the shared
        // string table, so the two data rows cover both places a reader must look for cell text.
        options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
        lxw_workbook *book = workbook_new_opt(path.toUtf8().constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Primo");
        // A second sheet holds text that must not show up in the rows read, so only the first
        // sheet is read.
        lxw_worksheet *other = workbook_add_worksheet(book, "Secondo");
        lxw_format *date = workbook_add_format(book);
        format_set_num_format(date, "dd/mm/yyyy");
        lxw_format *time = workbook_add_format(book);
        format_set_num_format(time, "hh:mm");
        lxw_format *money = workbook_add_format(book);
        // A euro currency format with two decimals; the expected "108,9" shows the reader gives
        // the number with a decimal comma and does not apply this format.
        format_set_num_format(money, "\"€\" #,##0.00");
        worksheet_write_string(sheet, 0, 0, "Marca", nullptr);
        worksheet_write_string(sheet, 0, 1, "Cilindrata", nullptr);
        worksheet_write_string(sheet, 0, 2, "Scad. bollo", nullptr);
        worksheet_write_string(sheet, 0, 3, "Ora", nullptr);
        worksheet_write_string(sheet, 0, 4, "Importo", nullptr);
        worksheet_write_string(sheet, 0, 5, "Flag", nullptr);
        worksheet_write_string(sheet, 1, 0, "Città di Castello", nullptr);
        worksheet_write_number(sheet, 1, 1, 1598, nullptr);
        // The date is stored as a serial number under dd/mm/yyyy and is expected back as
        // "09/03/2026".
        lxw_datetime when { 2026, 3, 9, 0, 0, 0 };
        worksheet_write_datetime(sheet, 1, 2, &when, date);
        // Half a day plus 15 minutes (15/1440 of a day) is 12:15, the text expected under the
        // hh:mm format.
        worksheet_write_number(sheet, 1, 3, 0.5 + 15.0 / 1440, time);
        worksheet_write_number(sheet, 1, 4, 108.9, money);
        // A boolean true is read as "Sì".
        worksheet_write_boolean(sheet, 1, 5, 1, nullptr);
        // A gap: row 4 of the sheet, only its third cell.
        worksheet_write_string(sheet, 3, 2, "31/12/2026", nullptr);
        worksheet_write_string(other, 0, 0, "not read", nullptr);
        // workbook_close is what writes the file, so it must succeed before the file is read.
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);

        const SheetFile::Sheet read = SheetFile::read(path);
        QCOMPARE(cells(read),
            (QList<QStringList> { { "Marca", "Cilindrata", "Scad. bollo", "Ora", "Importo", "Flag" },
                { "Città di Castello", "1598", "09/03/2026", "12:15", "108,9", "Sì" }, { "", "", "31/12/2026" } }));
        // The last row keeps its sheet number 4, not its position 3 in rows.
        QCOMPARE(read.rows.last().number, 4);
    }

    // A part that unpacks to far more than it packs (a zip bomb) is refused
    // before it is unpacked, as is a package that is no zip file at all.
    void xlsxRefusesBombsAndBrokenPackages()
    {
        const QString bomb = m_dir.filePath(QStringLiteral("bomb.xlsx"));
        {
            int error = 0;
            zip_t *archive = zip_open(bomb.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
            QVERIFY(archive);
            // Only two parts are added: a workbook naming one sheet, and that sheet.
            static const QByteArray workbook("<workbook><sheets><sheet name=\"a\" r:id=\"rId1\"/></sheets></workbook>");
            // 32 MiB of spaces compress to almost nothing, so this part has a very high ratio of
            // unpacked to packed size.
            static const QByteArray huge(32 * 1024 * 1024, ' ');
            // With a last argument of 0, libzip does not take the buffers; they are static, so
            // they are still alive when zip_close reads them.
            zip_file_add(archive, "xl/workbook.xml", zip_source_buffer(archive, workbook.constData(), workbook.size(), 0),
                ZIP_FL_OVERWRITE);
            zip_file_add(archive, "xl/worksheets/sheet1.xml", zip_source_buffer(archive, huge.constData(), huge.size(), 0),
                ZIP_FL_OVERWRITE);
            QCOMPARE(zip_close(archive), 0);
        }
        // Confirms the package on disk is small, so the refusal cannot come from the size of the
        // file as stored.
        QVERIFY(QFileInfo(bomb).size() < 1024 * 1024);
        try {
            SheetFile::read(bomb);
            QFAIL("a bomb was read");
        } catch (const SheetFile::ReadError &error) {
            // The exact Italian message is part of what is tested.
            QCOMPARE(error.text(), QStringLiteral("il file contiene dati compressi di dimensioni anomale e non viene letto"));
        }

        const QString broken = m_dir.filePath(QStringLiteral("broken.xlsx"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A local file header signature followed by filler looks like the start of a zip but has
        // no central directory, so reading it must throw ReadError.
        file.write(QByteArray("PK\x03\x04", 4) + QByteArray(200, 'x'));
        file.close();
        QVERIFY_THROWS_EXCEPTION(SheetFile::ReadError, SheetFile::read(broken));
    }

    void columnLetters()
    {
        // Indexes are zero-based: 0 is A and 25 is Z; 26 is AA, the first two-letter column; 701 =
        // 26 + 26·26 − 1 is ZZ, the last two-letter one.
        QCOMPARE(SheetFile::columnLetters(0), QStringLiteral("A"));
        QCOMPARE(SheetFile::columnLetters(25), QStringLiteral("Z"));
        QCOMPARE(SheetFile::columnLetters(26), QStringLiteral("AA"));
        QCOMPARE(SheetFile::columnLetters(701), QStringLiteral("ZZ"));
    }
};

QTEST_GUILESS_MAIN(TestSheetFile)
#include "tst_sheetfile.moc"
