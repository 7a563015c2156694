/*
 * Builds the vehicle search on the shared search window from the vehicle search setup, then routes
 * each picked record by the caller tag that run stores in lblMemory. The editor tag hands the
 * whole record to the parent editor. Any other tag goes to the generic writer with the vehicle
 * destinations table.
 */
#include "TrovaAutomezzi.h"

#include "fleet/VehicleSearch.h"
#include "framework/RecordEditor.h"

#include <QLabel>

TfrmTrovaAutomezzi::TfrmTrovaAutomezzi(QWidget *parent) : SearchWindow(VehicleSearch::setup(), parent)
{
    txtTipo = criterion(QStringLiteral("txtTipo"));
    txtDestinazione = criterion(QStringLiteral("txtDestinazione"));
    txtMarca = criterion(QStringLiteral("txtMarca"));
    txtModello = criterion(QStringLiteral("txtModello"));
    txtTarga = criterion(QStringLiteral("txtTarga"));
    txtStato = criterion(QStringLiteral("txtStato"));
    txtAutista = criterion(QStringLiteral("txtAutista"));
    txtMeccanico = criterion(QStringLiteral("txtMeccanico"));
    txtProprietario = criterion(QStringLiteral("txtProprietario"));
    txtNote = criterion(QStringLiteral("txtNote"));
}

void TfrmTrovaAutomezzi::run(QWidget *caller, const QString &tag)
{
    // The window is owned by the caller, and loadPicked reads that caller back through
    // parentWidget.
    TfrmTrovaAutomezzi window(caller);
    window.lblMemory->setText(tag);
    window.exec();
}

// If the parent is not a RecordEditor, the editor tag loads nothing.
void TfrmTrovaAutomezzi::loadPicked(const QString &tag, qint64 position, const QByteArray &record)
{
    if (tag == VehicleSearch::kEditorTag) {
        // The editor fills all its fields, the position label and the photo.
        if (auto *editor = qobject_cast<RecordEditor *>(parentWidget()))
            editor->showRecord(position, record);
        return;
    }
    writeToCaller(VehicleSearch::destinations(), tag, record);
}
