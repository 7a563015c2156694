/*
 * Builds the fixed setups of the vehicle search window, the export to Excel, and the boxes a
 * picked vehicle fills in other windows. Each is a function-local static, built on the first call
 * and returned by reference. All of them name fields as spelled in SchedaVeicolo::kFields and take
 * the archive file name from SchedaVeicolo::kFileName, so renaming a field means renaming it here
 * as well. help() builds its text at each call; setup() keeps one copy inside the export setup.
 */
#include "VehicleSearch.h"

#include "fleet/SchedaVeicolo.h"

namespace VehicleSearch {

const SearchSetup &setup()
{
    // The ten criteria each pair a caption, a text box name and a field. Their captions repeat, by
    // hand, the captions of the same fields in SchedaVeicolo::kTable, so changing a caption there
    // leaves these as they are. The LineLayout lists, for each part of a summary line, its leading
    // text, the fields it shows (Marca and Modello together) and a number. The "%1" in the count
    // text is left to the caller to fill.
    static const SearchSetup value {
        QStringLiteral("frmTrovaAutomezzi"),
        QStringLiteral(" Trova schede veicoli in archivio"),
        SchedaVeicolo::kFields,
        QString::fromLatin1(SchedaVeicolo::kFileName),
        {
            { QStringLiteral("Tipo veicolo:"), QStringLiteral("txtTipo"), "Tipo" },
            { QStringLiteral("Destinazione ed uso:"), QStringLiteral("txtDestinazione"), "Destinazione" },
            { QStringLiteral("Marca:"), QStringLiteral("txtMarca"), "Marca" },
            { QStringLiteral("Modello:"), QStringLiteral("txtModello"), "Modello" },
            { QStringLiteral("Targa:"), QStringLiteral("txtTarga"), "Targa" },
            { QStringLiteral("Stato veicolo:"), QStringLiteral("txtStato"), "Stato" },
            { QStringLiteral("Autista:"), QStringLiteral("txtAutista"), "Autista" },
            { QStringLiteral("Meccanico:"), QStringLiteral("txtMeccanico"), "Meccanico" },
            { QStringLiteral("Proprietario:"), QStringLiteral("txtProprietario"), "Proprietario" },
            { QStringLiteral("Note:"), QStringLiteral("txtNote"), "Note" },
        },
        LineLayout(SchedaVeicolo::kFields,
            {
                { QString(), { "Tipo" }, 20 },
                { QStringLiteral("  "), { "Marca", "Modello" }, 30 },
                { QStringLiteral("  Targa: "), { "Targa" }, 12 },
                { QStringLiteral("  Titolare: "), { "Proprietario" }, 30 },
                { QStringLiteral("  Anno: "), { "Anno" }, 10 },
                { QStringLiteral("  Km: "), { "Chilometri" }, 0 },
            }),
        QStringLiteral("Il presente riepilogo contiene %1 schede"),
        QStringLiteral("Riepilogo schede veicoli in archivio"),
    };
    return value;
}

const QList<PickDestination> &destinations()
{
    // Each tag names a window, and each entry maps one of its text boxes to the fields whose
    // values go into it. "servizi" puts Marca and Modello into one box. "riepcosti" puts the plate
    // into txtCliente. "anagrafica" and "scadenzario" share their first six boxes, and
    // "anagrafica" adds the driver and the driver's phone. The editor's own tag is not in this
    // list.
    static const QList<PickDestination> value {
        { QStringLiteral("servizi"),
            {
                { QStringLiteral("txtVeicolo"), { "Marca", "Modello" } },
                { QStringLiteral("txtTarga"), { "Targa" } },
            } },
        { QStringLiteral("riepcosti"),
            {
                { QStringLiteral("txtCliente"), { "Targa" } },
            } },
        { QStringLiteral("anagrafica"),
            {
                { QStringLiteral("txtVeicolo"), { "Tipo" } },
                { QStringLiteral("txtMarca"), { "Marca" } },
                { QStringLiteral("txtModello"), { "Modello" } },
                { QStringLiteral("txtColore"), { "Colore" } },
                { QStringLiteral("txtAlimentazione"), { "Alimentazione" } },
                { QStringLiteral("txtTarga"), { "Targa" } },
                { QStringLiteral("txtConducente"), { "Autista" } },
                { QStringLiteral("txtRecapito"), { "TelAutista" } },
            } },
        { QStringLiteral("scadenzario"),
            {
                { QStringLiteral("txtVeicolo"), { "Tipo" } },
                { QStringLiteral("txtMarca"), { "Marca" } },
                { QStringLiteral("txtModello"), { "Modello" } },
                { QStringLiteral("txtColore"), { "Colore" } },
                { QStringLiteral("txtAlimentazione"), { "Alimentazione" } },
                { QStringLiteral("txtTarga"), { "Targa" } },
            } },
    };
    return value;
}

} // namespace VehicleSearch

