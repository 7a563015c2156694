/*
 * Holds the fixed configuration of the driver search window, of the pick targets that carry a
 * found driver into other windows, and of the Excel export of the whole driver archive. Each setup
 * is a function-local static built on first use and returned by reference. DriverImport derives
 * its headers from the export's columns, so renaming or regrouping a column also changes what the
 * import expects.
 */
#include "DriverSearch.h"

#include "drivers/SchedaConducente.h"
#include "validators/CardCheck.h"

namespace DriverSearch {

// Ten criteria, each pairing a label, the name of the widget in the window and the record field it
// filters. The result line uses the same widths and fields as the Trasferte list in DriverLists,
// and %1 in the count line is the placeholder for the number of records shown.
const SearchSetup &setup()
{
    static const SearchSetup value {
        QStringLiteral("frmTrovaAnagrafica"),
        QStringLiteral(" Trova conduttori in archivio"),
        SchedaConducente::kFields,
        QString::fromLatin1(SchedaConducente::kFileName),
        {
            { QStringLiteral("Cognome e nome:"), QStringLiteral("txtConducente"), "Conducente" },
            { QStringLiteral("Codice fiscale:"), QStringLiteral("txtCodFisc"), "CodFisc" },
            { QStringLiteral("Patenti di guida:"), QStringLiteral("txtPatenti"), "Patenti" },
            { QStringLiteral("Città:"), QStringLiteral("txtCitta"), "Citta" },
            { QStringLiteral("Tipo veicolo assegnato:"), QStringLiteral("txtVeicolo"), "Veicolo" },
            { QStringLiteral("Targa:"), QStringLiteral("txtTarga"), "Targa" },
            { QStringLiteral("Marca:"), QStringLiteral("txtMarca"), "Marca" },
            { QStringLiteral("Modello:"), QStringLiteral("txtModello"), "Modello" },
            { QStringLiteral("Programma ferie:"), QStringLiteral("txtProgramma"), "Programma" },
            { QStringLiteral("Note:"), QStringLiteral("txtNote"), "Note" },
        },
        LineLayout(SchedaConducente::kFields,
            {
                { QString(), { "Conducente" }, 30 },
                { QStringLiteral("  Tel. "), { "Recapito" }, 14 },
                { QStringLiteral("  "), { "Marca", "Modello" }, 30 },
                { QStringLiteral("  Targa: "), { "Targa" }, 12 },
                { QStringLiteral("  Note: "), { "Note" }, 0 },
            }),
        QStringLiteral("Il presente elenco contiene %1 schede"),
        QStringLiteral("Riepilogo conduttori in archivio"),
    };
    return value;
}

// Only the scheduler is listed. Picking a driver there fills its name, tax code and preferred
// contact boxes from those three fields and uses nothing else of the record, while the editor tag
// kept separately loads the whole record.
const QList<PickDestination> &destinations()
{
    static const QList<PickDestination> value {
        { QStringLiteral("scadenzario"),
            {
                { QStringLiteral("txtConducente"), { "Conducente" } },
                { QStringLiteral("txtCodFisc"), { "CodFisc" } },
                { QStringLiteral("txtRecapito"), { "Recapito" } },
            } },
    };
    return value;
}

} // namespace DriverSearch

