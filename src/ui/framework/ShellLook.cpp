/*
 * Builders for the shell's shared look. Each function creates or adjusts widgets under the given
 * parent, applies fixed pixel fonts, palette colours or style sheets, and returns the widget or
 * layout for the caller to fill. menuPanel and screenWindow install a layout on the window itself,
 * and the centring helpers move a window by its frame geometry.
 */
#include "ShellLook.h"

#include "SvgPicture.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace ShellLook {

void makeFixedWindow(QWidget *window, const QString &caption, int width, int height)
{
    // CustomizeWindowHint with only WindowTitleHint leaves a title bar without close, minimise or
    // maximise buttons.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setWindowTitle(caption);
    window->setFixedSize(width, height);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, kLight);
    window->setPalette(pal);
    // Without auto-fill the palette's Window colour would not be painted behind the children.
    window->setAutoFillBackground(true);
}

void centreOnScreen(QWidget *window)
{
    // A window not yet placed may have no screen; the primary one is used instead, and with no
    // screen at all the window stays where it is.
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    // The frame geometry includes the window decoration, so the whole framed window is centred,
    // not just its client area.
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void centreOver(QWidget *window, const QWidget *over)
{
    // A null or hidden reference window gives no useful centre, so the window goes to the middle
    // of the screen instead.
    if (!over || !over->isVisible()) {
        centreOnScreen(window);
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(over->frameGeometry().center());
    window->move(frame.topLeft());
}

QFont pixelFont(const QString &family, int pixelSize, bool bold)
{
    QFont font(family);
    // A pixel size keeps the text the same height whatever the screen's dots per inch.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QLabel *label(const QString &text, QWidget *parent, const QRect &geometry)
{
    auto *result = new QLabel(text, parent);
    result->setGeometry(geometry);
    result->setFont(pixelFont(QStringLiteral("Tahoma"), 14, false));
    QPalette pal = result->palette();
    pal.setColor(QPalette::WindowText, kNavy);
    result->setPalette(pal);
    return result;
}

QLabel *waitLabel(const QString &text, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(QStringLiteral("lblAttendere"));
    result->setStyleSheet(QStringLiteral("color: #F28C28; font-weight: bold;"));
    QSizePolicy policy = result->sizePolicy();
    // Retaining the size matters only inside a layout, which otherwise would close the gap left by
    // the hidden label.
    policy.setRetainSizeWhenHidden(true);
    result->setSizePolicy(policy);
    result->hide();
    return result;
}

QPushButton *button(const QString &text, const QString &name, QWidget *parent, const QRect &geometry)
{
    auto *result = new QPushButton(text, parent);
    result->setObjectName(name);
    result->setGeometry(geometry);
    result->setFont(pixelFont(QStringLiteral("Tahoma"), 14, false));
    result->setCursor(Qt::PointingHandCursor);
    return result;
}

QPushButton *closeButton(QWidget *parent, const QPoint &topLeft)
{
    return button(QStringLiteral("Chiudi"), QStringLiteral("btnChiudi"), parent, QRect(topLeft, QSize(112, 34)));
}

namespace {

// Yellow, with a darker yellow rounded border; painted directly, so the
// rectangles of the password window cost no style sheet at start-up.
class FocusRectangle : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    // Drawn by hand rather than by style sheet; the half-pixel inset puts the 1-pixel pen on pixel
    // centres, so the whole border stays inside the widget.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xF2, 0xC2, 0x00), 1));
        painter.setBrush(QColor(0xFF, 0xFF, 0x00));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

} // namespace

QFrame *focusRectangle(const QString &name, QWidget *parent, const QRect &editGeometry)
{
    auto *rect = new FocusRectangle(parent);
    rect->setObjectName(name);
    // The rectangle extends 4 pixels beyond the edit on every side: an edit at (10, 10) sized 100
    // by 20 gives a rectangle at (6, 6) sized 108 by 28.
    rect->setGeometry(editGeometry.adjusted(-4, -4, 4, 4));
    rect->hide();
    return rect;
}

MenuPanel menuPanel(QWidget *window, QSize size, const QString &picture, const QString &title)
{
    // The panel, centred in the maximised window whatever the screen size.
    auto *outer = new QGridLayout(window);
    auto *panel = new QFrame(window);
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setFixedSize(size);
    // The id selector keeps the white background and border off the panel's children.
    panel->setStyleSheet(QStringLiteral("#panContainer { background-color: white; border: 2px solid #1F3A5F;"
                                        " border-radius: 8px; }"));
    // Rows and columns 0 and 2 take all the spare space, so the fixed-size panel in cell (1, 1)
    // stays centred as the window grows.
    outer->addWidget(panel, 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);

    auto *column = new QVBoxLayout(panel);
    // The 2-pixel margins keep the header inside the panel's 2-pixel border; its 6-pixel corner
    // radius is the panel's 8 less that border, so the corners line up.
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);

    auto *header = new QFrame(panel);
    header->setObjectName(QStringLiteral("shpIntestazione"));
    header->setFixedHeight(76);
    header->setStyleSheet(QStringLiteral("#shpIntestazione { background-color: #1F3A5F; border: none;"
                                         " border-top-left-radius: 6px; border-top-right-radius: 6px; }"));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 8, 16, 8);
    headerRow->setSpacing(14);
    auto *logo = new SvgPicture(picture, QStringLiteral("imgLogo"), header);
    logo->setFixedSize(56, 56);
    auto *caption = new QLabel(title, header);
    caption->setFont(pixelFont(QStringLiteral("DejaVu Sans"), 24, true));
    caption->setStyleSheet(QStringLiteral("color: white;"));
    headerRow->addWidget(logo);
    headerRow->addWidget(caption, 1);
    column->addWidget(header);
    // The caller adds the rest of the menu to `column` and any further pictures to `headerRow`.
    return { panel, column, header, headerRow };
}

void lightBackground(QWidget *window)
{
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, kLight);
    window->setPalette(colours);
    window->setAutoFillBackground(true);
}

QVBoxLayout *screenWindow(QWidget *window, const QString &caption)
{
    window->setWindowTitle(caption);
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lightBackground(window);
    // Without a window manager to honour the maximised state the window still
    // covers the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->setGeometry(screen->availableGeometry());
    // A window manager then keeps the window maximised; the geometry set above covers the case
    // where none does.
    window->setWindowState(Qt::WindowMaximized);
    // The layout is installed on the window itself, so the window must not already have one.
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    return layout;
}

QFrame *headerBand(QWidget *parent, bool orangeLine)
{
    auto *header = new QFrame(parent);
    header->setObjectName(QStringLiteral("shpIntestazione"));
    // The argument inserts either the orange bottom border or nothing; the second rule makes every
    // label inside the band white.
    header->setStyleSheet(QStringLiteral("#shpIntestazione { background-color: #1F3A5F; border-radius: 6px;%1 }"
                                         "QLabel { color: white; }")
            .arg(orangeLine ? QStringLiteral(" border-bottom: 3px solid #F28C28;") : QString()));
    return header;
}

}  // namespace ShellLook
