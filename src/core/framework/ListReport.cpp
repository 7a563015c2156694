/*
 * Fills the list report design with the title, the print time and the joined lines, sizing the
 * body memo and its band to the number of lines.
 */
#include "ListReport.h"

#include "Report.h"
#include "Text.h"

namespace ListReport {

QString printedAt(const QDateTime &moment)
{
    return QStringLiteral("Stampa eseguita in data ") + Text::formatDate(moment.date()) + QStringLiteral(" alle ore ")
        + moment.time().toString(QStringLiteral("HH:mm:ss"));
}

void fill(Report &report, const QString &title, const QStringList &lines, const QDateTime &moment)
{
    report.memo(QStringLiteral("txtTitolo")).text = title;
    report.memo(QStringLiteral("txtPagina")).text = printedAt(moment);

    ReportObject &body = report.memo(QStringLiteral("txtRiepilogo"));
    body.text = lines.join(u'\n');
    // For example, 100 lines give a body of 1282.2 units and a band of 1292.2.
    body.rect.setHeight(double(lines.size()) * kLineHeight);
    report.band(QStringLiteral("MasterData")).height = body.rect.height() + 10;
}

} // namespace ListReport
