#pragma once

#include <QDialog>
#include <QImage>

#include "PhotoStage.h"

class QFrame;
class QLabel;

// The vehicle's photo as large as the screen allows, keeping its proportions;
// a click on it closes the window.
class TfrmZoom : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmZoom)

public:
    explicit TfrmZoom(QWidget *parent = nullptr);

    void setPhoto(const QImage &photo);

    QFrame *panFoto = nullptr;
    QLabel *imgFoto = nullptr;

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QImage m_photo;
    PhotoStage m_stage;
};
