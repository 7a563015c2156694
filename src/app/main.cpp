#include "framework/AppSetup.h"
#include "framework/ProgramFolder.h"
#include "framework/WindowRegistry.h"

#include <QApplication>
#include <QWidget>

// WINDOW INCLUDES (keep sorted)
#include "costs/MenuRiepCosti.h"
#include "costs/RiepCosti.h"
#include "deadlines/MenuScadenze.h"
#include "drivers/Anagrafica.h"
#include "fleet/Autoparco.h"
#include "scheduler/Scadenzario.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Password.h"
#include "trips/Servizi.h"

namespace {

template <typename Window>
Window *create(const char *name)
{
    auto *window = new Window;
    window->setObjectName(QString::fromLatin1(name));
    WindowRegistry::add(window->objectName(), window);
    return window;
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tornevo"));
    QApplication::setQuitOnLastWindowClosed(false);
    ProgramFolder::set(QApplication::applicationDirPath());
    AppSetup::installItalian(app);

    // The long-lived windows, once each, in start-up order; the password window
    // comes first. Subordinate windows (search, lists, export, print, pickers,
    // checkers, help) are created by their opener each time they are used.
    // STARTUP TABLE BEGIN
    create<TfrmPassword>("frmPassword");
    create<TfrmAvvio>("frmAvvio");
    create<TfrmCambiaPassword>("frmCambiaPassword");
    create<TfrmAnagrafica>("frmAnagrafica");
    create<TfrmAutoparco>("frmAutoparco");
    create<TfrmMenuScadenze>("frmMenuScadenze");
    create<TfrmScadenzario>("frmScadenzario");
    create<TfrmServizi>("frmServizi");
    create<TfrmMenuRiepCosti>("frmMenuRiepCosti");
    create<TfrmRiepCosti>("frmRiepCosti");
    // STARTUP TABLE END

    if (QWidget *gate = WindowRegistry::find(QStringLiteral("frmPassword")))
        gate->show();
    return QApplication::exec();
}
