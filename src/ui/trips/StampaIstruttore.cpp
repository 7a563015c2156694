/*
 * Describes the trip sheet for SheetPrintWindow: the design, the editor controls printed as they
 * stand, and a completion step that fills one memo per refuel line and the footer. The print
 * window defined here and the preview window both build their page from this one function.
 */
#include "StampaIstruttore.h"

#include "TripPictures.h"

#include "framework/Clock.h"
#include "framework/ListReport.h"
#include "framework/Report.h"
#include "trips/SchedaViaggio.h"
#include "trips/TripSheet.h"

namespace TripSheetPrint {

SheetPrintWindow::Sheet sheet(QWidget *editor)
{
    // Registers the trip resources, since the sheet comes from them.
    initTripPictures();
    SheetPrintWindow::Sheet out;
    out.design = QString::fromLatin1(TripSheet::kDesign);
    // Every typed field up to the goods, then the totals and the kilometres; the
    // refuel lines are printed one memo each.
    for (const char *field : { "DataPartenza", "OraPartenza", "DataRientro", "OraRientro", "Luogo", "Itinerario",
             "Scopo", "Veicolo", "Targa", "Conduttore", "Supplementare", "Persone", "TotViaggiatori", "Merce",
             "LitriTot", "ImportoTot", "KmPartenza", "KmRientro", "KmPercorsi" })
        out.controls << QStringLiteral("txt") + QString::fromLatin1(field);
    // The lambda keeps the editor pointer and reads its controls only when the report is
    // completed, so the editor must still exist then.
    out.complete = [editor](Report &report) {
        auto text = [editor](std::string_view field) {
            return SheetPrintWindow::controlText(
                editor, QStringLiteral("txt") + QString::fromLatin1(field.data(), qsizetype(field.size())));
        };
        // Refuel memos are numbered from 1 in the order of kRefuelLines.
        int n = 1;
        for (const SchedaViaggio::RefuelLine &line : SchedaViaggio::kRefuelLines)
            report.memo(TripSheet::refuelMemo(n++)).text = TripSheet::refuelText(
                text(line.date), text(line.time), text(line.station), text(line.litres), text(line.amount));
        // The footer carries the moment of printing, taken from Clock::now.
        report.memo(QStringLiteral("txtCalce")).text = ListReport::printedAt(Clock::now());
    };
    return out;
}

} // namespace TripSheetPrint

TfrmStampaIstruttore::TfrmStampaIstruttore(QWidget *editor)
    : SheetPrintWindow(editor, Action::Print, TripSheetPrint::sheet(editor), QImage())
{
    setObjectName(QStringLiteral("frmStampaIstruttore"));
}
