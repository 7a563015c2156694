#include "ChartPlot.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

QString &modulePath()
{
    static QString value;
    return value;
}

} // namespace

void ChartPlot::setModulePath(const QString &path) { modulePath() = path; }

std::unique_ptr<ChartPlot> ChartPlot::create(const FuelCharts::Chart &chart, QWidget *parent)
{
    using Create = ChartPlot *(*)(const FuelCharts::Chart &, QWidget *);
    // Loaded once for the whole run and never unloaded; a failed load is tried
    // again on the next chart, in case the module has come back.
    static Create create = nullptr;
    static QString loaded;
    const QString path = modulePath().isEmpty()
        ? QCoreApplication::applicationDirPath() + QStringLiteral("/tornevo_charts")
        : modulePath();
    if (!create || path != loaded) {
        create = reinterpret_cast<Create>(QLibrary::resolve(path, kModuleEntry));
        loaded = path;
    }
    if (!create)
        return {};
    return std::unique_ptr<ChartPlot>(create(chart, parent));
}
