#pragma once

#include "framework/AppWindow.h"

#include <QList>

class QLabel;
class QPushButton;
class QSpinBox;
class SvgPicture;

// The deadline monitor's menu, opened from the launcher: one button per kind of
// deadline, each opening its list, and the notice period the lists and the
// launcher's counts use, kept in the program folder's settings.
class TfrmMenuScadenze : public AppWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMenuScadenze)

public:
    explicit TfrmMenuScadenze(QWidget *parent = nullptr);

    void imgGuidaClick();

    QPushButton *btnRevisione = nullptr;
    QPushButton *btnTagliando = nullptr;
    QPushButton *btnAssicurazione = nullptr;
    QPushButton *btnBollo = nullptr;
    SvgPicture *imgGuida = nullptr;
    SvgPicture *imgEsci = nullptr;
    QLabel *lblIstruzioni = nullptr;
    QSpinBox *spnPreavviso = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openList(int kind);
    void noticeChanged(int days);
};
