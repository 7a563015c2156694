#pragma once

#include "costs/CostSummary.h"

#include <QDialog>

class LineList;
class QLabel;
class QLineEdit;
class QPushButton;
class SvgPicture;
class TfrmMenuRiepCosti;

// The fuel and cost summary: the trips of the period chosen in the selection
// window that pass its plate and destination filters, one line each, with the
// total litres, kilometres and fuel cost below. Built afresh each time it is
// shown; find in the list, print, help.
class TfrmRiepCosti : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmRiepCosti)

public:
    explicit TfrmRiepCosti(QWidget *parent = nullptr);

    // The selection window whose filters and dates the next showing reads.
    void setSelection(TfrmMenuRiepCosti *selection) { m_selection = selection; }

    void btnTrovaClick();
    void btnStampaClick();
    void btnGraficiClick();
    void imgGuidaClick();
    void done(int result) override;

    QLabel *lblTipologia = nullptr;
    QLabel *titTipologia = nullptr;
    QLabel *lblRigo01 = nullptr;
    QLabel *lblRigo02 = nullptr;
    QLineEdit *txtTrova = nullptr;
    QPushButton *btnTrova = nullptr;
    SvgPicture *imgGuida = nullptr;
    QLabel *infIntervallo = nullptr;
    QLabel *lblIntervallo = nullptr;
    LineList *lstRecords = nullptr;
    QLabel *infLitriTot = nullptr;
    QLabel *lblLitriTot = nullptr;
    QLabel *infKmPercorsi = nullptr;
    QLabel *lblKmPercorsi = nullptr;
    QLabel *infTotCosti = nullptr;
    QLabel *lblTotCosti = nullptr;
    // Which trips' kilometres the total leaves out, and why; hidden when none.
    QLabel *lblKmEsclusi = nullptr;
    QPushButton *btnStampa = nullptr;
    // The charts of the period shown, with the same filters.
    QPushButton *btnGrafici = nullptr;
    QPushButton *btnEsci = nullptr;
    QLabel *lblConta = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSummary();

    TfrmMenuRiepCosti *m_selection = nullptr;
    CostSummary::Filters m_filters; // of the summary shown; no dates when there is none
};
