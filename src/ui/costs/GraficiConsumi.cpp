/*
 * Builds the fuel-charts dialog: a header showing the plate, destination and period filters, one
 * tab per chart, and buttons to print, save and open the help. Each show asked for by the program
 * runs fill. fill computes the fuel report for the filtered period, turns it into three charts and
 * has showCharts rebuild the tabs with one plot per chart, each made through ChartPlot. m_charts
 * and m_plots are kept index for index with the tabs, and pages relies on that when it lays the
 * same charts onto report bands for printing, PDF or a one-page PNG. A chart without a plot is
 * shown, printed and saved as a "not available" text instead.
 */
#include "GraficiConsumi.h"

#include "ChartPlot.h"

#include "costs/FuelUse.h"
#include "framework/Clock.h"
#include "framework/FileDialogs.h"
#include "framework/Guida.h"
#include "framework/ListReport.h"
#include "framework/Messages.h"
#include "framework/RecordFile.h"
#include "framework/Report.h"
#include "framework/ReportOutput.h"
#include "framework/ShellLook.h"
#include "framework/SvgPicture.h"
#include "framework/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

// Resources compiled into a static library have to be registered by hand.
static void initChartReports() { Q_INIT_RESOURCE(chart_reports); }

namespace {

// Shown in the interval label when the filters give no usable period; the text also reaches the
// printed pages, because pages copies the header labels as they are.
const QString kNoInterval = QStringLiteral("Dal gg/mm/aaaa al gg/mm/aaaa");
// Shown for an empty plate or destination filter, both on screen and, through the header labels,
// on paper.
const QString kNoFilter = QStringLiteral("- - -");
// Object names of the chart pages, indexed by chart position; showCharts reads one per chart, so
// there can be at most three charts.
const char *const kPageNames[] = { "pagMese", "pagConsumi", "pagKm" };

// The chart as it goes on paper: drawn at this width in screen pixels, so its
// texts keep their proportions, and at this many pixels per screen pixel.
constexpr double kPrintWidth = 1100;
constexpr double kPrintScale = 2.8;
// Resolution of a saved PDF: the charts' pictures need no more.
constexpr int kPdfDpi = 300;
// Resolution of a saved PNG page.
constexpr double kPngDpi = 150;

// A header label in the bold 15-pixel header font; `value` marks the labels that show a filter's
// value, which are coloured orange to set them apart from the captions before them.
QLabel *headerLabel(const QString &name, const QString &text, QWidget *parent, bool value)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(ShellLook::pixelFont(QStringLiteral("DejaVu Sans"), 15, true));
    if (value)
        label->setStyleSheet(QStringLiteral("color: #F28C28;"));
    return label;
}

// Looks up a named object of a band of the chart design; a design without that object throws
// ReportError instead of handing back a null object.
ReportObject &object(ReportBand &band, const QString &name)
{
    if (ReportObject *found = band.findObject(name))
        return *found;
    throw ReportError("no object " + name.toStdString() + " in the chart design");
}

} // namespace

