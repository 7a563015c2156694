#pragma once

#include "framework/AppWindow.h"

#include <QList>

class QLabel;
class QPushButton;
class SvgPicture;

// The deadline monitor's menu, opened from the launcher: one button per kind of
// deadline, each opening its list.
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

private:
    void openList(int kind);
};
