/*
 * Describes the vehicle sheet for the shared print window and chooses the photo to print; both the
 * preview and the print use these.
 */
#include "StampaAutomezzo.h"

#include "fleet/SchedaVeicolo.h"

#include <QLabel>

namespace VehicleSheet {

// Lists the control names of every field that is not hidden for the SchedaVeicolo.json layout,
// with a fallback picture for a sheet without a photo.
SheetPrintWindow::Sheet sheet()
{
    SheetPrintWindow::Sheet out;
    out.design = QStringLiteral("SchedaVeicolo.json");
    for (const FieldDef &field : SchedaVeicolo::kFields)
        if (field.kind != FieldKind::Hidden)
            out.controls << field.controlName();
    out.hasPicture = true;
    out.fallbackPicture = QStringLiteral(":/printing/foto_assente.svg");
    return out;
}

// A non-null given image wins. Otherwise the editor's imgFoto pixmap is used, which is the fitted
// display copy, not the full size.
QImage photoOf(const QWidget *editor, const QImage &given)
{
    if (!given.isNull() || !editor)
        return given;
    if (const auto *picture = editor->findChild<QLabel *>(QStringLiteral("imgFoto")))
        return picture->pixmap().toImage();
    return {};
}

} // namespace VehicleSheet

TfrmStampaAutomezzo::TfrmStampaAutomezzo(QWidget *editor, const QImage &photo)
    : SheetPrintWindow(editor, Action::Print, VehicleSheet::sheet(), VehicleSheet::photoOf(editor, photo))
{
}
