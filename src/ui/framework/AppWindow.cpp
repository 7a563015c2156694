#include "AppWindow.h"

#include "WindowRegistry.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

AppWindow::AppWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    // Without a window manager to honour the maximised state the window still
    // covers the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

void AppWindow::closeEvent(QCloseEvent *event)
{
    if (QWidget *launcher = WindowRegistry::find(QStringLiteral("frmAvvio")))
        launcher->show();
    hide();
    event->accept();
}
