#include "Zoom.h"
#include "PhotoStage.h"

#include "framework/Pictures.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

TfrmZoom::TfrmZoom(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZoom"));
    setWindowTitle(QStringLiteral(" Fai clic sulla foto per chiudere questa finestra"));
    const PhotoStage stage = buildPhotoStage(this, "TfrmZoom");
    panFoto = stage.frame;
    imgFoto = stage.picture;
}

void TfrmZoom::setPhoto(const QImage &photo) { m_photo = photo; }

void TfrmZoom::showEvent(QShowEvent *event)
{
    // The size of the screen at the moment the window opens.
    const QSize screen = this->screen()->size();
    const QSize area(screen.width() - 60, screen.height() - 90);
    panFoto->setFixedSize(area);
    imgFoto->setFixedSize(area);
    imgFoto->setPixmap(Pictures::fitted(m_photo, area, devicePixelRatioF()));
    QDialog::showEvent(event);
}

bool TfrmZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == panFoto || watched == imgFoto)) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
