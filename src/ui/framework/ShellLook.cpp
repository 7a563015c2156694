#include "ShellLook.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace ShellLook {

void makeFixedWindow(QWidget *window, const QString &caption, int width, int height)
{
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setWindowTitle(caption);
    window->setFixedSize(width, height);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, kLight);
    window->setPalette(pal);
    window->setAutoFillBackground(true);
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void centreOver(QWidget *window, const QWidget *over)
{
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

QFrame *focusRectangle(const QString &name, QWidget *parent, const QRect &editGeometry)
{
    auto *rect = new QFrame(parent);
    rect->setObjectName(name);
    rect->setGeometry(editGeometry.adjusted(-4, -4, 4, 4));
    rect->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: #FFFF00; border: 1px solid #F2C200; border-radius: 4px; }").arg(name));
    rect->hide();
    return rect;
}

}  // namespace ShellLook
