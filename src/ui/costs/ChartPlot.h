#pragma once

#include "costs/FuelCharts.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QWidget;

// One chart of the chart window as a widget: the plot itself lives in a module
// beside the program, loaded when the first chart is shown, so the charting
// library costs nothing at start-up or to a user who never opens the charts.
class ChartPlot {
public:
    virtual ~ChartPlot() = default;

    // The chart on screen, a child of the parent it was made for; it scrolls
    // sideways when its categories need more room than the window gives.
    virtual QWidget *widget() const = 0;
    // The chart drawn afresh, at `size` in pixels (its texts at their screen
    // size), onto `target`: for printing and saving, whatever the window shows.
    virtual void render(QPainter &painter, const QRectF &target, const QSizeF &size) const = 0;

    // A plot of `chart` in `parent`; nothing when the module or its libraries
    // cannot be loaded.
    static std::unique_ptr<ChartPlot> create(const FuelCharts::Chart &chart, QWidget *parent);
    // Tests point this at the module they built; empty: beside the program.
    static void setModulePath(const QString &path);

    // What the module exports: ChartPlot *(const FuelCharts::Chart &, QWidget *parent).
    static constexpr char kModuleEntry[] = "tornevoCreateChartPlot";
};
