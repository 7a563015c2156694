/*
 * Sets up three screens over the trip store. TripSearch describes the search form and the one-line
 * summary each found trip gets. TripsInProgress scans the store for trips whose InCorso field
 * equals Text::kYes and lists them with that same line. TripExport describes the Excel export: its
 * columns, a second list of titles and its help page. The trip import reads this export setup too
 * when it builds its headers. Each setup is a function-local static, built on the first call and
 * shared after that.
 */
#include "TripLists.h"

#include "trips/SchedaViaggio.h"

#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/Text.h"

namespace TripSearch {

// Each part is a prefix, the field it shows and a width. Luogo and Veicolo get 25 of their 120 and
// 50 bytes, and Targa 10 of its 30. KmPercorsi comes last with width 0.
const LineLayout &line()
{
    static const LineLayout value(SchedaViaggio::kFields,
        {
            { QStringLiteral("Dal: "), { "DataPartenza" }, 10 },
            { QStringLiteral("  Al: "), { "DataRientro" }, 10 },
            { QStringLiteral("  "), { "Luogo" }, 25 },
            { QStringLiteral("  "), { "Veicolo" }, 25 },
            { QStringLiteral("  Targa: "), { "Targa" }, 10 },
            { QStringLiteral("  Litri: "), { "LitriTot" }, 5 },
            { QStringLiteral("  Costo: € "), { "ImportoTot" }, 12 },
            { QStringLiteral("  Km: "), { "KmPercorsi" }, 0 },
        });
    return value;
}

// Each of the ten boxes pairs a caption, a control name and the field it searches. The odometer,
// refuel, total and attachment fields have no box. The summary text carries one %1 placeholder.
const SearchSetup &setup()
{
    static const SearchSetup value {
        QStringLiteral("frmTrovaServizi"),
        QStringLiteral(" Trova viaggi in archivio"),
        SchedaViaggio::kFields,
        QString::fromLatin1(SchedaViaggio::kFileName),
        {
            { QStringLiteral("Data partenza (gg/mm/aaaa):"), QStringLiteral("txtDataPartenza"), "DataPartenza" },
            { QStringLiteral("Data rientro (gg/mm/aaaa):"), QStringLiteral("txtDataRientro"), "DataRientro" },
            { QStringLiteral("Luogo destinazione:"), QStringLiteral("txtLuogo"), "Luogo" },
            { QStringLiteral("Itinerario:"), QStringLiteral("txtItinerario"), "Itinerario" },
            { QStringLiteral("Scopo del viaggio:"), QStringLiteral("txtScopo"), "Scopo" },
            { QStringLiteral("Merce trasportata:"), QStringLiteral("txtMerce"), "Merce" },
            { QStringLiteral("Marca e modello veicolo:"), QStringLiteral("txtVeicolo"), "Veicolo" },
            { QStringLiteral("Targa:"), QStringLiteral("txtTarga"), "Targa" },
            { QStringLiteral("Conduttore:"), QStringLiteral("txtConduttore"), "Conduttore" },
            { QStringLiteral("Altre persone a bordo:"), QStringLiteral("txtPersone"), "Persone" },
        },
        line(),
        QStringLiteral("Il presente riepilogo contiene %1 schede"),
        QStringLiteral("Registro viaggi"),
    };
    return value;
}

} // namespace TripSearch

namespace TripsInProgress {

void collect(ListScan &scan)
{
    // The slot is looked up by name once, outside the lambda, and not again for each record.
    const FieldSlot inCorso = fieldSlot(SchedaViaggio::kFields, "InCorso");
    const LineLayout &layout = TripSearch::line();
    // The store is opened in the program folder, with kSize (3378) passed as the record length.
    const RecordFile file(ProgramFolder::file(QString::fromLatin1(SchedaViaggio::kFileName)), SchedaViaggio::kSize);
    // scanSorted is given the layout shared with the search screen and a lambda that decides,
    // record by record, whether to list or skip. Only an InCorso equal to Text::kYes is listed;
    // any other value is skipped.
    scan = ListLines::scanSorted(file, layout, [&](const QByteArray &record) {
        return inCorso.read(record) == Text::kYes ? ListLines::Listing::List : ListLines::Listing::Skip;
    });
}

} // namespace TripsInProgress