TfrmGraficiConsumi::TfrmGraficiConsumi(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGraficiConsumi"));
    QVBoxLayout *layout = ShellLook::screenWindow(this, QStringLiteral(" Tornevo - Grafici dei consumi e dei costi del carburante"));

    // Header: which trips the charts are about, and the help.
    QFrame *header = ShellLook::headerBand(this, true);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 8, 14, 8);
    headerRow->setSpacing(8);
    lblTipologia = headerLabel(QStringLiteral("lblTipologia"), QStringLiteral("Targa veicolo:"), header, false);
    titTipologia = headerLabel(QStringLiteral("titTipologia"), kNoFilter, header, true);
    lblDestinazione
        = headerLabel(QStringLiteral("lblDestinazione"), QStringLiteral("Luogo destinazione:"), header, false);
    titDestinazione = headerLabel(QStringLiteral("titDestinazione"), kNoFilter, header, true);
    titDestinazione->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // a long destination is cut
    infIntervallo = headerLabel(QStringLiteral("infIntervallo"), QStringLiteral("Intervallo:"), header, false);
    lblIntervallo = headerLabel(QStringLiteral("lblIntervallo"), kNoInterval, header, true);
    imgGuida = new SvgPicture(QStringLiteral(":/shell/guide.svg"), QStringLiteral("imgGuida"), header);
    imgGuida->setFixedSize(29, 28);
    imgGuida->setClickable(true);
    imgGuida->setToolTip(QStringLiteral("Guida all'utilizzo dell'app"));
    headerRow->addWidget(lblTipologia);
    headerRow->addWidget(titTipologia);
    headerRow->addSpacing(20);
    headerRow->addWidget(lblDestinazione);
    headerRow->addWidget(titDestinazione, 1);
    headerRow->addSpacing(20);
    headerRow->addWidget(infIntervallo);
    headerRow->addWidget(lblIntervallo);
    headerRow->addSpacing(12);
    headerRow->addWidget(imgGuida);
    layout->addWidget(header);

    tabGrafici = new QTabWidget(this);
    tabGrafici->setObjectName(QStringLiteral("tabGrafici"));
    tabGrafici->setDocumentMode(true);
    tabGrafici->setStyleSheet(QStringLiteral(
        "QTabBar::tab { color: #1F3A5F; background: #E3EEF9; border: 1px solid #B0C4DE; border-bottom: none;"
        " border-top-left-radius: 6px; border-top-right-radius: 6px; padding: 6px 18px; margin-right: 2px;"
        " font-weight: bold; }"
        "QTabBar::tab:selected { color: white; background: #1F3A5F; border-bottom: 3px solid #F28C28; }"
        "QTabBar::tab:hover:!selected { background: #87CEEB; }"));
    layout->addWidget(tabGrafici, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    auto *hint = new QLabel(QStringLiteral("Passare con il mouse su una barra o su un punto della linea per "
                                           "leggerne il valore."),
        this);
    hint->setObjectName(QStringLiteral("lblSuggerimento"));
    hint->setStyleSheet(QStringLiteral("color: #1F3A5F;"));
    bottom->addWidget(hint, 1);
    btnStampa = new QPushButton(QStringLiteral("Stampa"), this);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    btnStampa->setToolTip(QStringLiteral("Stampa i tre grafici, uno per pagina"));
    btnSalva = new QPushButton(QStringLiteral("Salva"), this);
    btnSalva->setObjectName(QStringLiteral("btnSalva"));
    btnSalva->setToolTip(QStringLiteral("Salva il grafico visualizzato come immagine PNG o i tre grafici come PDF"));
    btnEsci = new QPushButton(QStringLiteral("Esci"), this);
    btnEsci->setObjectName(QStringLiteral("btnEsci"));
    for (QPushButton *button : { btnStampa, btnSalva, btnEsci }) {
        button->setMinimumWidth(130);
        // With auto-default off, no button becomes the dialog's default when it takes focus, so
        // Enter does not print, save or close.
        button->setAutoDefault(false);
        bottom->addWidget(button);
    }
    layout->addLayout(bottom);

    setTabOrder(tabGrafici, btnStampa);
    setTabOrder(btnStampa, btnSalva);
    setTabOrder(btnSalva, btnEsci);

    connect(btnStampa, &QPushButton::clicked, this, &TfrmGraficiConsumi::btnStampaClick);
    connect(btnSalva, &QPushButton::clicked, this, &TfrmGraficiConsumi::btnSalvaClick);
    connect(btnEsci, &QPushButton::clicked, this, &QDialog::reject);
    connect(imgGuida, &SvgPicture::clicked, this, &TfrmGraficiConsumi::imgGuidaClick);
}

TfrmGraficiConsumi::~TfrmGraficiConsumi() = default;

// The window lives on the stack. setFilters must come before exec, because the show event raised
// by exec is what reads the filters.
void TfrmGraficiConsumi::run(QWidget *parent, const CostSummary::Filters &filters)
{
    TfrmGraficiConsumi window(parent);
    window.setFilters(filters);
    window.exec();
}

void TfrmGraficiConsumi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show requested by the program refills the charts, so restoring keeps the
    // tab and the plots as they were.
    if (!event->spontaneous())
        fill();
}

