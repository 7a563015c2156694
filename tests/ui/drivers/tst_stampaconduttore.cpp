/*
 * Prints and previews the driver sheet from an editor that is filled in but not saved, and
 * captures the output as a PDF. printToPdf installs a ReportOutput dialog hook that records each
 * dialog request, points the printer at a PDF file in a temporary directory and returns true as if
 * the user had confirmed. The single page is then read back as text with pdfPages and pdfLines.
 * init fixes the clock so the printed timestamp is known, cleanup clears both the hook and the
 * fixed time, and a second case checks the warning shown when the sheet cannot be printed.
 */
#include "PdfTools.h"
#include "TestSupport.h"
#include "drivers/Anagrafica.h"
#include "drivers/StampaConduttore.h"
#include "framework/Clock.h"
#include "framework/FieldEdit.h"
#include "framework/ReportOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// The comparison is literal, and this break is written LF CR LF CR, not as CRLF pairs.
const QString kPrintFailed = QStringLiteral("Attenzione: la stampa del documento non \u00e8 andata a buon fine.\n\r\n\r"
                                            "Si consiglia di ridurre le dimensioni della foto.");

} // namespace

// The driver sheet, printed and previewed from what the editor shows.
class TestStampaConduttore : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so every case writes its PDF into the same directory.
    QTemporaryDir m_dir;
    // Path the hook sends the printer to, set by printToPdf before each print.
    QString m_output;
    // Dialog requests seen by the hook, in order; a successful print expects exactly one.
    QList<ReportOutput::Dialog> m_dialogs;

    void printToPdf(const QString &name)
    {
        m_output = m_dir.filePath(name + QStringLiteral(".pdf"));
        m_dialogs.clear();
        // The hook captures this, so cleanup must remove it before the test object goes away.
        ReportOutput::setDialogHook([this](ReportOutput::Dialog dialog, QPrinter &printer) {
            m_dialogs << dialog;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_output);
            return true;
        });
    }

private slots:
    // A fixed clock makes the printed timestamp line predictable.
    void init() { Clock::setFixed(QDateTime(QDate(2026, 5, 20), QTime(9, 30, 15))); }
    void cleanup()
    {
        ReportOutput::setDialogHook({});
        Clock::setFixed({});
    }

    void printsWhatTheEditorShows_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::newRow("print") << false;
        QTest::newRow("preview") << true;
    }

    void printsWhatTheEditorShows()
    {
        QFETCH(bool, preview);
        TempProgramFolder folder;
        MessageRecorder messages;
        TfrmAnagrafica editor;
        editor.show();
        // A new, unsaved card.
        editor.fieldEdit("Conducente")->setText(QStringLiteral("  Rossi Mario  "));
        editor.fieldEdit("Citta")->setText(QStringLiteral("Torino"));
        // The province goes in through the combo box's edit text and prints after the city, as in
        // Città: Torino TO.
        editor.txtProv->setEditText(QStringLiteral("TO"));
        editor.fieldEdit("Carta")->setText(QStringLiteral("4111111111111111"));
        editor.fieldEdit("Fax")->setText(QStringLiteral("rossi@pec.it"));
        editor.fieldEdit("Note")->setText(QStringLiteral("Solo turni diurni"));
        editor.chkFerie->setChecked(true);
        // File01 is given an attachment name only so the test can show that attachments never
        // reach the sheet.
        editor.setFieldText("File01", QStringLiteral("allegato-segreto.pdf"));
        printToPdf(preview ? QStringLiteral("anteprima") : QStringLiteral("stampa"));
        QString opened;
        // The print or preview window is modal: the handler records its class, title and button
        // caption, then presses the button to print.
        whenModalShown([&](QWidget *modal) {
            auto *window = qobject_cast<SheetPrintWindow *>(modal);
            QVERIFY(window);
            // Joined with | so that one comparison covers the class name, the title and the button
            // text.
            opened = QString::fromLatin1(window->metaObject()->className()) + u'|' + window->windowTitle() + u'|'
                + window->btnStampa->text();
            window->btnStampa->click();
        });
        QTest::mouseClick(preview ? editor.cmdAnteprima : editor.cmdStampa, Qt::LeftButton);
        QCOMPARE(opened,
            preview ? QStringLiteral("TfrmAnteprimaConduttore| Anteprima di stampa|Mostra anteprima")
                    : QStringLiteral("TfrmStampaConduttore| Stampa documento|Stampa"));
        // One dialog request per run, whether printing or previewing.
        QCOMPARE(m_dialogs.size(), 1);
        QVERIFY(messages.shown().isEmpty());

        const QStringList pages = pdfPages(m_output);
        QCOMPARE(pages.size(), 1);
        const QStringList lines = pdfLines(pages.first());
        QVERIFY2(lines.contains(QStringLiteral("SCHEDA ANAGRAFICA CONDUTTORE")), qPrintable(lines.join(u'\n')));
        QVERIFY(lines.contains(QStringLiteral("Cognome e nome: Rossi Mario")));
        QVERIFY(lines.contains(QStringLiteral("Città: Torino TO")));
        // The card shows only its last four digits; an empty expiry still prints
        // the separator.
        QVERIFY2(lines.contains(QStringLiteral("Carta di credito n. \u2022\u2022\u2022\u2022 \u2022\u2022\u2022\u2022 "
                                               "\u2022\u2022\u2022\u2022 1111 Scadenza:")),
            qPrintable(lines.join(u'\n')));
        QVERIFY(!pages.first().contains(QStringLiteral("4111111111111111")));
        // The editor keeps the whole number.
        QCOMPARE(editor.fieldText("Carta"), QStringLiteral("4111111111111111"));
        QVERIFY(lines.contains(QStringLiteral("PEC: rossi@pec.it")));
        QVERIFY(lines.contains(QStringLiteral("Note: Solo turni diurni")));
        // An empty field still prints its label with nothing after the colon.
        QVERIFY(lines.contains(QStringLiteral("Partita IVA:")));
        QVERIFY(lines.contains(QStringLiteral("Stampa eseguita in data 20/05/2026 alle ore 09:30:15")));
        // Neither the flags nor the attachments are printed.
        QVERIFY(!pages.first().contains(QStringLiteral("allegato-segreto")));
        QVERIFY(!pages.first().contains(QStringLiteral("In ferie")));
    }

    void missingFieldFails()
    {
        // A window whose opener lacks a printed field: the print fails with its warning.
        QWidget notAnEditor;
        MessageRecorder messages;
        printToPdf(QStringLiteral("fallita"));
        TfrmStampaConduttore window(&notAnEditor);
        window.btnStampa->click();
        QCOMPARE(messages.texts(), QStringList { kPrintFailed });
        QCOMPARE(messages.lastKind(), Messages::Kind::Warning);
        // The failure is reported before any print dialog is requested.
        QVERIFY(m_dialogs.isEmpty());
    }
};

// QTEST_MAIN supplies main and the application object; the moc include compiles the metadata of
// this class.
QTEST_MAIN(TestStampaConduttore)
#include "tst_stampaconduttore.moc"
