#include "Zoom.h"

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
    setWindowState(Qt::WindowMaximized);
    setStyleSheet(QStringLiteral("TfrmZoom { background-color: #1F3A5F; }"));

    auto *layout = new QGridLayout(this);
    panFoto = new QFrame(this);
    panFoto->setObjectName(QStringLiteral("panFoto"));
    panFoto->setCursor(Qt::PointingHandCursor);
    auto *inner = new QGridLayout(panFoto);
    inner->setContentsMargins(0, 0, 0, 0);
    imgFoto = new QLabel(panFoto);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setAlignment(Qt::AlignCenter);
    inner->addWidget(imgFoto, 0, 0, Qt::AlignCenter);
    layout->addWidget(panFoto, 0, 0, Qt::AlignCenter);
    panFoto->installEventFilter(this);
    imgFoto->installEventFilter(this);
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
