/*
 * Shows one photo fitted to the available screen area, in a frame built by the shared photo stage.
 * setPhoto only stores the image, which is drawn when the window goes from hidden to shown. A
 * mouse press on the frame or the picture accepts the dialog.
 */
#include "Zoom.h"
#include "PhotoStage.h"

#include "framework/Pictures.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

TfrmZoom::TfrmZoom(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZoom"));
    setWindowTitle(QStringLiteral(" Fai clic sulla foto per chiudere questa finestra"));
    m_stage = buildPhotoStage(this, "TfrmZoom");
    panFoto = m_stage.frame;
    imgFoto = m_stage.picture;
}

void TfrmZoom::setPhoto(const QImage &photo) { m_photo = photo; }

void TfrmZoom::setVisible(bool visible)
{
    // The size of the screen at the moment the window opens, set before it is
    // placed.
    if (visible && !isVisible()) {
        const QSize area = stageArea(this);
        placeStage(this, m_stage, area);
        imgFoto->setPixmap(Pictures::fitted(m_photo, area, devicePixelRatioF()));
    }
    QDialog::setVisible(visible);
}

bool TfrmZoom::eventFilter(QObject *watched, QEvent *event)
{
    // The press is consumed, so it goes no further than closing the window.
    if (event->type() == QEvent::MouseButtonPress && (watched == panFoto || watched == imgFoto)) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
