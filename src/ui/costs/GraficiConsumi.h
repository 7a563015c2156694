#pragma once

#include "costs/CostSummary.h"
#include "costs/FuelCharts.h"

#include <QDialog>
#include <QList>

#include <memory>
#include <vector>

class ChartPlot;
class QLabel;
class QPushButton;
class QTabWidget;
class Report;
class SvgPicture;

// The fuel charts over the trips of a period that pass the summary's plate and
// destination filters: fuel cost and litres by month, consumption by vehicle,
// kilometres by vehicle, one page each. Filled afresh each time it is shown;
// print, save as PNG or PDF, help.
class TfrmGraficiConsumi : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmGraficiConsumi)

public:
    explicit TfrmGraficiConsumi(QWidget *parent = nullptr);
    ~TfrmGraficiConsumi() override;

    // Creates the window over `filters`, shows it modally and destroys it.
    static void run(QWidget *parent, const CostSummary::Filters &filters);

    // The trips the next showing reads.
    void setFilters(const CostSummary::Filters &filters) { m_filters = filters; }

    // The charts as the last showing filled them, in the order of the pages.
    const QList<FuelCharts::Chart> &charts() const { return m_charts; }

    void btnStampaClick();
    void btnSalvaClick();
    void imgGuidaClick();

    QLabel *lblTipologia = nullptr;
    QLabel *titTipologia = nullptr;
    QLabel *lblDestinazione = nullptr;
    QLabel *titDestinazione = nullptr;
    QLabel *infIntervallo = nullptr;
    QLabel *lblIntervallo = nullptr;
    SvgPicture *imgGuida = nullptr;
    QTabWidget *tabGrafici = nullptr;
    QPushButton *btnStampa = nullptr;
    QPushButton *btnSalva = nullptr;
    QPushButton *btnEsci = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill();
    void showCharts();
    // The pages of the charts `first`..`last` (indexes into charts()), ready to print.
    Report pages(int first, int last) const;
    void savePng(const QString &path) const;
    void savePdf(const QString &path) const;

    CostSummary::Filters m_filters;
    QList<FuelCharts::Chart> m_charts;
    std::vector<std::unique_ptr<ChartPlot>> m_plots;
};
