/*
 * Checks SheetImport for the vehicle, driver and trip archives. specOf picks the spec from the
 * archive name. checkCsv parses CSV text and passes it, with the record file from archiveOf, to
 * SheetImport::check. The Check it returns is then examined (columns, missing columns, errors,
 * notes, duplicates) or handed to SheetImport::write. Each test opens a TempProgramFolder before
 * it touches any archive, and the archives are then found through ProgramFolder::file. The write
 * tests install a hook with RecordFile::setWriteFault to fail or stop the batch part-way, and
 * clear it again with a scope guard.
 */
#include "DriverArchive.h"
#include "TestSupport.h"
#include "VehicleArchive.h"

#include "drivers/DriverImport.h"
#include "drivers/DriverSearch.h"
#include "fleet/VehicleImport.h"
#include "fleet/VehicleSearch.h"
#include "framework/ExcelExport.h"
#include "framework/SheetFile.h"
#include "framework/SheetImport.h"
#include "framework/XlsxExport.h"
#include "trips/SchedaViaggio.h"
#include "trips/TripImport.h"
#include "trips/TripLists.h"

#include <QtTest>

#include <cerrno>

// Spreadsheets checked and appended to the archives: the columns found by
// their headers, each kind of faulty row named by row and column, the rows
// already in the archive set apart, and a batch written whole or not at all.
class TestSheetImport : public QObject {
    Q_OBJECT

