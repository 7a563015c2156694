#pragma once

#include "framework/ScanTally.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class RecordFile;

// Fuel use per vehicle over the trips that departed within a period: distance,
// litres and fuel cost added up by plate, with the consumption they give.
namespace FuelUse {

struct Vehicle {
    QString plate; // as the trips hold it; plates that differ only in a-z case are one vehicle
    QString vehicle; // make and model of its latest trip in the period
    int trips = 0;
    double kilometres = 0;
    double litres = 0;
    double cost = 0;

    // Nothing when no kilometre was driven.
    std::optional<double> litresPer100Km() const;
    std::optional<double> costPerKm() const;
};

struct Report {
    QList<Vehicle> vehicles; // by plate, a-z folded
    ScanTally tally; // trips whose dates or totals could not be read
};

// Departure dates from `from` to `to`, both included. Throws FileError when the
// trip file cannot be opened (a missing file is created empty).
Report byVehicle(const RecordFile &trips, const QDate &from, const QDate &to);
Report byVehicle(const QDate &from, const QDate &to);

} // namespace FuelUse