void TfrmGraficiConsumi::fill()
{
    const QString plate = Text::trimmed(m_filters.plate);
    const QString destination = Text::trimmed(m_filters.destination);
    // Blank filters show as kNoFilter; the full destination is also set as the tooltip, because
    // its label may cut it short.
    titTipologia->setText(plate.isEmpty() ? kNoFilter : plate);
    titDestinazione->setText(destination.isEmpty() ? kNoFilter : destination);
    titDestinazione->setToolTip(destination);
    // A period needs two valid dates in order, and equal dates count, so 5 March to 5 March is one
    // day. Without a period the charts are built from an empty report.
    const bool period = m_filters.from.isValid() && m_filters.to.isValid() && m_filters.from <= m_filters.to;
    lblIntervallo->setText(period
            ? CostSummary::intervalText(Text::formatDate(m_filters.from), Text::formatDate(m_filters.to))
            : kNoInterval);

    FuelUse::Report report;
    bool readable = true;
    if (period) {
        try {
            // Only an unreadable archive (FileError) is caught here and reported once the charts
            // appear; any other exception leaves fill.
            report = FuelUse::compute(m_filters);
        } catch (const FileError &) {
            readable = false;
        }
    }
    // Always three charts, in page order (monthly, consumption, kilometres), matching kPageNames
    // and the tab order.
    m_charts = { FuelCharts::monthly(report), FuelCharts::consumption(report), FuelCharts::kilometres(report) };
    showCharts();

    // Said once the charts are on screen, over them rather than over the opener.
    QString warning;
    // An unreadable archive takes precedence over the tally's message; the missing-module note is
    // appended after either one, separated by two line breaks.
    if (!readable)
        warning = QStringLiteral("Attenzione: il file di archivio non risulta accessibile.");
    else if (!report.tally.clean())
        warning = report.tally.message();
    // The module is judged by the first plot alone; m_plots is empty only if no charts were made.
    if (m_plots.empty() || !m_plots.front())
        warning += (warning.isEmpty() ? QString() : QStringLiteral("\r\n\r\n"))
            + QStringLiteral("Attenzione: i grafici non possono essere disegnati perché il modulo dei grafici "
                             "(tornevo_charts) manca nella cartella del programma o non può essere caricato.");
    if (!warning.isEmpty())
        QTimer::singleShot(0, this, [this, warning]() { Messages::warning(this, warning); });
}

void TfrmGraficiConsumi::showCharts()
{
    // currentIndex is -1 before the first fill. Clamping it to 0 here, and to the new tab count at
    // the end, keeps the tab the user was on: tab 2 stays tab 2 when three charts come back.
    const int shown = std::max(0, tabGrafici->currentIndex());
    // Each old page is taken out of the tab widget before it is deleted; its child widgets, the
    // plot's widget among them, are deleted with it.
    while (tabGrafici->count() > 0) {
        QWidget *page = tabGrafici->widget(0);
        tabGrafici->removeTab(0);
        delete page;
    }
    m_plots.clear();
    for (qsizetype i = 0; i < m_charts.size(); ++i) {
        const FuelCharts::Chart &chart = m_charts.at(i);
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(kPageNames[i]));
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, 6, 0, 0);
        column->setSpacing(4);
        auto *title = new QLabel(chart.title, page);
        title->setObjectName(QStringLiteral("lblTitolo"));
        title->setAlignment(Qt::AlignCenter);
        title->setFont(ShellLook::pixelFont(QStringLiteral("DejaVu Sans"), 16, true));
        title->setStyleSheet(QStringLiteral("color: #1F3A5F;"));
        column->addWidget(title);
        // The plot's widget is made a child of `page`. A null plot still gets its slot in m_plots,
        // so indexes keep matching m_charts.
        std::unique_ptr<ChartPlot> plot = ChartPlot::create(chart, page);
        if (plot) {
            column->addWidget(plot->widget(), 1);
        } else {
            auto *missing = new QLabel(QStringLiteral("Grafico non disponibile."), page);
            missing->setObjectName(QStringLiteral("lblVuoto"));
            missing->setAlignment(Qt::AlignCenter);
            column->addWidget(missing, 1);
        }
        auto *note = new QLabel(chart.note, page);
        note->setObjectName(QStringLiteral("lblNota"));
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: #DC143C;"));
        // The note label is always added but hidden when it is empty, so a chart with no note
        // gives that room to the plot.
        note->setVisible(!chart.note.isEmpty());
        column->addWidget(note);
        m_plots.push_back(std::move(plot));
        tabGrafici->addTab(page, chart.tab);
    }
    tabGrafici->setCurrentIndex(std::min(shown, int(tabGrafici->count()) - 1));
}

