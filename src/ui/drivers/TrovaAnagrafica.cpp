/*
 * The driver search window, set up from DriverSearch, with members for its criterion boxes. A
 * picked record either loads into the editor that opened the window, or is written into the
 * caller's fields chosen by the tag.
 */
#include "TrovaAnagrafica.h"

#include "drivers/DriverSearch.h"
#include "framework/RecordEditor.h"

#include <QLabel>

TfrmTrovaAnagrafica::TfrmTrovaAnagrafica(QWidget *parent) : SearchWindow(DriverSearch::setup(), parent)
{
    txtConducente = criterion(QStringLiteral("txtConducente"));
    txtCodFisc = criterion(QStringLiteral("txtCodFisc"));
    txtPatenti = criterion(QStringLiteral("txtPatenti"));
    txtCitta = criterion(QStringLiteral("txtCitta"));
    txtVeicolo = criterion(QStringLiteral("txtVeicolo"));
    txtTarga = criterion(QStringLiteral("txtTarga"));
    txtMarca = criterion(QStringLiteral("txtMarca"));
    txtModello = criterion(QStringLiteral("txtModello"));
    txtProgramma = criterion(QStringLiteral("txtProgramma"));
    txtNote = criterion(QStringLiteral("txtNote"));
}

void TfrmTrovaAnagrafica::run(QWidget *caller, const QString &tag)
{
    TfrmTrovaAnagrafica window(caller);
    // lblMemory holds the caller's tag while the modal window is open.
    window.lblMemory->setText(tag);
    window.exec();
}

void TfrmTrovaAnagrafica::loadPicked(const QString &tag, qint64 position, const QByteArray &record)
{
    // The editor tag loads the record into the parent editor, if the parent is one. Any other tag
    // copies the record into the destinations listed for that tag.
    if (tag == DriverSearch::kEditorTag) {
        if (auto *editor = qobject_cast<RecordEditor *>(parentWidget()))
            editor->showRecord(position, record);
        return;
    }
    writeToCaller(DriverSearch::destinations(), tag, record);
}
