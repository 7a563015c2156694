#pragma once

#include <QDialog>

class LineList;
class ListPanel;
class QLabel;
class QLineEdit;
class QPushButton;

// The trips still under way ("Viaggio in corso" ticked), one line each, read
// afresh every time the window is shown. A double click loads the trip into
// the trip editor that opened the window.
class TfrmInCorso : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmInCorso)

public:
    explicit TfrmInCorso(QWidget *parent = nullptr);

    void done(int result) override;
    void lstRecordsDblClick();

    ListPanel *panContainer = nullptr;
    LineList *lstRecords = nullptr;
    QLineEdit *txtTrova = nullptr;
    QPushButton *btnTrova = nullptr;
    QPushButton *btnStampa = nullptr;
    QPushButton *btnChiudi = nullptr;
    QLabel *lblRigo03 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
