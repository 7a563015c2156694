#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Prints the lines of a search or list window through the list report
// ("Riepilogo dati"): title band, the lines in Courier New, the print date in the footer.
namespace ListReportPrint {
void print(QWidget *parent, const QString &title, const QStringList &lines);
}