    static const SheetImport::Spec &specOf(const QString &archive)
    {
        // Any name other than "veicoli" or "conducenti" falls through to the trip spec, which is
        // how the "viaggi" rows reach TripImport.
        if (archive == u"veicoli")
            return VehicleImport::spec();
        if (archive == u"conducenti")
            return DriverImport::spec();
        return TripImport::spec();
    }
    static RecordFile archiveOf(const SheetImport::Spec &spec)
    {
        // Each call opens a new RecordFile on the spec's archive, with the record layout built
        // from the spec's field layout.
        return RecordFile(ProgramFolder::file(spec.archiveName), layoutBytes(spec.layout));
    }
    static SheetImport::Check checkCsv(const QString &archive, const QString &csv, bool addDuplicates = false)
    {
        const SheetImport::Spec &spec = specOf(archive);
        // The CSV text reaches parseCsv as UTF-8 without a byte order mark; addDuplicates is
        // passed through unchanged.
        return SheetImport::check(spec, SheetFile::parseCsv(csv.toUtf8()), archiveOf(spec), addDuplicates);
    }
    // The field texts of the record a row became.
    static QString field(const QString &archive, const SheetImport::Row &row, const char *name)
    {
        const SheetImport::Spec &spec = specOf(archive);
        // The slot is found by field name in the spec's layout and reads its text from the row's
        // record bytes, so tests see the form that would be stored, not the cell text.
        const FieldSlot slot = fieldSlot(spec.layout, name);
        return slot.read(row.record);
    }

private slots:
    void columnsByHeader_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("matched");
        QTest::addColumn<QStringList>("unknown");
        // The export's own captions are matched in full, with nothing unknown.
        QTest::newRow("export captions") << QStringLiteral(
            "Tipo veicolo;Marca;Modello;Targa;Km percorsi;Compatibilità ambientale")
                                         << QStringList { "Tipo veicolo", "Marca", "Modello", "Targa", "Km percorsi",
                                                "Compatibilità ambientale" }
                                         << QStringList {};
        // "TIPO" matches "Tipo veicolo" and "compatibilita" matches without its accent, so
        // matching ignores case and accents; field names such as "Lettura" are accepted too.
        QTest::newRow("field names, any case, without accents")
            << QStringLiteral("TIPO;marca;Modello;targa;compatibilita ambientale;Lettura")
            << QStringList { "TIPO", "marca", "Modello", "targa", "compatibilita ambientale", "Lettura" }
            << QStringList {};
        // Captions with a trailing colon are matched, and the unknown list keeps header order. The
        // second "Targa" is listed as unknown because that column is already taken, and only the
        // first "Targa" appears among the matched columns.
        QTest::newRow("editor captions; unknown and repeated columns listed")
            << QStringLiteral("Tipo veicolo:;Marca:;Modello:;Targa:;Prezzo;Targa;Telefono:")
            << QStringList { "Tipo veicolo:", "Marca:", "Modello:", "Targa:" }
            << QStringList { "Prezzo", "Targa", "Telefono:" };
    }
    void columnsByHeader()
    {
        QFETCH(QString, header);
        QFETCH(QStringList, matched);
        QFETCH(QStringList, unknown);
        TempProgramFolder folder;
        // The header alone is enough to check columns; there are no data rows.
        const SheetImport::Check check = checkCsv(QStringLiteral("veicoli"), header + u'\n');
        QCOMPARE(check.columns, matched);
        QCOMPARE(check.unknownColumns, unknown);
        QVERIFY(check.missingColumns.isEmpty());
    }

    void missingMandatoryColumns_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("vehicle without plate") << "veicoli"
                                               << "Tipo;Marca;Modello\nAuto;Fiat;Panda\n"
                                               << QStringList { "Targa" };
        // A plate column does not stand in for make and model, so both are reported missing.
        QTest::newRow("driver without make and model") << "conducenti"
                                                       << "Cognome e nome;Targa\nRossi Mario;AB123CD\n"
                                                       << QStringList { "Marca", "Modello" };
        // Blank lines give no header, so every mandatory vehicle column is reported, in the order
        // the spec lists them.
        QTest::newRow("empty file") << "veicoli"
                                    << "\n\n"
                                    << QStringList { "Tipo veicolo", "Marca", "Modello", "Targa" };
        QTest::newRow("trip without departure date")
            << "viaggi"
            << "Luogo destinazione;Marca e modello veicolo;Targa\nRoma;Fiat Panda;AB123CD\n"
            << QStringList { "Data partenza" };
    }
    void missingMandatoryColumns()
    {
        QFETCH(QString, archive);
        QFETCH(QString, csv);
        QFETCH(QStringList, missing);
        TempProgramFolder folder;
        const SheetImport::Check check = checkCsv(archive, csv);
        QCOMPARE(check.missingColumns, missing);
        QVERIFY(check.refused());
        // The refusal text names the missing columns joined by ", ".
        QVERIFY(check.refusalText().contains(missing.join(QStringLiteral(", "))));
        // A refused check writes nothing: write returns 0 and the archive holds no record.
        QCOMPARE(SheetImport::write(archiveOf(specOf(archive)), check), qint64(0));
        QCOMPARE(archiveOf(specOf(archive)).count(), qint64(0));
    }

    // Every kind of faulty row, with the line that names it.
    void rowErrors_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QStringList>("errors");
        const QString vehicles = QStringLiteral("Tipo veicolo;Marca;Modello;Targa;Scad. bollo\n");
        // Rows are numbered as in the sheet, with the header as row 1, so the first data row is
        // "riga 2"; an empty "Scad. bollo" is not an error.
        QTest::newRow("mandatory value empty")
            << "veicoli" << vehicles + "Auto;Fiat;;AB123CD;\n"
            << QStringList { "riga 2, colonna Modello: per salvare la scheda è necessario indicare il modello del "
                             "veicolo." };
        // 13 characters against a 12-character field: the row is refused and the plate is not
        // shortened.
        QTest::newRow("too long for its field, never cut")
            << "veicoli" << vehicles + "Auto;Fiat;Panda;AB123CD45678X;\n"
            << QStringList { "riga 2, colonna Targa: il testo è lungo 13 caratteri e il campo ne contiene al "
                             "massimo 12." };
        // The text has the gg/mm/aaaa shape, but 31 February does not exist, so it is refused as a
        // date.
        QTest::newRow("date that is no date")
            << "veicoli" << vehicles + "Auto;Fiat;Panda;AB123CD;31/02/2026\n"
            << QStringList { "riga 2, colonna Scad. bollo: \"31/02/2026\" non è una data: scriverla come "
                             "gg/mm/aaaa." };
        QTest::newRow("plate with a character plates never hold")
            << "veicoli" << vehicles + "Auto;Fiat;Panda;AB/123;\n"
            << QStringList { "riga 2, colonna Targa: la targa \"AB/123\" contiene il carattere \"/\", che una "
                             "targa non ammette." };
        // Messages come row by row and, within a row, in column order; the short plate "AB1"
        // passes.
        QTest::newRow("several faults of one row, and of the next")
            << "veicoli" << vehicles + "Auto;;Panda;;\n;Fiat;Panda;AB1;\n"
            << QStringList {
                   "riga 2, colonna Marca: per salvare la scheda è necessario indicare la marca del veicolo.",
                   "riga 2, colonna Targa: per salvare la scheda è necessario indicare la targa del veicolo.",
                   "riga 3, colonna Tipo veicolo: per salvare la scheda è necessario indicare il tipo di veicolo.",
               };
        // These driver rows give make and model in one combined column, which meets both mandatory
        // columns.
        const QString drivers = QStringLiteral("Cognome e nome;Marca e modello;Targa;Carta di credito n.;Partita "
                                               "IVA;In ferie\n");
        QTest::newRow("flag that is neither yes nor no")
            << "conducenti" << drivers + "Rossi;Fiat Panda;AB1;;;forse\n"
            << QStringList { "riga 2, colonna In ferie: \"forse\" non è né Sì né No." };
        QTest::newRow("card number with letters")
            << "conducenti" << drivers + "Rossi;Fiat Panda;AB1;4111x;;\n"
            << QStringList { "riga 2, colonna Carta di credito n.: il numero della carta \"4111x\" deve contenere "
                             "soltanto cifre." };
        QTest::newRow("VAT number with letters")
            << "conducenti" << drivers + "Rossi;Fiat Panda;AB1;;IT0123;\n"
            << QStringList { "riga 2, colonna Partita IVA: la partita IVA \"IT0123\" deve contenere soltanto "
                             "cifre." };
        // "Fiat" alone leaves the model empty, because the combined text is split into make and
        // model at the first space (see "Alfa Romeo Giulia" in storedForms).
        QTest::newRow("model missing from make and model")
            << "conducenti" << drivers + "Rossi;Fiat;AB1;;;\n"
            << QStringList { "riga 2, colonna Marca e modello: per salvare la scheda è necessario indicare il "
                             "modello del veicolo abbinato al conducente." };
        const QString trips = QStringLiteral("Data partenza;Luogo;Veicolo;Targa;Litri01;Importo01;Tot. litri;Km "
                                             "alla partenza;Km al rientro;Km percorsi\n");
        QTest::newRow("litres that are no number")
            << "viaggi" << trips + "01/03/2026;Roma;Fiat Panda;AB1;tanti;10;;0;0;\n"
            << QStringList { "riga 2, colonna Litri01: \"tanti\" non è un numero." };
        // The only line holds 40 litres, so the computed total is 40 and the given 41 is refused;
        // the amounts bring no message of their own here.
        QTest::newRow("given total that the lines do not make")
            << "viaggi" << trips + "01/03/2026;Roma;Fiat Panda;AB1;40;60;41;0;0;\n"
            << QStringList { "riga 2, colonna Tot. litri: il valore \"41\" non corrisponde a quello calcolato, 40." };
        // 250 − 100 = 150 km, which does not match the given 160.
        QTest::newRow("given distance that the readings do not make")
            << "viaggi" << trips + "01/03/2026;Roma;Fiat Panda;AB1;0;0;;100;250;160\n"
            << QStringList { "riga 2, colonna Km percorsi: il valore \"160\" non corrisponde a quello calcolato, "
                             "150." };
        // Odometer readings must be whole numbers; "12,5" has a decimal comma.
        QTest::newRow("odometer reading that is no whole number")
            << "viaggi" << trips + "01/03/2026;Roma;Fiat Panda;AB1;0;0;;12,5;20;\n"
            << QStringList { "riga 2, colonna Km alla partenza: \"12,5\" non è un numero intero." };
        // 99999 + 99999 = 199998, six digits for a 5-character "Tot. litri" field; the error names
        // a computed column that the sheet does not contain.
        QTest::newRow("total too long for its field")
            << "viaggi"
            << QStringLiteral("Data partenza;Luogo;Veicolo;Targa;Litri01;Litri02\n01/03/2026;Roma;Fiat;AB1;99999;"
                              "99999\n")
            << QStringList { "riga 2, colonna Tot. litri: il valore 199998 del campo \"Tot. litri\" supera i 5 "
                             "caratteri che il campo può contenere e la scheda non può essere salvata. Verificare i "
                             "litri indicati nei rifornimenti." };
    }
    void rowErrors()
    {
        QFETCH(QString, archive);
        QFETCH(QString, csv);
        QFETCH(QStringList, errors);
        TempProgramFolder folder;
        const SheetImport::Check check = checkCsv(archive, csv);
        QCOMPARE(check.errors, errors);
        // Below the cap, the count equals the number of messages kept.
        QCOMPARE(qsizetype(check.errorCount), errors.size());
        QVERIFY(check.refused());
        QCOMPARE(SheetImport::write(archiveOf(specOf(archive)), check), qint64(0));
        // The archive file is either never created or left with no record.
        QVERIFY(!QFile::exists(folder.file(specOf(archive).archiveName)) || archiveOf(specOf(archive)).count() == 0);
    }

    void errorListKeepsTheFirstHundred()
    {
        TempProgramFolder folder;
        QString csv = QStringLiteral("Tipo;Marca;Modello;Targa\n");
        // Each of the 150 rows lacks only the plate, so each gives exactly one error.
        for (int i = 0; i < 150; ++i)
            csv += QStringLiteral("Auto;Fiat;Panda;\n");
        const SheetImport::Check check = checkCsv(QStringLiteral("veicoli"), csv);
        QCOMPARE(check.errorCount, 150);
        // The message list stops at kMaxErrors while errorCount keeps the real total; with the
        // first data row being 2, the 100th message is about row 101.
        QCOMPARE(check.errors.size(), qsizetype(SheetImport::kMaxErrors));
        QCOMPARE(check.errors.last().left(17), QStringLiteral("riga 101, colonna"));
        // 150 − 100 = 50 messages not shown, and the text says so.
        QVERIFY(check.refusalText().endsWith(QStringLiteral("... e altri 50 errori (in tutto 150).")));
    }

    // What the rows become: the forms the editor stores.
    void storedForms_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("values");
        // The plate is trimmed and put in capitals with its inner space kept; "5/3/2026" is padded
        // to two-digit day and month, and the ISO date is rewritten as dd/mm/yyyy.
        QTest::newRow("plate in capitals, dates written out")
            << "veicoli"
            << "Tipo;Marca;Modello;Targa;Scad. bollo;Lettura\nAuto;Fiat;Panda; ab 123cd ;5/3/2026;2026-03-07\n"
            << QStringList { "Targa", "ScadBollo", "Lettura" }
            << QStringList { "AB 123CD", "05/03/2026", "07/03/2026" };
        // "20100 Reggio Emilia RE" is split into the five-digit postcode, the town and the
        // two-letter province. Make and model are split at the first space. "sì" becomes "Sì" and
        // an empty "Trasferte" becomes "No". The lower-case "codice fiscale" header is matched,
        // and its value is put in capitals.
        QTest::newRow("driver: town and make split as the export joins them")
            << "conducenti"
            << "Cognome e nome;Città;Marca e modello;Targa;In ferie;Trasferte;codice fiscale\nRossi;20100 Reggio "
               "Emilia "
               "RE;Alfa Romeo Giulia;ab1;sì;;rssmra80a01h501u\n"
            << QStringList { "Cap", "Citta", "Prov", "Marca", "Modello", "Targa", "Ferie", "Trasferte", "CodFisc" }
            << QStringList { "20100", "Reggio Emilia", "RE", "Alfa", "Romeo Giulia", "AB1", "Sì", "No",
                   "RSSMRA80A01H501U" };
        // With separate postcode and province columns, those are used as given, the province put
        // in capitals, and "Città" is not split.
        QTest::newRow("driver: separate town columns win")
            << "conducenti"
            << "Conducente;Città;CAP;Prov.;Marca;Modello;Targa\nRossi;Reggio Emilia;42100;re;Alfa;Romeo;X\n"
            << QStringList { "Cap", "Citta", "Prov", "Marca", "Modello" }
            << QStringList { "42100", "Reggio Emilia", "RE", "Alfa", "Romeo" };
        // The card number masked with bullets leaves the stored "Carta" field empty.
        QTest::newRow("driver: the export's masked card is not a number to keep")
            << "conducenti"
            << "Conducente;Marca;Modello;Targa;Carta di credito n.\nRossi;Fiat;Panda;X;•••• •••• •••• 1234\n"
            << QStringList { "Carta" } << QStringList { "" };
        // "Litri 1"/"Importo 1" match the first line. "60.5" is stored as "60,50". The unused
        // third line gets "0" and "0,00". The totals are 40 + 25 = 65 and 60.5 + 35 = 95.50.
        // "12.500" is read as 12500, so the distance is 12650 − 12500 = 150. "InCorso" defaults to
        // "No".
        QTest::newRow("trip: totals as CALCOLA makes them, decimal point read")
            << "viaggi"
            << "Data partenza;Luogo;Veicolo;Targa;Litri 1;Importo 1;Litri 2;Importo 2;Km alla partenza;Km al "
               "rientro\n01/03/2026;Roma;Fiat;ab1;40;60.5;25;35;12.500;12.650\n"
            << QStringList { "Targa", "Litri01", "Importo01", "Importo02", "Litri03", "Importo03", "LitriTot",
                   "ImportoTot", "KmPartenza", "KmPercorsi", "InCorso" }
            << QStringList { "AB1", "40", "60,50", "35,00", "0", "0,00", "65", "95,50", "12500", "150", "No" };
        // With only totals given, litres stay "12,5", the amount is written "95,50", the given 150
        // km is kept with a departure reading of 0, and "Sì" is kept.
        QTest::newRow("trip: the export's totals kept as given")
            << "viaggi"
            << "Data partenza;Luogo destinazione;Marca e modello veicolo;Targa;Tot. litri;Importo totale;Km "
               "percorsi;Viaggio in corso\n01/03/2026;Roma;Fiat;AB1;12,5;95,5;150;Sì\n"
            << QStringList { "Litri01", "LitriTot", "ImportoTot", "KmPartenza", "KmPercorsi", "InCorso" }
            << QStringList { "0", "12,5", "95,50", "0", "150", "Sì" };
    }
    void storedForms()
    {
        QFETCH(QString, archive);
        QFETCH(QString, csv);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, values);
        TempProgramFolder folder;
        const SheetImport::Check check = checkCsv(archive, csv);
        // On failure, the refusal text is shown with the failed check.
        QVERIFY2(!check.refused(), qPrintable(check.refusalText()));
        QCOMPARE(check.rows.size(), 1);
        for (qsizetype i = 0; i < fields.size(); ++i)
            QCOMPARE(field(archive, check.rows.first(), fields.at(i).toLatin1().constData()), values.at(i));
    }

    // What the editor would ask about, or leave out, is imported and named.
    void notes_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QStringList>("notes");
        // Both rows run backwards by 10 km, but only row 2, a completed trip, gets a note; row 3,
        // still in progress, gets none.
        QTest::newRow("completed trip that went backwards")
            << "viaggi"
            << "Data partenza;Luogo;Veicolo;Targa;Km alla partenza;Km al rientro;Viaggio in corso\n"
               "01/03/2026;Roma;Fiat;AB1;100;90;No\n01/03/2026;Roma;Fiat;AB1;100;90;Sì\n"
            << QStringList { "riga 2, colonna Km al rientro: i km al rientro (90) sono inferiori ai km alla partenza "
                             "(100): km percorsi -10." };
        // A card shown only by its last digits is noted and left out, not refused.
        QTest::newRow("card shown by its last digits")
            << "conducenti"
            << "Conducente;Marca;Modello;Targa;Carta di credito n.\nRossi;Fiat;Panda;X;•••• 1234\n"
            << QStringList { "riga 2, colonna Carta di credito n.: il numero della carta è indicato solo nelle ultime "
                             "cifre e non viene importato." };
    }
    void notes()
    {
        QFETCH(QString, archive);
        QFETCH(QString, csv);
        QFETCH(QStringList, notes);
        TempProgramFolder folder;
        const SheetImport::Check check = checkCsv(archive, csv);
        QVERIFY2(!check.refused(), qPrintable(check.refusalText()));
        QCOMPARE(check.notes, notes);
        // Notes do not hold rows back: every checked row is still written.
        QCOMPARE(check.toWrite(), check.rows.size());
    }

    void duplicates_data()
    {
        QTest::addColumn<bool>("addDuplicates");
        QTest::addColumn<int>("written");
        QTest::newRow("skipped") << false << 1;
        QTest::newRow("added when asked") << true << 3;
    }
    void duplicates()
    {
        QFETCH(bool, addDuplicates);
        QFETCH(int, written);
        TempProgramFolder folder;
        // The archive already holds one record with plate AB123CD.
        addVehicles({ { { "Tipo", "Auto" }, { "Targa", "AB123CD" } } });
        const SheetImport::Check check = checkCsv(QStringLiteral("veicoli"),
            QStringLiteral("Tipo;Marca;Modello;Targa\nAuto;Fiat;Panda;ab123cd\nAuto;Fiat;Uno;XY1\nAuto;Fiat;Uno;xy1\n"),
            addDuplicates);
        QVERIFY(!check.refused());
        // Row 2 matches the archive although the file has it in lower case, and it names record 1.
        // Row 4 matches row 3 of the same file once both are put in capitals.
        QCOMPARE(check.duplicates,
            (QStringList { "riga 2: targa AB123CD già presente in archivio (scheda n. 1)",
                "riga 4: targa XY1 già presente alla riga 3 del file" }));
        // Skipping leaves only row 3 (XY1) to write; when asked to add duplicates, all three rows
        // are written.
        QCOMPARE(check.toWrite(), qsizetype(written));
        // write returns 2 whether 1 or 3 records go in, so its value is not the number of records
        // written.
        QCOMPARE(SheetImport::write(vehicleArchive(), check), qint64(2));
        QCOMPARE(vehicleArchive().count(), qint64(1 + written));
        // Index 1 is the first appended record, the existing one being index 0: AB123CD when
        // duplicates are added, otherwise XY1.
        QCOMPARE(SchedaVeicolo::fromBytes(vehicleArchive().read(1)).get("Targa"),
            addDuplicates ? QStringLiteral("AB123CD") : QStringLiteral("XY1"));
    }

    // A write that fails part-way (the disk filling up after the first
    // piece) leaves the archive as it was, to the byte, incomplete tail too.
    void failedWriteLeavesTheArchive_data()
    {
        QTest::addColumn<int>("failAtPiece");
        QTest::newRow("first piece") << 0;
        QTest::newRow("second piece") << 1;
        QTest::newRow("no failure") << -1;
    }
    void failedWriteLeavesTheArchive()
    {
        QFETCH(int, failAtPiece);
        TempProgramFolder folder;
        addVehicles({ { { "Tipo", "Auto" }, { "Targa", "OLD1" } }, { { "Tipo", "Moto" }, { "Targa", "OLD2" } } });
        {
            QFile file(folder.file(QString::fromLatin1(SchedaVeicolo::kFileName)));
            QVERIFY(file.open(QIODevice::Append));
            // "tail" adds bytes that do not make up a whole record, and the comparisons below must
            // keep them.
            file.write("tail");
        }
        const QByteArray before = readFileBytes(folder.file(QString::fromLatin1(SchedaVeicolo::kFileName)));
        QString csv = QStringLiteral("Tipo;Marca;Modello;Targa\n");
        for (int i = 0; i < 400; ++i) // more than one piece of the batch write
            csv += QStringLiteral("Auto;Fiat;Panda;N%1\n").arg(i);
        const SheetImport::Check check = checkCsv(QStringLiteral("veicoli"), csv);
        QVERIFY(!check.refused());
        int pieces = 0;
        // The hook counts each piece written and returns ENOSPC on the piece numbered failAtPiece
        // and 0 otherwise; −1 never matches, so that row has no failure.
        RecordFile::setWriteFault([&](qint64, qint64) { return pieces++ == failAtPiece ? ENOSPC : 0; });
        // The guard clears the hook even when a QVERIFY returns early, so no later test inherits
        // it.
        const auto restore = qScopeGuard([] { RecordFile::setWriteFault({}); });
        if (failAtPiece >= 0) {
            QVERIFY_THROWS_EXCEPTION(FileError, SheetImport::write(vehicleArchive(), check));
            QCOMPARE(readFileBytes(folder.file(QString::fromLatin1(SchedaVeicolo::kFileName))), before);
            // The journal left next to the archive during the batch is removed after the failure.
            QVERIFY(!QFile::exists(folder.file(QStringLiteral("Parco_Automezzi.pro.importa"))));
        } else {
            QCOMPARE(SheetImport::write(vehicleArchive(), check), qint64(3));
            // The 400 rows reach the hook at least twice, so the batch was written in more than
            // one piece.
            QVERIFY(pieces >= 2);
            // 2 existing records plus 400 new ones; the partial "tail" does not count as a record.
            QCOMPARE(vehicleArchive().count(), qint64(402));
            // The last of 402 records is index 401, the 400th new row, N399.
            QCOMPARE(SchedaVeicolo::fromBytes(vehicleArchive().read(401)).get("Targa"), QStringLiteral("N399"));
        }
    }

    // A process killed half way through the batch leaves its journal; the
    // next opening of the archive puts the archive back before anything else.
    void killedWriteIsUndoneAtNextOpening()
    {
        TempProgramFolder folder;
        addVehicles({ { { "Tipo", "Auto" }, { "Targa", "OLD1" } } });
        const QString path = folder.file(QString::fromLatin1(SchedaVeicolo::kFileName));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write("tail");
        }
        const QByteArray before = readFileBytes(path);
        QString csv = QStringLiteral("Tipo;Marca;Modello;Targa\n");
        for (int i = 0; i < 400; ++i)
            csv += QStringLiteral("Auto;Fiat;Panda;N%1\n").arg(i);
        const SheetImport::Check check = checkCsv(QStringLiteral("veicoli"), csv);
        int pieces = 0;
        // A local type that nothing catches, so write stops at once, with no cleanup of its own.
        struct Killed { };
        RecordFile::setWriteFault([&](qint64, qint64) -> int {
            if (pieces++ == 1)
                throw Killed {}; // stops where it is, as a killed process would
            return 0;
        });
        const auto restore = qScopeGuard([] { RecordFile::setWriteFault({}); });
        QVERIFY_THROWS_EXCEPTION(Killed, SheetImport::write(vehicleArchive(), check));
        // The journal is left behind because the write never finished.
        QVERIFY(QFile::exists(path + QStringLiteral(".importa")));
        // This check must come before any call to vehicleArchive(), since opening the archive puts
        // it back.
        QVERIFY(QFileInfo(path).size() > before.size()); // the first piece is in
        // Opening the archive to count undoes the half-written batch first, so only the one old
        // record remains.
        QCOMPARE(vehicleArchive().count(), qint64(1));
        // The archive is back to the byte, "tail" included, and the line below shows the journal
        // is gone.
        QCOMPARE(readFileBytes(path), before);
        QVERIFY(!QFile::exists(path + QStringLiteral(".importa")));
        // The hook is cleared before the retry; the guard would clear it only at the end of the
        // test.
        RecordFile::setWriteFault({});
        QCOMPARE(SheetImport::write(vehicleArchive(), check), qint64(2));
        // 1 old record plus all 400 rows, with no journal left.
        QCOMPARE(vehicleArchive().count(), qint64(401));
        QVERIFY(!QFile::exists(path + QStringLiteral(".importa")));
    }

    // An .xlsx of the export, imported into an empty folder and exported
    // again, reads the same; the .xls of both folders is the same file.
    void xlsxRoundTrip_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::newRow("vehicles") << "veicoli";
        QTest::newRow("drivers") << "conducenti";
        QTest::newRow("trips") << "viaggi";
    }
    void xlsxRoundTrip()
    {
        QFETCH(QString, archive);
        const ExportSetup &setup = archive == u"veicoli" ? VehicleExport::setup()
            : archive == u"conducenti"                   ? DriverExport::setup()
                                                         : TripExport::setup();
        TempProgramFolder first;
        // Fills the first folder's archive with the records that are exported and then imported.
        fillArchive(archive);
        const QString firstXlsx = first.file(QStringLiteral("primo.xlsx"));
        // Writes both exports of the first folder and keeps the .xls bytes for the comparison at
        // the end.
        const QByteArray firstXls = exportBoth(setup, firstXlsx, first.file(QStringLiteral("primo.xls")));

        TempProgramFolder second;
        const SheetImport::Check check
            = SheetImport::check(specOf(archive), SheetFile::parseXlsx(firstXlsx), archiveOf(specOf(archive)), false);
        QVERIFY2(!check.refused(), qPrintable(check.refusalText()));
        // Every exported caption must be recognised on import.
        QVERIFY(check.unknownColumns.isEmpty());
        QCOMPARE(SheetImport::write(archiveOf(specOf(archive)), check), qint64(1));
        const QString secondXlsx = second.file(QStringLiteral("secondo.xlsx"));
        // The second folder's .xls must equal the first's byte for byte, so the imported records
        // export exactly as the originals.
        QCOMPARE(exportBoth(setup, secondXlsx, second.file(QStringLiteral("secondo.xls"))), firstXls);
        const SheetFile::Sheet a = SheetFile::parseXlsx(firstXlsx);
        const SheetFile::Sheet b = SheetFile::parseXlsx(secondXlsx);
        QCOMPARE(b.rows.size(), a.rows.size());
        // Compares cell texts row by row; row numbers are not part of the comparison.
        for (qsizetype r = 0; r < a.rows.size(); ++r)
            QCOMPARE(b.rows.at(r).cells, a.rows.at(r).cells);
    }

