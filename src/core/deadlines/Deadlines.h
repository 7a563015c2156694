#pragma once

#include "framework/HelpTopic.h"
#include "framework/ListLine.h"
#include "framework/ScanTally.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <string_view>

// The vehicle deadline monitor: which vehicles have an inspection, a service,
// an insurance or a road tax due within the next seven days or overdue.
namespace Deadlines {

enum class Kind { Revisione, Tagliando, Assicurazione, Bollo };

// What makes each of the four list windows.
struct KindInfo {
    Kind kind;
    QString windowName; // "frmScadRevisione"
    QString button; // the menu button that opens it
    QString buttonText;
    QString caption;
    std::string_view field; // the vehicle's deadline field
    QString printTitle;
    QString explanation; // the fixed line under the list
};

const QList<KindInfo> &kinds();
const KindInfo &info(Kind kind);

// A deadline is due from seven days before it on, both ends included, and stays
// due however long ago it passed.
bool isDue(const QDate &deadline, const QDate &today);
// The same with a notice of `days` days instead of seven.
bool isDueWithin(const QDate &deadline, const QDate &today, int days);

// One due deadline of one vehicle.
struct DueItem {
    Kind kind;
    QDate date;
    qint64 position; // the vehicle's 1-based place in the archive
    QString plate;
    QString vehicle; // make and model
};

// Every deadline of every kind due within `days` days of `today` or overdue, in
// file order and kind order. A vehicle with a deadline that is not a date still
// gives its other deadlines and is counted once in `tally`. Throws FileError when
// the archive cannot be opened.
QList<DueItem> dueItems(const QDate &today, int days, ScanTally &tally);

// How many vehicles have a deadline of one kind already passed, and how many have
// it due from today to the end of the notice period.
struct DueCount {
    int overdue = 0;
    int soon = 0;
    int total() const { return overdue + soon; }
};
struct DueCounts {
    std::array<DueCount, 4> kinds {}; // by Kind
    ScanTally tally; // vehicles with a deadline that is not a date, each once
    bool any() const;
};
// The counts over Parco_Automezzi.pro with a notice of `days` days, by the same
// rule as the lists. A missing archive counts nothing and is not created; one that
// cannot be opened counts nothing.
DueCounts dueCounts(const QDate &today, int days);

// "Revisione: 1 scaduta, 2 in scadenza": what is due of one kind, in words;
// empty when nothing is.
QString countText(Kind kind, const DueCount &count);

// The line under a list window for a notice of `days` days: the fixed line for
// seven days, the same sentence with the period changed otherwise.
QString explanation(Kind kind, int days);

// The list line of a due vehicle.
const LineLayout &lineLayout(Kind kind);

// The lines of the vehicles in Parco_Automezzi.pro (created empty when missing)
// whose deadline of this kind is due on `today` with a notice of `days` days, in
// the lists' order. A vehicle whose deadline is not a date is skipped and counted; a
// file that cannot be opened gives an empty list.
ListScan dueLines(Kind kind, const QDate &today, int days = 7);

// The menu's help.
HelpTopic help();

} // namespace Deadlines
