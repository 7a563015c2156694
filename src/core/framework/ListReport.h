#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class Report;

// The list report ("Riepilogo dati") of the search and list windows: the window's
// title on top, every list line in Courier New, the print date in each page's foot.
namespace ListReport {

inline constexpr double kLineHeight = 12.822; // report units per line of Courier New 8 pt
inline constexpr const char *kDesign = "RiepilogoDati.json"; // among the report designs

// "Stampa eseguita in data dd/mm/yyyy alle ore hh:mm:ss"
QString printedAt(const QDateTime &moment);

// Fills the design: title, footer, the lines as one tall band that the report
// splits over as many pages as it needs. Throws ReportError when the design lacks
// one of its objects.
void fill(Report &report, const QString &title, const QStringList &lines, const QDateTime &moment);

} // namespace ListReport