private:
    // Three records of every kind of content an export shows.
    static void fillArchive(const QString &archive)
    {
        if (archive == u"veicoli") {
            // The values include a date in the year field, text in the kilometres field, and a
            // note with quotes and a semicolon, so the CSV-like cell text must survive the export
            // and the import unchanged.
            addVehicles({
                { { "Tipo", "Autovettura" }, { "Marca", "Fiat" }, { "Modello", "Panda" }, { "Targa", "AB123CD" },
                    { "Anno", "2019" }, { "Chilometri", "84210" }, { "KW", "51,5" }, { "Ambiente", "Euro 6" },
                    { "ScadBollo", "31/01/2027" }, { "Note", "Gomme \"invernali\"; catene" } },
                { { "Tipo", "Furgone" }, { "Marca", "Iveco" }, { "Modello", "Daily" }, { "Targa", "EF456GH" },
                    { "Chilometri", "84.210 circa" }, { "Anno", "12/05/2018" }, { "Lettura", "01/02/2026" } },
                { { "Tipo", "Moto" }, { "Marca", "Piaggio" }, { "Modello", "Beverly" }, { "Targa", "X1234" } },
            });
        } else if (archive == u"conducenti") {
            // Some drivers lack a postcode, town or card, and one note has accented letters, so
            // empty and non-ASCII fields go through the round trip.
            addDrivers({
                { { "Conducente", "Rossi Mario" }, { "Cap", "20100" }, { "Citta", "Milano" }, { "Prov", "MI" },
                    { "Marca", "Alfa" }, { "Modello", "Romeo Giulia" }, { "Targa", "AB123CD" },
                    { "CodFisc", "RSSMRA80A01H501U" }, { "Ferie", "Sì" }, { "Trasferte", "No" } },
                { { "Conducente", "Bianchi Anna" }, { "Citta", "Reggio Emilia" }, { "Prov", "RE" }, { "Marca", "Fiat" },
                    { "Modello", "Panda" }, { "Targa", "EF456GH" }, { "Ferie", "No" }, { "Trasferte", "Sì" },
                    { "PartitaIva", "01234567890" }, { "Note", "à è ì" } },
                { { "Conducente", "Verdi" }, { "Cap", "00100" }, { "Marca", "Lancia" }, { "Modello", "Ypsilon" },
                    { "Targa", "X1" }, { "Ferie", "No" }, { "Trasferte", "No" } },
            });
        } else {
            // Trip records are built directly: each field is put into a new SchedaViaggio, and its
            // bytes are appended to the record file.
            const RecordFile file(
                ProgramFolder::file(QString::fromLatin1(SchedaViaggio::kFileName)), SchedaViaggio::kSize);
            // The second trip's amount has three decimals and the third runs backwards to −10 km,
            // cases the import must carry through without refusing.
            const QList<QMap<QString, QString>> trips {
                { { "DataPartenza", "01/03/2026" }, { "OraPartenza", "08:30" }, { "DataRientro", "02/03/2026" },
                    { "Luogo", "Roma" }, { "Veicolo", "Fiat Panda" }, { "Targa", "AB123CD" }, { "TotViaggiatori", "2" },
                    { "Litri01", "40" }, { "Importo01", "60,50" }, { "Litri02", "25" }, { "Importo02", "35,00" },
                    { "LitriTot", "65" }, { "ImportoTot", "95,50" }, { "KmPartenza", "12500" },
                    { "KmRientro", "12650" }, { "KmPercorsi", "150" }, { "InCorso", "No" } },
                { { "DataPartenza", "05/03/2026" }, { "Luogo", "Napoli" }, { "Veicolo", "Iveco Daily" },
                    { "Targa", "EF456GH" }, { "TotViaggiatori", "0" }, { "LitriTot", "0" }, { "ImportoTot", "7,125" },
                    { "KmPartenza", "0" }, { "KmRientro", "0" }, { "KmPercorsi", "0" }, { "InCorso", "Sì" } },
                { { "DataPartenza", "31/12/2026" }, { "OraPartenza", "23:59" }, { "Luogo", "Bari" },
                    { "Veicolo", "Moto" }, { "Targa", "X1" }, { "TotViaggiatori", "1" }, { "LitriTot", "12" },
                    { "ImportoTot", "1234,5678" }, { "KmPartenza", "100" }, { "KmRientro", "90" },
                    { "KmPercorsi", "-10" }, { "InCorso", "No" } },
            };
            for (const auto &fields : trips) {
                auto trip = SchedaViaggio::make();
                for (auto it = fields.cbegin(); it != fields.cend(); ++it)
                    trip.put(it.key().toStdString(), it.value());
                file.append(trip.bytes());
            }
        }
    }

    // The archive of the current folder as .xlsx and as .xls; returns the .xls bytes.
    static QByteArray exportBoth(const ExportSetup &setup, const QString &xlsx, const QString &xls)
    {
        // The archive is opened with the export setup's own layout.
        const RecordFile file(ProgramFolder::file(setup.archiveName), layoutBytes(setup.layout));
        QList<QStringList> rows;
        ExcelExport::collectRows(file, setup, rows);
        // Each collected row is read from its second element on, so column 0 is element 1;
        // QList::value gives an empty text past the end.
        auto cell = [&rows](int row, int column) { return rows.at(row).value(column + 1); };
        XlsxExport::write(xlsx, setup.sheetName, XlsxExport::columns(setup), int(rows.size()), cell);
        // Both writers take the same row count and the same cell source, so any difference between
        // the folders comes from the records.
        ExcelExport::write(xls, setup.sheetName, setup.header, int(rows.size()), cell);
        return readFileBytes(xls);
    }
};

QTEST_GUILESS_MAIN(TestSheetImport)
#include "tst_sheetimport.moc"
