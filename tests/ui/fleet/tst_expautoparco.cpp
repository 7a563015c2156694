#include "TestSupport.h"
#include "VehicleArchive.h"
#include "fleet/ExpAutoparco.h"
#include "fleet/VehicleSearch.h"
#include "framework/Guida.h"
#include "framework/OpenURL.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

QStringList g_opened;
void recordOpen(const QString &target) { g_opened.append(target); }

const QString kFirstQuestion = QStringLiteral(
    "L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede presenti in "
    "archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kSecondQuestion = QStringLiteral(
    "Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
const QString kFailure = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di Excel non sia già "
    "aperto.");

// The three vehicles of the golden file Parco_Automezzi_tre.xls: a full one, one
// with markup characters and accents, one nearly empty.
QList<VehicleFields> threeVehicles()
{
    return {
        { { "Tipo", "Autovettura" }, { "Destinazione", "Uso aziendale" }, { "Marca", "Fiat" }, { "Modello", "Panda" },
            { "Targa", "AB123CD" }, { "Anno", "2019" }, { "Colore", "Bianco" }, { "Telaio", "ZFA31200000123456" },
            { "Pneumatici", "175/65 R14" }, { "Stato", "In servizio" }, { "Chilometri", "45000" },
            { "Lettura", "10/01/2026" }, { "Alimentazione", "Benzina" }, { "Cilindrata", "1242" }, { "KW", "51" },
            { "Ambiente", "Euro 6" }, { "Posti", "5" }, { "Portata", "400" }, { "Compagnia", "Assicura Spa" },
            { "TelAssicuratore", "800 123456" }, { "Polizza", "450,00" }, { "Incidenti", "Nessuno" },
            { "Proprietario", "Rossi Spa" }, { "Autista", "Mario Bianchi" }, { "TelAutista", "333 1234567" },
            { "Meccanico", "Officina Verdi" }, { "TelMeccanico", "02 7654321" }, { "ScadRevisione", "15/06/2026" },
            { "ScadTagliando", "01/03/2026" }, { "ScadAssicurazione", "31/12/2026" }, { "ScadBollo", "30/04/2026" },
            { "Note", "Nessuna" }, { "File01", "libretto.pdf" }, { "Desc01", "Libretto" } },
        { { "Tipo", "Furgone" }, { "Marca", "Iveco" }, { "Modello", "Daily" }, { "Targa", "XY987ZW" },
            { "Ambiente", "Compatibilità Euro 5" }, { "Proprietario", "Città di Torino" },
            { "Note", "Portata < 35 q & revisione > 2 anni" } },
        { { "Tipo", "Autocarro" }, { "Note", "  spazi  " } },
    };
}

QByteArray golden(const QString &name) { return readFileBytes(QStringLiteral(TORNEVO_TEST_DATA "/export/") + name); }

} // namespace

