#include "TestSupport.h"
#include "framework/RawField.h"
#include "framework/RecordFile.h"
#include "framework/Text.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <bit>
#include <mutex>

// The byte-level field readers the large scans use, against the decoded-text
// rules they stand for, and the scan split over threads.
class TestRawScan : public QObject {
    Q_OBJECT

    static std::string bytes(const QString &text)
    {
        const QByteArray encoded = text.toLatin1();
        return std::string(encoded.constData(), size_t(encoded.size()));
    }

private slots:
    void numbersAsText_data()
    {
        QTest::addColumn<QString>("text");
        for (const char *text : { "0", "40", " 12 ", "12,5", "-150", "+3", "0,1", "1,", ",5", "1e5", "1,5E+3", "2e-2",
                 "", " ", ",", "1,2,3", "1.5", "abc", "12a", "1e", "e5", "--1", "1 000", "1e999", "007,50", "-0",
                 "+", "-", "-,", "82,65", "0,3", "123456789012345", "1234567890123456", "99999,9999999999",
                 "9007199254740993", "0,000000000000001", "-0,00000000000001", "1,5e", "12,-5" })
            QTest::newRow(text) << QString::fromLatin1(text);
        // Figures of up to 17 digits, the comma anywhere: the short ones take the
        // quick reading, the long ones the full one, and both must round alike.
        QRandomGenerator random(2718);
        for (int i = 0; i < 400; ++i) {
            QString text = random.bounded(4) == 0 ? QStringLiteral("-") : QString();
            const int digits = random.bounded(1, 18);
            const int comma = random.bounded(digits + 1);
            for (int d = 0; d < digits; ++d) {
                if (d == comma && d > 0)
                    text += u',';
                text += QChar(u'0' + random.bounded(10));
            }
            QTest::newRow(qPrintable(QStringLiteral("random %1: %2").arg(i).arg(text))) << text;
        }
    }
    void numbersAsText()
    {
        QFETCH(QString, text);
        const auto expected = Text::toNumber(text);
        const auto raw = RawField::number(bytes(text));
        QCOMPARE(raw.has_value(), expected.has_value());
        // To the bit: a figure that rounds one way read as text and the other
        // read from the record would total differently.
        if (expected)
            QCOMPARE(std::bit_cast<quint64>(*raw), std::bit_cast<quint64>(*expected));
    }

    void datesAsText_data()
    {
        QTest::addColumn<QString>("text");
        for (const char *text : { "01/01/2026", "29/02/2028", "29/02/2026", "31/04/2026", "00/01/2026", "1/01/2026",
                 "01-01-2026", "01/13/2026", "aa/bb/cccc", "", "01/01/20266" })
            QTest::newRow(text) << QString::fromLatin1(text);
    }
    void datesAsText()
    {
        QFETCH(QString, text);
        const auto expected = Text::parseDate(text);
        const auto raw = RawField::dateKey(bytes(text));
        QCOMPARE(raw.has_value(), expected.has_value());
        if (expected)
            QCOMPARE(*raw, RawField::dateKey(*expected));
    }

