/*
 * Tests the due panels the launcher fills on its own after it is first shown, signalling
 * dueCounted when done. Each test builds a fresh ShellWindows, fixes the clock at 10/05/2026 09:30
 * and writes vehicles or appointments. It then calls showAndCount before reading the count buttons
 * and labels. The rows and cases trace which dates count as expired, as due within the notice
 * days, or as unreadable.
 */
#include "AppointmentArchive.h"
#include "ShellFixture.h"
#include "VehicleArchive.h"
#include "scheduler/SchedaScadenza.h"
#include "deadlines/ListaScadenze.h"
#include "framework/Clock.h"
#include "framework/LineList.h"
#include "framework/ProgramFolder.h"
#include "framework/Settings.h"
#include "shell/Avvio.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// What the launcher says is due, on its own, once it has been shown.
class TestLauncherDue : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ShellWindows> m_shell;
    TfrmAvvio &launcher() { return *m_shell->launcher; }

    // Shows the launcher and waits until it has counted on its own, after its
    // first paint.
    void showAndCount()
    {
        // The spy is attached before show, so a count emitted during show is still seen.
        QSignalSpy counted(&launcher(), &TfrmAvvio::dueCounted);
        launcher().show();
        QVERIFY(QTest::qWaitForWindowExposed(&launcher()));
        // count() covers a signal already emitted; otherwise it waits up to five seconds.
        QVERIFY(counted.count() > 0 || counted.wait(5000));
    }

    QStringList shownCounts()
    {
        QStringList texts;
        // btnAvvisi is indexed by Deadlines::Kind, so the texts come out in kind order;
        // isVisibleTo checks each button's own visibility within the launcher.
        for (QPushButton *button : launcher().btnAvvisi)
            if (button->isVisibleTo(&launcher()))
                texts.append(button->text());
        return texts;
    }