namespace DriverExport {

// Each export column gives a caption, a width and the fields its cell joins. "N." joins no field.
// "Città" joins postcode, town and province, and "Marca e modello" joins make and model, which is
// what DriverImport's splitters take apart again. The PEC column reads the record's Fax field,
// where the certified address is kept. The card column passes through PaymentCard::masked, so an
// exported file carries only the last digits, and importing such a file drops the number.
const ExportSetup &setup()
{
    // The second list holds 25 captions: the grid's columns without "N.", in the same order, with
    // their own widths and a shorter street caption. help() is evaluated here only once, inside
    // the static.
    static const ExportSetup value {
        QStringLiteral("frmExpAnagrafica"),
        QStringLiteral(" Esporta archivio conduttori in Excel"),
        SchedaConducente::kFields,
        QString::fromLatin1(SchedaConducente::kFileName),
        {
            { QStringLiteral("N."), 60, {} },
            { QStringLiteral("Cognome e nome"), 250, { "Conducente" } },
            { QStringLiteral("Patenti di guida"), 250, { "Patenti" } },
            { QStringLiteral("Recapito preferenziale"), 180, { "Recapito" } },
            { QStringLiteral("Via / Piazza e numero civico"), 250, { "Via" } },
            { QStringLiteral("Città"), 250, { "Cap", "Citta", "Prov" } },
            { QStringLiteral("Compensi pattuiti"), 250, { "Compensi" } },
            { QStringLiteral("Tel. casa"), 150, { "TelCasa" } },
            { QStringLiteral("Tel. ufficio"), 150, { "TelUff" } },
            { QStringLiteral("Tel. cellulare"), 150, { "TelCel" } },
            { QStringLiteral("PEC"), 200, { "Fax" } },
            { QStringLiteral("E-mail"), 250, { "Email" } },
            { QStringLiteral("Codice fiscale"), 200, { "CodFisc" } },
            // A secret: the grid and the files show only its last four digits.
            { QStringLiteral("Carta di credito n."), 250, { "Carta" }, CellKind::Text, &PaymentCard::masked },
            { QStringLiteral("Data scadenza"), 150, { "ScadeCarta" } },
            { QStringLiteral("Partita IVA"), 150, { "PartitaIva" } },
            { QStringLiteral("IBAN"), 250, { "Iban" } },
            { QStringLiteral("Tipo veicolo"), 250, { "Veicolo" } },
            { QStringLiteral("Marca e modello"), 250, { "Marca", "Modello" } },
            { QStringLiteral("Colore"), 200, { "Colore" } },
            { QStringLiteral("Alimentazione"), 200, { "Alimentazione" } },
            { QStringLiteral("Targa"), 200, { "Targa" } },
            { QStringLiteral("Programma ferie"), 250, { "Programma" } },
            { QStringLiteral("Note"), 350, { "Note" } },
            { QStringLiteral("In ferie"), 120, { "Ferie" } },
            { QStringLiteral("Trasferte"), 120, { "Trasferte" } },
        },
        QStringLiteral("Conducenti.xls"),
        QStringLiteral("Anagrafica Conduttori"),
        {
            { QStringLiteral("Cognome e nome"), 250 },
            { QStringLiteral("Patenti di guida"), 250 },
            { QStringLiteral("Recapito preferenziale"), 250 },
            { QStringLiteral("Via e numero civico"), 300 },
            { QStringLiteral("Città"), 250 },
            { QStringLiteral("Compensi pattuiti"), 250 },
            { QStringLiteral("Tel. casa"), 200 },
            { QStringLiteral("Tel. ufficio"), 200 },
            { QStringLiteral("Tel. cellulare"), 200 },
            { QStringLiteral("PEC"), 250 },
            { QStringLiteral("E-mail"), 250 },
            { QStringLiteral("Codice fiscale"), 250 },
            { QStringLiteral("Carta di credito n."), 250 },
            { QStringLiteral("Data scadenza"), 250 },
            { QStringLiteral("Partita IVA"), 250 },
            { QStringLiteral("IBAN"), 300 },
            { QStringLiteral("Tipo veicolo"), 250 },
            { QStringLiteral("Marca e modello"), 250 },
            { QStringLiteral("Colore"), 200 },
            { QStringLiteral("Alimentazione"), 200 },
            { QStringLiteral("Targa"), 200 },
            { QStringLiteral("Programma ferie"), 250 },
            { QStringLiteral("Note"), 400 },
            { QStringLiteral("In ferie"), 150 },
            { QStringLiteral("Trasferte"), 150 },
        },
        help(),
    };
    return value;
}

// Built anew on each call. The paragraphs name Conducenti.xls, which has to match the file name
// given in setup(), and say that each export replaces that file.
HelpTopic help()
{
    return {
        QStringLiteral("Esportazione archivio conduttori in Excel"),
        {
            QStringLiteral(
                "Il pulsante Esporta archivio consente di esportare tutte le schede anagrafiche dei conduttori in un "
                "foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in grado di "
                "gestire i file in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft Office)."),
            QStringLiteral(
                "Per avviare l'esportazione fare clic sull'icona di Excel e confermare. Al termine il programma "
                "chiede se si desidera aprire il file appena creato: rispondendo Sì, il foglio di lavoro viene aperto "
                "con il programma che sul computer gestisce i file in formato XLS."),
            QStringLiteral(
                "Il file Conducenti.xls si trova nella cartella di installazione del programma e viene sostituito a "
                "ogni nuova esportazione: per conservarlo, una volta aperto lo si può salvare con un nome a scelta "
                "tramite il comando Salva con nome del programma di calcolo."),
        },
    };
}

} // namespace DriverExport
