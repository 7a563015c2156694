/*
 * Drives the fuel-charts window TfrmGraficiConsumi through QtTest on trips from the CostTrips
 * fixture, written into a temporary program folder. Each test builds a Window, which makes that
 * folder current, installs the message recorder and shows the window for a period. The checks read
 * the series, axes and labels the window built and compare them with FuelUse::compute and with the
 * command-line program's JSON. They also follow saving and printing into the files those produce.
 * The clock is fixed and the charts module path set once for the run, and cleanup drops the file
 * and print hooks after each test.
 */
#include "CostTrips.h"
#include "PdfTools.h"
#include "TestSupport.h"

#include "costs/ChartPlot.h"
#include "costs/FuelUse.h"
#include "costs/GraficiConsumi.h"
#include "costs/MenuRiepCosti.h"
#include "costs/RiepCosti.h"
#include "framework/Clock.h"
#include "framework/FieldEdit.h"
#include "framework/FileDialogs.h"
#include "framework/ReportOutput.h"
#include "framework/SvgPicture.h"
#include "framework/Text.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QValueAxis>
#include <QtTest>

using CostSummary::Filters;

namespace {

// The parsed date is dereferenced without a check, so only valid literals may be passed here.
QDate date(const char *text) { return *Text::parseDate(QString::fromLatin1(text)); }

Filters firstHalf(const QString &plate = {}, const QString &destination = {})
{
    // The period is the first half of the year; both filters default to empty, which keeps every
    // trip.
    return { plate, destination, date("01/01/2026"), date("30/06/2026") };
}

// The window over the fixture's trips, shown, with its first messages said.
struct Window {
    // Members are built in order: the folder is current before the recorder and the window exist,
    // and the recorder is in place before the window can show anything. The trips are added after
    // construction and read when setFilters runs.
    explicit Window(const Filters &filters, const QList<TripFields> &trips = fuelUseTrips())
    {
        addTrips(trips);
        window.setFilters(filters);
        window.show();
        // Without this, the warning about unreadable trips would not have been shown yet when a
        // test first counts messages.
        QCoreApplication::processEvents(); // the message after the fill
    }

    QWidget *page(int index) const { return window.tabGrafici->widget(index); }
    QChart *chart(int index) const
    {
        // Gives nullptr when the page shows a label instead of a chart, as in periodWithoutTrips
        // and withoutTheModule.
        auto *view = page(index)->findChild<QChartView *>();
        return view ? view->chart() : nullptr;
    }

    TempProgramFolder folder;
    MessageRecorder messages;
    // Declared last, so it is destroyed first: the window goes before the recorder and the folder
    // it used.
    TfrmGraficiConsumi window;
};

QList<double> barValues(const QBarSet *set)
{
    QList<double> values;
    for (int i = 0; i < set->count(); ++i)
        values.append(set->at(i));
    return values;
}

QList<double> lineValues(const QLineSeries *line)
{
    QList<double> values;
    for (const QPointF &point : line->points())
        values.append(point.y());
    return values;
}

// Values to two decimals, to compare computed ratios with figures worked out by hand.
QList<double> rounded(const QList<double> &values)
{
    QList<double> out;
    for (double v : values)
        out.append(std::round(v * 100.0) / 100.0);
    return out;
}

// The bars a chart shows for the series named `name`, whatever place it holds.
const QBarSet *barSet(QChart *chart, const QString &name)
{
    for (QAbstractSeries *series : chart->series())
        if (auto *bars = qobject_cast<QBarSeries *>(series))
            for (QBarSet *set : bars->barSets())
                if (set->label() == name)
                    return set;
    // Gives nullptr when no bar series has a set with that label; hoverText relies on this to fall
    // back to the line series.
    return nullptr;
}

QStringList categoriesOf(QChart *chart)
{
    const auto axes = chart->axes(Qt::Horizontal);
    // The first horizontal axis is taken to be the category axis; the list is empty when the chart
    // has no such axis.
    return axes.isEmpty() ? QStringList() : static_cast<QBarCategoryAxis *>(axes.first())->categories();
}

QJsonArray cliRows(const QString &folder, const QStringList &more)
{
    QProcess cli;
    // The period passed matches firstHalf, so the command line sees the same trips as the window;
    // more adds the switches of each call.
    cli.start(QStringLiteral(TORNEVO_CLI),
        QStringList {
            "consumi", "--cartella", folder, "--dal", "01/01/2026", "--al", "30/06/2026", "--formato", "json" }
            + more);
    // A program that does not finish within a minute gives an empty array, which then fails the
    // size checks.
    if (!cli.waitForFinished(60000))
        return {};
    // The monthly rows come with their totals beside them; the vehicles alone.
    const QJsonDocument json = QJsonDocument::fromJson(cli.readAllStandardOutput());
    return json.isArray() ? json.array() : json.object().value(QStringLiteral("righe")).toArray();
}

} // namespace