// Builds a report with one band per chart from `first` to `last`. Each band is a copy of the
// design's "Grafico" band, filled with that chart's title, the header's filters, the chart's note
// and a freshly drawn picture. Both indexes must be valid for m_charts and m_plots alike.
Report TfrmGraficiConsumi::pages(int first, int last) const
{
    // The resource holding the design must be registered before loadDesign reads it.
    initChartReports();
    Report report = ReportOutput::loadDesign(QStringLiteral("GraficiConsumi.json"));
    // takeBand removes the template band from the report, so only the filled copies appended below
    // reach the pages.
    const ReportBand design = report.takeBand(QStringLiteral("Grafico"));
    const QString filters = QStringLiteral("Intervallo selezionato: ") + lblIntervallo->text()
        + QStringLiteral("     Targa veicolo: ") + titTipologia->text() + QStringLiteral("     Luogo destinazione: ")
        + titDestinazione->text();
    for (int i = first; i <= last; ++i) {
        ReportBand band = design;
        object(band, QStringLiteral("txtTitolo")).text = m_charts.at(i).title;
        object(band, QStringLiteral("txtFiltri")).text = filters;
        object(band, QStringLiteral("txtNota")).text = m_charts.at(i).note;
        ReportObject &picture = object(band, QStringLiteral("imgGrafico"));
        // The width is fixed at kPrintWidth and the height keeps the picture frame's proportion.
        // For example, a 180 by 120 frame gives 1100 by 733.3 screen pixels, and with kPrintScale
        // an image of 3080 by 2053.
        const QSizeF size(kPrintWidth, kPrintWidth * picture.rect.height() / picture.rect.width());
        QImage image((size * kPrintScale).toSize(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so it is filled white before anything draws on
        // it.
        image.fill(Qt::white);
        {
            // The painter lives in its own block, so it has finished with the image before the
            // image goes into the band.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            if (const ChartPlot *plot = m_plots.at(size_t(i)).get()) {
                // The plot draws at the screen size `size` and is scaled to fill the whole image,
                // so its texts keep their on-screen proportions.
                plot->render(painter, QRectF(image.rect()), size);
            } else {
                painter.setPen(ShellLook::kNavy);
                painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Grafico non disponibile."));
            }
        }
        picture.picture = image;
        report.appendBand(band);
    }
    // The page memo carries the time of printing; prepare runs once every band has been added.
    report.memo(QStringLiteral("txtPagina")).text = ListReport::printedAt(Clock::now());
    report.prepare();
    return report;
}

void TfrmGraficiConsumi::btnStampaClick()
{
    try {
        // Prints every chart, one per page; any std::exception from building or printing ends in a
        // single warning.
        ReportOutput::print(this, pages(0, int(m_charts.size()) - 1));
    } catch (const std::exception &) {
        Messages::warning(this, QStringLiteral("Attenzione: la stampa dei grafici non \u00e8 andata a buon fine."));
    }
}

void TfrmGraficiConsumi::btnSalvaClick()
{
    const QString filter = QStringLiteral(
        "Immagine PNG del grafico visualizzato (*.png)|*.png|Documento PDF con i tre grafici (*.pdf)|*.pdf");
    const QString chosen
        = FileDialogs::saveFile(this, QStringLiteral("Salva grafici"), filter, QStringLiteral("Grafici_Consumi.png"));
    if (chosen.isEmpty())
        return;
    try {
        // The suffix alone decides the format: "x.PDF" makes a PDF of all the charts, while
        // "x.png", "x.jpg" or a name with no suffix makes a PNG of the chart on screen.
        if (QFileInfo(chosen).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0)
            savePdf(chosen);
        else
            savePng(chosen);
    } catch (const std::exception &) {
        Messages::warning(this,
            QStringLiteral("Attenzione: non \u00e8 stato possibile salvare i grafici nel file ")
                + QDir::toNativeSeparators(chosen) + QStringLiteral("."));
    }
}

void TfrmGraficiConsumi::savePng(const QString &path) const
{
    // Only the tab on screen is saved, as page 0 of a one-chart report.
    const int current = std::max(0, tabGrafici->currentIndex());
    const Report report = pages(current, current);
    const double pixelsPerUnit = kPngDpi / ReportUnits::kPerInch;
    QImage image((report.pageSize() * pixelsPerUnit).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // The resolution is also written into the PNG: 150 dpi is 5905.5 dots per metre, stored as
    // 5906.
    image.setDotsPerMeterX(qRound(kPngDpi / 0.0254));
    image.setDotsPerMeterY(qRound(kPngDpi / 0.0254));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        report.paintPage(painter, 0, pixelsPerUnit);
    }
    // Written aside and put in place whole: a failure leaves the old file as it was.
    QSaveFile file(path);
    // If any of the three steps fails, this throws with QSaveFile's error text, and btnSalvaClick
    // turns that into a warning naming the file.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

void TfrmGraficiConsumi::savePdf(const QString &path) const
{
    pages(0, int(m_charts.size()) - 1).savePdf(path, kPdfDpi);
}

void TfrmGraficiConsumi::imgGuidaClick() { TfrmGuida::showTopic(this, FuelUse::chartsHelp()); }
