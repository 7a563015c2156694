// Prints the program's own help pages into the PDF guide (Guida.pdf) through the
// report engine. The build runs it whenever the core, and so the texts, change.
//
//   make_guide <output.pdf>

#include "costs/CostSummary.h"
#include "costs/FuelUse.h"
#include "deadlines/Deadlines.h"
#include "drivers/AnagraficaHelp.h"
#include "drivers/DriverSearch.h"
#include "fleet/AutoparcoHelp.h"
#include "fleet/VehicleSearch.h"
#include "framework/HelpTopic.h"
#include "framework/Report.h"
#include "scheduler/SchedulerLists.h"
#include "shell/ShellHelp.h"
#include "trips/ServiziHelp.h"
#include "trips/TripLists.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

// The guide's chapters, in print order: a new help page is one more line here.
using TopicSource = HelpTopic (*)();
const TopicSource kTopics[] = {
    &ShellHelp::launcherOverview,
    &autoparcoHelp,
    &VehicleExport::help,
    &Deadlines::help,
    &anagraficaHelp,
    &DriverExport::help,
    &SchedulerLists::schedulerHelp,
    &SchedulerLists::listsHelp,
    &SchedulerLists::exportHelp,
    &CostSummary::help,
    &FuelUse::chartsHelp,
    &serviziHelp,
    &TripExport::help,
};

ReportObject &memoOf(ReportBand &band, const QString &name)
{
    ReportObject *memo = band.findObject(name);
    if (!memo)
        throw ReportError("the guide's topic band has no " + name.toStdString());
    return *memo;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_guide <output.pdf>\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    try {
        Report guide = Report::load(QStringLiteral(":/reports/Guida.json"));
        const ReportBand topicBand = guide.takeBand(QStringLiteral("Argomento"));
        for (TopicSource source : kTopics) {
            const HelpTopic topic = source();
            ReportBand band = topicBand;
            memoOf(band, QStringLiteral("txtArgomento")).text = topic.title;
            memoOf(band, QStringLiteral("txtTesto")).text = topic.paragraphs.join(QStringLiteral("\n\n"));
            guide.appendBand(band);
        }
        guide.prepare();
        QDir().mkpath(QFileInfo(output).absolutePath());
        guide.savePdf(output);
    } catch (const ReportError &error) {
        std::fprintf(stderr, "make_guide: %s\n", error.what());
        return 1;
    }
    return 0;
}
