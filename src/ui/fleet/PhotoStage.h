#pragma once

#include <QSize>

class QDialog;
class QFrame;
class QLabel;

// The dark full-screen stage of the zoom and the slide show: a photo frame
// centred in the window, both clickable.
struct PhotoStage {
    QFrame *frame = nullptr;
    QLabel *picture = nullptr;
};

// Builds the stage in `window` (the window's own style name picks the background)
// and routes the frame's and the picture's events to the window's event filter.
PhotoStage buildPhotoStage(QDialog *window, const char *className);

// The photo area for the screen the window opens on: the screen's size less
// 60 across and 90 down.
QSize stageArea(const QDialog *window);

// Gives the frame and the picture `area`, sizes the window around them and
// centres it on its screen. Called before the window is shown: placed by its
// final size, it opens whole on the screen even where no window manager
// maximises it.
void placeStage(QDialog *window, const PhotoStage &stage, QSize area);
