/*
 * Builds and sizes the dark photo stage shared by the zoom and slide show dialogs. buildPhotoStage
 * makes a centred frame and label and routes their events to the dialog. stageArea derives the
 * photo size from the screen. placeStage fixes that size and centres the window, before the dialog
 * is shown.
 */
#include "PhotoStage.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

// Falls back to the primary screen for a window not yet placed on one; the result can still be
// null when there is no screen.
const QScreen *screenOf(const QDialog *window)
{
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

} // namespace

PhotoStage buildPhotoStage(QDialog *window, const char *className)
{
    window->setWindowState(Qt::WindowMaximized);
    // The type selector styles the dialog by its class name, for example "TfrmSlideshow_Automezzi
    // { ... }".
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
    // Presses on the frame or the picture reach the dialog's eventFilter, which can close it.
    frame->installEventFilter(window);
    picture->installEventFilter(window);
    return {frame, picture};
}

QSize stageArea(const QDialog *window)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return {};
    const QSize size = screen->size();
    // For example, a 1920×1080 screen gives 1860×990. With no screen, an empty size is returned.
    return { size.width() - 60, size.height() - 90 };
}

void placeStage(QDialog *window, const PhotoStage &stage, QSize area)
{
    // Sizing and moving a window clears its maximised state; it is given back
    // for a window manager that honours it.
    const Qt::WindowStates state = window->windowState();
    stage.frame->setFixedSize(area);
    stage.picture->setFixedSize(area);
    if (window->layout())
        window->layout()->activate();
    // expandedTo keeps the window at least as large as its minimum size hint.
    window->resize(window->sizeHint().expandedTo(window->minimumSizeHint()));
    const QScreen *screen = screenOf(window);
    if (screen) {
        QRect placed(QPoint(), window->size());
        placed.moveCenter(screen->availableGeometry().center());
        // A window placed by the program is not placed again by the dialog.
        window->move(placed.topLeft());
    }
    window->setWindowState(state);
}
