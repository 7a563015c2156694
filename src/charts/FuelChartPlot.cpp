// The plots of the chart window, kept in a module of their own that the program
// loads when the first chart is shown: the charting library and the OpenGL
// libraries behind it then cost nothing at start-up.
#include "costs/ChartPlot.h"
#include "framework/ShellLook.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QCursor>
#include <QGraphicsScene>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using FuelCharts::Chart;
using FuelCharts::Series;

// Room a category needs across the chart, and beyond which its label is turned
// upright so that neighbouring plates do not run into each other.
constexpr int kCategoryWidth = 20;
constexpr int kUprightFrom = 12;
// What the axes, the legend and the plot margins take besides the categories.
constexpr int kChartFrame = 200;
// The widest a category gets: a chart of one or two vehicles stays the width
// of a few, in the middle, rather than one bar across the whole window.
constexpr int kWidestCategory = 110;
constexpr int kFewestCategories = 4;

int widestChart(qsizetype categories)
{
    return int(std::max<qsizetype>(categories, kFewestCategories)) * kWidestCategory + kChartFrame;
}

QColor toneColour(Series::Tone tone) { return tone == Series::Tone::Primary ? ShellLook::kSteel : ShellLook::kOrange; }

// Decimal comma and no thousands separator on the axes, as in the rest of the program.
QLocale axisLocale()
{
    QLocale locale(QLocale::Italian, QLocale::Italy);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// From zero, or from below it when a value is negative (a refund typed as a
// negative amount), to a little above the highest value.
QValueAxis *valueAxis(const FuelCharts::Axis &spec, double lowest, double highest)
{
    auto *axis = new QValueAxis;
    axis->setTitleText(spec.title);
    axis->setLabelFormat(QStringLiteral("%.") + QString::number(spec.decimals) + u'f');
    axis->setRange(std::min(0.0, lowest * 1.08), highest > 0 ? highest * 1.08 : 1);
    axis->applyNiceNumbers();
    if (lowest >= 0)
        axis->setMin(0);
    axis->setLabelsBrush(ShellLook::kNavy);
    axis->setTitleBrush(ShellLook::kNavy);
    axis->setGridLineColor(ShellLook::kTileBorder);
    return axis;
}

// The chart of `spec`; `hover` hears the text of the value under the pointer,
// or an empty text when the pointer leaves it.
QChart *buildChart(const Chart &spec, const std::function<void(const QString &)> &hover)
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setLocalizeNumbers(true);
    chart->setLocale(axisLocale());
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(4);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setLabelColor(ShellLook::kNavy);

    auto *categories = new QBarCategoryAxis;
    categories->append(spec.categories);
    categories->setLabelsBrush(ShellLook::kNavy);
    categories->setGridLineVisible(false);
    if (spec.categories.size() > kUprightFrom)
        categories->setLabelsAngle(-90);
    chart->addAxis(categories, Qt::AlignBottom);

    double lowest[2] = { 0, 0 };
    double highest[2] = { 0, 0 };
    for (const Series &s : spec.series) {
        for (double v : s.values) {
            lowest[s.rightAxis] = std::min(lowest[s.rightAxis], v);
            highest[s.rightAxis] = std::max(highest[s.rightAxis], v);
        }
    }
    QValueAxis *axes[2] = { valueAxis(spec.left, lowest[0], highest[0]), nullptr };
    chart->addAxis(axes[0], Qt::AlignLeft);
    if (std::any_of(spec.series.cbegin(), spec.series.cend(), [](const Series &s) { return s.rightAxis; })) {
        axes[1] = valueAxis(spec.right, lowest[1], highest[1]);
        axes[1]->setGridLineVisible(false);
        chart->addAxis(axes[1], Qt::AlignRight);
    }

    // Bars read against different axes are series of their own; the chart puts
    // the bars of its series side by side within each category.
    // A lone series of bars over a few categories gets slimmer bars; two series
    // keep theirs, as each is centred in its own half of the category.
    const auto barSeries = std::count_if(
        spec.series.cbegin(), spec.series.cend(), [](const Series &s) { return s.kind == Series::Kind::Bars; });
    const double barWidth
        = barSeries > 1 ? 0.8 : 0.8 * std::min(1.0, double(spec.categories.size()) / kFewestCategories);
    for (const Series &own : spec.series) {
        if (own.kind != Series::Kind::Bars)
            continue;
        auto *series = new QBarSeries;
        series->setBarWidth(barWidth);
        auto *set = new QBarSet(own.name);
        set->append(own.values);
        set->setColor(toneColour(own.tone));
        set->setBorderColor(toneColour(own.tone).darker(130));
        series->append(set);
        chart->addSeries(series);
        series->attachAxis(categories);
        series->attachAxis(axes[own.rightAxis && axes[1] ? 1 : 0]);
        if (hover) {
            QObject::connect(set, &QBarSet::hovered, chart,
                [hover, tips = own.tips](bool over, int index) { hover(over ? tips.value(index) : QString()); });
        }
    }
    for (const Series &s : spec.series) {
        if (s.kind != Series::Kind::Line)
            continue;
        auto *line = new QLineSeries;
        line->setName(s.name);
        for (qsizetype i = 0; i < s.values.size(); ++i)
            line->append(double(i), s.values.at(i));
        QPen pen(toneColour(s.tone));
        pen.setWidth(3);
        line->setPen(pen);
        line->setPointsVisible(true);
        chart->addSeries(line);
        line->attachAxis(categories);
        line->attachAxis(axes[s.rightAxis && axes[1] ? 1 : 0]);
        if (hover) {
            QObject::connect(
                line, &QLineSeries::hovered, chart, [hover, tips = s.tips](const QPointF &point, bool over) {
                    hover(over ? tips.value(qRound(point.x())) : QString());
                });
        }
    }
    return chart;
}

