#include "AppWindow.h"

#include "WindowRegistry.h"

#include <QCloseEvent>

AppWindow::AppWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowState(Qt::WindowMaximized);
}

void AppWindow::closeEvent(QCloseEvent *event)
{
    if (QWidget *launcher = WindowRegistry::find(QStringLiteral("frmAvvio")))
        launcher->show();
    hide();
    event->accept();
}
