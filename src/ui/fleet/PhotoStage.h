#pragma once

class QDialog;
class QFrame;
class QLabel;

// The dark full-screen stage of the zoom and the slide show: a photo frame
// centred in the window, both clickable.
struct PhotoStage {
    QFrame *frame;
    QLabel *picture;
};

// Builds the stage in `window` (the window's own style name picks the background)
// and routes the frame's and the picture's events to the window's event filter.
PhotoStage buildPhotoStage(QDialog *window, const char *className);
