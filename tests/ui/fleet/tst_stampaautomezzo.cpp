/*
 * Tests the vehicle sheet print window TfrmStampaAutomezzo and its preview counterpart
 * TfrmAnteprimaAutomezzo; makeWindow hands either one out as a SheetPrintWindow. FakeEditor serves
 * as their parent: it holds one QLineEdit per name in VehicleSheet::sheet().controls and, when
 * asked, an imgFoto label. printToPdf installs a ReportOutput dialog hook that records which
 * dialog was requested and sends the printer's output to a PDF in a temporary directory. The tests
 * read that PDF back with pdfPages for its text and photoCentre for the colour inside the photo
 * box. cleanup removes the hook and the recorded dialogs after every test.
 */
#include "PdfTools.h"
#include "TestSupport.h"

#include "fleet/AnteprimaAutomezzo.h"
#include "fleet/StampaAutomezzo.h"
#include "framework/ReportOutput.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Compared exactly with the recorded message, including the \n\r pairs. kPrintFailed is expected
// when printing and kPreviewFailed when previewing.
const QString kPrintFailed = QStringLiteral("Attenzione: la stampa del documento non \u00e8 andata a buon fine.\n\r\n\r"
                                            "Si consiglia di ridurre le dimensioni della foto.");
const QString kPreviewFailed = QStringLiteral(
    "Attenzione: la visualizzazione dell'anteprima di stampa del documento non \u00e8 andata a buon fine.\n\r\n\r"
    "Si consiglia di ridurre le dimensioni della foto.");

// Stands in for the vehicle editor: one edit per printed field, named like the
// editor's, and optionally the photo label.
class FakeEditor : public QWidget {
public:
    FakeEditor()
    {
        // The names come from the sheet's control list, so the windows can find each edit by
        // object name.
        for (const QString &name : VehicleSheet::sheet().controls) {
            auto *edit = new QLineEdit(this);
            edit->setObjectName(name);
        }
    }
    // Returns null when no edit of that name exists, as after the control-missing case deletes
    // txtNote.
    QLineEdit *field(const QString &name) { return findChild<QLineEdit *>(name); }
    // The label must be named imgFoto for a window built without an image to take its photo from
    // it. The pixmap is one flat colour, so a single pixel of the printed box can be checked.
    void setPhoto(const QColor &colour)
    {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("imgFoto"));
        QPixmap pixmap(300, 200);
        pixmap.fill(colour);
        label->setPixmap(pixmap);
    }
};

// print selects the print window, otherwise the preview. The default null QImage leaves the window
// to take its photo from the editor or from its stand-by picture.
std::unique_ptr<SheetPrintWindow> makeWindow(bool print, QWidget *editor, const QImage &photo = QImage())
{
    if (print)
        return std::make_unique<TfrmStampaAutomezzo>(editor, photo);
    return std::make_unique<TfrmAnteprimaAutomezzo>(editor, photo);
}

} // namespace

