/*
 * Tests the three availability lists that the driver editor opens as modal windows: drivers
 * available for transfers, drivers on holiday and drivers in service. init gives each case a fresh
 * temporary program folder, a message recorder and a shown TfrmAnagrafica. The case fills the
 * archive, then calls openList, which registers a handler with whenModalShown before clicking the
 * editor button, so the checks run while the modal list is up. Lines are matched on the name
 * padded to 26 characters, and activating a line must load that driver back into the editor.
 * cleanup destroys the editor first, then the recorder, then the folder, the reverse of their
 * creation.
 */
#include "DriverArchive.h"
#include "TestSupport.h"
#include "drivers/Anagrafica.h"
#include "drivers/ListaConduttori.h"
#include "framework/LineList.h"
#include "framework/EmptyNotice.h"
#include "framework/ListPanel.h"
#include "framework/Text.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Short names for the flag values stored in Ferie and Trasferte.
const QString kYes = Text::kYes;
const QString kNo = Text::kNo;

// Built so that each list holds exactly two names: both flags yes go to holidays and transfers,
// Ferie no with Trasferte yes goes to transfers and service, both no only to service, and the
// fifth name is longer than 26 characters to test cutting.
QList<DriverFields> drivers()
{
    return {
        { { "Conducente", "Rossi Mario" }, { "Ferie", kYes }, { "Trasferte", kYes }, { "Programma", "1-20 agosto" } },
        { { "Conducente", "Bianchi Luca" }, { "Ferie", kNo }, { "Trasferte", kYes } },
        { { "Conducente", "Verdi Anna" }, { "Ferie", kNo }, { "Trasferte", kNo } },
        { { "Conducente", "Neri Paolo" } }, // flags never set: in no list
        { { "Conducente", "Abbondanzieri Massimiliano Giuseppe" }, { "Ferie", kYes } },
    };
}

} // namespace

// The three availability lists opened from the driver editor: who is listed,
// finding, and a double click that loads the driver.
class TestListeConduttori : public QObject {
    Q_OBJECT

private:
    // Rebuilt by init for every case; unique_ptr lets cleanup pick the teardown order.
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<TfrmAnagrafica> m_editor;

    // Opens the list from its editor button and runs `inside` while it is shown.
    void openList(QToolButton *button, const std::function<void(TfrmListaConduttori *)> &inside)
    {
        // Stays false if no modal window appears, so the final QVERIFY fails instead of passing
        // silently.
        bool opened = false;
        whenModalShown([&](QWidget *modal) {
            auto *list = qobject_cast<TfrmListaConduttori *>(modal);
            // A failing QVERIFY here returns only from the handler; the test still records the
            // failure.
            QVERIFY(list);
            opened = true;
            inside(list);
            // Closes the list with its own button unless the checks already closed it, as
            // activating a line does; otherwise the modal loop would never end and the click below
            // would not return.
            if (list->isVisible())
                list->btnChiudi->click();
        });
        // The handler must be registered before this click, because the click enters the modal
        // loop and returns only after the window has closed.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(opened);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<TempProgramFolder>();
        m_messages = std::make_unique<MessageRecorder>();
        m_editor = std::make_unique<TfrmAnagrafica>();
        m_editor->show();
    }

    void cleanup()
    {
        m_editor.reset();
        m_messages.reset();
        m_folder.reset();
    }

