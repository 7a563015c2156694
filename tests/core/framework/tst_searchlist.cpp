#include "TestSupport.h"
#include "VehicleArchive.h"
#include "fleet/VehicleSearch.h"
#include "framework/Cp1252.h"
#include "framework/ListFinder.h"
#include "framework/ListLine.h"
#include "framework/SearchCriteria.h"
#include "framework/Text.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using Typed = QMap<QString, QString>;

// The search and list mechanics without windows: list lines, their order,
// the scoring of the criteria, find in the list and the pick of equal lines.
class TestSearchList : public QObject {
    Q_OBJECT

private:
    static QString vehicleLine(const VehicleFields &fields)
    {
        return VehicleSearch::setup().line.build(vehicleBytes(fields));
    }

    static QStringList criteria(const Typed &typed)
    {
        QStringList texts;
        for (const CriterionBox &box : VehicleSearch::setup().criteria)
            texts.append(typed.value(box.box));
        return texts;
    }

private slots:
    void lineLayout_data()
    {
        QTest::addColumn<VehicleFields>("fields");
        QTest::addColumn<QString>("line");

        QTest::newRow("short fields padded") << VehicleFields { { "Tipo", "Autovettura" }, { "Marca", "Fiat" },
            { "Modello", "Panda" }, { "Targa", "AB123CD" }, { "Proprietario", "Rossi Spa" }, { "Anno", "2019" },
            { "Chilometri", "45000" } }
                                             << QStringLiteral("Autovettura         "
                                                               "  Fiat Panda                    "
                                                               "  Targa: AB123CD     "
                                                               "  Titolare: Rossi Spa                     "
                                                               "  Anno: 2019      "
                                                               "  Km: 45000");
        QTest::newRow("long make and model cut at 30, plate of 12 fills its column")
            << VehicleFields { { "Tipo", "Veicolo commerciale leggero" }, { "Marca", "Mercedes-Benz" },
                   { "Modello", "Classe E Station Wagon" }, { "Targa", "ABCDEFGHIJKL" },
                   { "Proprietario", "Trasporti e Logistica Nord Ovest Srl" }, { "Anno", "01/02/2020 immatricolata" },
                   { "Chilometri", "  120 000  " } }
            << QStringLiteral("Veicolo commerciale "
                              "  Mercedes-Benz Classe E Station"
                              "  Targa: ABCDEFGHIJKL"
                              "  Titolare: Trasporti e Logistica Nord Ove"
                              "  Anno: 01/02/2020"
                              "  Km: 120 000");
        QTest::newRow("empty record keeps every column") << VehicleFields {}
                                                         << QString(20, u' ') + QStringLiteral("  ") + QString(30, u' ')
                + QStringLiteral("  Targa: ") + QString(12, u' ') + QStringLiteral("  Titolare: ") + QString(30, u' ')
                + QStringLiteral("  Anno: ") + QString(10, u' ') + QStringLiteral("  Km: ");
        QTest::newRow("model alone keeps the joining blank") << VehicleFields { { "Modello", "Ducato" } }
                                                             << QString(20, u' ') + QStringLiteral("   Ducato")
                + QString(23, u' ') + QStringLiteral("  Targa: ") + QString(12, u' ') + QStringLiteral("  Titolare: ")
                + QString(30, u' ') + QStringLiteral("  Anno: ") + QString(10, u' ') + QStringLiteral("  Km: ");
    }

    void lineLayout()
    {
        QFETCH(VehicleFields, fields);
        QFETCH(QString, line);
        QCOMPARE(vehicleLine(fields), line);
    }

