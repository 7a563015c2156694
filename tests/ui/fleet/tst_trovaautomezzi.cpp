/*
 * Drives TfrmTrovaAutomezzi, the vehicle search window, through its widgets as a user would. Each
 * test creates a TempProgramFolder, fills the archive through addVehicles from VehicleFields maps,
 * shows and activates the window, types criteria and presses Cerca. Results are checked as the
 * lines of lstRecords, with expected lines built by lineOf, along with the counts in lblConta and
 * lblTrovate. A double click on a line writes the picked vehicle into the parent widget, either a
 * FakeCaller or a RecordEditor, according to the tag placed in lblMemory. btnTrova searches within
 * the list, and btnStampa prints it through a ReportOutput hook whose PDF is read back with
 * pdftotext.
 */
#include "TestSupport.h"
#include "VehicleArchive.h"
#include "fleet/TrovaAutomezzi.h"
#include "fleet/VehicleSearch.h"
#include "framework/LineList.h"
#include "framework/ListPanel.h"
#include "framework/RecordEditor.h"
#include "framework/ReportOutput.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using Texts = QMap<QString, QString>;

namespace {

// kPanda fills every field a pick can write. The other fixtures carry only type, make, model and
// plate, and kPunto writes its type and make in a different letter case from kPanda.
const VehicleFields kPanda { { "Tipo", "Autovettura" }, { "Marca", "Fiat" }, { "Modello", "Panda" },
    { "Targa", "AB123CD" }, { "Proprietario", "Rossi Spa" }, { "Anno", "2019" }, { "Chilometri", "45000" },
    { "Colore", "Bianco" }, { "Alimentazione", "Benzina" }, { "Autista", "Mario Bianchi" },
    { "TelAutista", "333 1234567" } };
const VehicleFields kPunto { { "Tipo", "autovettura" }, { "Marca", "FIAT" }, { "Modello", "Punto" },
    { "Targa", "CD456EF" } };
const VehicleFields kDaily { { "Tipo", "Furgone" }, { "Marca", "Iveco" }, { "Modello", "Daily" },
    { "Targa", "XY987ZW" } };
const VehicleFields kDucato { { "Tipo", "Autocarro" }, { "Marca", "Fiat" }, { "Modello", "Ducato" },
    { "Targa", "FD001AA" } };
const VehicleFields kFocus { { "Tipo", "Autovettura" }, { "Marca", "Ford" }, { "Modello", "Focus" },
    { "Targa", "AB999ZZ" } };

// A second Panda whose line is the Panda's own: only fields outside the line differ.
VehicleFields pandaTwin()
{
    // Changes only fields that the anagrafica and scadenzario picks copy, so seeing these values
    // shows that the pick came from the twin record.
    VehicleFields twin = kPanda;
    twin["Colore"] = QStringLiteral("Grigio");
    twin["Alimentazione"] = QStringLiteral("Metano");
    twin["Autista"] = QStringLiteral("Luca Neri");
    twin["TelAutista"] = QStringLiteral("347 7654321");
    return twin;
}

// Builds each expected line with VehicleSearch's line builder over the record bytes, so the
// expectations follow the line layout instead of spelling it out.
QString lineOf(const VehicleFields &fields) { return VehicleSearch::setup().line.build(vehicleBytes(fields)); }

// A caller window with the boxes a pick writes into.
class FakeCaller : public QWidget {
public:
    // Every box starts as "prima", so a box the pick leaves alone still reads "prima" afterwards.
    explicit FakeCaller(const QStringList &boxes)
    {
        for (const QString &name : boxes) {
            auto *edit = new QLineEdit(this);
            edit->setObjectName(name);
            edit->setText(QStringLiteral("prima"));
        }
    }
    // Expects the box to exist, since findChild returns null for an unknown name.
    QString text(const QString &name) const { return findChild<QLineEdit *>(name)->text(); }
};

void doubleClickRow(TfrmTrovaAutomezzi &window, int row)
{
    // Aims at the centre of the row's first cell.
    const QRect rect = window.lstRecords->visualRect(window.lstRecords->model()->index(row, 0));
    // The single click selects the row before the double click activates it.
    QTest::mouseClick(window.lstRecords->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(window.lstRecords->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

// The vehicle search driven as a user drives it: criteria typed, Cerca, find in
// the list, a double click that writes into the caller.
class TestTrovaAutomezzi : public QObject {
    Q_OBJECT

private:
    // Activation gives the window keyboard focus, which the Tab and Return key clicks depend on. A
    // failing QVERIFY here ends only this helper, not the calling test.
    static void showAndActivate(QWidget &window)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

private slots:
    void criteriaPanel()
    {
        TempProgramFolder folder;
        TfrmTrovaAutomezzi window;
        showAndActivate(window);
        QCOMPARE(window.windowTitle(), QStringLiteral(" Trova schede veicoli in archivio"));
        QCOMPARE(window.size(), QSize(862, 560));
        QVERIFY(window.panAvvio->isVisible());
        QVERIFY(!window.panContainer->isVisible());
        QVERIFY(!window.lblAttendere->isVisible());
        QVERIFY(!window.lblConta->isVisible());
        QVERIFY(!window.lblMemory->isVisible());
        // The first criterion box has focus when the window opens.
        QCOMPARE(QApplication::focusWidget(), window.txtTipo);
        // Tab walks the boxes in their order.
        const QList<QLineEdit *> order { window.txtDestinazione, window.txtMarca, window.txtModello, window.txtTarga,
            window.txtStato, window.txtAutista, window.txtMeccanico, window.txtProprietario, window.txtNote };
        for (QLineEdit *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        QVERIFY(window.panAvvio->isVisible());
        // The member and the child found by its object name must be the same widget.
        QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("txtProprietario")), window.txtProprietario);
    }

    void searchByPartialKeys()
    {
        TempProgramFolder folder;
        addVehicles({ kPanda, kPunto, kDaily, kDucato, kFocus });
        TfrmTrovaAutomezzi window;
        showAndActivate(window);
        // "fiat" in small letters matches both "Fiat" and "FIAT", so the criterion ignores case.
        QTest::keyClicks(window.txtMarca, QStringLiteral("fiat"));
        QTest::keyClick(window.txtMarca, Qt::Key_Return); // Enter in a criterion searches, as Cerca does

        QVERIFY(!window.panAvvio->isVisible());
        QVERIFY(window.panContainer->isVisible());
        // lblConta counts the filled criteria: one here, and two, one and zero in the rows of
        // twoCriteriaAndUntrimmedText.
        QCOMPARE(window.lblConta->text(), QStringLiteral("1"));
        QCOMPARE(window.lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene 3 schede"));
        // Sorted with a-z as capitals: the type in small letters sorts among the others.
        const QStringList expected { lineOf(kDucato), lineOf(kPanda), lineOf(kPunto) };
        QCOMPARE(window.lstRecords->lines(), expected);
        // The list shows each line as it is decoded for the screen.
        QCOMPARE(window.lstRecords->model()->rowCount(), 3);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(window.lstRecords->model()->index(row, 0).data().toString(), expected.at(row));
        // After a search the focus moves to the find box, which starts empty.
        QCOMPARE(QApplication::focusWidget(), window.txtTrova);
        QVERIFY(window.txtTrova->text().isEmpty());
    }

    void twoCriteriaAndUntrimmedText_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("targa");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("filled");
        // "ab" also matches the Ford's plate AB999ZZ, yet only the Panda is listed, because both
        // criteria must match.
        QTest::newRow("make and part of a plate")
            << QStringLiteral("fiat") << QStringLiteral("ab") << QStringList { lineOf(kPanda) } << QStringLiteral("2");
        // The blank after "fiat" is kept, so no make matches, yet the criterion still counts as
        // filled.
        QTest::newRow("blank after the make is part of the text")
            << QStringLiteral("fiat ") << QString() << QStringList {} << QStringLiteral("1");
        // With no criterion every record is listed; the expected order is Ducato, Panda, Punto,
        // Focus, Daily.
        QTest::newRow("all empty lists everything")
            << QString() << QString()
            << QStringList { lineOf(kDucato), lineOf(kPanda), lineOf(kPunto), lineOf(kFocus), lineOf(kDaily) }
            << QStringLiteral("0");
    }

    void twoCriteriaAndUntrimmedText()
    {
        QFETCH(QString, marca);
        QFETCH(QString, targa);
        QFETCH(QStringList, lines);
        QFETCH(QString, filled);
        TempProgramFolder folder;
        addVehicles({ kPanda, kPunto, kDaily, kDucato, kFocus });
        TfrmTrovaAutomezzi window;
        showAndActivate(window);
        QTest::keyClicks(window.txtMarca, marca);
        QTest::keyClicks(window.txtTarga, targa);
        QTest::mouseClick(window.btnCerca, Qt::LeftButton);
        QCOMPARE(window.lstRecords->lines(), lines);
        QCOMPARE(window.lblConta->text(), filled);
        QCOMPARE(
            window.lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene %1 schede").arg(lines.size()));
    }

    void waitLabelShowsOnPress()
    {
        TempProgramFolder folder;
        TfrmTrovaAutomezzi window;
        showAndActivate(window);
        // A press alone shows lblAttendere while the criteria panel is still up. The search runs
        // on release, which completes the click.
        QTest::mousePress(window.btnCerca, Qt::LeftButton);
        QVERIFY(window.lblAttendere->isVisible());
        QVERIFY(window.panAvvio->isVisible());
        QTest::mouseRelease(window.btnCerca, Qt::LeftButton);
        QVERIFY(window.panContainer->isVisible());
        window.close();
        // Once the window is closed, the wait label is no longer shown within it.
        QVERIFY(!window.lblAttendere->isVisibleTo(&window));
        QCOMPARE(window.lstRecords->count(), 0);
    }

    void emptyArchiveAndFindOnEmptyList()
    {
        TempProgramFolder folder;
        MessageRecorder messages;
        TfrmTrovaAutomezzi window;
        showAndActivate(window);
        QTest::mouseClick(window.btnCerca, Qt::LeftButton);
        // Searching an empty folder creates the archive file and shows no message: the only
        // recorded text comes from the find below.
        QVERIFY(QFile::exists(folder.file(QStringLiteral("Parco_Automezzi.pro"))));
        QCOMPARE(window.lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene 0 schede"));
        QTest::keyClicks(window.txtTrova, QStringLiteral("fiat"));
        QTest::mouseClick(window.btnTrova, Qt::LeftButton);
        // A find on an empty list is refused with one plain message.
        QCOMPARE(messages.texts(),
            QStringList { QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.") });
        QCOMPARE(messages.lastKind(), Messages::Kind::Plain);
    }

    void archiveThatCannotBeOpened()
    {
        TempProgramFolder folder;
        // A directory with the archive's name cannot be opened as a file.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Parco_Automezzi.pro")));
        MessageRecorder messages;
        TfrmTrovaAutomezzi window;
        showAndActivate(window);
        QTest::mouseClick(window.btnCerca, Qt::LeftButton);
        QCOMPARE(messages.texts(),
            QStringList { QStringLiteral(
                "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere i "
                "privilegi di scrittura nella cartella di installazione del programma.") });
        QCOMPARE(messages.lastKind(), Messages::Kind::Plain);
        // After the access message the window stays on the criteria panel, and the wait label is
        // hidden again.
        QVERIFY(window.panAvvio->isVisible());
        QVERIFY(!window.panContainer->isVisible());
        QVERIFY(!window.lblAttendere->isVisible());
    }

    void findStepsAndWraps()
    {
        TempProgramFolder folder;
        addVehicles({ kPanda, kPunto, kDaily, kDucato, kFocus });
        TfrmTrovaAutomezzi window;
        showAndActivate(window);
        QTest::mouseClick(window.btnCerca, Qt::LeftButton);
        // Ducato, Panda, Punto, Focus, Daily
        QCOMPARE(window.lstRecords->currentRow(), -1);
        QTest::keyClicks(window.txtTrova, QStringLiteral("FIAT"));
        QTest::keyClick(window.txtTrova, Qt::Key_Return);
        // Return in the find box only moves focus to btnTrova. Were it also to search, the button
        // press below would reach row 1 instead of row 0.
        QCOMPARE(QApplication::focusWidget(), window.btnTrova);
        QTest::keyClick(window.btnTrova, Qt::Key_Return); // Enter on the focused button presses it
        QCOMPARE(window.lstRecords->currentRow(), 0);
        // FIAT matches rows 0, 1 and 2, so each further press steps down and wraps from 2 back to
        // 0.
        for (int expected : { 1, 2, 0, 1 }) {
            QTest::mouseClick(window.btnTrova, Qt::LeftButton);
            QCOMPARE(window.lstRecords->currentRow(), expected);
        }
        // A new text starts again from the first line.
        window.txtTrova->setText(QStringLiteral("xy987"));
        QTest::mouseClick(window.btnTrova, Qt::LeftButton);
        // Daily is the last line, row 4, and part of its plate is enough to match it.
        QCOMPARE(window.lstRecords->currentRow(), 4);
        // Not found: the selection stays.
        window.txtTrova->setText(QStringLiteral("opel"));
        QTest::mouseClick(window.btnTrova, Qt::LeftButton);
        QCOMPARE(window.lstRecords->currentRow(), 4);
        QVERIFY(window.isVisible());
    }

    void pickWritesIntoTheCaller_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<Texts>("expected");
        const VehicleFields twin = pandaTwin();
        // "servizi" writes make and model together into txtVeicolo, and the plate into txtTarga.
        QTest::newRow("servizi") << QStringLiteral("servizi")
                                 << Texts { { "txtVeicolo", "Fiat Panda" }, { "txtTarga", "AB123CD" } };
        // "riepcosti" writes the plate into txtCliente only.
        QTest::newRow("riepcosti") << QStringLiteral("riepcosti") << Texts { { "txtCliente", "AB123CD" } };
        // "anagrafica" and "scadenzario" take colour and fuel from the twin, and anagrafica also
        // takes driver and phone, which shows the later record was read.
        QTest::newRow("anagrafica") << QStringLiteral("anagrafica")
                                    << Texts { { "txtVeicolo", "Autovettura" }, { "txtMarca", "Fiat" },
                                           { "txtModello", "Panda" }, { "txtColore", twin["Colore"] },
                                           { "txtAlimentazione", twin["Alimentazione"] }, { "txtTarga", "AB123CD" },
                                           { "txtConducente", twin["Autista"] },
                                           { "txtRecapito", twin["TelAutista"] } };
        QTest::newRow("scadenzario") << QStringLiteral("scadenzario")
                                     << Texts { { "txtVeicolo", "Autovettura" }, { "txtMarca", "Fiat" },
                                            { "txtModello", "Panda" }, { "txtColore", twin["Colore"] },
                                            { "txtAlimentazione", twin["Alimentazione"] }, { "txtTarga", "AB123CD" } };
        // A tag that differs only in case writes nothing, so every box keeps "prima".
        QTest::newRow("tag compared exactly") << QStringLiteral("Servizi") << Texts {};
    }

    void pickWritesIntoTheCaller()
    {
        QFETCH(QString, tag);
        QFETCH(Texts, expected);
        TempProgramFolder folder;
        // Two vehicles with the same line: the later one is left in the caller.
        addVehicles({ kDaily, kPanda, kFocus, pandaTwin() });
        const QStringList boxes { "txtVeicolo", "txtTarga", "txtCliente", "txtMarca", "txtModello", "txtColore",
            "txtAlimentazione", "txtConducente", "txtRecapito" };
        FakeCaller caller(boxes);
        MessageRecorder messages;
        // The window is created with the caller as its parent, and a pick writes into that
        // parent's boxes.
        auto *window = new TfrmTrovaAutomezzi(&caller);
        window->lblMemory->setText(QStringLiteral(" %1 ").arg(tag)); // read trimmed
        showAndActivate(*window);
        QTest::mouseClick(window->btnCerca, Qt::LeftButton);
        // Row 1 holds one of the two identical Panda lines.
        QCOMPARE(window->lstRecords->lines().at(1), lineOf(kPanda));
        doubleClickRow(*window, 1);

        QVERIFY(!window->isVisible());
        // A pick closes the window as accepted.
        QCOMPARE(window->result(), int(QDialog::Accepted));
        for (const QString &box : boxes)
            QCOMPARE(caller.text(box), expected.value(box, QStringLiteral("prima")));
        // The search window's own boxes of the same names are not the destination.
        QVERIFY(window->txtTarga->text().isEmpty());
        QVERIFY(messages.shown().isEmpty());
        delete window;
    }

    void pickIntoTheVehicleEditor()
    {
        TempProgramFolder folder;
        addVehicles({ kPanda, kDaily, pandaTwin() });
        RecordEditor::Config config;
        config.fields = SchedaVeicolo::kFields;
        config.fileName = QString::fromLatin1(SchedaVeicolo::kFileName);
        // The tag autoparco matches the text placed in lblMemory below.
        config.callerTag = QStringLiteral("autoparco");
        RecordEditor editor(config);
        TfrmTrovaAutomezzi window(&editor);
        window.lblMemory->setText(QStringLiteral("autoparco"));
        showAndActivate(window);
        QTest::keyClicks(window.txtTarga, QStringLiteral("ab1"));
        QTest::mouseClick(window.btnCerca, Qt::LeftButton);
        // "ab1" matches only the Panda and its twin.
        QCOMPARE(window.lstRecords->count(), 2);
        doubleClickRow(window, 0);
        QVERIFY(!window.isVisible());
        // Picking row 0 still loads record 3, the twin: with identical lines the later record is
        // taken.
        QCOMPARE(editor.lblPosizione->text(), QStringLiteral("3"));
        QCOMPARE(editor.fieldText("Colore"), QStringLiteral("Grigio"));
        QCOMPARE(editor.fieldText("Targa"), QStringLiteral("AB123CD"));
    }

    void pickWithoutASelectedLineJustCloses()
    {
        TempProgramFolder folder;
        addVehicles({ kPanda });
        FakeCaller caller({ QStringLiteral("txtCliente") });
        MessageRecorder messages;
        TfrmTrovaAutomezzi window(&caller);
        window.lblMemory->setText(QStringLiteral("riepcosti"));
        showAndActivate(window);
        QTest::mouseClick(window.btnCerca, Qt::LeftButton);
        // Clearing the current row and emitting lineActivated reaches the pick with nothing
        // selected, which a double click could not do.
        window.lstRecords->setCurrentRow(-1);
        emit window.panContainer->lineActivated();
        QVERIFY(!window.isVisible());
        // Nothing is written and no message is shown; the window only closes.
        QCOMPARE(caller.text(QStringLiteral("txtCliente")), QStringLiteral("prima"));
        QVERIFY(messages.shown().isEmpty());
    }

    void printsAListOfSeveralPages()
    {
        TempProgramFolder folder;
        QList<VehicleFields> fleet;
        // Makes 120 records with plates TG000 to TG119, zero-padded to three digits so that TG000
        // and TG119 each occur once in the text.
        for (int i = 0; i < 120; ++i)
            fleet.append({ { "Tipo", "Autovettura" }, { "Marca", "Fiat" },
                { "Targa", QStringLiteral("TG%1").arg(i, 3, 10, QLatin1Char('0')) } });
        addVehicles(fleet);
        const QString pdf = folder.file(QStringLiteral("elenco.pdf"));
        // Sends the print to a PDF in the temporary folder. The hook is removed right after the
        // print, since nothing else in this class clears it.
        ReportOutput::setDialogHook([&pdf](ReportOutput::Dialog, QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        MessageRecorder messages;
        TfrmTrovaAutomezzi window;
        showAndActivate(window);
        QTest::mouseClick(window.btnCerca, Qt::LeftButton);
        QTest::mouseClick(window.btnStampa, Qt::LeftButton);
        ReportOutput::setDialogHook({});
        QVERIFY(messages.shown().isEmpty());

        QProcess pdftotext;
        // pdftotext must be on the PATH. "-layout" keeps the page layout and "-" sends the text to
        // standard output.
        pdftotext.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        // pdftotext ends each page with a form feed, so more than one non-empty part means more
        // than one page.
        const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
        QVERIFY2(pages.size() > 1, qPrintable(text));
        QVERIFY(pages.first().contains(QStringLiteral("Riepilogo schede veicoli in archivio")));
        QVERIFY(text.contains(QStringLiteral("Targa: TG000")));
        QVERIFY(text.contains(QStringLiteral("Targa: TG119")));
        // In list order, from the first page to the last.
        QVERIFY(text.indexOf(QStringLiteral("TG000")) < text.indexOf(QStringLiteral("TG119")));
    }

    void closeButtons()
    {
        TempProgramFolder folder;
        TfrmTrovaAutomezzi window;
        showAndActivate(window);
        QTest::mouseClick(window.btnAnnulla, Qt::LeftButton);
        QVERIFY(!window.isVisible());
        // Annulla closes the window as rejected.
        QCOMPARE(window.result(), int(QDialog::Rejected));

        TfrmTrovaAutomezzi again;
        showAndActivate(again);
        QTest::mouseClick(again.btnCerca, Qt::LeftButton);
        // Chiudi closes the window from the results panel.
        QTest::mouseClick(again.btnChiudi, Qt::LeftButton);
        QVERIFY(!again.isVisible());
    }
};

// QTEST_MAIN builds the application and runs every private slot. The .moc include is needed for
// the Q_OBJECT class defined in this file.
QTEST_MAIN(TestTrovaAutomezzi)
#include "tst_trovaautomezzi.moc"
