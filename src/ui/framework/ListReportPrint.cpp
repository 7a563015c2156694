/*
 * Fills the list report design with the title, the lines and the current time, then prepares it
 * and prints it.
 */
#include "ListReportPrint.h"

#include "ReportOutput.h"
#include "framework/Clock.h"
#include "framework/ListReport.h"
#include "framework/Messages.h"

namespace ListReportPrint {

void print(QWidget *parent, const QString &title, const QStringList &lines)
{
    try {
        Report report = ReportOutput::loadDesign(QString::fromLatin1(ListReport::kDesign));
        ListReport::fill(report, title, lines, Clock::now());
        report.prepare();
        ReportOutput::print(parent, report);
    } catch (const std::exception &) {
        Messages::warning(parent, QStringLiteral("Attenzione: la stampa dell'elenco non \u00e8 andata a buon fine."));
    }
}

} // namespace ListReportPrint
