#pragma once

#include "framework/AppWindow.h"

class FieldEdit;
class QComboBox;
class QLabel;
class QPushButton;
class SvgPicture;

// The selection of the fuel and cost summary, opened from the launcher: the
// year, an optional plate and destination, the first and last day of the
// period. Its checks build the two dates the summary window reads back.
class TfrmMenuRiepCosti : public AppWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMenuRiepCosti)

public:
    explicit TfrmMenuRiepCosti(QWidget *parent = nullptr);

    void btnVisualizzaClick();
    void btnGraficiClick();

    FieldEdit *txtAnno = nullptr;
    FieldEdit *txtCliente = nullptr; // the plate filter
    SvgPicture *impCliente = nullptr;
    FieldEdit *txtTarga = nullptr; // the destination filter
    QComboBox *txtGiornoInizio = nullptr;
    QComboBox *txtMeseInizio = nullptr;
    QLabel *lblAnnoInizio = nullptr;
    QComboBox *txtGiornoFine = nullptr;
    QComboBox *txtMeseFine = nullptr;
    QLabel *lblAnnoFine = nullptr;
    QLabel *lblDataInizio = nullptr;
    QLabel *lblDataFine = nullptr;
    QLabel *lblAttendere = nullptr;
    QPushButton *btnVisualizza = nullptr;
    // The charts over the same period and filters.
    QPushButton *btnGrafici = nullptr;
    QPushButton *btnEsci = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPeriodGroup(const QString &title, QComboBox **day, QComboBox **month, QLabel **year);
    bool comboKey(QComboBox *combo, QKeyEvent *event);
    void showYear();
    // The date of a group, "dd/mm/yyyy" when the day and the month are chosen.
    static QString builtDate(const QComboBox *day, const QComboBox *month, const QLabel *year);
    // Hides the wait label, says why and puts the focus where the fault is.
    void refuse(bool plainBox, const QString &text, QWidget *focus);
    bool refused(bool plainBox, const QString &text, QWidget *focus);
    // Checks the inputs and builds the two dates; false (the user told why) when
    // they do not give a period.
    bool checkPeriod();
    void openSummary();
    void openCharts();
};
