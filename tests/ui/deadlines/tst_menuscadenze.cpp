/*
 * Drives the deadline menu and its four lists against a clock fixed by init at 10/05/2026, 9:30,
 * so which dates count as due never depends on the real day. Each test makes a temporary program
 * folder and fills the vehicle archive through addFleet or addVehicles. It then opens the menu or
 * a list window and reads back captions, the type and plate columns of the list lines, the notice
 * period stored in the settings file, or the text of the printed PDF. cleanup clears the clock,
 * the window registry and the print dialog hook after each test.
 */
#include "TestSupport.h"
#include "VehicleArchive.h"
#include "deadlines/ListaScadenze.h"
#include "deadlines/MenuScadenze.h"
#include "framework/Clock.h"
#include "framework/Settings.h"
#include "framework/LineList.h"
#include "framework/ListPanel.h"
#include "framework/ReportOutput.h"
#include "framework/WindowRegistry.h"
#include "framework/Guida.h"
#include "framework/SvgPicture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using Deadlines::Kind;

namespace {

// Two vehicles due for their inspection (one of a type in small letters), one
// not yet, one without the date.
void addFleet()
{
    // With today at 10/05 and the default 7 days, XY987ZW (due 15/05) and AB123CD (long past) are
    // on the inspection list. FD001AA, due 30/05, is 20 days off and joins only when the period is
    // raised to 20. BU000SS has no inspection date and its bollo falls due today.
    addVehicles({
        { { "Tipo", "Furgone" }, { "Marca", "Iveco" }, { "Modello", "Daily" }, { "Targa", "XY987ZW" },
            { "ScadRevisione", "15/05/2026" }, { "Chilometri", "80000" }, { "Proprietario", "Rossi Spa" } },
        { { "Tipo", "autovettura" }, { "Marca", "Fiat" }, { "Modello", "Panda" }, { "Targa", "AB123CD" },
            { "ScadRevisione", "01/01/2024" } },
        { { "Tipo", "Autocarro" }, { "Targa", "FD001AA" }, { "ScadRevisione", "30/05/2026" } },
        { { "Tipo", "Autobus" }, { "Targa", "BU000SS" }, { "ScadBollo", "10/05/2026" } },
    });
}

QString pdfText(const QString &path)
{
    QProcess process;
    // Runs pdftotext with -layout, writing to standard output ("-"), waits up to 30 seconds and
    // returns what it printed. If the tool is absent or fails, the result is empty and the text
    // checks in printsTheList fail.
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// The deadline menu and its four lists, as the user opens them.
class TestMenuScadenze : public QObject {
    Q_OBJECT

private slots:
    // Pins "today" to 10/05/2026, the date that the fleet's deadlines and the printed date are
    // measured against.
    void init() { Clock::setFixed(QDateTime(QDate(2026, 5, 10), QTime(9, 30))); }
    void cleanup()
    {
        // Passes an empty date time to Clock::setFixed and clears the registry and the dialog
        // hook, so later tests do not inherit this test's state.
        Clock::setFixed({});
        WindowRegistry::clear();
        ReportOutput::setDialogHook({});
    }

    void menuOpensEachList_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QStringList>("plates");
        // AB123CD comes before XY987ZW because the lines sort by type without regard to case, and
        // autovettura comes before Furgone. The fleet has no service or insurance dates, so those
        // two rows expect no plates.
        QTest::newRow("revisione") << "btnRevisione"
                                   << "frmScadRevisione"
                                   << " Veicoli con revisione in scadenza o scaduta"
                                   << "Il presente riepilogo visualizza le revisioni scadute o in scadenza nei "
                                      "prossimi 7 giorni"
                                   << QStringList { "AB123CD", "XY987ZW" };
        QTest::newRow("tagliando") << "btnTagliando"
                                   << "frmScadTagliando"
                                   << " Veicoli con tagliando in scadenza o scaduto"
                                   << "Il presente riepilogo visualizza i tagliandi scaduti o in scadenza nei "
                                      "prossimi 7 giorni"
                                   << QStringList {};
        QTest::newRow("assicurazione") << "btnAssicurazione"
                                       << "frmScadAssicurazione"
                                       << " Veicoli con assicurazione in scadenza o scaduta"
                                       << "Il presente riepilogo visualizza le assicurazioni scadute o in scadenza "
                                          "nei prossimi 7 giorni"
                                       << QStringList {};
        QTest::newRow("bollo") << "btnBollo"
                               << "frmScadBollo"
                               << " Veicoli con bollo in scadenza o scaduto"
                               << "Il presente riepilogo visualizza i bolli scaduti o in scadenza nei prossimi 7 "
                                  "giorni"
                               << QStringList { "BU000SS" };
    }

    void menuOpensEachList()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QString, explanation);
        QFETCH(QStringList, plates);
        TempProgramFolder folder;
        addFleet();
        TfrmMenuScadenze menu;
        menu.show();
        QCOMPARE(menu.windowTitle(), QStringLiteral(" Tornevo - Scadenze Imminenti"));

