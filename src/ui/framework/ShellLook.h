#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

class QFont;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The look shared by the shell's small windows: fixed windows without title-bar
// buttons, the program's palette, the yellow focus rectangles.
namespace ShellLook {

inline const QColor kNavy{0x1F, 0x3A, 0x5F};
inline const QColor kSteel{0x4A, 0x6F, 0xA5};
inline const QColor kSky{0x87, 0xCE, 0xEB};
inline const QColor kLight{0xF0, 0xF8, 0xFF};
inline const QColor kOrange{0xF2, 0x8C, 0x28};
inline const QColor kCrimson{0xDC, 0x14, 0x3C};
inline const QColor kTileBorder{0xB0, 0xC4, 0xDE};

// A window of fixed client size with a title and no title-bar buttons, on the light background.
void makeFixedWindow(QWidget *window, const QString &caption, int width, int height);
void centreOnScreen(QWidget *window);
void centreOver(QWidget *window, const QWidget *over);

QFont pixelFont(const QString &family, int pixelSize, bool bold);

QLabel *label(const QString &text, QWidget *parent, const QRect &geometry);
// The orange "... Attendere..." line shown while a long scan runs; hidden at
// first, and its place is kept while hidden, so showing it does not move the
// buttons beside it from under the mouse.
QLabel *waitLabel(const QString &text, QWidget *parent);
QPushButton *button(const QString &text, const QString &name, QWidget *parent, const QRect &geometry);
// The "Chiudi" button of the small windows.
QPushButton *closeButton(QWidget *parent, const QPoint &topLeft);
// The yellow rectangle behind a password edit, hidden until the edit has the focus.
QFrame *focusRectangle(const QString &name, QWidget *parent, const QRect &editGeometry);

// The menu windows' body: a white panel of `size` centred in the window, its
// column starting with the dark header band "shpIntestazione" that holds the
// picture "imgLogo" and the title; more pictures may follow in `headerRow`.
struct MenuPanel {
    QFrame *panel;
    QVBoxLayout *column;
    QFrame *header;
    QHBoxLayout *headerRow;
};
MenuPanel menuPanel(QWidget *window, QSize size, const QString &picture, const QString &title);

// The laid-out windows (summary, charts, import): the light background, and
// their navy header band "shpIntestazione", on which labels are white; with
// `orangeLine` an orange line runs under it.
void lightBackground(QWidget *window);
// Such a window filling the screen, with its title and only the close button,
// maximised even without a window manager; returns its column of widgets.
QVBoxLayout *screenWindow(QWidget *window, const QString &caption);
QFrame *headerBand(QWidget *parent, bool orangeLine);

}  // namespace ShellLook
