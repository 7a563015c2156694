#include "ReportOutput.h"
#include "ShellLook.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include <memory>

// Resources of a static library are only linked in when something names them.
static void initReportResources() { Q_INIT_RESOURCE(reports); }

namespace ReportOutput {

namespace {

DialogHook &dialogHook()
{
    static DialogHook hook;
    return hook;
}

QPrinter *newPrinter(const Report &report)
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setDocName(report.name());
    printer->setPageOrientation(report.orientation());
    return printer;
}

// The pages the printer was asked for: all, or the range chosen in the dialog.
void printChosenPages(QPrinter &printer, const Report &report)
{
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
        report.print(&printer, printer.fromPage(), printer.toPage());
    else
        report.print(&printer);
}

// The preview shows the pages as designed: the actions that would turn the page
// or open the page set-up are taken away.
void lockPageLayout(QPrintPreviewDialog &dialog)
{
    const QStringList locked = { QCoreApplication::translate("QPrintPreviewDialog", "Portrait"),
        QCoreApplication::translate("QPrintPreviewDialog", "Landscape"),
        QCoreApplication::translate("QPrintPreviewDialog", "Page setup") };
    for (QAction *action : dialog.findChildren<QAction *>())
        if (locked.contains(action->text()))
            action->setVisible(false);
}

} // namespace

Report loadDesign(const QString &fileName)
{
    initReportResources();
    return Report::load(QStringLiteral(":/reports/") + fileName);
}

bool print(QWidget *parent, const Report &report)
{
    std::unique_ptr<QPrinter> printer(newPrinter(report));
    if (dialogHook()) {
        if (!dialogHook()(Dialog::Print, *printer))
            return false;
    } else {
        QPrintDialog dialog(printer.get(), parent);
        dialog.setMinMax(1, report.pageCount());
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        dialog.setOption(QAbstractPrintDialog::PrintToFile);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    printChosenPages(*printer, report);
    return true;
}

namespace {

// The preview's size, cut to the screen it opens on with room left for the
// window's frame and title bar.
QSize fittedPreviewSize(const QWidget *parent)
{
    const QSize wanted(1100, 760);
    const QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    return wanted.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
}

} // namespace

void preview(QWidget *parent, const Report &report)
{
    std::unique_ptr<QPrinter> printer(newPrinter(report));
    if (dialogHook()) {
        if (dialogHook()(Dialog::Preview, *printer))
            printChosenPages(*printer, report);
        return;
    }

    QPrintPreviewDialog dialog(printer.get(), parent);
    dialog.setWindowTitle(QStringLiteral(" Anteprima di stampa"));
    dialog.setWindowFlag(Qt::WindowMaximizeButtonHint);
    dialog.resize(fittedPreviewSize(parent));
    ShellLook::centreOnScreen(&dialog);
    lockPageLayout(dialog);
    // The preview paints from inside its own event handling, where an exception
    // must not pass: remember the failure and report it once the window is closed.
    QString failure;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        try {
            printChosenPages(*target, report);
        } catch (const ReportError &error) {
            failure = QString::fromStdString(error.what());
        }
    });
    dialog.exec();
    if (!failure.isEmpty())
        throw ReportError(failure.toStdString());
}

void setDialogHook(DialogHook hook) { dialogHook() = std::move(hook); }

} // namespace ReportOutput
