#pragma once

#include <QDialog>

class QPushButton;
class SvgPicture;

// How the trip log works out fuel consumption (the full-tank method), as one picture.
class TfrmIstruzioni : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmIstruzioni)

public:
    explicit TfrmIstruzioni(QWidget *parent = nullptr);

    // Created for the occasion, owned by the opener, shown modally, destroyed on close.
    static void open(QWidget *opener);

    SvgPicture *imgCorpo = nullptr;
    QPushButton *btnChiudi = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
