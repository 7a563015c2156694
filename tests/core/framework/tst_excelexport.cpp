#include "framework/ExcelExport.h"
#include "framework/RecordLayout.h"

#include <QTemporaryDir>
#include <QtTest>

#include <array>

namespace {

// Three short fields: the first shown alone, all three joined in the second column.
constexpr std::array<FieldDef, 3> kLayout { { { "Marca", 6 }, { "Modello", 6 }, { "Targa", 6 } } };

// A record whose fields hold these bytes as they are, length byte first.
QByteArray record(const QByteArray &first, const QByteArray &second, const QByteArray &third = "AB1")
{
    QByteArray bytes(layoutSize(kLayout), '\0');
    int offset = 0;
    for (const QByteArray &field : { first, second, third }) {
        bytes[offset] = char(field.size());
        bytes.replace(offset + 1, field.size(), field);
        offset += 7;
    }
    return bytes.left(layoutSize(kLayout));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The .xls file written from the grid's held records is byte for byte the file
// written from the cells' texts.
class TestExcelExport : public QObject {
    Q_OBJECT

private slots:
    void heldBytesWriteWhatTheTextsWrite_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::newRow("accents, euro and markup") << QByteArray("Citt\xe0 \x80") << QByteArray("a<b&c>");
        QTest::newRow("blanks and code-page holes at the ends")
            << QByteArray(" \x81x\x9d\x7f") << QByteArray("\x8d\x90 y\t");
        QTest::newRow("empty first field") << QByteArray() << QByteArray("Daily");
        QTest::newRow("empty second field") << QByteArray("Iveco") << QByteArray("   ");
        QTest::newRow("both empty") << QByteArray("\x01") << QByteArray();
        QTest::newRow("inner blanks kept") << QByteArray("a  b") << QByteArray("\x81 c");
        QTest::newRow("length byte past the width") << QByteArray("abcdef") << QByteArray("ghijkl");
    }

    void heldBytesWriteWhatTheTextsWrite()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        const QList<GridColumn> columns { { QStringLiteral("N."), 40, {} },
            { QStringLiteral("Marca"), 80, { "Marca" } },
            { QStringLiteral("Veicolo"), 120, { "Marca", "Modello", "Targa" } } };
        GridRecords rows(columns, kLayout);
        QByteArray bytes = record(first, second);
        rows.append(1, bytes);
        // A length byte larger than the field reads only the field.
        if (first.size() == 6)
            bytes[0] = char(40);
        rows.append(2, bytes);
        rows.append(3, record({}, "Z"));
        // An empty middle field keeps both joining blanks; empty ends keep none.
        rows.append(4, record("a", {}, "c"));
        rows.append(5, record({}, {}, "c"));
        rows.append(6, record("a", " ", {}));
        const QList<HeaderCell> header { { QStringLiteral("Marca"), 80 }, { QStringLiteral("Veicolo"), 120 } };

        QTemporaryDir dir;
        const QString fromTexts = dir.filePath(QStringLiteral("testi.xls"));
        const QString fromRecords = dir.filePath(QStringLiteral("schede.xls"));
        // Rows past the records (the empty grid's rows) are written empty.
        const int rowCount = int(rows.size()) + 2;
        ExcelExport::write(fromTexts, QStringLiteral("Foglio"), header, rowCount,
            [&rows](int row, int column) { return rows.text(row, column + 1); });
        ExcelExport::write(fromRecords, QStringLiteral("Foglio"), header, rowCount, rows, 1);
        QCOMPARE(readAll(fromRecords), readAll(fromTexts));
        QVERIFY(readAll(fromTexts).contains("<tr><td style=\"text-align: left;\"></td>"));
    }
};

QTEST_GUILESS_MAIN(TestExcelExport)
#include "tst_excelexport.moc"