class FuelChartPlot : public ChartPlot {
public:
    FuelChartPlot(const Chart &spec, QWidget *parent) : m_spec(spec)
    {
        auto *area = new QScrollArea(parent);
        area->setObjectName(QStringLiteral("scrGrafico"));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }"));
        m_widget = area;
        if (spec.categories.isEmpty()) {
            auto *empty = new QLabel(spec.empty);
            empty->setObjectName(QStringLiteral("lblVuoto"));
            empty->setAlignment(Qt::AlignCenter);
            empty->setWordWrap(true);
            empty->setStyleSheet(QStringLiteral("color: #1F3A5F; font-size: 16px; background: white;"));
            area->setWidget(empty);
            return;
        }
        // The chart goes to the view as it is made: a view made empty would make a
        // chart of its own and leave it behind when given this one.
        auto shownBy = std::make_shared<QPointer<QChartView>>();
        QChart *chart = buildChart(spec, [shownBy](const QString &text) {
            QChartView *view = *shownBy;
            if (!view)
                return;
            // The text stays on the view while the pointer is over the value, so
            // the usual tooltip shows it again after a pause.
            view->setToolTip(text);
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(QCursor::pos(), text, view);
        });
        auto *view = new QChartView(chart);
        *shownBy = view;
        view->setObjectName(QStringLiteral("grfGrafico"));
        view->setRenderHint(QPainter::Antialiasing);
        // Many plates scroll sideways rather than crowd into the window.
        view->setMinimumSize(int(spec.categories.size()) * kCategoryWidth + kChartFrame, 320);
        view->setMaximumWidth(widestChart(spec.categories.size()));
        area->setAlignment(Qt::AlignHCenter);
        area->setWidget(view);
    }

    QWidget *widget() const override { return m_widget; }

    void render(QPainter &painter, const QRectF &target, const QSizeF &size) const override
    {
        if (m_spec.categories.isEmpty()) {
            painter.save();
            painter.setPen(ShellLook::kNavy);
            QFont font = painter.font();
            font.setPixelSize(std::max(1, qRound(16 * target.width() / size.width())));
            painter.setFont(font);
            painter.drawText(target, Qt::AlignCenter | Qt::TextWordWrap, m_spec.empty);
            painter.restore();
            return;
        }
        // A scene of its own, never shown: laid out at the size asked for and drawn.
        QGraphicsScene scene;
        QChart *chart = buildChart(m_spec, {});
        scene.addItem(chart);
        // Narrowed as on screen, in the middle of the page.
        QSizeF drawn = size;
        drawn.setWidth(std::min(size.width(), double(widestChart(m_spec.categories.size()))));
        chart->resize(drawn);
        QCoreApplication::sendPostedEvents(&scene);
        QCoreApplication::sendPostedEvents(chart);
        const double scale = target.width() / size.width();
        QRectF place(0, 0, drawn.width() * scale, target.height());
        place.moveCenter(target.center());
        scene.render(&painter, place, QRectF(QPointF(0, 0), drawn), Qt::KeepAspectRatio);
    }

private:
    Chart m_spec;
    QWidget *m_widget = nullptr;
};

} // namespace

extern "C" Q_DECL_EXPORT ChartPlot *tornevoCreateChartPlot(const FuelCharts::Chart &chart, QWidget *parent)
{
    return new FuelChartPlot(chart, parent);
}
