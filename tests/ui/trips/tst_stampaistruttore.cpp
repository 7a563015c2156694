/*
 * Tests the printed trip sheet, reached from the trip editor through both the print window and the
 * preview window. Before each test, a ReportOutput dialog hook records which dialog was requested
 * and sends the printer's output to a PDF in a temporary folder. That single page is then read
 * back as text lines and compared. The clock is fixed so that the default departure date and time
 * and the footer stamp are known in advance. init builds the program folder, the message recorder
 * and the editor before installing the hook, and cleanup removes the hook before tearing these
 * down.
 */
#include "PdfTools.h"
#include "TestSupport.h"

#include "framework/Clock.h"
#include "framework/FieldEdit.h"
#include "framework/ReportOutput.h"
#include "framework/WindowRegistry.h"
#include "trips/AnteprimaIstruttore.h"
#include "trips/Servizi.h"
#include "trips/StampaIstruttore.h"

#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The printed trip sheet: what the editor shows, saved or not, row by row.
class TestStampaIstruttore : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<TfrmServizi> m_editor;
    QTemporaryDir m_dir;
    QString m_output;
    QList<ReportOutput::Dialog> m_dialogs;

    // Looks up the editor's FieldEdit named "txt" plus field, so field must name a box that exists
    // on the editor.
    void set(const QString &field, const QString &text)
    {
        m_editor->findChild<FieldEdit *>(QStringLiteral("txt") + field)->setText(text);
    }

    // Builds the print or preview window on the editor and presses its button, which runs the hook
    // and writes the PDF. Any page count other than one gives an empty list, so the comparisons
    // fail instead of checking only part of the output.
    QStringList printedLines(bool print)
    {
        if (print) {
            TfrmStampaIstruttore window(m_editor.get());
            window.show();
            window.btnStampa->click();
        } else {
            TfrmAnteprimaIstruttore window(m_editor.get());
            window.show();
            window.btnStampa->click();
        }
        const QStringList pages = pdfPages(m_output);
        if (pages.size() != 1)
            return {};
        return pdfLines(pages.first());
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<TempProgramFolder>();
        m_messages = std::make_unique<MessageRecorder>();
        // With 20/05/2026 09:07:30 fixed, a new trip prints departure 20/05/2026 at 09:07, and the
        // footer shows the full time with seconds.
        Clock::setFixed(QDateTime(QDate(2026, 5, 20), QTime(9, 7, 30)));
        m_editor = std::make_unique<TfrmServizi>();
        WindowRegistry::add(QStringLiteral("frmServizi"), m_editor.get());
        m_editor->show();
        m_output = m_dir.filePath(QStringLiteral("scheda.pdf"));
        // Deletes any earlier output so that a test expecting no file, or a fresh page, cannot
        // read a leftover one.
        QFile::remove(m_output);
        m_dialogs.clear();
        // Returning true lets the output go ahead. cancelledDialogPrintsNothing replaces this with
        // a hook that returns false.
        ReportOutput::setDialogHook([this](ReportOutput::Dialog dialog, QPrinter &printer) {
            m_dialogs << dialog;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_output);
            return true;
        });
    }
    void cleanup()
    {
        // Clears the hook first, because it captures this fixture, which is about to be destroyed.
        ReportOutput::setDialogHook({});
        m_editor.reset();
        WindowRegistry::clear();
        Clock::setFixed({});
        m_messages.reset();
        m_folder.reset();
    }

    void anUnsavedNewTrip_data()
    {
        QTest::addColumn<bool>("print");
        QTest::newRow("print") << true;
        QTest::newRow("preview") << false;
    }
    // An untouched new trip prints every label blank except the clock-derived date and time. All
    // five refuelling rows and every total print as zero.
    void anUnsavedNewTrip()
    {
        QFETCH(bool, print);
        const QStringList lines = printedLines(print);
        // Exactly one dialog must be requested, and it must be the kind that matches the window
        // used.
        QCOMPARE(m_dialogs,
            QList<ReportOutput::Dialog> { print ? ReportOutput::Dialog::Print : ReportOutput::Dialog::Preview });
        QCOMPARE(lines,
            (QStringList { "SCHEDA RIEPILOGATIVA VIAGGIO", "Data partenza: 20/05/2026", "Ora partenza: 09:07",
                "Data rientro:", "Ora rientro:", "Luogo destinazione:", "Itinerario:", "Scopo del viaggio:",
                "Marca e modello veicolo:", "Targa:", "Conduttore:", "Conduttore supplementare:",
                "Altre persone a bordo:", "Tot. viaggiatori: 0",
                "Merce trasportata:", "Rifornimento 1: Data: Ora: Stazione: Litri: 0 Importo: € 0,00",
                "Rifornimento 2: Data: Ora: Stazione: Litri: 0 Importo: € 0,00",
                "Rifornimento 3: Data: Ora: Stazione: Litri: 0 Importo: € 0,00",
                "Rifornimento 4: Data: Ora: Stazione: Litri: 0 Importo: € 0,00",
                "Rifornimento 5: Data: Ora: Stazione: Litri: 0 Importo: € 0,00", "Tot. litri: 0",
                "Importo totale: 0,00", "Km alla partenza: 0", "Km al rientro: 0", "Km percorsi: 0",
                "Stampa eseguita in data 20/05/2026 alle ore 09:07:30" }));
        QVERIFY(m_messages->shown().isEmpty());
    }

    // Surrounding spaces are trimmed from the destination, only refuelling row 2 takes the typed
    // values, and a negative distance prints unchanged as -150.
    void printsWhatTheEditorShows()
    {
        set(QStringLiteral("Luogo"), QStringLiteral("  Città di Castello "));
        set(QStringLiteral("DataRif02"), QStringLiteral("21/05/2026"));
        set(QStringLiteral("OraRif02"), QStringLiteral("10:15"));
        set(QStringLiteral("Stazione02"), QStringLiteral("Q8 Arezzo"));
        set(QStringLiteral("Litri02"), QStringLiteral("40"));
        set(QStringLiteral("Importo02"), QStringLiteral("60,50"));
        set(QStringLiteral("KmPercorsi"), QStringLiteral("-150"));
        const QStringList lines = printedLines(true);
        QVERIFY(lines.contains(QStringLiteral("Luogo destinazione: Città di Castello")));
        QVERIFY(lines.contains(QStringLiteral(
            "Rifornimento 2: Data: 21/05/2026 Ora: 10:15 Stazione: Q8 Arezzo Litri: 40 Importo: € 60,50")));
        QVERIFY(lines.contains(QStringLiteral("Km percorsi: -150")));
        // A second print starts from the clean design.
        set(QStringLiteral("Luogo"), QString());
        // Removes the first PDF so the second reading cannot come from it.
        QFile::remove(m_output);
        QVERIFY(printedLines(true).contains(QStringLiteral("Luogo destinazione:")));
    }

    void cancelledDialogPrintsNothing()
    {
        {
            // This first window is only checked for its name and title, then destroyed at the end
            // of the block.
            TfrmStampaIstruttore window(m_editor.get());
            QCOMPARE(window.objectName(), QStringLiteral("frmStampaIstruttore"));
            QCOMPARE(window.windowTitle(), QStringLiteral(" Stampa documento"));
        }
        // A hook returning false stands for a cancelled dialog: the window must close, write no
        // file and show no message.
        ReportOutput::setDialogHook([](ReportOutput::Dialog, QPrinter &) { return false; });
        TfrmStampaIstruttore window(m_editor.get());
        window.show();
        window.btnStampa->click();
        QVERIFY(!window.isVisible());
        QVERIFY(!QFile::exists(m_output));
        QVERIFY(m_messages->shown().isEmpty());
    }
};

QTEST_MAIN(TestStampaIstruttore)
#include "tst_stampaistruttore.moc"
