#pragma once

#include "framework/Report.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// Sends a prepared report to the printer through the print dialog, or shows it in
// the print preview. Failures come out as ReportError; the caller shows its message.
namespace ReportOutput {

// A design of the program's resources, e.g. "SchedaVeicolo.json".
Report loadDesign(const QString &fileName);

// Asks for the printer, copies and pages, then prints. False when the user cancels.
bool print(QWidget *parent, const Report &report);
// Shows the pages in the preview window, from which they can also be printed.
void preview(QWidget *parent, const Report &report);

// Tests replace the print dialog and the preview window: the hook gets the printer
// the dialog would have set up (e.g. to point it at a PDF file) and returns false
// to act as a cancelled dialog. An empty hook brings the real dialogs back.
enum class Dialog { Print, Preview };
using DialogHook = std::function<bool(Dialog, QPrinter &)>;
void setDialogHook(DialogHook hook);

} // namespace ReportOutput
