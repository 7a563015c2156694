/*
 * Pins the vehicle record's field table, the vehicle help topic and the photo store. Each table
 * row is checked for name, offset, width, caption, kind and control name, and the table's end is
 * checked against SchedaVeicolo::kSize. Photos are stored as JPEG under the Autoparco subfolder of
 * the program folder, named Scheda_Veicolo_ plus the trimmed number. The tests cover a store that
 * creates the folder, a store that fails when a file blocks the folder, and loading pictures from
 * other formats or from files that are not images.
 */
#include "TestSupport.h"
#include "fleet/AutoparcoHelp.h"
#include "fleet/SchedaVeicolo.h"
#include "fleet/VehiclePhotos.h"

#include <QDir>
#include <QImage>
#include <QtTest>

// The vehicle record's table, the vehicle help page and the photo store.
class TestSchedaVeicolo : public QObject {
    Q_OBJECT

private slots:
    // The rows follow kFields order, so a row's position is its index. Each offset is the previous
    // offset plus its width plus one: Targa at 204 with width 12 puts Anno at 217.
    void fieldTable_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("caption");
        const struct {
            const char *name;
            int offset;
            int width;
            const char *caption;
        } rows[] = {
            { "Tipo", 0, 50, "Tipo veicolo:" },
            { "Destinazione", 51, 50, "Destinazione ed uso:" },
            { "Marca", 102, 50, "Marca:" },
            { "Modello", 153, 50, "Modello:" },
            { "Targa", 204, 12, "Targa:" },
            { "Anno", 217, 20, "Immatricolazione:" },
            { "Colore", 238, 50, "Colore:" },
            { "Telaio", 289, 50, "Telaio:" },
            { "Pneumatici", 340, 120, "Pneumatici:" },
            { "Stato", 461, 50, "Stato veicolo:" },
            { "Chilometri", 512, 50, "Chilometri percorsi:" },
            { "Lettura", 563, 10, "Data lettura:" },
            { "Alimentazione", 574, 50, "Alimentazione:" },
            { "Cilindrata", 625, 50, "Cilindrata:" },
            { "KW", 676, 50, "kW:" },
            { "Ambiente", 727, 50, "Compatibilità ambientale:" },
            { "Posti", 778, 50, "Numero posti:" },
            { "Portata", 829, 50, "Portata massima:" },
            { "Compagnia", 880, 120, "Compagnia assicurativa:" },
            { "TelAssicuratore", 1001, 50, "Tel. assicuratore:" },
            { "Polizza", 1052, 50, "Importo polizza:" },
            { "Incidenti", 1103, 250, "Incidenti subiti:" },
            { "Proprietario", 1354, 50, "Proprietario:" },
            { "Autista", 1405, 50, "Autista:" },
            { "TelAutista", 1456, 50, "Telefono:" },
            { "Meccanico", 1507, 50, "Meccanico:" },
            { "TelMeccanico", 1558, 50, "Telefono:" },
            { "ScadRevisione", 1609, 10, "Scad. revisione:" },
            { "ScadTagliando", 1620, 10, "Scad. tagliando:" },
            { "ScadAssicurazione", 1631, 10, "Scad. assicurazione:" },
            { "ScadBollo", 1642, 10, "Scad. bollo:" },
            { "Note", 1653, 250, "Note:" },
            { "File01", 1904, 250, "" },
            { "File02", 2155, 250, "" },
            { "File03", 2406, 250, "" },
            { "Desc01", 2657, 250, "" },
            { "Desc02", 2908, 250, "" },
            { "Desc03", 3159, 250, "" },
        };
        int index = 0;
        for (const auto &row : rows) {
            QTest::newRow(row.name) << index++ << QString::fromLatin1(row.name) << row.offset << row.width
                                    << QString::fromUtf8(row.caption);
        }
    }

    void fieldTable()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(QString, caption);
        // The expected offset must agree with fieldOffset for the same index in kFields.
        const FieldDef &field = SchedaVeicolo::kFields[std::size_t(index)];
        QCOMPARE(QString::fromLatin1(field.name.data(), qsizetype(field.name.size())), name);
        QCOMPARE(fieldOffset(SchedaVeicolo::kFields, std::size_t(index)), offset);
        QCOMPARE(field.width, width);
        QCOMPARE(SchedaVeicolo::caption(field.name), caption);
        // The kind follows from the name. Lettura and the Scad fields are dates. File and Desc
        // fields are hidden, have an empty caption and an "lbl" control prefix. All others are
        // text with "txt".
        const bool date = name == u"Lettura" || name.startsWith(u"Scad");
        const bool hidden = name.startsWith(u"File") || name.startsWith(u"Desc");
        QCOMPARE(field.kind, hidden ? FieldKind::Hidden : date ? FieldKind::Date : FieldKind::Text);
        QCOMPARE(field.controlName(), (hidden ? QStringLiteral("lbl") : QStringLiteral("txt")) + name);
    }

    void recordEndsAtItsSize()
    {
        QCOMPARE(SchedaVeicolo::kSize, 3410);
        // Desc03 starts at 3159, and adding its 251 bytes, the width of 250 plus the length byte,
        // reaches exactly kSize.
        QCOMPARE(fieldOffset(SchedaVeicolo::kFields, 37) + SchedaVeicolo::kFields[37].bytes(), 3410);
    }

    void helpTopic()
    {
        const HelpTopic topic = autoparcoHelp();
        QCOMPARE(topic.title, QStringLiteral("App Parco Automezzi"));
        // The topic has 11 paragraphs, and each must be non-blank and a single line.
        QCOMPARE(topic.paragraphs.size(), 11);
        QCOMPARE(topic.paragraphs.first(),
            QStringLiteral(
                "L'app Parco Automezzi permette di creare una dettagliata scheda descrittiva di ogni mezzo della "
                "propria flotta corredata di foto in cui registrare il tipo di veicolo, la destinazione e l'uso, "
                "la marca e il modello, il numero di targa e di telaio, l'anno di immatricolazione, il colore, "
                "il tipo di pneumatici montati, lo stato del veicolo, il tipo di alimentazione (benzina, diesel, "
                "elettricità, GPL, ibrida, metano), i cavalli fiscali o kW, la cilindrata, i chilometri "
                "percorsi e la data in cui è stata effettuata la lettura, il numero di posti, la portata "
                "massima e la classe di compatibilità ambientale."));
        for (const QString &paragraph : topic.paragraphs)
            QVERIFY(!paragraph.trimmed().isEmpty() && !paragraph.contains(u'\n'));
    }

    void photoFileNames()
    {
        TempProgramFolder folder;
        // Spaces around the number are trimmed before it goes into the file name.
        QCOMPARE(VehiclePhotos::fileName(QStringLiteral(" 12 ")), QStringLiteral("Scheda_Veicolo_12.jpg"));
        QCOMPARE(
            VehiclePhotos::path(QStringLiteral("4")), folder.file(QStringLiteral("Autoparco/Scheda_Veicolo_4.jpg")));
    }

    void storeAndFetch()
    {
        TempProgramFolder folder;
        // Fetching a photo that was never stored gives a null image.
        QVERIFY(VehiclePhotos::fetch(QStringLiteral("1")).isNull());
        QImage photo(640, 200, QImage::Format_RGB32);
        photo.fill(QColor(200, 20, 20));
        // The folder does not exist yet: the store makes it.
        QVERIFY(VehiclePhotos::store(QStringLiteral("3"), photo));
        const QByteArray bytes = readFileBytes(folder.file(QStringLiteral("Autoparco/Scheda_Veicolo_3.jpg")));
        QVERIFY(bytes.startsWith("\xFF\xD8\xFF")); // a JPEG, whatever the name
        const QImage back = VehiclePhotos::fetch(QStringLiteral("3"));
        QCOMPARE(back.size(), photo.size()); // stored at its full size
        // JPEG is lossy, so the red channel is compared within a tolerance rather than exactly.
        QVERIFY(qAbs(back.pixelColor(320, 100).red() - 200) < 12);
    }

    void storeFailsWhenTheFolderCannotBeMade()
    {
        TempProgramFolder folder;
        QFile blocker(folder.file(QStringLiteral("Autoparco")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        QImage photo(10, 10, QImage::Format_RGB32);
        photo.fill(Qt::white);
        // The blocking file stops the folder from being made, so the store reports failure.
        QVERIFY(!VehiclePhotos::store(QStringLiteral("1"), photo));
    }

    void loadPicture()
    {
        TempProgramFolder folder;
        QImage bmp(30, 20, QImage::Format_RGB32);
        bmp.fill(Qt::blue);
        QVERIFY(bmp.save(folder.file(QStringLiteral("foto.bmp"))));
        QFile text(folder.file(QStringLiteral("nota.jpg")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("non sono una foto");
        text.close();
        QCOMPARE(VehiclePhotos::loadPicture(folder.file(QStringLiteral("foto.bmp"))).size(), QSize(30, 20));
        // A .jpg whose content is text, and a file that does not exist, both load as null images.
        QVERIFY(VehiclePhotos::loadPicture(folder.file(QStringLiteral("nota.jpg"))).isNull());
        QVERIFY(VehiclePhotos::loadPicture(folder.file(QStringLiteral("manca.jpg"))).isNull());
        // Only loadPicture has run against this fresh folder, so loading is what leaves the
        // Autoparco folder created.
        QVERIFY(QDir(folder.file(QStringLiteral("Autoparco"))).exists());
    }
};

QTEST_GUILESS_MAIN(TestSchedaVeicolo)
#include "tst_schedaveicolo.moc"