private slots:
    void init()
    {
        m_shell = std::make_unique<ShellWindows>();
        Clock::setFixed(QDateTime(QDate(2026, 5, 10), QTime(9, 30)));
    }

    void cleanup()
    {
        Clock::setFixed({});
        m_shell.reset();
    }

    void nothingDueSaysNothing()
    {
        // The revision falls twenty days after today, beyond the default notice, and the empty
        // bollo date counts as no deadline.
        addVehicles({ { { "Targa", "AA111AA" }, { "ScadRevisione", "30/05/2026" }, { "ScadBollo", "" } } });
        showAndCount();
        QVERIFY(!launcher().pnlScadenze->isVisible());
        QVERIFY(!launcher().pnlAppuntamenti->isVisible());
    }

    void countingCreatesNoFile()
    {
        showAndCount();
        QVERIFY(!launcher().pnlScadenze->isVisible());
        // With an empty folder, counting must not create the vehicle file or the year's
        // appointment file.
        QVERIFY(!QFile::exists(ProgramFolder::file(QString::fromLatin1(SchedaVeicolo::kFileName))));
        QVERIFY(!QFile::exists(SchedaScadenza::yearFilePath(QStringLiteral("2026"))));
    }

    void countsEachKindOnItsOwn_data()
    {
        QTest::addColumn<QString>("notice"); // the settings file's value, or none
        QTest::addColumn<QStringList>("counts");
        // With today 10/05: revision 01/05 has expired and 17/05 is seven days ahead; insurance
        // 13/05 is three days ahead; bollo 20/05 is ten days ahead. The service dates 09/05 and
        // 01/01/2020 have both expired, so service shows 2 in every row. With one notice day, only
        // the expired ones remain.
        QTest::newRow("seven days") << QString()
                                    << QStringList { "Revisione: 1 scaduta, 1 in scadenza", "Tagliando: 2 scaduti",
                                           "Assicurazione: 1 in scadenza" };
        QTest::newRow("ten days") << QStringLiteral("10")
                                  << QStringList { "Revisione: 1 scaduta, 1 in scadenza", "Tagliando: 2 scaduti",
                                         "Assicurazione: 1 in scadenza", "Bollo: 1 in scadenza" };
        QTest::newRow("one day") << QStringLiteral("1")
                                 << QStringList { "Revisione: 1 scaduta", "Tagliando: 2 scaduti" };
    }
    void countsEachKindOnItsOwn()
    {
        QFETCH(QString, notice);
        QFETCH(QStringList, counts);
        if (!notice.isEmpty())
            QVERIFY(Settings().setValue(QString::fromLatin1(Settings::kNoticeDays), notice));
        // Today is 10/05/2026.
        addVehicles({
            { { "Targa", "AA111AA" }, { "ScadRevisione", "01/05/2026" }, { "ScadAssicurazione", "13/05/2026" } },
            { { "Targa", "BB222BB" }, { "ScadRevisione", "17/05/2026" }, { "ScadBollo", "20/05/2026" },
                { "ScadTagliando", "09/05/2026" } },
            { { "Targa", "CC333CC" }, { "ScadTagliando", "01/01/2020" } },
        });
        showAndCount();
        QVERIFY(launcher().pnlScadenze->isVisible());
        QCOMPARE(shownCounts(), counts);
        QVERIFY(!launcher().lblScadenzeIlleggibili->isVisible());
        // The panel sits on the deadline tile, above its caption, and every count
        // fits its line.
        QVERIFY(QRect(0, 0, 320, 176).contains(launcher().pnlScadenze->geometry()));
        for (QPushButton *button : launcher().btnAvvisi)
            QVERIFY2(!button->isVisibleTo(&launcher()) || button->fontMetrics().horizontalAdvance(button->text()) + 17 <= button->width(),
                qPrintable(button->text()));
    }

    void unreadableVehiclesAreCountedOnce()
    {
        // AA111AA has two impossible dates yet is one unreadable card; BB222BB's bollo, one day
        // ahead, still counts.
        addVehicles({ { { "Targa", "AA111AA" }, { "ScadRevisione", "32/13/2026" }, { "ScadBollo", "31/02/2026" } },
            { { "Targa", "BB222BB" }, { "ScadBollo", "11/05/2026" } } });
        showAndCount();
        QCOMPARE(shownCounts(), QStringList { "Bollo: 1 in scadenza" });
        QVERIFY(launcher().lblScadenzeIlleggibili->isVisible());
        QCOMPARE(launcher().lblScadenzeIlleggibili->text(), QStringLiteral("1 scheda non leggibile"));
    }

    void imminentAppointmentsOfToday()
    {
        // 12/05 and 14/05 fall within the notice days, while 30/05 is twenty days out, hence two
        // imminent appointments.
        addAppointments(SchedaScadenza::yearFilePath(QStringLiteral("2026")),
            { { { "Data", "12/05/2026" }, { "Targa", "AA111AA" } }, { { "Data", "14/05/2026" } },
                { { "Data", "30/05/2026" } } });
        showAndCount();
        QVERIFY(!launcher().pnlScadenze->isVisible());
        QVERIFY(launcher().pnlAppuntamenti->isVisible());
        QCOMPARE(launcher().btnAvvisoAppuntamenti->text(), QStringLiteral("2 appuntamenti imminenti"));

        // A click opens the imminent list of the scheduler.
        QString shown;
        // The callback closes the modal dialog, so the click returns and the dialog's name can be
        // checked.
        whenModalShown([&](QWidget *dialog) {
            shown = dialog->objectName();
            dialog->close();
        });
        QTest::mouseClick(launcher().btnAvvisoAppuntamenti, Qt::LeftButton);
        QCOMPARE(shown, QStringLiteral("frmExpImminenti"));
    }

    void aCountOpensItsList()
    {
        addVehicles({ { { "Tipo", "Furgone" }, { "Targa", "AA111AA" }, { "ScadBollo", "01/05/2026" } },
            { { "Tipo", "Autobus" }, { "Targa", "BB222BB" }, { "ScadBollo", "12/05/2026" } } });
        showAndCount();
        QPushButton *bollo = launcher().btnAvvisi.at(int(Deadlines::Kind::Bollo));
        // 01/05 has expired and 12/05 is two days ahead; the opened list holds both vehicles.
        QCOMPARE(bollo->text(), QStringLiteral("Bollo: 1 scaduto, 1 in scadenza"));
        QString shown;
        int lines = -1;
        whenModalShown([&](QWidget *dialog) {
            shown = dialog->objectName();
            if (auto *list = qobject_cast<TfrmListaScadenze *>(dialog))
                lines = list->lstRecords->count();
            dialog->close();
        });
        QTest::mouseClick(bollo, Qt::LeftButton);
        QCOMPARE(shown, QStringLiteral("frmScadBollo"));
        QCOMPARE(lines, 2);
    }

    // The counts are taken again whenever the launcher comes back, as after an
    // editor saved.
    void showingAgainCountsAgain()
    {
        showAndCount();
        QVERIFY(!launcher().pnlScadenze->isVisible());
        launcher().hide();
        // The vehicle is added while hidden, so only the second showing can count it.
        addVehicles({ { { "Targa", "AA111AA" }, { "ScadAssicurazione", "10/05/2026" } } });
        showAndCount();
        QVERIFY(launcher().pnlScadenze->isVisible());
        QCOMPARE(shownCounts(), QStringList { "Assicurazione: 1 in scadenza" });
    }
};

QTEST_MAIN(TestLauncherDue)
#include "tst_launcherdue.moc"
