#include "PhotoStage.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

PhotoStage buildPhotoStage(QDialog *window, const char *className)
{
    window->setWindowState(Qt::WindowMaximized);
    window->setStyleSheet(QStringLiteral("%1 { background-color: #1F3A5F; }").arg(QLatin1String(className)));

    auto *layout = new QGridLayout(window);
    auto *frame = new QFrame(window);
    frame->setObjectName(QStringLiteral("panFoto"));
    frame->setCursor(Qt::PointingHandCursor);
    auto *inner = new QGridLayout(frame);
    inner->setContentsMargins(0, 0, 0, 0);
    auto *picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("imgFoto"));
    picture->setAlignment(Qt::AlignCenter);
    inner->addWidget(picture, 0, 0, Qt::AlignCenter);
    layout->addWidget(frame, 0, 0, Qt::AlignCenter);
    frame->installEventFilter(window);
    picture->installEventFilter(window);
    return {frame, picture};
}
