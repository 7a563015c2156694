/*
 * Turns a fuel-use report into a table with one row per month, adding up trips, kilometres, litres
 * and cost as the rows are appended. Each total is formatted into a cell once and then used three
 * ways: as the named JSON totals, as the text footer lines, and as a last CSV row appended after
 * rendering.
 */
#include "MonthlyUse.h"

#include "costs/FuelUse.h"

#include <array>

namespace Cli {

QString monthlyUse(const FuelUse::Report &report, Format format)
{
    Table table;
    table.header = QStringList { QStringLiteral("Anno"), QStringLiteral("Mese"), QStringLiteral("Viaggi"),
        QStringLiteral("Km"), QStringLiteral("Litri"), QStringLiteral("Costo") };
    // Running sums over every month of the report, accumulated in the same loop that lists the
    // rows.
    int trips = 0;
    double kilometres = 0;
    double litres = 0;
    double cost = 0;
    for (const FuelUse::Month &month : report.months) {
        table.rows.append({ Cell::fromNumber(month.year), Cell::fromNumber(month.month), Cell::fromNumber(month.trips),
            Cell::fromNumber(month.kilometres), Cell::fromNumber(month.litres), Cell::fromAmount(month.cost) });
        trips += month.trips;
        kilometres += month.kilometres;
        litres += month.litres;
        cost += month.cost;
    }
    // Each total becomes a cell once, so the footer, the JSON totals and the CSV row all show the
    // same formatting.
    const Cell tripsCell = Cell::fromNumber(trips);
    const Cell kmCell = Cell::fromNumber(kilometres);
    const Cell litresCell = Cell::fromNumber(litres);
    const Cell costCell = Cell::fromAmount(cost);
    table.totals = { { QStringLiteral("Viaggi"), tripsCell }, { QStringLiteral("Km"), kmCell },
        { QStringLiteral("Litri"), litresCell }, { QStringLiteral("Costo"), costCell } };
    table.footer = QStringList { QStringLiteral("Totale viaggi: ") + tripsCell.text,
        QStringLiteral("Totale km: ") + kmCell.text, QStringLiteral("Totale litri: ") + litresCell.text,
        QStringLiteral("Totale costo: \u20AC ") + costCell.text };
    QString out = render(table, format);
    // render() writes neither footer nor totals for CSV, so the totals row is appended here. The
    // empty second cell keeps its six cells under the six header columns.
    if (format == Format::Csv) {
        const std::array<QStringView, 6> totals { u"Totale", {}, tripsCell.text, kmCell.text, litresCell.text,
            costCell.text };
        appendCsvRow(out, totals);
    }
    return out;
}

} // namespace Cli
