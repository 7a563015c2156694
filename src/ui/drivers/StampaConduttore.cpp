/*
 * Describes the printed driver sheet: its design file, the editor controls that fill it, the
 * joined memos and the footer. Both the print and the preview windows are built from this one
 * description. They take the editor they read from and differ only in their action.
 */
#include "StampaConduttore.h"

#include "validators/CardCheck.h"

static void initDriverReports() { Q_INIT_RESOURCE(drivers_reports); }

namespace DriverSheet {

SheetPrintWindow::Sheet sheet()
{
    SheetPrintWindow::Sheet out;
    out.design = QStringLiteral("SchedaConduttore.json");
    // Each name is a control of the editor whose value fills the sheet's memo of the same name.
    out.controls = { QStringLiteral("txtConducente"), QStringLiteral("txtPatenti"), QStringLiteral("txtRecapito"),
        QStringLiteral("txtVia"), QStringLiteral("txtCap"), QStringLiteral("txtCompensi"), QStringLiteral("txtTelCasa"),
        QStringLiteral("txtTelUff"), QStringLiteral("txtTelCel"), QStringLiteral("txtFax"), QStringLiteral("txtEmail"),
        QStringLiteral("txtCodFisc"), QStringLiteral("txtPartitaIva"), QStringLiteral("txtIban"),
        QStringLiteral("txtVeicolo"), QStringLiteral("txtMarca"), QStringLiteral("txtModello"),
        QStringLiteral("txtColore"), QStringLiteral("txtAlimentazione"), QStringLiteral("txtTarga"),
        QStringLiteral("txtProgramma"), QStringLiteral("txtNote") };
    // City and province print in one memo separated by a space; card and expiry print in one memo
    // with '  Scadenza: ' between them.
    out.joined = {
        { QStringLiteral("txtCitta"), { QStringLiteral("txtCitta"), QStringLiteral("txtProv") }, QStringLiteral(" ") },
        { QStringLiteral("txtCarta"), { QStringLiteral("txtCarta"), QStringLiteral("txtScadeCarta") },
            QStringLiteral("  Scadenza: ") },
    };
    // The card number is a secret: the sheet and its preview show only its last four digits.
    out.printedAs.insert(QStringLiteral("txtCarta"), &PaymentCard::masked);
    out.footerMemo = QStringLiteral("txtCalce");
    // Registering the drivers' report resources is left to the print window, through this pointer.
    out.initResources = &initDriverReports;
    return out;
}

} // namespace DriverSheet

TfrmStampaConduttore::TfrmStampaConduttore(QWidget *editor)
    : SheetPrintWindow(editor, Action::Print, DriverSheet::sheet(), QImage())
{
}

TfrmAnteprimaConduttore::TfrmAnteprimaConduttore(QWidget *editor)
    : SheetPrintWindow(editor, Action::Preview, DriverSheet::sheet(), QImage())
{
}
