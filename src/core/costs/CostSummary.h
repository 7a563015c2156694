#pragma once

#include "framework/HelpTopic.h"
#include "framework/RawField.h"
#include "framework/ScanTally.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <string_view>

class RecordFile;

// The fuel and cost summary over the trip log: the trips that departed within a
// period and whose plate and destination contain the filters, one line each,
// with their litres, kilometres and fuel cost totalled. The window and the
// command-line program both call it.
namespace CostSummary {

struct Filters {
    QString plate; // contained in Targa, A-Z folded; as typed, blanks included
    QString destination; // contained in Luogo, likewise
    QDate from; // departure dates from `from` to `to`, both included
    QDate to;
};

// The filters in use: those whose trimmed text is not empty (0, 1 or 2).
int filtersInUse(const Filters &filters);

// A listed trip as its record holds it: what leaves the program (CSV, JSON)
// is built from these fields, whole, not from the list line.
struct Trip {
    QString departure; // "dd/mm/yyyy"
    QString returned; // "dd/mm/yyyy", or empty
    QString destination;
    QString vehicle;
    QString plate;
    double litres = 0; // the values the totals add up
    double kilometres = 0;
    double cost = 0;
};

struct Summary {
    LineSet lines; // in list order: sorted with a-z taken as capitals
    QList<Trip> trips; // line by line, when asked for
    double litres = 0;
    double kilometres = 0;
    double cost = 0;
    // Listed trips whose kilometres stay out of the kilometre total.
    int kmInProgress = 0;
    int kmNegative = 0;
    ScanTally tally; // trips that could not be read and were left out

    QString litresText() const;
    QString kilometresText() const;
    QString costText() const; // an amount: two decimals at least
    // Which listed trips' kilometres the total leaves out, and why; empty when none.
    QString kmLeftOutText() const;
};

// Whether a trip's kilometres count in a kilometre total. A trip still under
// way has no distance yet, and a negative distance (a return reading below the
// departure reading, as older versions stored for trips in progress) would only
// lower the total: both are left out.
enum class KmCount { Counted, InProgress, Negative };
KmCount kmCount(bool inProgress, double kilometres);
// The same on the record's InCorso bytes ("S\xEC" is "Sì" in Windows-1252).
KmCount kmCount(std::string_view inCorso, double kilometres);

// What the summary, the consumption figures and the charts take from one trip
// record: the filters and the period decide whether it is in, and its departure
// and totals are read once. Every scan over the trips for these reports goes
// through here, so they all keep and leave out the same trips.
class Selection {
public:
    explicit Selection(const Filters &filters);

    enum class Verdict { Out, Unreadable, In };
    struct Values {
        int departure = 0; // yyyymmdd
        double litres = 0;
        double kilometres = 0; // as stored
        double cost = 0;
        KmCount km = KmCount::Counted;
    };
    // In: the trip passes the filters and departed in the period, and `values`
    // holds what it adds. Unreadable: it passes the filters but its departure
    // date, or (in the period) one of its totals, cannot be read.
    Verdict take(const char *record, Values &values) const;

private:
    RawField::Needle m_plate;
    RawField::Needle m_destination;
    int m_wanted = 0;
    int m_from = 0;
    int m_to = 0;
};

// Scans the trip file. A trip that passes the filters but whose departure date
// is not a date, or that falls in the period but whose LitriTot, KmPercorsi or
// ImportoTot is not a number, is left out and counted in the tally; every other
// trip is still listed and totalled. Throws FileError when the file cannot be
// opened (a missing file is created empty).
// With `withTrips` the summary also keeps each listed trip's fields.
Summary compute(const RecordFile &trips, const Filters &filters, bool withTrips = false);
// The same over Registro_Viaggi.pro in the program folder.
Summary compute(const Filters &filters, bool withTrips = false);

// The list line of a trip record.
QString lineText(const QByteArray &record);
// A list line cut back into its eight columns, trimmed: departure, return,
// destination, vehicle, plate, litres, kilometres, cost (as far as the line's
// columns hold them). The views point into `line`.
std::array<QStringView, 8> lineCellViews(QStringView line);
QStringList lineCells(const QString &line);

// "Dal   dd/mm/yyyy   al   dd/mm/yyyy"
QString intervalText(const QString &from, const QString &to);
// The print's title for the plate shown in the header.
QString printTitle(const QString &plateHeader);
// The printed memo: the list's lines, then the separator, period and totals,
// and the note on left-out kilometres when there is one (in lines of at most
// 150 characters).
QStringList printLines(const QStringList &lines, const QString &interval, const QString &litres,
    const QString &kilometres, const QString &cost, const QString &kmNote = {});

HelpTopic help();

} // namespace CostSummary