// The vehicle export window: the grid, the two questions, the file on disk.
class TestExpAutoparco : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        g_opened.clear();
        TMisc::setOpener(&recordOpen);
    }
    void cleanup() { TMisc::setOpener(nullptr); }

    void gridShowsTheArchive()
    {
        TempProgramFolder folder;
        addVehicles(threeVehicles());
        TfrmExpAutoparco window;
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral(" Esportazione archivio veicoli in Excel"));
        QAbstractItemModel *grid = window.grdRecords->model();
        QCOMPARE(grid->columnCount(), 26);
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("N."));
        QCOMPARE(grid->headerData(15, Qt::Horizontal).toString(), QStringLiteral("Compatibilità ambientale"));
        QCOMPARE(window.grdRecords->columnWidth(0), 60);
        QCOMPARE(window.grdRecords->columnWidth(25), 350);
        QCOMPARE(window.grdRecords->verticalHeader()->defaultSectionSize(), 21);
        QCOMPARE(window.cell(1, 0), QStringLiteral("2"));
        QCOMPARE(window.cell(0, 6), QStringLiteral("2019"));
        QCOMPARE(window.cell(0, 11), QStringLiteral("45000"));
        QCOMPARE(window.cell(2, 25), QStringLiteral("spazi"));
        QCOMPARE(window.panInfo->text(), QStringLiteral("Esportazione archivio in Microsoft Excel."));
    }

    void exportWritesTheGoldenFile_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("goldenFile");
        QTest::newRow("three vehicles, markup escaped") << false << QStringLiteral("Parco_Automezzi_tre.xls");
        QTest::newRow("empty archive: ten empty rows") << true << QStringLiteral("Parco_Automezzi_vuoto.xls");
    }

    void exportWritesTheGoldenFile()
    {
        QFETCH(bool, empty);
        QFETCH(QString, goldenFile);
        TempProgramFolder folder;
        if (!empty)
            addVehicles(threeVehicles());
        MessageRecorder messages;
        TfrmExpAutoparco window;
        window.show();
        QCOMPARE(window.rowCount(), empty ? 10 : 3);
        QTest::mouseClick(window.cmdEsporta, Qt::LeftButton);

        QCOMPARE(messages.texts(), (QStringList { kFirstQuestion, kSecondQuestion }));
        const QString path = folder.file(QStringLiteral("Parco_Automezzi.xls"));
        QCOMPARE(readFileBytes(path), golden(goldenFile));
        QCOMPARE(g_opened, QStringList { path });
        // A missing archive was created empty by the window.
        QVERIFY(QFile::exists(folder.file(QStringLiteral("Parco_Automezzi.pro"))));
    }

    void answersNo()
    {
        TempProgramFolder folder;
        addVehicles(threeVehicles());
        const QString path = folder.file(QStringLiteral("Parco_Automezzi.xls"));
        MessageRecorder messages;
        TfrmExpAutoparco window;
        window.show();

        messages.answerNext(false);
        window.cmdEsportaClick();
        QCOMPARE(messages.texts(), QStringList { kFirstQuestion });
        QVERIFY(!QFile::exists(path));

        messages.clear();
        messages.answerNext(true);
        messages.answerNext(false);
        window.cmdEsportaClick();
        QCOMPARE(messages.texts(), (QStringList { kFirstQuestion, kSecondQuestion }));
        QCOMPARE(readFileBytes(path), golden(QStringLiteral("Parco_Automezzi_tre.xls")));
        QVERIFY(g_opened.isEmpty());
    }

    void fileThatCannotBeWritten()
    {
        TempProgramFolder folder;
        addVehicles(threeVehicles());
        // A folder in the way stands for a file held open by Excel.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Parco_Automezzi.xls")));
        MessageRecorder messages;
        TfrmExpAutoparco window;
        window.show();
        window.cmdEsportaClick();
        QCOMPARE(messages.texts(), (QStringList { kFirstQuestion, kFailure }));
        QCOMPARE(messages.lastKind(), Messages::Kind::Plain);
        QVERIFY(g_opened.isEmpty());
        QCOMPARE(window.rowCount(), 3);
    }

    void unreadableArchiveLeavesTheGridEmpty()
    {
        TempProgramFolder folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Parco_Automezzi.pro")));
        MessageRecorder messages;
        TfrmExpAutoparco window;
        window.show();
        QCOMPARE(window.rowCount(), 10);
        QVERIFY(messages.shown().isEmpty());
    }

    void hintsAndHelp()
    {
        TempProgramFolder folder;
        TfrmExpAutoparco window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(window.cmdGuida, &enter);
        QCOMPARE(window.panInfo->text(), QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
        QApplication::sendEvent(window.cmdEsporta, &enter);
        QCOMPARE(window.panInfo->text(), QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
        QApplication::sendEvent(window.cmdEsci, &enter);
        QCOMPARE(window.panInfo->text(), QStringLiteral("Esci da questo ambiente di lavoro."));
        QApplication::sendEvent(window.grdRecords->viewport(), &enter);
        QVERIFY(window.panInfo->text().isEmpty());

        const ShownHelp help = helpShownBy(window.cmdGuida);
        QVERIFY(help.shown);
        QCOMPARE(help.title, QStringLiteral("Esportazione archivio veicoli in Excel"));
        QVERIFY(help.text.startsWith(QStringLiteral(
            "Il pulsante Esporta archivio consente di esportare tutti i veicoli registrati nel parco automezzi in "
            "un foglio di lavoro di Microsoft Excel, che potrà essere aperto")));
        QCOMPARE(VehicleExport::help().paragraphs.size(), 3);

        QTest::mouseClick(window.cmdEsci, Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestExpAutoparco)
#include "tst_expautoparco.moc"
