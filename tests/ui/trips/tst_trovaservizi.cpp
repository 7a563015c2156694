/*
 * Tests the trip search window: each criterion box filters the archived trips, the list shows one
 * line per match, and a label gives the count. Double-clicking a line loads that trip into the
 * editor. init saves three trips to the archive, one of them with a long destination and a named
 * driver. Expected lines are built with the same TripSearch line builder, from the same bytes, so
 * the tests check which trips are listed without restating the line format. The pick tests open
 * the window through the editor, and whenModalShown drives it while it is open.
 */
#include "TestSupport.h"
#include "TripArchive.h"

#include "framework/LineList.h"
#include "framework/WindowRegistry.h"
#include "trips/Servizi.h"
#include "trips/TripLists.h"
#include "trips/TrovaServizi.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Builds the expected list line from the trip's archive bytes.
QString lineOf(const TripFields &trip) { return TripSearch::line().build(tripBytes(trip)); }

} // namespace

// The trip search: criteria, the lines and the count, the pick into the editor.
class TestTrovaServizi : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<TfrmServizi> m_editor;
    QList<TripFields> m_trips;

private slots:
    void init()
    {
        m_folder = std::make_unique<TempProgramFolder>();
        m_messages = std::make_unique<MessageRecorder>();
        m_editor = std::make_unique<TfrmServizi>();
        WindowRegistry::add(QStringLiteral("frmServizi"), m_editor.get());
        m_editor->show();
        // The third trip has a lowercase plate and a destination longer than 25 characters.
        TripFields longPlace = savedTrip(QStringLiteral("10/03/2026"),
            QStringLiteral("San Giovanni in Persiceto, magazzino"), QStringLiteral("ab555xy"));
        longPlace["Conduttore"] = QStringLiteral("Anna Verdi");
        // Archive order is index 0 (Bologna), 1 (Torino), 2 (the long destination), which saves
        // them at positions 1, 2 and 3.
        m_trips = { savedTrip(QStringLiteral("02/03/2026"), QStringLiteral("Bologna"), QStringLiteral("AB123CD")),
            savedTrip(QStringLiteral("15/12/2025"), QStringLiteral("Torino"), QStringLiteral("CD456EF")), longPlace };
        addTrips(m_trips);
    }
    void cleanup()
    {
        m_editor.reset();
        WindowRegistry::clear();
        m_messages.reset();
        m_folder.reset();
    }

    void search_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        // Each value is an index into m_trips.
        QTest::addColumn<QList<int>>("trips"); // in list order
        // With all boxes empty, all three trips are listed in the order 0, 2, 1, not in archive
        // order 0, 1, 2.
        QTest::newRow("all empty") << "txtLuogo"
                                   << "" << QList<int> { 0, 2, 1 };
        // "ab" finds both AB123CD and ab555xy, so plate matching ignores case.
        QTest::newRow("plate in small letters") << "txtTarga"
                                                << "ab" << QList<int> { 0, 2 };
        // A partial date matches: "/2026" finds 02/03/2026 and 10/03/2026 but not 15/12/2025.
        QTest::newRow("year of departure") << "txtDataPartenza"
                                           << "/2026" << QList<int> { 0, 2 };
        QTest::newRow("month and year") << "txtDataPartenza"
                                        << "12/2025" << QList<int> { 1 };
        QTest::newRow("driver") << "txtConduttore"
                                << "VERDI" << QList<int> { 2 };
        // No match gives an empty list and a count of 0.
        QTest::newRow("nothing") << "txtMerce"
                                 << "sabbia" << QList<int> {};
    }
    void search()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QList<int>, trips);
        TfrmTrovaServizi window(m_editor.get());
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral(" Trova viaggi in archivio"));
        // Each row types into one box only; every other criterion stays empty.
        QTest::keyClicks(window.criterion(box), typed);
        QTest::mouseClick(window.btnCerca, Qt::LeftButton);
        QStringList expected;
        for (int i : trips)
            expected << lineOf(m_trips.at(i));
        QCOMPARE(window.lstRecords->lines(), expected);
        QCOMPARE(
            window.lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene %1 schede").arg(trips.size()));
    }

    void pickLoadsTheWholeTrip()
    {
        whenModalShown([](QWidget *modal) {
            auto *window = qobject_cast<TfrmTrovaServizi *>(modal);
            QVERIFY(window);
            // When the window is opened from the editor, lblMemory reads "servizi".
            QCOMPARE(window->lblMemory->text(), QStringLiteral("servizi"));
            QTest::keyClicks(window->criterion(QStringLiteral("txtLuogo")), QStringLiteral("persiceto"));
            window->btnCerca->click();
            window->lstRecords->setCurrentRow(0);
            // The destination shows cut to 25 characters; the line still finds its trip.
            QVERIFY(
                window->lstRecords->currentLine().contains(QStringLiteral("  San Giovanni in Persiceto  Fiat Ducato")));
            emit window->lstRecords->doubleClicked(window->lstRecords->currentIndex());
        });
        m_editor->cmdTrova->click();
        // Position 3 is the third saved trip. The editor shows its full destination, not the
        // 25-character cut used in the list.
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("3"));
        QCOMPARE(m_editor->findChild<QLineEdit *>(QStringLiteral("txtLuogo"))->text(),
            QStringLiteral("San Giovanni in Persiceto, magazzino"));
        QCOMPARE(
            m_editor->findChild<QLineEdit *>(QStringLiteral("txtConduttore"))->text(), QStringLiteral("Anna Verdi"));
    }

    // An archive of several megabytes is scanned in runs on every core: the
    // lines of all runs are listed, and a pick still loads only a listed trip
    // at its own position, here one near the end.
    void largeArchiveListsEveryRun()
    {
        QList<TripFields> many;
        // Odd i get a ZZ plate and even i a YY plate, so "zz" matches 750 of the 1500 trips, the
        // last being i = 1499.
        for (int i = 0; i < 1500; ++i)
            many << savedTrip(QStringLiteral("01/04/2026"), QStringLiteral("Luogo %1").arg(i, 4, 10, QChar(u'0')),
                i % 2 ? QStringLiteral("ZZ%1").arg(i) : QStringLiteral("YY%1").arg(i));
        addTrips(many);
        whenModalShown([](QWidget *modal) {
            auto *window = qobject_cast<TfrmTrovaServizi *>(modal);
            QVERIFY(window);
            QTest::keyClicks(window->criterion(QStringLiteral("txtTarga")), QStringLiteral("zz"));
            window->btnCerca->click();
            QCOMPARE(window->lstRecords->lines().size(), 750);
            QCOMPARE(window->lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene 750 schede"));
            const int last = int(window->lstRecords->lines().size()) - 1;
            QVERIFY(window->lstRecords->lines().at(last).contains(QStringLiteral("Luogo 1499")));
            window->lstRecords->setCurrentRow(last);
            emit window->lstRecords->doubleClicked(window->lstRecords->currentIndex());
        });
        m_editor->cmdTrova->click();
        // The picked trip was saved after the 3 trips from init, so its position is 3 + 1500 =
        // 1503.
        QCOMPARE(m_editor->lblPosizione->text(), QString::number(m_trips.size() + 1500));
        QCOMPARE(m_editor->findChild<QLineEdit *>(QStringLiteral("txtLuogo"))->text(), QStringLiteral("Luogo 1499"));
    }

    void anotherTagLoadsNothing()
    {
        // The window's pointer is used without a check, since the test relies on it being the
        // search window.
        whenModalShown([](QWidget *modal) {
            auto *window = qobject_cast<TfrmTrovaServizi *>(modal);
            window->btnCerca->click();
            window->lstRecords->setCurrentRow(0);
            emit window->lstRecords->doubleClicked(window->lstRecords->currentIndex());
        });
        // Opening the search directly with the tag "Servizi" and picking the first line leaves the
        // editor's position empty, so no trip is loaded.
        TfrmTrovaServizi::run(m_editor.get(), QStringLiteral("Servizi"));
        QCOMPARE(m_editor->lblPosizione->text(), QString());
    }
};

QTEST_MAIN(TestTrovaServizi)
#include "tst_trovaservizi.moc"
