/*
 * Tests the tornevo-cli "importa" command end to end by running the real program against a
 * temporary program folder and checking its exit status, standard output, standard error and,
 * where relevant, what the archive holds afterwards. The outcome cases first seed a vehicle with
 * plate OLD1, then write the CSV under test and import it. The usage cases check only the start of
 * the error text and that no archive file appeared. The round trip exports from a seeded folder,
 * imports that file into an empty folder, exports again and requires identical bytes.
 */
#include "CliRun.h"
#include "DriverArchive.h"
#include "TestSupport.h"
#include "VehicleArchive.h"

#include "trips/SchedaViaggio.h"

#include <QFile>
#include <QtTest>

// tornevo-cli importa: a spreadsheet checked and appended to an archive, or
// refused with every faulty row named; and an export imported into an empty
// folder exports again to the same file.
class TestCliImport : public QObject {
    Q_OBJECT

    static QString writeFile(const TempProgramFolder &folder, const QString &name, const QByteArray &bytes)
    {
        // Returns an empty string if the file cannot be opened or is written only in part, so a
        // caller can detect a failed setup with isEmpty().
        QFile file(folder.file(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return file.fileName();
    }

private slots:
    void outcomes_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("records"); // in the archive afterwards, beside the one there before
        // The last column is one the importer does not know, which is why the expected output of
        // the first two rows opens with "Colonne ignorate: Colore extra."
        const QByteArray header = "Tipo veicolo;Marca;Modello;Targa;Colore extra\n";
        // With the header as row 1, row 3 repeats plate OLD1, which the seeded vehicle already
        // holds as record 1. So only ab1 is appended, as record 2, and the archive ends with 2
        // records.
        QTest::newRow("imported, unknown column listed, duplicate skipped")
            << QStringList {} << header + "Auto;Fiat;Panda;ab1;rosso\nAuto;Fiat;Uno;OLD1;\n"
            << 0
            << "Colonne ignorate: Colore extra.\nSchede doppie, non importate (usare --anche-doppi per importarle):\n"
               "  riga 3: targa OLD1 già presente in archivio (scheda n. 1)\nImportate 1 schede in "
               "Parco_Automezzi.pro, dalla scheda n. 2.\n"
            << "" << 2;
        // The same duplicate is reported, but --anche-doppi appends it anyway as record 2.
        QTest::newRow("duplicates added when asked")
            << QStringList { "--anche-doppi" } << header + "Auto;Fiat;Uno;OLD1;\n"
            << 0
            << "Colonne ignorate: Colore extra.\nSchede doppie, importate comunque:\n  riga 2: targa OLD1 già presente "
               "in archivio (scheda n. 1)\nImportate 1 schede in Parco_Automezzi.pro, dalla scheda n. 2.\n"
            << "" << 2;
        // The trial reports that 1 record would be imported, yet the archive keeps only the seeded
        // record.
        QTest::newRow("trial writes nothing")
            << QStringList { "--prova" } << QByteArray("Tipo;Marca;Modello;Targa\nAuto;Fiat;Panda;AB1\n") << 0
            << "Prova: il file è corretto; 1 schede verrebbero importate in Parco_Automezzi.pro.\n"
            << "" << 1;
        // Row 2 is valid, but row 3 lacks Marca, so the whole file is refused with status 1. Row 2
        // is not written either, and the count stays at 1.
        QTest::newRow("one faulty row refuses the file")
            << QStringList {} << QByteArray("Tipo;Marca;Modello;Targa\nAuto;Fiat;Panda;AB1\nAuto;;Panda;AB2\n") << 1
            << ""
            << "riga 3, colonna Marca: per salvare la scheda è necessario indicare la marca del veicolo.\n"
               "tornevo-cli: importazione rifiutata: nessuna scheda è stata scritta.\n"
            << 1;
        // A missing Targa column refuses the file even in trial mode, before any row is checked.
        QTest::newRow("mandatory column missing")
            << QStringList { "--prova" } << QByteArray("Tipo;Marca;Modello\nAuto;Fiat;Panda\n") << 1 << ""
            << "Il file non ha le colonne indispensabili per le schede: Targa.\n"
               "tornevo-cli: importazione rifiutata: nessuna scheda è stata scritta.\n"
            << 1;
    }
    void outcomes()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, csv);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(int, records);
        TempProgramFolder folder;
        // Gives every outcome row the same starting archive: one vehicle, plate OLD1, numbered 1
        // in the expected messages.
        addVehicles({ { { "Tipo", "Auto" }, { "Marca", "Fiat" }, { "Modello", "Punto" }, { "Targa", "OLD1" } } });
        const QString file = writeFile(folder, QStringLiteral("flotta.csv"), csv);
        // The row's options follow the fixed arguments, so the archive name, file and folder are
        // identical in every case.
        const CliRun result = runCli(QStringList { "importa", "veicoli", file, "--cartella", folder.path() } + options);
        // Standard error is compared first, so a failing row shows the program's own complaint
        // before the status mismatch.
        QCOMPARE(result.err, err);
        QCOMPARE(result.out, out);
        QCOMPARE(result.status, status);
        QCOMPARE(vehicleArchive().count(), qint64(records));
    }

    void badUsageAndUnreadableFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("errStart");
        QTest::newRow("no file") << QStringList { "importa", "veicoli" } << 2
                                 << "tornevo-cli: indicare l'archivio (veicoli, conducenti o viaggi) e il file";
        QTest::newRow("unknown archive") << QStringList { "importa", "scadenzario", "x.csv" } << 2
                                         << "tornevo-cli: archivio \"scadenzario\" non previsto";
        QTest::newRow("missing file") << QStringList { "importa", "veicoli", "manca.csv" } << 3
                                      << "tornevo-cli: impossibile leggere il file \"manca.csv\": il file non si "
                                         "può aprire.";
        QTest::newRow("damaged .xlsx") << QStringList { "importa", "veicoli", "rotto.xlsx" } << 3
                                       << "tornevo-cli: impossibile leggere il file \"rotto.xlsx\": il file non è "
                                          "una cartella di lavoro di Excel (.xlsx) leggibile.";
    }
    void badUsageAndUnreadableFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, errStart);
        TempProgramFolder folder;
        // Written for every row so the "damaged .xlsx" case finds its file. The check stops the
        // test if that setup write failed.
        QVERIFY(!writeFile(folder, QStringLiteral("rotto.xlsx"), QByteArray("PK\x03\x04 not a zip")).isEmpty());
        // The process is started directly with the temporary folder as working directory, so
        // relative names such as manca.csv and rotto.xlsx resolve inside it.
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(QStringLiteral(TORNEVO_CLI), arguments + QStringList { "--cartella", folder.path() });
        // Fails the row if the program has not exited within 60 seconds.
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), status);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // Only the start of the message is fixed, and the full text is printed when it does not
        // match.
        QVERIFY2(err.startsWith(errStart), qPrintable(err));
        // None of these failures may leave a vehicle archive behind.
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("Parco_Automezzi.pro"))));
    }

    void helpNamesWhatIsLeftOut()
    {
        // No folder is given, since help is expected to succeed without one.
        const CliRun result = runCli({ "importa", "--help" });
        QCOMPARE(result.status, 0);
        QVERIFY(result.out.startsWith(QStringLiteral("Uso: tornevo-cli importa veicoli|conducenti|viaggi FILE")));
        // The help text must name what the import leaves out, not just the usage line.
        QVERIFY(result.out.contains(QStringLiteral("Foto, allegati e il numero di carta")));
    }

    // The CSV export of an archive, imported into an empty folder, exports to
    // the same bytes.
    void csvRoundTrip_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::newRow("vehicles") << "veicoli";
        QTest::newRow("drivers") << "conducenti";
        QTest::newRow("trips") << "viaggi";
    }
    void csvRoundTrip()
    {
        QFETCH(QString, archive);
        TempProgramFolder first;
        // The seeded values include a semicolon, quotes, a decimal comma, an accented letter and
        // an empty field, so the export has to quote and escape them and the import has to undo
        // that exactly.
        if (archive == u"veicoli") {
            addVehicles({
                { { "Tipo", "Autovettura" }, { "Marca", "Fiat" }, { "Modello", "Doblò" }, { "Targa", "AB123CD" },
                    { "Chilometri", "84.210 circa" }, { "KW", "51,5" }, { "ScadBollo", "31/01/2027" },
                    { "Note", "Gomme \"invernali\"; catene" } },
                { { "Tipo", "Moto" }, { "Marca", "Piaggio" }, { "Modello", "Beverly" }, { "Targa", "X1234" } },
            });
        } else if (archive == u"conducenti") {
            addDrivers({
                { { "Conducente", "Rossi Mario" }, { "Cap", "20100" }, { "Citta", "Milano" }, { "Prov", "MI" },
                    { "Marca", "Alfa" }, { "Modello", "Romeo Giulia" }, { "Targa", "AB123CD" },
                    { "CodFisc", "RSSMRA80A01H501U" }, { "Ferie", "Sì" }, { "Trasferte", "No" } },
                { { "Conducente", "Verdi" }, { "Cap", "00100" }, { "Prov", "RM" }, { "Marca", "Lancia" },
                    { "Modello", "Ypsilon" }, { "Targa", "X1" }, { "Ferie", "No" }, { "Trasferte", "Sì" } },
            });
        } else {
            // Trips are written straight into the record file at its fixed record size: each field
            // is set by name on a fresh record, whose bytes are then appended.
            const RecordFile file(folderFile(first, SchedaViaggio::kFileName), SchedaViaggio::kSize);
            auto trip = SchedaViaggio::make();
            for (const auto &[field, text] :
                std::initializer_list<std::pair<const char *, const char *>> { { "DataPartenza", "01/03/2026" },
                    { "OraPartenza", "08:30" }, { "Luogo", "Roma; centro" }, { "Veicolo", "Fiat Panda" },
                    { "Targa", "AB123CD" }, { "TotViaggiatori", "2" }, { "Litri01", "40" }, { "Importo01", "60,50" },
                    { "LitriTot", "40" }, { "ImportoTot", "60,50" }, { "KmPartenza", "12500" },
                    { "KmRientro", "12650" }, { "KmPercorsi", "150" }, { "InCorso", "No" } })
                trip.put(field, QString::fromUtf8(text));
            file.append(trip.bytes());
        }
        const QString firstCsv = first.file(QStringLiteral("primo.csv"));
        // The first export is the reference that both the import and the second export must
        // reproduce.
        CliRun result = runCli({ "esporta", archive, "-o", firstCsv, "--cartella", first.path() });
        QCOMPARE(result.status, 0);

        TempProgramFolder second;
        // The second folder starts empty, so the archive there holds only what the import wrote.
        result = runCli({ "importa", archive, firstCsv, "--cartella", second.path() });
        QVERIFY2(result.status == 0, qPrintable(result.err));
        const QString secondCsv = second.file(QStringLiteral("secondo.csv"));
        result = runCli({ "esporta", archive, "-o", secondCsv, "--cartella", second.path() });
        QCOMPARE(result.status, 0);
        // Byte equality also covers field order, quoting and number formatting, not just the
        // record count.
        QCOMPARE(readFileBytes(secondCsv), readFileBytes(firstCsv));
    }

private:
    // Turns a C-string file-name constant, such as the trip archive's, into a path inside the
    // given folder.
    static QString folderFile(const TempProgramFolder &folder, const char *name)
    {
        return folder.file(QString::fromLatin1(name));
    }
};

// Runs the tests without a GUI application, since only child processes and files are involved.
QTEST_GUILESS_MAIN(TestCliImport)
#include "tst_cli_import.moc"