    void columnPadsAndCuts()
    {
        QCOMPARE(LineLayout::column(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
        QCOMPARE(LineLayout::column(QStringLiteral("abcdef"), 5), QStringLiteral("abcde"));
        QCOMPARE(LineLayout::column(QString(), 3), QStringLiteral("   "));
    }

    void sortOrder()
    {
        // a-z count as capitals; every other character, accented letters
        // included, by its code; lines equal in that order keep their order.
        QStringList lines { QStringLiteral("autovettura 2"), QStringLiteral("[altro]"), QStringLiteral("AUTOCARRO"),
            QStringLiteral("Autobus"), QStringLiteral("àpe"), QStringLiteral("AUTOVETTURA 1"), QStringLiteral("_x"),
            QStringLiteral("Zeta"), QStringLiteral("Autovettura 2"), QStringLiteral("1 furgone") };
        ListLines::sort(lines);
        QCOMPARE(lines,
            (QStringList { QStringLiteral("1 furgone"), QStringLiteral("Autobus"), QStringLiteral("AUTOCARRO"),
                QStringLiteral("AUTOVETTURA 1"), QStringLiteral("autovettura 2"), QStringLiteral("Autovettura 2"),
                QStringLiteral("Zeta"), QStringLiteral("[altro]"), QStringLiteral("_x"), QStringLiteral("àpe") }));
        for (qsizetype i = 1; i < lines.size(); ++i)
            QVERIFY(Text::compareFolded(lines.at(i - 1), lines.at(i)) <= 0);
    }

    void sortAgreesWithFoldedStableSort()
    {
        // Lines that share long starts, differ only in case, hold NULs, end
        // inside one another, or run past several chunks of the sort.
        QRandomGenerator random(1234);
        const QString alphabet = QStringLiteral("aAbB \u00e0\u20ac_");
        for (int round = 0; round < 200; ++round) {
            QStringList lines;
            const QString start = QStringLiteral("Dal: 01/02/2026  ").left(random.bounded(18));
            // Empty and one-line lists too: every summary with no trip sorts one.
            for (int i = round < 2 ? round : random.bounded(0, 60); i > 0; --i) {
                QString line = start;
                for (int n = random.bounded(0, 30); n > 0; --n)
                    line += random.bounded(12) == 0 ? QChar(u'\0') : alphabet.at(random.bounded(int(alphabet.size())));
                lines.append(line);
            }
            for (int i = lines.isEmpty() ? 0 : random.bounded(4); i > 0; --i)
                lines.append(lines.at(random.bounded(int(lines.size()))).toUpper());
            QStringList expected = lines;
            std::stable_sort(expected.begin(), expected.end(),
                [](const QString &a, const QString &b) { return Text::compareFolded(a, b) < 0; });
            ListLines::sort(lines);
            QCOMPARE(lines, expected);
        }
    }

    void keyedLinesSortAsTheirText()
    {
        // Lines sorted by the keys written beside them, in runs merged, come in
        // the order of the lines' own text: narrow columns and a few letters
        // make long ties, fields of every byte (NULs, controls, the code page's
        // gaps, "€", accented capitals) test the ranks, and a tail of two
        // fields ends lines inside one another.
        const LineLayout layout(SchedaVeicolo::kFields,
            { { QString(), { "Marca" }, 3 }, { QStringLiteral(" \u20ac "), { "Modello", "Targa" }, 4 },
                { QStringLiteral("|"), { "Tipo", "Anno" }, 0 } });
        QRandomGenerator random(4321);
        const QByteArray few("aAbB \0\x80\xe0\xc0", 9);
        for (int round = 0; round < 60; ++round) {
            const int count = round < 3 ? round : random.bounded(1, 400);
            QList<QByteArray> records;
            for (int i = 0; i < count; ++i) {
                VehicleFields fields;
                for (const char *name : { "Marca", "Modello", "Targa", "Tipo", "Anno" }) {
                    QByteArray bytes;
                    for (int n = random.bounded(0, 7); n > 0; --n)
                        bytes += random.bounded(5) == 0 ? char(random.bounded(256)) : few.at(random.bounded(int(few.size())));
                    fields[QString::fromLatin1(name)] = Cp1252::decode(bytes.constData(), bytes.size());
                }
                records.append(vehicleBytes(fields));
                if (random.bounded(6) == 0)
                    records.append(records.at(random.bounded(int(records.size()))));
            }
            QStringList expected;
            for (const QByteArray &record : records)
                expected.append(layout.build(record));
            ListLines::sort(expected);

            std::vector<ListLines::KeyedLines> runs;
            for (qsizetype from = 0, cut = 0; from < records.size(); from = cut) {
                cut = std::min(records.size(), from + random.bounded(1, 150));
                runs.emplace_back(layout.keyBytes());
                for (qsizetype i = from; i < cut; ++i)
                    runs.back().add(layout, records.at(i).constData());
                runs.back().sort();
            }
            // A run that lists nothing, as a filter may leave one.
            if (random.bounded(3) == 0)
                runs.emplace(runs.begin() + random.bounded(int(runs.size()) + 1), layout.keyBytes());
            QCOMPARE(ListLines::merge(std::move(runs)).toStringList(), expected);
        }
    }

    void scanOnEveryCoreKeepsTheListOrder()
    {
        // Large enough to be read in runs on every core: each run sorts its own
        // lines and the runs are merged. Lines equal but for the case of the
        // make show the ties keep file order across runs; every seventh vehicle
        // is called unreadable and counted once, its first positions in order.
        QTemporaryDir dir;
        ProgramFolder::set(dir.path());
        QRandomGenerator random(99);
        const QStringList makes { QStringLiteral("fiat"), QStringLiteral("Fiat"), QStringLiteral("FIAT"),
            QStringLiteral("Iveco"), QStringLiteral("ford") };
        QByteArray vehicles;
        for (int i = 0; i < 3000; ++i)
            vehicles += vehicleBytes({ { "Marca", makes.at(random.bounded(int(makes.size()))) },
                { "Targa", QString::number(random.bounded(40)) }, { "Anno", QString::number(i % 7) } });
        const RecordFile file = vehicleArchive();
        file.appendAll(vehicles);
        const LineLayout &layout = VehicleSearch::setup().line;
        const FieldSlot anno = fieldSlot(SchedaVeicolo::kFields, "Anno");
        auto listed = [&](const QByteArray &record) {
            return anno.read(record) == QStringLiteral("0") ? ListLines::Listing::Unreadable : ListLines::Listing::List;
        };
        QStringList expected;
        file.scan([&](qint64, const QByteArray &record) {
            if (listed(record) == ListLines::Listing::Unreadable)
                return RecordFile::Step::Unreadable;
            expected.append(layout.build(record));
            return RecordFile::Step::Next;
        });
        ListLines::sort(expected);

        const ListScan scan = ListLines::scanSorted(file, layout, listed);
        QCOMPARE(scan.lines.toStringList(), expected);
        QCOMPARE(scan.tally.unreadable(), 429);
        QCOMPARE(scan.tally.firstPositions().first(), 1);
        QCOMPARE(scan.tally.firstPositions().at(1), 8);
    }

    void scoring_data()
    {
        QTest::addColumn<Typed>("typed");
        QTest::addColumn<int>("filled");
        QTest::addColumn<int>("score");

        QTest::newRow("no criteria") << Typed {} << 0 << 0;
        QTest::newRow("make in small letters") << Typed { { "txtMarca", "fiat" } } << 1 << 1;
        QTest::newRow("make in capitals") << Typed { { "txtMarca", "FIAT" } } << 1 << 1;
        QTest::newRow("part of a longer text") << Typed { { "txtProprietario", "ross" } } << 1 << 1;
        QTest::newRow("two criteria, both found") << Typed { { "txtMarca", "Fi" }, { "txtTarga", "123" } } << 2 << 2;
        QTest::newRow("two criteria, one found") << Typed { { "txtMarca", "fiat" }, { "txtTarga", "999" } } << 2 << 1;
        QTest::newRow("blank typed after the word is part of it")
            << Typed { { "txtProprietario", "rossi " } } << 1 << 1;
        QTest::newRow("blank after the whole field is not found") << Typed { { "txtMarca", "fiat " } } << 1 << 0;
        QTest::newRow("blank before the word") << Typed { { "txtMarca", " fiat" } } << 1 << 0;
        QTest::newRow("only blanks: not a criterion, and never scores")
            << Typed { { "txtProprietario", " " } } << 0 << 0;
        // A box of blanks beside one in use must not make up for a miss.
        QTest::newRow("blanks beside a criterion that misses")
            << Typed { { "txtProprietario", " " }, { "txtTarga", "999" } } << 1 << 0;
        QTest::newRow("accented capitals are not folded") << Typed { { "txtNote", "città" } } << 1 << 0;
        QTest::newRow("accented letters as stored") << Typed { { "txtNote", "CITTÀ" } } << 1 << 1;
        QTest::newRow("other field") << Typed { { "txtModello", "fiat" } } << 1 << 0;
    }

    void scoring()
    {
        QFETCH(Typed, typed);
        QFETCH(int, filled);
        QFETCH(int, score);
        const QByteArray record = vehicleBytes({ { "Marca", "FIAT" }, { "Modello", "Panda" }, { "Targa", "AB123CD" },
            { "Proprietario", "Rossi Mario" }, { "Note", "Uso in CITTÀ" } });
        SearchCriteria matcher(SchedaVeicolo::kFields, VehicleSearch::setup().criteriaFields());
        matcher.setTexts(criteria(typed));
        QCOMPARE(matcher.filled(), filled);
        QCOMPARE(matcher.score(record), score);
        QCOMPARE(matcher.matches(record), score >= filled);
    }

    void findSteppingAndWrapping()
    {
        const QStringList lines { QStringLiteral("Fiat Panda"), QStringLiteral("Ford Focus"),
            QStringLiteral("FIAT Ducato"), QStringLiteral("Iveco Daily"), QStringLiteral("fiat Punto") };
        ListFinder finder;
        // A new text is looked for from the first line, the first line included.
        QCOMPARE(finder.find(lines, 3, QStringLiteral("FIAT")), 0);
        // The same text again steps on, then wraps from the last line.
        QCOMPARE(finder.find(lines, 0, QStringLiteral("fiat")), 2);
        QCOMPARE(finder.find(lines, 2, QStringLiteral("Fiat")), 4);
        QCOMPARE(finder.find(lines, 4, QStringLiteral("fiat")), 0);
        // A different text starts again from the first line.
        QCOMPARE(finder.find(lines, 0, QStringLiteral("o")), 1);
        QCOMPARE(finder.find(lines, 1, QStringLiteral("O")), 2);
        QCOMPARE(finder.find(lines, 2, QStringLiteral("o")), 3);
        // The only matching line is found again; nothing found leaves -1.
        QCOMPARE(finder.find(lines, 2, QStringLiteral("iveco")), 3);
        QCOMPARE(finder.find(lines, 3, QStringLiteral("iveco")), 3);
        QCOMPARE(finder.find(lines, 3, QStringLiteral("opel")), -1);
        // No selection counts as the first line.
        QCOMPARE(finder.find(lines, -1, QStringLiteral("Punto")), 4);
        // An empty text finds nothing; the memory can be forgotten.
        QCOMPARE(finder.find(lines, 0, QString()), -1);
        QCOMPARE(finder.find(lines, 0, QStringLiteral("ford")), 1);
        finder.forget();
        QCOMPARE(finder.find(lines, 1, QStringLiteral("ford")), 1);
        // Accented letters are not folded.
        QCOMPARE(finder.find(QStringList { QStringLiteral("CITTÀ") }, 0, QStringLiteral("città")), -1);
        QCOMPARE(finder.find({}, 0, QStringLiteral("x")), -1);
    }

    void pickLoadsEveryEqualRecord()
    {
        TempProgramFolder folder;
        const VehicleFields twin { { "Tipo", "Autovettura" }, { "Marca", "Fiat" }, { "Modello", "Panda" },
            { "Targa", "AB123CD" } };
        VehicleFields first = twin;
        first.insert("Colore", "Rosso");
        VehicleFields last = twin;
        last.insert("Colore", "Blu");
        VehicleFields longName { { "Tipo", "Autovettura" }, { "Marca", "Mercedes-Benz" },
            { "Modello", "Classe E Station Wagon 220d" } };
        addVehicles({ first, { { "Marca", "Ford" } }, longName, last });

        QList<QPair<qint64, QString>> loaded;
        auto collect = [&loaded](qint64 position, const QByteArray &record) {
            loaded.append({ position, SchedaVeicolo::fromBytes(record).get("Colore") });
        };
        const LineLayout &layout = VehicleSearch::setup().line;
        // Compared trimmed: the trailing blanks of the shown line do not matter.
        SearchPick::loadEqual(vehicleArchive(), layout, vehicleLine(twin) + QStringLiteral("   "), collect);
        QCOMPARE(loaded, (QList<QPair<qint64, QString>> { { 1, "Rosso" }, { 4, "Blu" } }));

        // A line whose make and model were cut still finds its record.
        loaded.clear();
        SearchPick::loadEqual(vehicleArchive(), layout, vehicleLine(longName), collect);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().first, 3);

        // Case counts in the comparison.
        loaded.clear();
        SearchPick::loadEqual(vehicleArchive(), layout, vehicleLine(twin).toUpper(), collect);
        QVERIFY(loaded.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSearchList)
#include "tst_searchlist.moc"