        QString shownName;
        QString shownCaption;
        QString shownExplanation;
        QStringList shown;
        bool modal = false;
        // The list opens modally, so its checks run inside this hook while it is shown; clicking
        // Chiudi closes it so the click on the menu button can return.
        whenModalShown([&](QWidget *dialog) {
            auto *list = qobject_cast<TfrmListaScadenze *>(dialog);
            QVERIFY(list);
            modal = list->isModal();
            shownName = list->objectName();
            shownCaption = list->windowTitle();
            shownExplanation = list->panContainer->lblIstruzioni->text();
            shown = list->lstRecords->lines();
            // Lists opened from the menu carry no search box.
            QVERIFY(!list->findChild<QLineEdit *>(QStringLiteral("txtTrova")));
            QTest::mouseClick(list->btnChiudi, Qt::LeftButton);
            QCOMPARE(list->lstRecords->count(), 0); // closing empties the list
        });
        QTest::mouseClick(menu.findChild<QPushButton *>(button), Qt::LeftButton);
        QVERIFY(modal);
        QCOMPARE(shownName, window);
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownExplanation, explanation);
        QStringList shownPlates;
        for (const QString &line : shown)
            shownPlates.append(line.mid(61, 12).trimmed());
        QCOMPARE(shownPlates, plates);
        // The list window is freed when it closes.
        QVERIFY(!menu.findChild<TfrmListaScadenze *>());
    }

    // The notice period set in the menu is kept in the settings file and used by
    // every list, with the line under the list telling the period.
    void noticePeriodIsSetInTheMenu()
    {
        TempProgramFolder folder;
        addFleet(); // inspections due 15/05 and 30/05, today 10/05
        TfrmMenuScadenze menu;
        menu.show();
        QCOMPARE(menu.spnPreavviso->value(), 7);
        QCOMPARE(menu.spnPreavviso->minimum(), 1);
        QCOMPARE(menu.spnPreavviso->maximum(), 365);
        // The settings file must not exist yet, because showing the menu reads the period without
        // writing it.
        QVERIFY(!QFile::exists(Settings().path())); // showing writes nothing

        menu.spnPreavviso->setFocus();
        menu.spnPreavviso->selectAll();
        // Typing 20 over the selected value and pressing Return stores it, and the file then holds
        // exactly that one key line.
        QTest::keyClicks(menu.spnPreavviso, QStringLiteral("20"));
        QTest::keyClick(menu.spnPreavviso, Qt::Key_Return);
        QCOMPARE(Settings().noticeDays(), 20);
        QCOMPARE(readFileBytes(Settings().path()), QByteArray("GiorniPreavviso=20\n"));

        TfrmScadRevisione list;
        list.show();
        // 30/05 is 20 days after 10/05, so with a 20-day period FD001AA joins the two already due,
        // giving 3 lines.
        QCOMPARE(list.lstRecords->count(), 3); // 30/05 is now within the period
        QCOMPARE(list.panContainer->lblIstruzioni->text(),
            QStringLiteral("Il presente riepilogo visualizza le revisioni scadute o in scadenza nei prossimi 20 giorni"));
        list.close();

        // Another copy of the program changed it: the menu shows the file's value.
        QVERIFY(Settings().setValue(QString::fromLatin1(Settings::kNoticeDays), QStringLiteral("1")));
        menu.hide();
        menu.show();
        QCOMPARE(menu.spnPreavviso->value(), 1);
        TfrmScadBollo bollo;
        bollo.show();
        // With a one-day period, the explanation says "entro domani" instead of counting days.
        QCOMPARE(bollo.panContainer->lblIstruzioni->text(),
            QStringLiteral("Il presente riepilogo visualizza i bolli scaduti o in scadenza entro domani"));
    }

    void linesSortByTypeWithSmallLetters()
    {
        TempProgramFolder folder;
        addVehicles({ { { "Tipo", "Furgone" }, { "Targa", "F1" }, { "ScadBollo", "01/05/2026" } },
            { { "Tipo", "autovettura" }, { "Targa", "A2" }, { "ScadBollo", "01/05/2026" } },
            { { "Tipo", "Autobus" }, { "Targa", "B3" }, { "ScadBollo", "01/05/2026" } },
            { { "Tipo", "AUTOVETTURA" }, { "Targa", "A1" }, { "ScadBollo", "01/05/2026" } } });
        TfrmScadBollo list;
        list.show();
        QStringList types;
        for (const QString &line : list.lstRecords->lines())
            types.append(line.left(20).trimmed() + u' ' + line.mid(61, 12).trimmed());
        QCOMPARE(types, (QStringList { "Autobus B3", "AUTOVETTURA A1", "autovettura A2", "Furgone F1" }));
        QCOMPARE(list.size(), QSize(1180, 600));
    }

    void printsTheList()
    {
        TempProgramFolder folder;
        addFleet();
        const QString pdf = folder.file(QStringLiteral("stampa.pdf"));
        // The hook handles only the print dialog, turning the printer into a PDF writer aimed at
        // stampa.pdf in the temporary folder; for any other dialog kind it returns false.
        ReportOutput::setDialogHook([&pdf](ReportOutput::Dialog dialog, QPrinter &printer) {
            if (dialog != ReportOutput::Dialog::Print)
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        MessageRecorder messages;
        TfrmScadRevisione list;
        list.show();
        QTest::mouseClick(list.btnStampa, Qt::LeftButton);
        // Printing must raise no message box.
        QVERIFY(messages.shown().isEmpty());
        const QString text = pdfText(pdf);
        // The PDF heading reads "scadute", while the window caption reads "scaduta"; this check
        // follows the printed text.
        QVERIFY2(text.contains(QStringLiteral("Veicoli con revisione in scadenza o scadute")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Targa: XY987ZW")));
        QVERIFY(text.contains(QStringLiteral("Targa: AB123CD")));
        // The print date comes from the fixed clock.
        QVERIFY(text.contains(QStringLiteral("Stampa eseguita in data 10/05/2026")));
    }

    void helpAndExit()
    {
        TempProgramFolder folder;
        QWidget launcher;
        // A plain widget is registered under frmAvvio; the exit image must hide the menu and show
        // the window registered under that name.
        WindowRegistry::add(QStringLiteral("frmAvvio"), &launcher);
        TfrmMenuScadenze menu;
        menu.show();

        const ShownHelp help = helpShownBy(menu.imgGuida);
        QVERIFY(help.shown);
        QCOMPARE(help.title, QStringLiteral("App Scadenze Imminenti"));
        QVERIFY(help.text.startsWith(QStringLiteral(
            "L'app Scadenze Imminenti consente di monitorare, per ciascun veicolo, le scadenze relative alla "
            "revisione, al tagliando, al rinnovo dell'assicurazione e al pagamento del bollo sulla base dei dati "
            "inseriti nell'archivio del parco automezzi.")));

        QTest::mouseClick(menu.imgEsci, Qt::LeftButton);
        QVERIFY(!menu.isVisible());
        QVERIFY(launcher.isVisible());
    }

    void missingArchiveGivesEmptyLists()
    {
        TempProgramFolder folder;
        TfrmScadAssicurazione list;
        list.show();
        QCOMPARE(list.lstRecords->count(), 0);
        // With no vehicle archive, the list is empty, and the archive file exists in the folder
        // once the list has been shown.
        QVERIFY(QFile::exists(folder.file(QStringLiteral("Parco_Automezzi.pro"))));
    }
};

QTEST_MAIN(TestMenuScadenze)
#include "tst_menuscadenze.moc"
