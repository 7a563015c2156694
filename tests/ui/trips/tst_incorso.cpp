/*
 * Tests TfrmInCorso, the list of trips under way, against a fresh program folder and a trip editor
 * that init builds and registers as frmServizi. Trips are appended through TripArchive.h, and
 * their expected list lines are built with TripSearch::line(), so each test compares whole lines.
 * The tests cover which flag values put a trip on the list and in what order, the creation of a
 * missing archive, and a double-click pick that loads the record into the editor and can ask about
 * unsaved changes. They also cover printing, redirected to a PDF whose text is read back.
 */
#include "PdfTools.h"
#include "TestSupport.h"
#include "TripArchive.h"

#include "framework/LineList.h"
#include "framework/ReportOutput.h"
#include "framework/WindowRegistry.h"
#include "trips/InCorso.h"
#include "trips/Servizi.h"
#include "trips/TripLists.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Builds the expected line from a trip's record bytes with the same line builder, so a change to
// the line format moves both sides together.
QString lineOf(const TripFields &trip) { return TripSearch::line().build(tripBytes(trip)); }

void doubleClickRow(TfrmInCorso &window, int row)
{
    // Selects the row first and then emits doubleClicked with its index, which reaches the
    // window's handler whatever the row's place on screen.
    window.lstRecords->setCurrentRow(row);
    emit window.lstRecords->doubleClicked(window.lstRecords->currentIndex());
}

} // namespace

// The list of trips in progress: which trips it lists, in which order, the pick
// into the trip editor and the printed list.
class TestInCorso : public QObject {
    Q_OBJECT

private:
    // Rebuilt for each test: the folder, the recorded messages and the editor that picks load
    // into.
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<TfrmServizi> m_editor;

private slots:
    void init()
    {
        m_folder = std::make_unique<TempProgramFolder>();
        m_messages = std::make_unique<MessageRecorder>();
        m_editor = std::make_unique<TfrmServizi>();
        // Registered under its object name before any TfrmInCorso is built; each in-progress
        // window also gets the editor through its constructor.
        WindowRegistry::add(QStringLiteral("frmServizi"), m_editor.get());
        m_editor->show();
    }
    void cleanup()
    {
        // The print hook is cleared first. The editor goes before the registry is emptied, and the
        // folder goes last, after everything that reads its files.
        ReportOutput::setDialogHook({});
        m_editor.reset();
        WindowRegistry::clear();
        m_messages.reset();
        m_folder.reset();
    }

    void listsTheTripsUnderWay()
    {
        const TripFields march
            = savedTrip(QStringLiteral("02/03/2026"), QStringLiteral("Bologna"), QStringLiteral("AB1"), true);
        const TripFields january
            = savedTrip(QStringLiteral("15/01/2026"), QStringLiteral("Torino"), QStringLiteral("CD2"), true);
        TripFields empty = savedTrip(QStringLiteral("01/01/2026"), QStringLiteral("Asti"), QStringLiteral("EF3"));
        // A trip with no InCorso key at all: it is not under way, so it is not listed.
        empty.remove(QStringLiteral("InCorso"));
        TripFields spaced = savedTrip(QStringLiteral("03/01/2026"), QStringLiteral("Pavia"), QStringLiteral("GH4"));
        // Lower case and no accent: this value does not count as under way either, so only the two
        // trips saved with the flag set reach the list.
        spaced["InCorso"] = QStringLiteral("si");
        // The archive holds January before March while the list shows March first, so the order
        // comes from sorting the lines, not from the file.
        addTrips({ january, savedTrip(QStringLiteral("05/02/2026"), QStringLiteral("Genova"), QStringLiteral("XX9")),
            empty, march, spaced });

        TfrmInCorso window(m_editor.get());
        window.show();
        QCOMPARE(window.objectName(), QStringLiteral("frmInCorso"));
        QCOMPARE(window.windowTitle(), QStringLiteral(" Riepilogo viaggi in corso"));
        QCOMPARE(
            window.lblRigo03->text(), QStringLiteral("Fare doppio clic sulla voce in elenco per richiamare la scheda"));
        // Sorted by the whole line, which begins with the day of the month.
        QCOMPARE(window.lstRecords->lines(), (QStringList { lineOf(march), lineOf(january) }));
        // The first line is selected and the search box has the focus on opening.
        QCOMPARE(window.lstRecords->currentRow(), 0);
        QCOMPARE(window.focusWidget(), window.txtTrova);
        QVERIFY(m_messages->shown().isEmpty());
    }

    void aMissingArchiveIsCreatedEmpty()
    {
        // The folder has no archive here. Opening the list creates Registro_Viaggi.pro with no
        // bytes, while the list itself stays empty.
        TfrmInCorso window(m_editor.get());
        window.show();
        QCOMPARE(window.lstRecords->count(), 0);
        QVERIFY(QFile::exists(m_folder->file(QStringLiteral("Registro_Viaggi.pro"))));
        QCOMPARE(QFileInfo(m_folder->file(QStringLiteral("Registro_Viaggi.pro"))).size(), 0);
    }