    void needles_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("found");
        QTest::newRow("case of a-z") << "ab" << "KAB01" << true;
        QTest::newRow("capitals typed") << "MILANO" << "via milano 3" << true;
        QTest::newRow("accent not folded") << "è" << "È" << false;
        QTest::newRow("accent as stored") << "È" << "Città di Èze" << true;
        QTest::newRow("euro sign") << "€" << "costo 5 €" << true;
        QTest::newRow("blank typed") << "o " << "Milano" << false;
        QTest::newRow("empty finds nothing") << "" << "Milano" << false;
        QTest::newRow("outside the code page") << "\u4E2D" << "?" << false;
        QTest::newRow("longer than the field") << "Milano Nord" << "Milano" << false;
    }
    void needles()
    {
        QFETCH(QString, needle);
        QFETCH(QString, field);
        QFETCH(bool, found);
        // The field as a record holds it: a short string in Windows-1252.
        QByteArray record(64, '\0');
        ShortString::put(record, 0, 60, field);
        const std::string_view text = RawField::text(record.constData(), { 0, 60 });
        QCOMPARE(RawField::Needle(needle).foundIn(text), found);
        QCOMPARE(!needle.isEmpty() && Text::lowerAscii(field).contains(Text::lowerAscii(needle)), found);
    }

    // Stored bytes trimmed as the decoded text is: blanks, C0, DEL and the bytes
    // the code page leaves as C1 controls go at both ends, nothing inside.
    void trimmedAsText_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("blanks") << QByteArray("  Fiat  ");
        QTest::newRow("tab and newline") << QByteArray("\tFiat\r\n");
        QTest::newRow("DEL at both ends") << QByteArray("\x7f" "Fiat" "\x7f");
        QTest::newRow("C1 bytes at both ends") << QByteArray("\x81\x8d" "Fiat" "\x8f\x90\x9d");
        QTest::newRow("controls inside kept") << QByteArray("Fi\x7f" "at");
        QTest::newRow("euro and quotes kept") << QByteArray("\x80 5 \x93x\x94");
        QTest::newRow("only controls") << QByteArray("\x01\x7f\x81 ");
    }
    void trimmedAsText()
    {
        QFETCH(QByteArray, stored);
        QByteArray record(1, char(stored.size()));
        record += stored;
        const int width = int(stored.size());
        const std::string_view raw = RawField::text(record.constData(), { 0, width });
        QString decoded(qsizetype(raw.size()), Qt::Uninitialized);
        QChar *out = decoded.data();
        RawField::decode(raw, out);
        QCOMPARE(decoded, ShortString::get(record, 0, width));
    }

    void lengthByteAboveTheWidthReadsAsTheWidth()
    {
        QByteArray record("\xff" "abcdefgh", 9);
        QCOMPARE(RawField::text(record.constData(), { 0, 5 }), std::string_view("abcde"));
    }

    // Every record visited once, in file order within each run, the runs in
    // file order; an unreadable record is counted wherever it lies.
    void partsCoverTheFileInOrder()
    {
        TempProgramFolder folder;
        const int size = 100;
        QFile file(folder.file("prova.pro"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 5000; ++i) {
            QByteArray record(size, '\0');
            std::memcpy(record.data(), &i, sizeof i);
            file.write(record);
        }
        file.close();
        const RecordFile archive(folder.file("prova.pro"), size);
        for (int parts : { 1, 2, 3, 7 }) {
            std::vector<QList<qint64>> seen(static_cast<size_t>(parts));
            const auto scan = archive.scanParts(parts, [&](int part, qint64 index, const char *record) {
                int stored = 0;
                std::memcpy(&stored, record, sizeof stored);
                if (stored != index)
                    return RecordFile::Step::Stop;
                seen[size_t(part)].append(index);
                return index % 1000 == 999 ? RecordFile::Step::Unreadable : RecordFile::Step::Next;
            });
            QCOMPARE(scan.parts, parts);
            QList<qint64> all;
            for (const auto &run : seen)
                all.append(run);
            QCOMPARE(all.size(), 5000);
            for (qint64 i = 0; i < 5000; ++i)
                QCOMPARE(all.at(i), i);
            QCOMPARE(scan.tally.unreadable(), 5);
            QCOMPARE(scan.tally.firstPositions(), (QList<qint64> { 1000, 2000, 3000, 4000, 5000 }));
        }
        // A stop in the second run: the first still counts, the later ones do not.
        std::mutex guard;
        qint64 stoppedAt = -1;
        const auto stopped = archive.scanParts(3, [&](int part, qint64 index, const char *) {
            if (part == 1 && index == 2000) {
                std::lock_guard lock(guard);
                stoppedAt = index;
                return RecordFile::Step::Stop;
            }
            return RecordFile::Step::Next;
        });
        QCOMPARE(stopped.parts, 2);
        QCOMPARE(stoppedAt, 2000);
    }
};

QTEST_GUILESS_MAIN(TestRawScan)
#include "tst_rawscan.moc"