// The chart window: the figures it plots come from the shared fuel-use scan, the
// plots show them with their hover texts, and print and save give whole files.
class TestGraficiConsumi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The fixed clock makes the print date on the reports predictable, as the PDF check in
        // save expects.
        Clock::setFixed(QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0)));
        // Points the chart plotting at the built module; withoutTheModule changes this path and
        // sets it back.
        ChartPlot::setModulePath(QStringLiteral(TORNEVO_CHARTS_MODULE));
    }
    void cleanupTestCase() { Clock::setFixed({}); }
    void cleanup()
    {
        // Dropped after each test, so a chooser or print hook that captured a finished test's
        // locals by reference is never called again.
        ReportOutput::setDialogHook({});
        FileDialogs::setChooser({});
    }

    // Every month of the period is a category, the empty ones at zero; the
    // filters keep the same trips as the summary.
    void monthlySeries_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QList<double>>("cost");
        QTest::addColumn<QList<double>>("litres");

        // Every month of the half year has a place; February has no trip and stays at zero in both
        // series.
        QTest::newRow("every trip") << ""
                                    << "" << QList<double> { 122.5, 0, 79, 17.5, 26, 18 }
                                    << QList<double> { 70, 0, 45, 10, 15, 10 };
        // January's first trip is filtered out, the month stays at zero.
        QTest::newRow("one plate") << "zz9"
                                   << "" << QList<double> { 52.5, 0, 0, 0, 26, 0 }
                                   << QList<double> { 30, 0, 0, 0, 15, 0 };
        // Both filters at once leave a single trip, in March.
        QTest::newRow("plate and destination")
            << "AB"
            << "Roma" << QList<double> { 0, 0, 35, 0, 0, 0 } << QList<double> { 0, 0, 20, 0, 0, 0 };
    }
    void monthlySeries()
    {
        QFETCH(QString, plate);
        QFETCH(QString, destination);
        QFETCH(QList<double>, cost);
        QFETCH(QList<double>, litres);
        Window w(firstHalf(plate, destination));

        QCOMPARE(w.window.tabGrafici->count(), 3);
        QCOMPARE(w.window.tabGrafici->tabText(0), QStringLiteral("Per mese"));
        QChart *chart = w.chart(0);
        QVERIFY(chart);
        // The categories are the Italian month abbreviations, one for each month of the period.
        QCOMPARE(categoriesOf(chart), QStringList({ "Gen", "Feb", "Mar", "Apr", "Mag", "Giu" }));
        const QBarSet *bars = barSet(chart, QStringLiteral("Costo carburante (\u20AC)"));
        QVERIFY(bars);
        QCOMPARE(barValues(bars), cost);
        QLineSeries *line = nullptr;
        for (QAbstractSeries *series : chart->series())
            if (auto *found = qobject_cast<QLineSeries *>(series))
                line = found;
        QVERIFY(line);
        QCOMPARE(line->name(), QStringLiteral("Litri di carburante"));
        QCOMPARE(lineValues(line), litres);
        // The two axes read against each other: cost on the left, litres on the right.
        QCOMPARE(chart->axes(Qt::Vertical).size(), 2);
        QCOMPARE(w.window.lblIntervallo->text(), CostSummary::intervalText("01/01/2026", "30/06/2026"));
        // The heading shows the plate filter, or dashes when there is none.
        QCOMPARE(w.window.titTipologia->text(), plate.isEmpty() ? QStringLiteral("- - -") : plate);
    }

    // The consumption counts only completed trips with a distance, highest first;
    // the kilometres count every vehicle, the most first.
    void vehicleSeries()
    {
        Window w(firstHalf());
        QChart *consumption = w.chart(1);
        QVERIFY(consumption);
        // AB123CD: 70 l over 900 km, 123,00 €; ZZ999ZZ: 45 l over 300 km, 78,50 €.
        // CC333CC has a trip under way and a trip of 0 km: no consumption.
        QCOMPARE(categoriesOf(consumption), QStringList({ "ZZ999ZZ", "AB123CD" }));
        const QBarSet *perKm100 = barSet(consumption, QStringLiteral("Litri per 100 km"));
        const QBarSet *perKm = barSet(consumption, QStringLiteral("Costo per km (\u20AC)"));
        QVERIFY(perKm100 && perKm);
        // 45 / 300 * 100 = 15.0 and 70 / 900 * 100 ≈ 7.78; these values also set the order of the
        // categories above.
        QCOMPARE(rounded(barValues(perKm100)), QList<double>({ 15.0, 7.78 }));
        // 78.50 / 300 ≈ 0.262 rounds to 0.26, and 123.00 / 900 ≈ 0.137 rounds to 0.14.
        QCOMPARE(rounded(barValues(perKm)), QList<double>({ 0.26, 0.14 }));
        // Two entries in the legend, not the empty places beside the bars.
        int legend = 0;
        for (QLegendMarker *marker : consumption->legend()->markers())
            legend += marker->isVisible();
        QCOMPARE(legend, 2);
        auto *note = w.page(1)->findChild<QLabel *>(QStringLiteral("lblNota"));
        // The note on the consumption page names the vehicle left out of it.
        QVERIFY(note && !note->isHidden());
        QVERIFY2(note->text().contains(QStringLiteral("CC333CC")), qPrintable(note->text()));

        QChart *kilometres = w.chart(2);
        QVERIFY(kilometres);
        // Kilometres count every vehicle, so CC333CC appears with 0 km, after 900 and 300.
        QCOMPARE(categoriesOf(kilometres), QStringList({ "AB123CD", "ZZ999ZZ", "CC333CC" }));
        QCOMPARE(barValues(barSet(kilometres, QStringLiteral("Km percorsi"))), QList<double>({ 900, 300, 0 }));
        // With no vehicle left out, the kilometres page keeps its note hidden.
        QVERIFY(w.page(2)->findChild<QLabel *>(QStringLiteral("lblNota"))->isHidden());
    }

    // The two unreadable trips of the period are skipped and said once.
    void unreadableTripsSaidOnce()
    {
        Window w(firstHalf());
        // The unreadable trips give a single warning at opening, with the same text that
        // FuelUse::compute produces.
        QCOMPARE(w.messages.shown().size(), 1);
        QCOMPARE(w.messages.lastKind(), Messages::Kind::Warning);
        QCOMPARE(w.messages.last(), FuelUse::compute(firstHalf()).tally.message());
        QVERIFY(w.messages.last().contains(QStringLiteral("2 schede")));
        // Changing tab must not repeat the warning.
        w.window.tabGrafici->setCurrentIndex(2);
        QCoreApplication::processEvents();
        QCOMPARE(w.messages.shown().size(), 1);

        // A clean archive says nothing.
        Window clean(firstHalf(), { trip("10/01/2026", "AB123CD", "Milano", "40", "500", "70,00") });
        QVERIFY(clean.messages.shown().isEmpty());
    }

    // The value under the pointer, in Italian with the euro sign and a decimal comma.
    void hoverText_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("series");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");

        // Index 2 is March, the third category; the number of trips is shown next to the amount.
        QTest::newRow("month cost") << 0 << QStringLiteral("Costo carburante (\u20AC)") << 2
                                    << QStringLiteral("Marzo 2026: costo carburante \u20AC 79,00 (2 viaggi)");
        QTest::newRow("empty month") << 0 << QStringLiteral("Costo carburante (\u20AC)") << 1
                                     << QStringLiteral("Febbraio 2026: costo carburante \u20AC 0,00 (0 viaggi)");
        // Litres are shown without decimals.
        QTest::newRow("month litres") << 0 << QStringLiteral("Litri di carburante") << 0
                                      << QStringLiteral("Gennaio 2026: litri di carburante 70 (2 viaggi)");
        // Index 1 in the consumption chart is AB123CD, second after the sort; 70 / 900 * 100 shows
        // as 7,78.
        QTest::newRow("consumption") << 1 << QStringLiteral("Litri per 100 km") << 1
                                     << QStringLiteral("AB123CD (Fiat Dobl\u00F2): 7,78 litri per 100 km "
                                                       "(3 viaggi conclusi, 900 km)");
        // Cost per km shows three decimals: 78.50 / 300 ≈ 0.2617 becomes 0,262.
        QTest::newRow("cost per km") << 1 << QStringLiteral("Costo per km (\u20AC)") << 0
                                     << QStringLiteral("ZZ999ZZ (Fiat Ducato): \u20AC 0,262 per km "
                                                       "(2 viaggi conclusi, 300 km)");
        QTest::newRow("kilometres") << 2 << QStringLiteral("Km percorsi") << 2
                                    << QStringLiteral("CC333CC (Fiat Ducato): 0 km percorsi (2 viaggi)");
    }
    void hoverText()
    {
        QFETCH(int, page);
        QFETCH(QString, series);
        QFETCH(int, index);
        QFETCH(QString, text);
        Window w(firstHalf());
        w.window.tabGrafici->setCurrentIndex(page);
        QChart *chart = w.chart(page);
        auto *view = w.page(page)->findChild<QChartView *>();
        QVERIFY(chart && view);
        // Bar sets and line series report hovering through different signals, so the test emits
        // the matching one directly instead of moving the pointer.
        if (const QBarSet *set = barSet(chart, series)) {
            emit const_cast<QBarSet *>(set)->hovered(true, index);
            QCOMPARE(view->toolTip(), text);
            emit const_cast<QBarSet *>(set)->hovered(false, index);
        } else {
            QLineSeries *line = nullptr;
            for (QAbstractSeries *s : chart->series())
                if (s->name() == series)
                    line = qobject_cast<QLineSeries *>(s);
            QVERIFY(line);
            emit line->hovered(line->at(index), true);
            QCOMPARE(view->toolTip(), text);
            emit line->hovered(line->at(index), false);
        }
        // Leaving the bar or point must clear the tooltip again.
        QCOMPARE(view->toolTip(), QString());
    }

    // The window plots what the fuel-use scan and the command line give on the
    // same archive, month by month and vehicle by vehicle.
    void sameFiguresAsTheCommandLine()
    {
        Window w(firstHalf());
        const QList<FuelCharts::Chart> &charts = w.window.charts();
        // The window's own figures, the scan's report and the command line's rows are compared
        // with one another.
        const FuelUse::Report report = FuelUse::compute(firstHalf());

        const QJsonArray months = cliRows(w.folder.path(), { "--mensile" });
        QCOMPARE(months.size(), report.months.size());
        QCOMPARE(charts.at(0).categories.size(), months.size());
        for (qsizetype i = 0; i < months.size(); ++i) {
            const QJsonObject row = months.at(i).toObject();
            // Row i of the JSON lines up with category i and with report month i, which the Mese
            // field confirms.
            QCOMPARE(charts.at(0).series.at(0).values.at(i), row.value("Costo").toDouble());
            QCOMPARE(charts.at(0).series.at(1).values.at(i), row.value("Litri").toDouble());
            QCOMPARE(report.months.at(i).month, row.value("Mese").toInt());
        }
        // The plotted bars must equal the window's data, which completes the chain from scan to
        // screen.
        QCOMPARE(barValues(barSet(w.chart(0), QStringLiteral("Costo carburante (\u20AC)"))),
            charts.at(0).series.at(0).values);

        const QJsonArray vehicles = cliRows(w.folder.path(), {});
        // Three vehicles come back from the command line, CC333CC included.
        QCOMPARE(vehicles.size(), 3);
        int rated = 0;
        for (const QJsonValue &value : vehicles) {
            const QJsonObject row = value.toObject();
            const QString plate = row.value("Targa").toString();
            const qsizetype km = charts.at(2).categories.indexOf(plate);
            QVERIFY2(km >= 0, qPrintable(plate));
            QCOMPARE(charts.at(2).series.at(0).values.at(km), row.value("Km").toDouble());
            const qsizetype at = charts.at(1).categories.indexOf(plate);
            // A null Litri/100 km marks a vehicle without a rating, and such a vehicle must be
            // missing from the consumption chart.
            if (row.value("Litri/100 km").isNull()) {
                QCOMPARE(at, -1);
                continue;
            }
            ++rated;
            QVERIFY2(at >= 0, qPrintable(plate));
            // Chart values are rounded to two decimals before being compared with the command
            // line's figures.
            QCOMPARE(
                rounded({ charts.at(1).series.at(0).values.at(at) }).first(), row.value("Litri/100 km").toDouble());
            QCOMPARE(rounded({ charts.at(1).series.at(1).values.at(at) }).first(), row.value("Costo/km").toDouble());
        }
        // Exactly two vehicles are rated, which matches vehicleSeries.
        QCOMPARE(rated, 2);
    }

    // A period without trips: each page says so instead of an empty plot.
    void periodWithoutTrips()
    {
        // The only trip lies outside the August period, and no message is expected.
        Window w({ {}, {}, date("01/08/2026"), date("31/08/2026") },
            { trip("10/01/2026", "AB123CD", "Milano", "40", "500", "70,00") });
        QVERIFY(w.messages.shown().isEmpty());
        QCOMPARE(w.chart(0)->series().size(), 2); // August is there, at zero
        for (int page : { 1, 2 }) {
            // Pages 1 and 2 must hold the lblVuoto label and no chart view.
            QVERIFY(!w.chart(page));
            auto *empty = w.page(page)->findChild<QLabel *>(QStringLiteral("lblVuoto"));
            QVERIFY(empty);
            QCOMPARE(empty->text(), QStringLiteral("Nessun viaggio nell'intervallo selezionato."));
        }
    }

    // A refund typed as a negative amount shows below zero, not cut off at the axis.
    void negativeAmountBelowZero()
    {
        Window w(firstHalf(),
            { trip("10/01/2026", "AB123CD", "Milano", "0", "0", "-20,00"),
                trip("10/02/2026", "AB123CD", "Milano", "40", "500", "70,00") });
        QChart *chart = w.chart(0);
        QCOMPARE(barValues(barSet(chart, QStringLiteral("Costo carburante (\u20AC)"))).first(), -20.0);
        // The first vertical axis is the cost, the last one the litres, as in monthlySeries.
        auto *cost = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).first());
        QVERIFY(cost);
        QVERIFY(cost->min() <= -20);
        QVERIFY(cost->max() >= 70);
        // The litres axis has nothing below zero and starts there.
        QCOMPARE(qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).last())->min(), 0.0);
    }

    // PNG: the page of the chart shown; PDF: the three charts, one a page. Both
    // replace an older file whole, and a file that cannot be written is said.
    void save_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pages");
        QTest::newRow("png") << "grafico.png" << 1;
        // The uppercase extension must still select PDF.
        QTest::newRow("pdf") << "grafici.PDF" << 3;
        // A name without an extension is saved as PNG with ".png" added, so the older file checked
        // is target plus that suffix.
        QTest::newRow("no extension") << "grafico" << 1;
    }
    void save()
    {
        QFETCH(QString, name);
        QFETCH(int, pages);
        Window w(firstHalf());
        w.messages.clear();
        // The consumption page is made current, so the PNG must hold that chart.
        w.window.tabGrafici->setCurrentIndex(1);
        QString target = w.folder.file(name);
        QFile old(name == "grafico" ? target + ".png" : target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("older");
        old.close();
        FileDialogs::Request asked;
        // target is captured by reference, so reassigning it below changes what the second save
        // receives.
        FileDialogs::setChooser([&](const FileDialogs::Request &request) {
            asked = request;
            return target;
        });
        QTest::mouseClick(w.window.btnSalva, Qt::LeftButton);
        QCOMPARE(asked.kind, FileDialogs::Request::Kind::Save);
        QVERIFY(w.messages.shown().isEmpty());
        const QByteArray bytes = readFileBytes(old.fileName());
        if (pages == 1) {
            // Checks the eight-byte PNG signature.
            QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
            const QImage image = QImage::fromData(bytes, "PNG");
            // 297 mm / 25.4 * 150 ≈ 1753.9 rounds to 1754, and 210 mm gives ≈ 1240.2, so 1240.
            QCOMPARE(image.size(), QSize(1754, 1240)); // A4 landscape at 150 dpi
            // The chart is drawn: the page holds the primary colour of the bars.
            bool bars = false;
            // The scan starts 200 pixels down and 100 in, steps four pixels at a time, and stops
            // at the first pixel in the bar colour.
            for (int y = 200; y < image.height() && !bars; y += 4)
                for (int x = 100; x < image.width() && !bars; x += 4)
                    bars = image.pixelColor(x, y) == QColor(0x4A, 0x6F, 0xA5);
            QVERIFY(bars);
        } else {
            QVERIFY(bytes.startsWith("%PDF"));
            const QStringList text = pdfPages(old.fileName());
            QCOMPARE(text.size(), pages);
            QVERIFY(text.at(0).contains(QStringLiteral("Costo e litri di carburante per mese")));
            QVERIFY(text.at(1).contains(QStringLiteral("CC333CC")));
            QVERIFY(text.at(2).contains(QStringLiteral("Km percorsi per veicolo")));
            // The last page carries the print date taken from the fixed clock.
            QVERIFY(text.at(2).contains(QStringLiteral("Stampa eseguita in data 20/05/2026")));
        }
        // Nothing but the file itself is left in the folder.
        const QStringList left = QDir(w.folder.path()).entryList(QDir::Files);
        // A temporary file left behind by the save would raise the count above two.
        QVERIFY2(left.size() == 2, qPrintable(left.join(u' '))); // the trip log and the file

        // A folder that does not exist makes the write fail, which must give exactly one warning.
        target = w.folder.file(QStringLiteral("assente/") + name);
        QTest::mouseClick(w.window.btnSalva, Qt::LeftButton);
        QCOMPARE(w.messages.shown().size(), 1);
        QVERIFY(w.messages.last().startsWith(QStringLiteral("Attenzione: non \u00e8 stato possibile salvare")));
    }

    // Printing goes through the program's print dialog: three landscape pages.
    void print()
    {
        Window w(firstHalf());
        const QString pdf = w.folder.file(QStringLiteral("stampa.pdf"));
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        ReportOutput::setDialogHook([&](ReportOutput::Dialog dialog, QPrinter &printer) {
            // Only the print dialog is answered; for any other dialog the hook returns false.
            if (dialog != ReportOutput::Dialog::Print)
                return false;
            // The orientation is read before the output is redirected, so it is the one the window
            // chose.
            orientation = printer.pageLayout().orientation();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        QTest::mouseClick(w.window.btnStampa, Qt::LeftButton);
        QCOMPARE(orientation, QPageLayout::Landscape);
        const QStringList pages = pdfPages(pdf);
        QCOMPARE(pages.size(), 3);
        QVERIFY(pages.at(1).contains(QStringLiteral("Consumi per veicolo")));
        // The first page must carry the end of the period.
        QVERIFY(pages.at(0).contains(QStringLiteral("30/06/2026")));
        QCOMPARE(w.messages.shown().size(), 1); // only the unreadable trips, when the window opened
    }

    // From the selection: the same period and filters; from the summary: the
    // period and filters it shows.
    void openedFromSelectionAndSummary()
    {
        TempProgramFolder folder;
        addTrips(fuelUseTrips());
        MessageRecorder messages;
        TfrmMenuRiepCosti menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        QVERIFY(!menu.btnGrafici->toolTip().isEmpty());
        // "AB" is the plate filter, and the four combos pick the first half of the year.
        menu.txtCliente->setText(QStringLiteral("AB"));
        for (auto [combo, text] :
            { std::pair { menu.txtGiornoInizio, "01" }, std::pair { menu.txtMeseInizio, "Gennaio" },
                std::pair { menu.txtGiornoFine, "30" }, std::pair { menu.txtMeseFine, "Giugno" } })
            combo->setCurrentIndex(combo->findText(QString::fromLatin1(text)));

        QStringList fromMenu;
        // The menu opens the charts with exec(), so the window is read and closed from the
        // watcher. A failing QVERIFY here only leaves the lambda, and the empty list then fails
        // the comparison below.
        whenModalShown([&](QWidget *modal) {
            auto *charts = qobject_cast<TfrmGraficiConsumi *>(modal);
            QVERIFY(charts);
            fromMenu = charts->charts().at(2).categories;
            fromMenu << charts->titTipologia->text() << charts->lblIntervallo->text();
            charts->btnEsci->click();
        });
        QTest::mouseClick(menu.btnGrafici, Qt::LeftButton);
        // Only AB123CD matches "AB"; the heading and the interval follow the menu's choices.
        QCOMPARE(fromMenu, QStringList({ "AB123CD", "AB", CostSummary::intervalText("01/01/2026", "30/06/2026") }));
        // The wait label must be hidden again once the charts window has closed.
        QVERIFY(menu.lblAttendere->isHidden());

        // A period that does not exist is refused as for the summary.
        menu.txtGiornoFine->setCurrentIndex(menu.txtGiornoFine->findText("31"));
        // A day past the end of June must be refused before any window opens.
        QTest::mouseClick(menu.btnGrafici, Qt::LeftButton);
        QVERIFY(messages.last().startsWith(QStringLiteral("Attenzione: la data 31/06/2026")));
        menu.txtGiornoFine->setCurrentIndex(menu.txtGiornoFine->findText("30"));

        QStringList fromSummary;
        // The summary is modal too, so a second watcher is set up from inside the first one,
        // before the summary's charts button is clicked.
        whenModalShown([&](QWidget *modal) {
            auto *summary = qobject_cast<TfrmRiepCosti *>(modal);
            QVERIFY(summary);
            QVERIFY(summary->btnGrafici->isEnabled());
            whenModalShown([&](QWidget *inner) {
                auto *charts = qobject_cast<TfrmGraficiConsumi *>(inner);
                QVERIFY(charts);
                // Six monthly values confirm that the summary passed on the whole period, not only
                // the filter.
                fromSummary = charts->charts().at(0).series.at(0).values.size() == 6 ? charts->charts().at(2).categories
                                                                                     : QStringList();
                charts->btnEsci->click();
            });
            QTest::mouseClick(summary->btnGrafici, Qt::LeftButton);
            // Closing the summary ends its exec(), which lets the click on btnVisualizza return.
            summary->btnEsci->click();
        });
        QTest::mouseClick(menu.btnVisualizza, Qt::LeftButton);
        QCOMPARE(fromSummary, QStringList({ "AB123CD" }));
    }

    // Without its module the window still opens, says so once together with
    // the unreadable trips, and prints what it has.
    void withoutTheModule()
    {
        // A path that cannot exist makes the module fail to load.
        ChartPlot::setModulePath(QStringLiteral("/nonexistent/tornevo_charts"));
        {
            Window w(firstHalf());
            QCOMPARE(w.messages.shown().size(), 1);
            // One message holds both the tally and the module notice, hence startsWith rather than
            // equality.
            QVERIFY(w.messages.last().startsWith(FuelUse::compute(firstHalf()).tally.message()));
            QVERIFY(w.messages.last().contains(QStringLiteral("modulo dei grafici")));
            for (int page = 0; page < 3; ++page) {
                QVERIFY(!w.page(page)->findChild<QChartView *>());
                QCOMPARE(w.page(page)->findChild<QLabel *>(QStringLiteral("lblVuoto"))->text(),
                    QStringLiteral("Grafico non disponibile."));
            }
            QCOMPARE(w.window.charts().at(0).series.at(0).values.size(), 6); // the figures are there
            const QString pdf = w.folder.file(QStringLiteral("grafici.pdf"));
            FileDialogs::setChooser([&](const FileDialogs::Request &) { return pdf; });
            QTest::mouseClick(w.window.btnSalva, Qt::LeftButton);
            // Saving as PDF without the module must still give three pages and no further message.
            QCOMPARE(pdfPages(pdf).size(), 3);
            QCOMPARE(w.messages.shown().size(), 1);
        }
        // Set back before the final check and before later tests; the scoped window is already
        // gone at this point.
        ChartPlot::setModulePath(QStringLiteral(TORNEVO_CHARTS_MODULE));
        Window again(firstHalf());
        // With the module restored, a new window must draw its charts again.
        QVERIFY(again.chart(0));
    }

    void help()
    {
        Window w(firstHalf());
        const ShownHelp shown = helpShownBy(w.window.imgGuida);
        QVERIFY(shown.shown);
        // The title and text come from FuelUse::chartsHelp, and the text must state which trips
        // the consumption counts.
        QCOMPARE(shown.title, FuelUse::chartsHelp().title);
        QVERIFY(shown.text.contains(QStringLiteral("solo i viaggi conclusi con km percorsi maggiori di zero")));
    }
};

QTEST_MAIN(TestGraficiConsumi)
#include "tst_graficiconsumi.moc"
