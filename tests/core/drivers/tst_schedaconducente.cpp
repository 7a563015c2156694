/*
 * Pins the on-disk layout of a driver record in Conducenti.pro and the three availability lists
 * that DriverLists reads from it. Each field is stored at a fixed offset as a length byte followed
 * by its text, in a 3206-byte record. Accented letters such as à and ì are stored as the single
 * bytes 0xE0 and 0xEC. The tests write records through SchedaConducente and the TestSupport
 * helpers into a temporary program folder, then check the raw bytes or the list lines read back.
 */
#include "DriverArchive.h"
#include "TestSupport.h"
#include "drivers/DriverLists.h"
#include "drivers/SchedaConducente.h"
#include "framework/Text.h"

#include <QFile>
#include <QtTest>

// Conducenti.pro byte for byte, and the availability lists read from it.
class TestSchedaConducente : public QObject {
    Q_OBJECT

private slots:
    void offsetsOnDisk_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        // Each field takes its width plus one length byte, so the next field starts at offset +
        // width + 1: Conducente ends before Patenti at 51. Desc03 at 2955 plus 251 gives the
        // record size of 3206.
        const QList<std::tuple<const char *, int, int>> documented {
            { "Conducente", 0, 50 }, { "Patenti", 51, 50 }, { "Recapito", 102, 50 }, { "Via", 153, 120 },
            { "Cap", 274, 12 }, { "Citta", 287, 50 }, { "Prov", 338, 2 }, { "Compensi", 341, 250 },
            { "TelCasa", 592, 30 }, { "TelUff", 623, 30 }, { "TelCel", 654, 30 }, { "Fax", 685, 50 },
            { "Email", 736, 50 }, { "CodFisc", 787, 16 }, { "Carta", 804, 30 }, { "ScadeCarta", 835, 30 },
            { "PartitaIva", 866, 11 }, { "Iban", 878, 27 }, { "Veicolo", 906, 50 }, { "Marca", 957, 50 },
            { "Modello", 1008, 50 }, { "Colore", 1059, 50 }, { "Alimentazione", 1110, 50 }, { "Targa", 1161, 30 },
            { "Programma", 1192, 250 }, { "Note", 1443, 250 }, { "Ferie", 1694, 2 }, { "Trasferte", 1697, 2 },
            { "File01", 1700, 250 }, { "File02", 1951, 250 }, { "File03", 2202, 250 }, { "Desc01", 2453, 250 },
            { "Desc02", 2704, 250 }, { "Desc03", 2955, 250 },
        };
        // Matching sizes mean the table names as many fields as kFields, so no field goes
        // unchecked.
        QCOMPARE(documented.size(), qsizetype(SchedaConducente::kFields.size()));
        for (const auto &[field, offset, width] : documented)
            QTest::newRow(field) << QString::fromLatin1(field) << offset << width;
    }

    // Each field written alone lands at its documented offset, its length byte
    // first, and is cut to its width; the rest of the record stays zero.
    void offsetsOnDisk()
    {
        QFETCH(QString, field);
        QFETCH(int, offset);
        QFETCH(int, width);
        TempProgramFolder folder;
        auto driver = SchedaConducente::make();
        // The value has two spaces on each side and five characters too many. After trimming and
        // cutting, exactly width 'x' bytes must remain.
        driver.put(field.toStdString(), QStringLiteral("  ") + QString(width + 5, u'x') + QStringLiteral("  "));
        driverArchive().append(driver.bytes());
        const QByteArray bytes = readFileBytes(folder.file(QStringLiteral("Conducenti.pro")));
        // One record has been appended, so the file is exactly one record long.
        QCOMPARE(bytes.size(), 3206);
        QCOMPARE(quint8(bytes.at(offset)), quint8(width));
        QCOMPARE(bytes.mid(offset + 1, width), QByteArray(width, 'x'));
        // Every byte besides the text and its length byte is zero, which shows the put touched no
        // other field.
        QCOMPARE(bytes.count('\0'), 3206 - width - 1);
    }

    void flagsAndText()
    {
        auto driver = SchedaConducente::make();
        // Text::kYes is stored as "Sì", two bytes after the length byte 2. Text::kNo is stored as
        // "No".
        driver.put("Ferie", Text::kYes);
        driver.put("Trasferte", Text::kNo);
        // The leading space and the tab are trimmed before storing. The 14 characters left give
        // the length byte 0x0e.
        driver.put("Citta", QStringLiteral(" Città di Forlì\t"));
        const QByteArray bytes = driver.bytes();
        QCOMPARE(bytes.mid(1694, 3), QByteArray("\x02S\xEC"));
        QCOMPARE(bytes.mid(1697, 3), QByteArray("\x02No"));
        QCOMPARE(bytes.mid(287, 15), QByteArray("\x0e"
                                                "Citt\xE0 di Forl\xEC"));
        QCOMPARE(SchedaConducente::fromBytes(bytes).get("Citta"), QStringLiteral("Città di Forlì"));
    }

    void incompleteTailIsNoRecord()
    {
        TempProgramFolder folder;
        addDrivers({ { { "Conducente", "Rossi" } }, { { "Conducente", "Bianchi" } } });
        QFile file(folder.file(QStringLiteral("Conducenti.pro")));
        QVERIFY(file.open(QIODevice::Append));
        // The 3205 bytes are one short of a record, so the count stays 2 and the list finds no
        // extra driver. Neither driver has Trasferte set.
        file.write(QByteArray(3205, 'z'));
        file.close();
        QCOMPARE(driverArchive().count(), 2);
        QCOMPARE(DriverLists::lines(DriverLists::Kind::Trasferte).lines.toStringList(), QStringList());
    }

    void listMembership_data()
    {
        QTest::addColumn<QString>("ferie");
        QTest::addColumn<QString>("trasferte");
        QTest::addColumn<bool>("inTrasferte");
        QTest::addColumn<bool>("inFerie");
        QTest::addColumn<bool>("inServizio");
        // Only the exact texts count. Trasferte lists a driver whose Trasferte is "Sì", Ferie
        // lists one whose Ferie is "Sì", and Servizio lists one whose Ferie is "No". Other case,
        // missing accent or empty flags match no list.
        QTest::newRow("both yes") << Text::kYes << Text::kYes << true << true << false;
        QTest::newRow("working, travels") << Text::kNo << Text::kYes << true << false << true;
        QTest::newRow("both no") << Text::kNo << Text::kNo << false << false << true;
        QTest::newRow("empty flags") << "" << "" << false << false << false;
        QTest::newRow("other case") << "SÌ" << "sì" << false << false << false;
        QTest::newRow("unaccented") << "Si" << "Si" << false << false << false;
        QTest::newRow("small no") << "no" << "NO" << false << false << false;
    }

    void listMembership()
    {
        QFETCH(QString, ferie);
        QFETCH(QString, trasferte);
        QFETCH(bool, inTrasferte);
        QFETCH(bool, inFerie);
        QFETCH(bool, inServizio);
        // listed works on one record's bytes, so these rows need no archive on disk.
        const QByteArray record = driverBytes({ { "Ferie", ferie }, { "Trasferte", trasferte } });
        QCOMPARE(DriverLists::listed(DriverLists::Kind::Trasferte, record), inTrasferte);
        QCOMPARE(DriverLists::listed(DriverLists::Kind::Ferie, record), inFerie);
        QCOMPARE(DriverLists::listed(DriverLists::Kind::Servizio, record), inServizio);
    }

    void listLines()
    {
        TempProgramFolder folder;
        // The first driver has both flags at "Sì", so it appears under Trasferte and Ferie. Neri
        // has Ferie at "No" and no Trasferte flag, so it appears only under Servizio.
        addDrivers({
            { { "Conducente", "Abbondanzieri Massimiliano Giuseppe" }, { "Recapito", "333 1234567 (ore pasti)" },
                { "Marca", "Fiat" }, { "Modello", "Ducato Maxi" }, { "Targa", "AB123CD" },
                { "Note", "  patente C  " }, { "Programma", "agosto" }, { "Ferie", Text::kYes },
                { "Trasferte", Text::kYes } },
            { { "Conducente", "Neri" }, { "Marca", "Iveco" }, { "Ferie", Text::kNo } },
        });
        // The third argument to leftJustified cuts the text to the width as well as padding it
        // with spaces.
        auto pad = [](const char *text, int width) { return QString::fromUtf8(text).leftJustified(width, u' ', true); };
        // The name cut to 30 and to 26, the contact to 14, make and model joined;
        // the notes and the schedule trimmed and not padded.
        QCOMPARE(DriverLists::lines(DriverLists::Kind::Trasferte).lines.toStringList(),
            QStringList { pad("Abbondanzieri Massimiliano Giuseppe", 30) + "  Tel. " + pad("333 1234567 (ore pasti)", 14)
                + "  " + pad("Fiat Ducato Maxi", 30) + "  Targa: " + pad("AB123CD", 12) + "  Note: patente C" });
        // The Ferie list uses the narrower 26-character columns and ends with the schedule from
        // Programma, where Trasferte ends with the notes.
        QCOMPARE(DriverLists::lines(DriverLists::Kind::Ferie).lines.toStringList(),
            QStringList { pad("Abbondanzieri Massimiliano Giuseppe", 26) + "  Tel. " + pad("333 1234567 (ore pasti)", 14)
                + "  " + pad("Fiat Ducato Maxi", 26) + "  Targa: " + pad("AB123CD", 12) + "  agosto" });
        // Servizio has the same layout as Ferie. Neri's empty contact and plate are still padded
        // so the columns line up, and the line ends with the separator even with no schedule.
        QCOMPARE(DriverLists::lines(DriverLists::Kind::Servizio).lines.toStringList(),
            QStringList { pad("Neri", 26) + "  Tel. " + pad("", 14) + "  " + pad("Iveco", 26) + "  Targa: "
                + pad("", 12) + "  " });
    }
};

QTEST_GUILESS_MAIN(TestSchedaConducente)
#include "tst_schedaconducente.moc"