    void pickLoadsTheLaterOfEqualTripsAndSavingTakesItOff()
    {
        TripFields trip
            = savedTrip(QStringLiteral("02/03/2026"), QStringLiteral("Bologna"), QStringLiteral("AB1"), true);
        // The copy differs only outside the list line, so both rows read alike and only the loaded
        // record tells them apart.
        TripFields copy = trip;
        copy["Conduttore"] = QStringLiteral("Seconda copia"); // not in the line
        addTrips(
            { trip, savedTrip(QStringLiteral("05/02/2026"), QStringLiteral("Genova"), QStringLiteral("XX9")), copy });
        {
            TfrmInCorso window(m_editor.get());
            window.show();
            QCOMPARE(window.lstRecords->lines(), (QStringList { lineOf(trip), lineOf(copy) }));
            doubleClickRow(window, 0);
            QVERIFY(!window.isVisible());
        }
        // Row 0 loaded record 3, the copy: of two equal lines, the later record is the one picked.
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("3"));
        QCOMPARE(
            m_editor->findChild<QLineEdit *>(QStringLiteral("txtConduttore"))->text(), QStringLiteral("Seconda copia"));
        QVERIFY(m_editor->chkInCorso->isChecked());

        // Unticking and saving rewrites record 3 in place, so the next list keeps only the line of
        // record 1.
        m_editor->chkInCorso->setChecked(false);
        m_editor->cmdSalva->click();
        TfrmInCorso again(m_editor.get());
        again.show();
        QCOMPARE(again.lstRecords->lines(), QStringList { lineOf(trip) });
    }

    // A pick over a sheet holding typed text asks first: Annulla keeps the
    // sheet, No loads the trip picked.
    void pickAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<bool>("giveUp");
        QTest::newRow("Annulla") << false;
        QTest::newRow("No") << true;
    }

    void pickAsksAboutUnsavedChanges()
    {
        QFETCH(bool, giveUp);
        addTrips({ savedTrip(QStringLiteral("02/03/2026"), QStringLiteral("Bologna"), QStringLiteral("AB1"), true) });
        auto *driver = m_editor->findChild<QLineEdit *>(QStringLiteral("txtConduttore"));
        QTest::keyClicks(driver, QStringLiteral("Verdi Luca"));
        // The answer to the save question: Cancel keeps the sheet, and No drops the typed name and
        // loads record 1.
        m_messages->answerNext(giveUp ? Messages::No : Messages::Cancel);
        {
            TfrmInCorso window(m_editor.get());
            window.show();
            doubleClickRow(window, 0);
        }
        QCOMPARE(m_messages->texts(), QStringList { QStringLiteral("Salvare le modifiche alla scheda corrente?") });
        // After No, the position reads 1 and the driver field shows the record's Conduttore, which
        // savedTrip leaves empty; after Cancel, both stay as they were.
        QCOMPARE(m_editor->lblPosizione->text(), giveUp ? QStringLiteral("1") : QString());
        QCOMPARE(driver->text(), giveUp ? QString() : QStringLiteral("Verdi Luca"));
        // Neither answer saves, so the archive still holds its single record.
        QCOMPARE(tripArchive().count(), 1);
    }

    void printsTheList()
    {
        addTrips({ savedTrip(QStringLiteral("02/03/2026"), QStringLiteral("Bologna"), QStringLiteral("AB1"), true) });
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("incorso.pdf"));
        // The dialog hook gets the printer, points it at a PDF in the temporary folder and returns
        // true, so printing goes ahead with no dialog shown.
        ReportOutput::setDialogHook([&pdf](ReportOutput::Dialog, QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        TfrmInCorso window(m_editor.get());
        window.show();
        QTest::mouseClick(window.btnStampa, Qt::LeftButton);
        const QStringList lines = pdfLines(pdfPages(pdf).value(0));
        // At least the title, one trip line and the footer; on failure the message lists every
        // extracted line.
        QVERIFY2(lines.size() >= 3, qPrintable(lines.join(u'\n')));
        QCOMPARE(lines.at(0), QStringLiteral("Riepilogo viaggi in corso"));
        // The trip line starts with the departure date, then Al: with the destination, then the
        // vehicle and the plate.
        QVERIFY(lines.at(1).startsWith(QStringLiteral("Dal: 02/03/2026 Al: Bologna Fiat Ducato Targa: AB1")));
        QVERIFY(lines.last().startsWith(QStringLiteral("Stampa eseguita in data ")));
    }
};

QTEST_MAIN(TestInCorso)
#include "tst_incorso.moc"