namespace TripExport {

// The first list has twenty-one columns: N. with no field, then twenty fields with a width and,
// for dates and numbers, a CellKind. The Km readings are Decimal while the traveller count is
// Whole. No refuel line, attachment or description is exported, which is why the import keeps the
// given totals when a file has no refuel lines.
const ExportSetup &setup()
{
    // The list after Viaggi.xls repeats the same twenty titles in the same order, without N., and
    // with other widths.
    static const ExportSetup value {
        QStringLiteral("frmExpServizi"),
        QStringLiteral(" Esporta registro viaggi in Excel"),
        SchedaViaggio::kFields,
        QString::fromLatin1(SchedaViaggio::kFileName),
        {
            { QStringLiteral("N."), 60, {} },
            { QStringLiteral("Data partenza"), 120, { "DataPartenza" }, CellKind::Date },
            { QStringLiteral("Ora partenza"), 120, { "OraPartenza" } },
            { QStringLiteral("Data rientro"), 120, { "DataRientro" }, CellKind::Date },
            { QStringLiteral("Ora rientro"), 120, { "OraRientro" } },
            { QStringLiteral("Luogo destinazione"), 250, { "Luogo" } },
            { QStringLiteral("Itinerario"), 300, { "Itinerario" } },
            { QStringLiteral("Scopo del viaggio"), 300, { "Scopo" } },
            { QStringLiteral("Marca e modello veicolo"), 250, { "Veicolo" } },
            { QStringLiteral("Targa"), 150, { "Targa" } },
            { QStringLiteral("Conduttore"), 250, { "Conduttore" } },
            { QStringLiteral("Conduttore supplementare"), 250, { "Supplementare" } },
            { QStringLiteral("Altre persone a bordo"), 300, { "Persone" } },
            { QStringLiteral("Tot. viaggiatori"), 150, { "TotViaggiatori" }, CellKind::Whole },
            { QStringLiteral("Merce trasportata"), 300, { "Merce" } },
            { QStringLiteral("Tot. litri"), 150, { "LitriTot" }, CellKind::Decimal },
            { QStringLiteral("Importo totale"), 150, { "ImportoTot" }, CellKind::Amount },
            { QStringLiteral("Km alla partenza"), 150, { "KmPartenza" }, CellKind::Decimal },
            { QStringLiteral("Km al rientro"), 150, { "KmRientro" }, CellKind::Decimal },
            { QStringLiteral("Km percorsi"), 150, { "KmPercorsi" }, CellKind::Decimal },
            { QStringLiteral("Viaggio in corso"), 150, { "InCorso" } },
        },
        QStringLiteral("Viaggi.xls"),
        QStringLiteral("Registro Viaggi"),
        {
            { QStringLiteral("Data partenza"), 200 },
            { QStringLiteral("Ora partenza"), 200 },
            { QStringLiteral("Data rientro"), 200 },
            { QStringLiteral("Ora rientro"), 200 },
            { QStringLiteral("Luogo destinazione"), 250 },
            { QStringLiteral("Itinerario"), 350 },
            { QStringLiteral("Scopo del viaggio"), 250 },
            { QStringLiteral("Marca e modello veicolo"), 250 },
            { QStringLiteral("Targa"), 200 },
            { QStringLiteral("Conduttore"), 250 },
            { QStringLiteral("Conduttore supplementare"), 250 },
            { QStringLiteral("Altre persone a bordo"), 350 },
            { QStringLiteral("Tot. viaggiatori"), 200 },
            { QStringLiteral("Merce trasportata"), 300 },
            { QStringLiteral("Tot. litri"), 200 },
            { QStringLiteral("Importo totale"), 200 },
            { QStringLiteral("Km alla partenza"), 200 },
            { QStringLiteral("Km al rientro"), 200 },
            { QStringLiteral("Km percorsi"), 200 },
            { QStringLiteral("Viaggio in corso"), 180 },
        },
        help(),
    };
    return value;
}

// Builds a new HelpTopic on each call. setup() calls it once, while building its static value.
HelpTopic help()
{
    // The third paragraph names Viaggi.xls, the same file name setup() gives, and says each export
    // replaces that file.
    return {
        QStringLiteral("Esportazione registro viaggi in Excel"),
        {
            QStringLiteral(
                "Il pulsante Esporta archivio consente di esportare il registro annuale dei viaggi in un foglio di "
                "lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in grado di gestire i "
                "file in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft Office). Per ogni "
                "viaggio sono esportati le date e le ore di partenza e di rientro, la destinazione, l'itinerario, "
                "lo scopo, il veicolo, i conduttori, le persone e la merce a bordo, i totali dei rifornimenti, i "
                "chilometri e l'indicazione del viaggio in corso."),
            QStringLiteral(
                "Per avviare l'esportazione fare clic sull'icona di Excel e confermare. Al termine il programma "
                "chiede se si desidera aprire il file appena creato: rispondendo Sì, il foglio di lavoro viene aperto "
                "con il programma che sul computer gestisce i file in formato XLS."),
            QStringLiteral(
                "Il file Viaggi.xls si trova nella cartella di installazione del programma e viene sostituito a ogni "
                "nuova esportazione: per conservarlo, una volta aperto lo si può salvare con un nome a scelta "
                "tramite il comando Salva con nome del programma di calcolo."),
        },
    };
}

} // namespace TripExport
