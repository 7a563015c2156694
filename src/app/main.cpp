#include "framework/AppSetup.h"
#include "framework/Messages.h"
#include "framework/ProcessMemory.h"
#include "framework/ProgramFolder.h"
#include "framework/WindowRegistry.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QWidget>

#include <dlfcn.h>
#include <functional>
#include <thread>
#include <utility>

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

// The long-lived windows in start-up order. The first (the password window) is
// built at once; the others wait until it has painted, so the gate shows as fast
// as a bare window would, and are then built in one go, still in order.
QList<std::function<void()>> &waiting()
{
    static QList<std::function<void()>> windows;
    return windows;
}

bool firstWindow()
{
    static bool first = true;
    return std::exchange(first, false);
}

template <typename Window>
void create(const char *name)
{
    auto build = [name] {
        auto *window = new Window;
        window->setObjectName(QString::fromLatin1(name));
        WindowRegistry::add(window->objectName(), window);
    };
    if (firstWindow())
        build();
    else
        waiting().append(build);
}

void buildWaiting()
{
    // Qt's own texts (standard buttons, edit menus) in Italian: nothing in the
    // password window needs them before it has painted.
    static bool italian = false;
    if (!std::exchange(italian, true))
        AppSetup::installItalian(*qApp);
    const QList<std::function<void()>> windows = std::exchange(waiting(), {});
    for (const auto &build : windows)
        build();
}

// Builds the waiting windows once the gate's first paint has reached the screen:
// the paint event is followed in the same pass by the flush, and a queued call
// runs after both.
class AfterFirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    WindowRegistry::setPendingBuild(nullptr);
                    buildWaiting();
                },
                Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }
};

// fontconfig reads its configuration and its font caches the first time it is
// used, which would be while the password window is made; a thread of its own
// does that while the application connects to the display instead. The library
// is the one the GUI has already loaded.
void warmUpFontconfig()
{
    void *library = ::dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return;
    if (auto init = reinterpret_cast<int (*)()>(::dlsym(library, "FcInit")))
        init();
    ::dlclose(library);
}

}  // namespace

int main(int argc, char *argv[])
{
    ProcessMemory::keepFreedForReuse();
    std::thread warmFonts(warmUpFontconfig);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tornevo"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Found from the file system's bytes, so a folder named in Latin-1 is still
    // this folder; never the root or the working directory in its place.
    const auto folder = ProgramFolder::executableFolder();
    if (!folder) {
        warmFonts.join();
        Messages::error(nullptr,
            QStringLiteral("Attenzione: impossibile trovare la cartella del programma.\n\r\n\r"
                           "Si consiglia di reinstallare il software."));
        return 1;
    }
    ProgramFolder::set(*folder);

    warmFonts.join();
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

    QWidget *gate = WindowRegistry::find(QStringLiteral("frmPassword"));
    // A lookup that comes before the gate has painted (none is expected) builds
    // the waiting windows first.
    WindowRegistry::setPendingBuild(buildWaiting);
    if (gate) {
        gate->installEventFilter(new AfterFirstPaint(gate));
        gate->show();
    } else {
        buildWaiting();
    }
    return QApplication::exec();
}