namespace VehicleExport {

const ExportSetup &setup()
{
    // The first column list has 26 columns. "N." names no field, and the other 25 each read one
    // field. CellKind marks the dates, the whole numbers (Km, Cilindrata) and the decimal kW.
    // Lettura, Posti, Portata, Compagnia, TelAssicuratore, Polizza, Incidenti and the six hidden
    // fields are not exported. The second list repeats the 25 field column titles in the same
    // order with other numbers, so the two lists must be changed together. VehicleImport builds
    // its headers from this setup, so column titles changed here also change the import.
    static const ExportSetup value {
        QStringLiteral("frmExpAutoparco"),
        QStringLiteral(" Esportazione archivio veicoli in Excel"),
        SchedaVeicolo::kFields,
        QString::fromLatin1(SchedaVeicolo::kFileName),
        {
            { QStringLiteral("N."), 60, {} },
            { QStringLiteral("Tipo veicolo"), 200, { "Tipo" } },
            { QStringLiteral("Destinazione ed uso"), 200, { "Destinazione" } },
            { QStringLiteral("Marca"), 200, { "Marca" } },
            { QStringLiteral("Modello"), 200, { "Modello" } },
            { QStringLiteral("Targa"), 160, { "Targa" } },
            { QStringLiteral("Immatricolazione"), 160, { "Anno" }, CellKind::Date },
            { QStringLiteral("Colore"), 200, { "Colore" } },
            { QStringLiteral("Telaio"), 200, { "Telaio" } },
            { QStringLiteral("Pneumatici"), 250, { "Pneumatici" } },
            { QStringLiteral("Stato veicolo"), 200, { "Stato" } },
            { QStringLiteral("Km percorsi"), 180, { "Chilometri" }, CellKind::Whole },
            { QStringLiteral("Alimentazione"), 180, { "Alimentazione" } },
            { QStringLiteral("Cilindrata"), 180, { "Cilindrata" }, CellKind::Whole },
            { QStringLiteral("kW"), 160, { "KW" }, CellKind::Decimal },
            { QStringLiteral("Compatibilità ambientale"), 200, { "Ambiente" } },
            { QStringLiteral("Proprietario"), 250, { "Proprietario" } },
            { QStringLiteral("Autista"), 200, { "Autista" } },
            { QStringLiteral("Tel. autista"), 160, { "TelAutista" } },
            { QStringLiteral("Meccanico"), 200, { "Meccanico" } },
            { QStringLiteral("Tel. meccanico"), 160, { "TelMeccanico" } },
            { QStringLiteral("Scad. revisione"), 160, { "ScadRevisione" }, CellKind::Date },
            { QStringLiteral("Scad. tagliando"), 160, { "ScadTagliando" }, CellKind::Date },
            { QStringLiteral("Scad. assicurazione"), 160, { "ScadAssicurazione" }, CellKind::Date },
            { QStringLiteral("Scad. bollo"), 160, { "ScadBollo" }, CellKind::Date },
            { QStringLiteral("Note"), 350, { "Note" } },
        },
        QStringLiteral("Parco_Automezzi.xls"),
        QStringLiteral("Parco Automezzi"),
        {
            { QStringLiteral("Tipo veicolo"), 250 },
            { QStringLiteral("Destinazione ed uso"), 300 },
            { QStringLiteral("Marca"), 250 },
            { QStringLiteral("Modello"), 250 },
            { QStringLiteral("Targa"), 200 },
            { QStringLiteral("Immatricolazione"), 200 },
            { QStringLiteral("Colore"), 250 },
            { QStringLiteral("Telaio"), 250 },
            { QStringLiteral("Pneumatici"), 300 },
            { QStringLiteral("Stato veicolo"), 250 },
            { QStringLiteral("Km percorsi"), 250 },
            { QStringLiteral("Alimentazione"), 250 },
            { QStringLiteral("Cilindrata"), 250 },
            { QStringLiteral("kW"), 250 },
            { QStringLiteral("Compatibilità ambientale"), 250 },
            { QStringLiteral("Proprietario"), 300 },
            { QStringLiteral("Autista"), 250 },
            { QStringLiteral("Tel. autista"), 200 },
            { QStringLiteral("Meccanico"), 250 },
            { QStringLiteral("Tel. meccanico"), 200 },
            { QStringLiteral("Scad. revisione"), 200 },
            { QStringLiteral("Scad. tagliando"), 200 },
            { QStringLiteral("Scad. assicurazione"), 200 },
            { QStringLiteral("Scad. bollo"), 200 },
            { QStringLiteral("Note"), 400 },
        },
        help(),
    };
    return value;
}

// Built anew at each call, and kept once inside the export setup. The text names
// Parco_Automezzi.xls, which repeats the file name given in setup(), so the two must agree.
HelpTopic help()
{
    return {
        QStringLiteral("Esportazione archivio veicoli in Excel"),
        {
            QStringLiteral(
                "Il pulsante Esporta archivio consente di esportare tutti i veicoli registrati nel parco automezzi in "
                "un foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in grado di "
                "gestire i file in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft Office)."),
            QStringLiteral(
                "Per avviare l'esportazione fare clic sull'icona di Excel e confermare. Al termine il programma "
                "chiede se si desidera aprire il file appena creato: rispondendo Sì, il foglio di lavoro viene aperto "
                "con il programma che sul computer gestisce i file in formato XLS."),
            QStringLiteral(
                "Il file Parco_Automezzi.xls si trova nella cartella di installazione del programma e viene sostituito "
                "a ogni nuova esportazione: per conservarlo, una volta aperto lo si può salvare con un nome a scelta "
                "tramite il comando Salva con nome del programma di calcolo."),
        },
    };
}

} // namespace VehicleExport
