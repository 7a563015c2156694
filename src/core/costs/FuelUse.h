#pragma once

#include "CostSummary.h"

#include "framework/HelpTopic.h"
#include "framework/ScanTally.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class RecordFile;

// Fuel use over the trips that departed within a period and pass the summary's
// plate and destination filters: distance, litres and fuel cost added up by
// plate and by month, with the consumption they give. The command line and the
// chart window both show these figures.
namespace FuelUse {

struct Vehicle {
    QString plate; // as the trips hold it; plates that differ only in a-z case are one vehicle
    QString vehicle; // make and model of its latest trip in the period
    int trips = 0;
    // The totals, as the cost summary adds them: every trip's litres and cost,
    // the kilometres of the trips whose distance counts.
    double kilometres = 0;
    double litres = 0;
    double cost = 0;
    // What the ratios divide: only the completed trips with a positive distance,
    // so the fuel of a trip still under way (whose kilometres are not known yet)
    // never raises a vehicle's consumption.
    int ratedTrips = 0;
    double ratedKilometres = 0;
    double ratedLitres = 0;
    double ratedCost = 0;

    // Nothing when no completed trip with a positive distance was driven.
    std::optional<double> litresPer100Km() const;
    std::optional<double> costPerKm() const;
};

// One month of the period, from its first to its last; a month in which no trip
// departed is here with zeros.
struct Month {
    int year = 0;
    int month = 0; // 1..12
    int trips = 0;
    double kilometres = 0; // as the summary's total counts them
    double litres = 0;
    double cost = 0;
};

struct Report {
    QList<Vehicle> vehicles; // by plate, a-z folded
    QList<Month> months; // in calendar order
    ScanTally tally; // trips whose dates or totals could not be read, counted once
};

// One scan over the trip file with the summary's selection. Throws FileError
// when the trip file cannot be opened (a missing file is created empty).
Report compute(const RecordFile &trips, const CostSummary::Filters &filters);
Report compute(const CostSummary::Filters &filters);

// Departure dates from `from` to `to`, both included, no other filter.
Report byVehicle(const RecordFile &trips, const QDate &from, const QDate &to);
Report byVehicle(const QDate &from, const QDate &to);

// The vehicles whose consumption can be worked out, the highest litres per
// 100 km first (then the higher cost per km, then the plate).
QList<Vehicle> byConsumption(const QList<Vehicle> &vehicles);
// The vehicles whose consumption cannot be worked out, by plate.
QList<Vehicle> withoutConsumption(const QList<Vehicle> &vehicles);
// Every vehicle, the most kilometres first (then by plate).
QList<Vehicle> byKilometres(const QList<Vehicle> &vehicles);

// "Gen", "Feb", ... with the year after it when the months span several years.
QString monthLabel(const Month &month, bool withYear);
// "Gennaio 2026"
QString monthName(const Month &month);
bool spansYears(const QList<Month> &months);

// The help of the chart window.
HelpTopic chartsHelp();

} // namespace FuelUse
