#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace FuelUse {
struct Report;
}

// The three fuel charts as plain data: categories (months or plates), the values
// of each series over them and the text shown when the pointer rests on a value.
// The chart window turns these into plots and prints them; nothing here draws.
// The structures are header-only, so the plotting module can take them without
// linking the core.
namespace FuelCharts {

struct Series {
    enum class Kind { Bars, Line };
    // Primary and secondary colours of the program's look, chosen by the plot.
    enum class Tone { Primary, Secondary };

    QString name; // as the legend shows it
    Kind kind = Kind::Bars;
    Tone tone = Tone::Primary;
    bool rightAxis = false; // read against the right-hand value axis
    QList<double> values; // one per category
    QStringList tips; // one per category
};

struct Axis {
    QString title;
    int decimals = 0; // of the axis' tick labels
};

struct Chart {
    QString tab; // the page's name in the window
    QString title; // above the chart, printed and saved
    QStringList categories;
    QList<Series> series;
    Axis left;
    Axis right; // unused when no series reads against it
    QString empty; // shown instead of a chart without categories
    QString note; // shown below the chart; empty when there is nothing to say
};

// Fuel cost (bars) and litres (line) for every month of the period, a month
// without trips at zero.
Chart monthly(const FuelUse::Report &report);
// Litres per 100 km and cost per km of each vehicle whose consumption can be
// worked out, the highest consumption first; the others are named in the note.
Chart consumption(const FuelUse::Report &report);
// Kilometres driven by each vehicle, the most first.
Chart kilometres(const FuelUse::Report &report);

// "€ 1234,50": an amount with two decimals.
QString euro(double value);

} // namespace FuelCharts
