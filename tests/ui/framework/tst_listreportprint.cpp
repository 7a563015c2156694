/*
 * Drives ListReportPrint::print and ReportOutput::preview under QtTest and checks what reaches
 * paper and screen. ReportOutput's dialog hook stands in for the print dialog: it sends output to
 * a PDF in a temporary directory, and the tests read that PDF back through pdfPages and pdfLines.
 * The clock is pinned for the whole run so the footer text is fixed. The hook is cleared after
 * every test, so a test that installs none meets the real dialog. A MessageRecorder catches
 * anything shown to the user, and the tests expect it empty or holding a single warning.
 */
#include "PdfTools.h"
#include "TestSupport.h"

#include "framework/Clock.h"
#include "framework/ListReportPrint.h"
#include "framework/ReportOutput.h"

#include <QDialog>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Expected as the first text line of page one only.
const QString kTitle = QStringLiteral("Riepilogo schede veicoli in archivio");
// Expected as the last text line of every page; it matches only because initTestCase pins the
// clock to the time written here.
const QString kFooter = QStringLiteral("Stampa eseguita in data 28/02/2026 alle ore 07:05:09");

// Builds count rows numbered from 1, with the number zero-padded to three digits in both places,
// e.g. i = 51 gives "IVECO DAILY 051" and "CD051EF"; PDF text collapses the runs of spaces, hence
// the simplified() comparisons.
QStringList listLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("FURGONE              IVECO DAILY %1                Targa: CD%2EF")
                     .arg(i, 3, 10, QLatin1Char('0'))
                     .arg(i, 3, 10, QLatin1Char('0'));
    return lines;
}

// Keeps a page's body rows, dropping title and footer, by the prefix every listLines row starts
// with.
QStringList bodyLines(const QString &pageText)
{
    QStringList out;
    for (const QString &line : pdfLines(pageText))
        if (line.startsWith(QStringLiteral("FURGONE")))
            out << line;
    return out;
}

} // namespace

// Each test installs a dialog hook through printToPdf, or none, calls the printing code, then
// inspects the PDF or the recorded messages.
class TestListReportPrint : public QObject {
    Q_OBJECT

private:
    // Holds every PDF written during the run; checked valid once in initTestCase.
    QTemporaryDir m_dir;

    // Prints to a PDF instead of showing the dialog; `setUp` may choose pages.
    QString printToPdf(const QString &name, std::function<void(QPrinter &)> setUp = {})
    {
        const QString file = m_dir.filePath(name + QStringLiteral(".pdf"));
        // The lambda captures the path and setUp by value because it runs after printToPdf has
        // returned; it answers only the Print dialog and returns false for any other kind.
        ReportOutput::setDialogHook([file, setUp](ReportOutput::Dialog dialog, QPrinter &printer) {
            if (dialog != ReportOutput::Dialog::Print)
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            // Runs after the file name is set, so a test can change only the page range.
            if (setUp)
                setUp(printer);
            return true;
        });
        // Callers read this file only after print has returned.
        return file;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Clock::setFixed(QDateTime(QDate(2026, 2, 28), QTime(7, 5, 9)));
    }
    void cleanupTestCase() { Clock::setFixed(QDateTime()); }
    // Without this reset, cancelledPrintDialogPrintsNothing would get the PDF hook instead of the
    // real dialog.
    void cleanup() { ReportOutput::setDialogHook({}); }

    // 130 rows need three pages; the title goes on page one only, the footer on every page, and no
    // row is lost or repeated across the page breaks.
    void printsEveryLineOverAsManyPagesAsNeeded()
    {
        MessageRecorder messages;
        QWidget window;
        const QString pdf = printToPdf(QStringLiteral("list"));
        const QStringList lines = listLines(130);
        ListReportPrint::print(&window, kTitle, lines);
        QVERIFY(messages.shown().isEmpty());

        const QStringList pages = pdfPages(pdf);
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pdfLines(pages.first()).first(), kTitle);
        QStringList printed;
        for (const QString &page : pages) {
            QCOMPARE(pdfLines(page).last(), kFooter);
            printed << bodyLines(page);
        }
        QCOMPARE(printed.size(), lines.size());
        QCOMPARE(printed.first(), lines.first().simplified());
        QCOMPARE(printed.last(), lines.last().simplified());
        QCOMPARE(bodyLines(pages.last()).last(), lines.last().simplified());
    }

    void printsThePagesChosenInTheDialog()
    {
        const QString pdf = printToPdf(QStringLiteral("range"), [](QPrinter &printer) {
            printer.setPrintRange(QPrinter::PageRange);
            // Asks for pages 2 and 3 of the same three-page report.
            printer.setFromTo(2, 3);
        });
        ListReportPrint::print(nullptr, kTitle, listLines(130));
        const QStringList pages = pdfPages(pdf);
        QCOMPARE(pages.size(), 2);
        QVERIFY(!pages.first().contains(kTitle));
        // Page two of the full report starts at row 051, so page one carries rows 1 to 50.
        QVERIFY(bodyLines(pages.first()).first().startsWith(QStringLiteral("FURGONE IVECO DAILY 051")));
    }

    void cancelledPrintDialogPrintsNothing()
    {
        // The real print dialog, cancelled.
        MessageRecorder messages;
        bool dialogShown = false;
        // No hook is set, so the real dialog opens; rejecting it must end the print with no
        // message, because a cancel is not a failure.
        whenModalShown([&](QWidget *modal) {
            dialogShown = true;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        });
        ListReportPrint::print(nullptr, kTitle, listLines(3));
        QVERIFY(dialogShown);
        QVERIFY(messages.shown().isEmpty());
    }

    void printerFailureIsReported()
    {
        MessageRecorder messages;
        // The folder "manca" is never created inside the temporary directory, so the PDF cannot be
        // written and print must warn.
        printToPdf(QStringLiteral("manca/elenco"));
        ListReportPrint::print(nullptr, kTitle, listLines(3));
        QCOMPARE(messages.texts(),
            QStringList { QStringLiteral("Attenzione: la stampa dell'elenco non \u00e8 andata a buon fine.") });
        QCOMPARE(messages.lastKind(), Messages::Kind::Warning);
    }

    // The preview opens whole on the screen it is shown on, however small.
    void previewFitsTheScreen()
    {
        MessageRecorder messages;
        QWidget window;
        QRect placed;
        QRect room;
        bool shown = false;
        // Records the screen's free area and the window's frame when the preview shows, then
        // closes it so preview returns.
        whenModalShown([&](QWidget *modal) {
            shown = true;
            room = modal->screen()->availableGeometry();
            placed = modal->frameGeometry();
            modal->close();
        });
        // Report parsing and prepare can throw; the catch turns that into a test failure that
        // carries the message.
        try {
            Report report
                = Report::fromJson(QByteArrayLiteral(R"({ "name": "Prova", "page": { "size": "A4" }, "bands": [] })"));
            report.prepare();
            ReportOutput::preview(&window, report);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        QVERIFY(shown);
        // On failure, prints the frame as x,y widthxheight.
        QVERIFY2(room.contains(placed),
            qPrintable(QStringLiteral("%1,%2 %3x%4").arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
        QVERIFY(messages.shown().isEmpty());
    }
};

QTEST_MAIN(TestListReportPrint)
#include "tst_listreportprint.moc"
