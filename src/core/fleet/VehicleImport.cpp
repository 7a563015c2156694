/*
 * Describes how vehicles are read from a spreadsheet. One Spec is built on the first call. It
 * pairs the record layout and archive file name with headers made from the field names, the
 * editor's captions and the export's columns. It adds the required fields and a per-row rule that
 * puts the plate in capitals and rejects refused characters.
 */
#include "VehicleImport.h"

#include "fleet/SchedaVeicolo.h"
#include "fleet/VehiclePlates.h"
#include "fleet/VehicleSearch.h"
#include "framework/Text.h"

namespace VehicleImport {

namespace {

void rules(SheetImport::RowContext &row)
{
    // The plate is capitalized first and written back to the row, so the refused-character check
    // and the stored value both see the capitalized text.
    const QString plate = Text::upperAscii(row.value("Targa"));
    row.set("Targa", plate);
    for (const QChar c : plate)
        if (VehiclePlates::kRefused.contains(c)) {
            row.error("Targa",
                QStringLiteral("la targa \"%1\" contiene il carattere \"%2\", che una targa non ammette.")
                    .arg(plate, c));
            // Stops at the first refused character, so a row gets at most one plate error.
            break;
        }
}

} // namespace

const SheetImport::Spec &spec()
{
    // The spec reads VehicleExport::setup() inside its own static; the export's function-local
    // static is built on demand, so no initialization order is needed.
    static const SheetImport::Spec value {
        QString::fromLatin1(SchedaVeicolo::kFileName),
        SchedaVeicolo::kFields,
        SheetImport::headers(SchedaVeicolo::kFields, &SchedaVeicolo::caption, VehicleExport::setup()),
        SchedaVeicolo::required(),
        rules,
        "Targa",
        QStringLiteral("targa"),
    };
    return value;
}

} // namespace VehicleImport