class TestStampaAutomezzo : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The hook reads this at call time, so a test may change it after printToPdf, as the
    // printer-failure case does.
    QString m_output;
    // Holds one entry per dialog request, in order, so a test can check both the kind and that
    // exactly one request was made.
    QList<ReportOutput::Dialog> m_dialogs;

    // Every print and preview goes to m_output instead of a dialog.
    void printToPdf(const QString &name)
    {
        m_output = m_dir.filePath(name + QStringLiteral(".pdf"));
        // Returning true acts as an accepted dialog; the cancelled test returns false instead.
        ReportOutput::setDialogHook([this](ReportOutput::Dialog dialog, QPrinter &printer) {
            m_dialogs << dialog;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_output);
            return true;
        });
    }

    // The photo box of the printed page, at 30 dpi, in pixels.
    static QColor photoCentre(const QString &pdf)
    {
        // Page 1 is rendered at 30 dpi, so one millimetre is 30 / 25.4 ≈ 1.18 pixels.
        const QImage page = pdfPageImage(pdf, 1, 30);
        // 10 mm margin, 13 mm title band, then the 188 x 87 mm box from 11 mm.
        const double px = 30 / 25.4;
        // The box centre lies 11 + 94 = 105 mm across and 10 + 13 + 43.5 = 66.5 mm down, which
        // truncates to pixel (124, 78).
        return page.pixelColor(QPoint(int((11 + 94) * px), int((10 + 13 + 43.5) * px)));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void cleanup()
    {
        // An empty hook restores the normal dialogs. Clearing m_dialogs means each test counts
        // only its own requests.
        ReportOutput::setDialogHook({});
        m_dialogs.clear();
    }

    void windowsLookAsDocumented_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("action");
        QTest::newRow("print") << true << QStringLiteral(" Stampa documento") << QStringLiteral("Stampa");
        QTest::newRow("preview") << false << QStringLiteral(" Anteprima di stampa")
                                 << QStringLiteral("Mostra anteprima");
    }

    // Both windows share size and widgets; only the caption and the label of btnStampa tell print
    // from preview.
    void windowsLookAsDocumented()
    {
        QFETCH(bool, print);
        QFETCH(QString, caption);
        QFETCH(QString, action);
        FakeEditor editor;
        auto window = makeWindow(print, &editor);
        QCOMPARE(window->parentWidget(), &editor);
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->size(), QSize(364, 287));
        QCOMPARE(window->btnStampa->text(), action);
        QCOMPARE(window->btnAnnulla->text(), QStringLiteral("Annulla"));
        QVERIFY(!window->imgStampante->pixmap().isNull());
        QVERIFY(window->imgLogo->isHidden());
    }

    void printFillsTheSheetFromTheEditorAsShown_data()
    {
        QTest::addColumn<bool>("print");
        QTest::newRow("print") << true;
        QTest::newRow("preview") << false;
    }

    void printFillsTheSheetFromTheEditorAsShown()
    {
        QFETCH(bool, print);
        MessageRecorder messages;
        FakeEditor editor;
        editor.setPhoto(Qt::red);
        const QStringList controls = VehicleSheet::sheet().controls;
        for (const QString &name : controls)
            editor.field(name)->setText(QStringLiteral("  ") + name.mid(3).toLower() + QStringLiteral("1  "));
        printToPdf(QStringLiteral("sheet"));

        auto window = makeWindow(print, &editor);
        window->show();
        // Texts count as they are when the button is pressed, not when the window opened.
        editor.field(QStringLiteral("txtTarga"))->setText(QStringLiteral(" AB123CD "));
        QTest::mouseClick(window->btnStampa, Qt::LeftButton);

        // One press makes exactly one dialog request, of the kind that matches the window.
        QCOMPARE(m_dialogs,
            QList<ReportOutput::Dialog> { print ? ReportOutput::Dialog::Print : ReportOutput::Dialog::Preview });
        QVERIFY(messages.shown().isEmpty());
        QVERIFY(!window->isVisible());
        const QStringList pages = pdfPages(m_output);
        QCOMPARE(pages.size(), 1);
        // Splitting on whitespace keeps the blanks around each value out of the check.
        const QStringList words = pages.first().split(QRegularExpression(QStringLiteral("\\s+")));
        for (const QString &name : controls) {
            // txtTarga is skipped because its text was replaced after the window opened.
            if (name == QLatin1String("txtTarga"))
                continue;
            QVERIFY2(words.contains(name.mid(3).toLower() + QStringLiteral("1")), qPrintable(name));
        }
        QVERIFY(words.contains(QStringLiteral("AB123CD")));
        QVERIFY(!words.contains(QStringLiteral("targa1")));
        // Strong red with little green at the box centre shows that the editor's red photo was
        // printed there.
        QCOMPARE(photoCentre(m_output).red() > 200 && photoCentre(m_output).green() < 60, true);
    }

    void givenPhotoWinsAndStandByPictureFillsIn()
    {
        FakeEditor editor;
        QImage blue(200, 100, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        editor.setPhoto(Qt::red);
        TfrmStampaAutomezzo given(&editor, blue);
        // An image passed to the constructor is used as is, even though the editor has a red photo
        // label.
        QCOMPARE(given.photo(), blue);
        TfrmStampaAutomezzo fromLabel(&editor);
        // Without an image, the photo is taken from the editor's imgFoto label.
        QCOMPARE(fromLabel.photo().pixelColor(5, 5), QColor(Qt::red));

        FakeEditor withoutPhoto;
        TfrmStampaAutomezzo standBy(&withoutPhoto);
        // An editor without a photo label still yields a non-null picture.
        QVERIFY(!standBy.photo().isNull());
        printToPdf(QStringLiteral("standby"));
        standBy.btnStampa->click();
        // The stand-by picture is printed, not an empty box.
        QVERIFY(photoCentre(m_output) != QColor(Qt::white));
    }

    void cancelledPrintDialogPrintsNothingAndSaysNothing()
    {
        MessageRecorder messages;
        FakeEditor editor;
        m_output = m_dir.filePath(QStringLiteral("cancelled.pdf"));
        // The hook names an output file but rejects the dialog, so the file's absence shows that
        // nothing was printed.
        ReportOutput::setDialogHook([this](ReportOutput::Dialog, QPrinter &printer) {
            printer.setOutputFileName(m_output);
            return false;
        });
        TfrmStampaAutomezzo window(&editor);
        window.show();
        QTest::mouseClick(window.btnStampa, Qt::LeftButton);
        QVERIFY(!QFile::exists(m_output));
        QVERIFY(messages.shown().isEmpty());
        // The window closes even when the dialog is cancelled.
        QVERIFY(!window.isVisible());
    }

    void annullaClosesWithoutPrinting()
    {
        FakeEditor editor;
        printToPdf(QStringLiteral("annulla"));
        TfrmAnteprimaAutomezzo window(&editor);
        window.show();
        QTest::mouseClick(window.btnAnnulla, Qt::LeftButton);
        QVERIFY(!window.isVisible());
        // Annulla never reaches ReportOutput, so no dialog was requested.
        QVERIFY(m_dialogs.isEmpty());
    }

    void failuresShowTheirWarningAndClose_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        // Builds six rows: each of the three failures for both print and preview. The expected
        // warning depends only on which of the two is run.
        for (bool print : { true, false }) {
            const QString message = print ? kPrintFailed : kPreviewFailed;
            const char *kind = print ? "print" : "preview";
            QTest::addRow("%s, memo missing from the design", kind) << print << QStringLiteral("memo") << message;
            QTest::addRow("%s, control missing from the editor", kind) << print << QStringLiteral("control") << message;
            QTest::addRow("%s, printer cannot write", kind) << print << QStringLiteral("printer") << message;
        }
    }

    void failuresShowTheirWarningAndClose()
    {
        QFETCH(bool, print);
        QFETCH(QString, failure);
        QFETCH(QString, message);
        MessageRecorder messages;
        FakeEditor editor;
        SheetPrintWindow::Sheet sheet = VehicleSheet::sheet();
        // The extra edit exists in the editor and its name is added to the sheet's control list;
        // the row name calls this a memo missing from the design.
        if (failure == QLatin1String("memo")) {
            auto *extra = new QLineEdit(QStringLiteral("x"), &editor);
            extra->setObjectName(QStringLiteral("txtInesistente"));
            sheet.controls << extra->objectName();
        } else if (failure == QLatin1String("control")) {
            // Removing txtNote leaves the sheet naming a control the editor lacks.
            delete editor.field(QStringLiteral("txtNote"));
        }
        printToPdf(QStringLiteral("failure"));
        if (failure == QLatin1String("printer"))
            m_output = m_dir.filePath(QStringLiteral("manca/scheda.pdf"));

        // Built directly, not through the subclasses, so that the altered sheet can be passed in.
        SheetPrintWindow window(
            &editor, print ? SheetPrintWindow::Action::Print : SheetPrintWindow::Action::Preview, sheet, QImage());
        window.show();
        QTest::mouseClick(window.btnStampa, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList { message });
        QCOMPARE(messages.lastKind(), Messages::Kind::Warning);
        QVERIFY(!window.isVisible());
        // Every failure shows one warning, closes the window and leaves no output file.
        QVERIFY(!QFile::exists(m_output));
    }

    void printingTwiceKeepsNothingOfTheFirstPrint()
    {
        FakeEditor editor;
        editor.setPhoto(Qt::red);
        editor.field(QStringLiteral("txtMarca"))->setText(QStringLiteral("FIAT"));
        editor.field(QStringLiteral("txtNote"))->setText(QStringLiteral("Prima stampa"));
        printToPdf(QStringLiteral("one"));
        // Each print uses a temporary window that is destroyed at the end of the statement;
        // click() runs the whole print before that.
        TfrmStampaAutomezzo(&editor).btnStampa->click();
        const QString first = m_output;
        printToPdf(QStringLiteral("two"));
        TfrmStampaAutomezzo(&editor).btnStampa->click();
        QCOMPARE(pdfPages(m_output), pdfPages(first));
        // The second print must match the first both in text and in the page rendered at 40 dpi.
        QCOMPARE(pdfPageImage(m_output, 1, 40), pdfPageImage(first, 1, 40));

        editor.field(QStringLiteral("txtNote"))->clear();
        printToPdf(QStringLiteral("three"));
        TfrmStampaAutomezzo(&editor).btnStampa->click();
        // After the note is cleared, the third print must not carry the earlier note.
        const QString text = pdfPages(m_output).value(0);
        QVERIFY(text.contains(QStringLiteral("FIAT")));
        QVERIFY(!text.contains(QStringLiteral("Prima stampa")));
    }

    void previewWindowShowsTheSheet()
    {
        // The real preview window: one portrait page, no way to turn it.
        MessageRecorder messages;
        FakeEditor editor;
        editor.field(QStringLiteral("txtTarga"))->setText(QStringLiteral("AB123CD"));
        int pages = -1;
        QStringList visibleActions;
        // Runs when the preview dialog opens. Closing it lets the press on btnStampa return. If no
        // QPrintPreviewWidget is found, pages stays -1 and the page-count check fails.
        whenModalShown([&](QWidget *modal) {
            if (auto *view = modal->findChild<QPrintPreviewWidget *>()) {
                pages = view->pageCount();
                for (QAction *action : modal->findChildren<QAction *>())
                    if (action->isVisible())
                        visibleActions << action->text();
            }
            modal->close();
        });
        TfrmAnteprimaAutomezzo window(&editor);
        window.show();
        QTest::mouseClick(window.btnStampa, Qt::LeftButton);
        QCOMPARE(pages, 1);
        QVERIFY(!visibleActions.isEmpty());
        // Action texts are looked up in the QPrintPreviewDialog translation context, so the check
        // holds under any installed translation.
        QVERIFY(!visibleActions.contains(QCoreApplication::translate("QPrintPreviewDialog", "Landscape")));
        QVERIFY(!visibleActions.contains(QCoreApplication::translate("QPrintPreviewDialog", "Page setup")));
        QVERIFY(messages.shown().isEmpty());
        QVERIFY(!window.isVisible());
    }
};

// QTEST_MAIN builds the application and runs every private slot. The .moc include is needed for
// the Q_OBJECT class defined in this file.
QTEST_MAIN(TestStampaAutomezzo)
#include "tst_stampaautomezzo.moc"