    void whoIsListed_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("trasferte") << "cmdTrasferte"
                                   << "frmTrasferte"
                                   << " Riepilogo conduttori disponibili per trasferte"
                                   << "Riepilogo conduttori disponibili per trasferte"
                                   << QStringList { "Bianchi Luca", "Rossi Mario" };
        // Expected names are in alphabetical order, not archive order, and the long name is cut to
        // its first 26 characters.
        QTest::newRow("ferie") << "cmdFerie"
                               << "frmFerie"
                               << " Riepilogo conduttori in ferie"
                               << "Riepilogo conduttori in ferie"
                               << QStringList { "Abbondanzieri Massimiliano", "Rossi Mario" };
        QTest::newRow("servizio") << "cmdServizio"
                                  << "frmServizio"
                                  << " Riepilogo conduttori in servizio"
                                  << "Riepilogo conduttori in servizio"
                                  << QStringList { "Bianchi Luca", "Verdi Anna" };
    }

    void whoIsListed()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QStringList, names);
        addDrivers(drivers());
        openList(m_editor->findChild<QToolButton *>(button), [&](TfrmListaConduttori *list) {
            QCOMPARE(list->objectName(), window);
            QCOMPARE(list->windowTitle(), caption);
            QCOMPARE(list->panContainer->reportTitle(), title);
            const QStringList lines = list->lstRecords->lines();
            QCOMPARE(lines.size(), names.size());
            for (qsizetype i = 0; i < names.size(); ++i)
                QVERIFY2(lines.at(i).startsWith(names.at(i).leftJustified(26)), qPrintable(lines.at(i)));
            // The count of found lines stays hidden until a search has run.
            QVERIFY(!list->panContainer->lblTrovate->isVisible());
            QCOMPARE(list->focusWidget(), list->txtTrova);
            // The no-cards notice shows only when nothing is listed; every row here lists two
            // names, so it stays hidden.
            QCOMPARE(list->lstRecords->lblNessunaScheda->isVisible(), names.isEmpty());
        });
        // Opening and closing a list raises no message.
        QVERIFY(m_messages->shown().isEmpty());
    }

    void pickLoadsTheDriver()
    {
        addDrivers(drivers());
        openList(m_editor->cmdFerie, [](TfrmListaConduttori *list) {
            list->lstRecords->setCurrentRow(0); // the long name, cut to 26
            // Emitting lineActivated acts as a double click on the current line: it closes the
            // list and loads that driver.
            emit list->panContainer->lineActivated();
            QVERIFY(!list->isVisible());
        });
        // lblPosizione counts archive positions from 1, and the long name was the fifth driver
        // added.
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("5"));
        QCOMPARE(m_editor->fieldText("Conducente"), QStringLiteral("Abbondanzieri Massimiliano Giuseppe"));
        QVERIFY(m_editor->chkFerie->isChecked());
    }

    void equalLinesLoadTheLaterListedDriver()
    {
        // Three cards with the same name; the two on holiday produce identical list lines.
        addDrivers({
            { { "Conducente", "Neri" }, { "Via", "prima" }, { "Ferie", kYes } },
            { { "Conducente", "Neri" }, { "Via", "seconda" }, { "Ferie", kYes } },
            { { "Conducente", "Neri" }, { "Via", "in servizio" }, { "Ferie", kNo } },
        });
        openList(m_editor->cmdFerie, [](TfrmListaConduttori *list) {
            QCOMPARE(list->lstRecords->count(), 2);
            // Picks the second of the two equal lines, which must load the second card and not the
            // first one matching the text.
            list->lstRecords->setCurrentRow(1);
            emit list->panContainer->lineActivated();
        });
        // The third driver reads the same line but is not on holiday.
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("2"));
        // Only Via tells the two Neri cards on holiday apart, so seconda confirms the second one
        // was loaded.
        QCOMPARE(m_editor->fieldText("Via"), QStringLiteral("seconda"));
    }

    void findInTheList()
    {
        addDrivers(drivers());
        openList(m_editor->cmdTrasferte, [](TfrmListaConduttori *list) {
            // Typed in capitals, yet it lands on Rossi Mario at row 1, so the search ignores case.
            QTest::keyClicks(list->txtTrova, QStringLiteral("ROSSI"));
            // Return in the search box moves focus on to the find button.
            QTest::keyClick(list->txtTrova, Qt::Key_Return);
            QCOMPARE(list->focusWidget(), list->btnTrova);
            list->btnTrova->click();
            QCOMPARE(list->lstRecords->currentRow(), 1);
        });
    }

    void emptyArchive()
    {
        // No drivers are added, so the list opens on an empty archive.
        openList(m_editor->cmdServizio, [](TfrmListaConduttori *list) {
            QCOMPARE(list->lstRecords->count(), 0);
            // The empty list says so, and shows no scroll bars.
            QVERIFY(list->lstRecords->lblNessunaScheda->isVisible());
            QCOMPARE(list->lstRecords->lblNessunaScheda->text(), QStringLiteral("Nessuna scheda"));
            QVERIFY(!list->lstRecords->horizontalScrollBar()->isVisible());
            QVERIFY(!list->lstRecords->verticalScrollBar()->isVisible());
            // Searching an empty list shows a plain message saying the search does not apply.
            list->btnTrova->click();
        });
        QCOMPARE(m_messages->texts(),
            QStringList { QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.") });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Plain);
        // The program folder holds a Conducenti.pro file after the run, even though no driver was
        // ever added.
        QVERIFY(QFile::exists(m_folder->file(QStringLiteral("Conducenti.pro"))));
    }
};

// QTEST_MAIN supplies main and the application object; the moc include compiles the metadata of
// this class.
QTEST_MAIN(TestListeConduttori)
#include "tst_listeconduttori.moc"
