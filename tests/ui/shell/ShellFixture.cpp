/*
 * Builds the three start windows, which are the password gate, the launcher and the password
 * change, over a fresh program folder whose store file holds the encrypted password, and registers
 * them by name in WindowRegistry. The destructor clears the registry. runUntilQuit runs the real
 * event loop with a five-second guard.
 */
#include "ShellFixture.h"

#include "framework/WindowRegistry.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Crypt.h"
#include "shell/Password.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

ShellWindows::ShellWindows(const QString &storedPassword)
{
    // The store is written before any window is built and holds only Crypt::Encrypt's output,
    // never the plain password.
    writeStoreValue(Crypt::Encrypt(storedPassword));
    gate = std::make_unique<TfrmPassword>();
    launcher = std::make_unique<TfrmAvvio>();
    change = std::make_unique<TfrmCambiaPassword>();
    WindowRegistry::add(QStringLiteral("frmPassword"), gate.get());
    WindowRegistry::add(QStringLiteral("frmAvvio"), launcher.get());
    WindowRegistry::add(QStringLiteral("frmCambiaPassword"), change.get());
}

// clear drops every registration, including any a test added on its own.
ShellWindows::~ShellWindows() { WindowRegistry::clear(); }

QString ShellWindows::storePath() const { return folder.file(QStringLiteral("unins000.dll")); }

// Rewrites the whole store as one section with one key; if the file cannot be opened, nothing is
// written and nothing is reported.
void ShellWindows::writeStoreValue(const QString &value) const
{
    QFile file(storePath());
    if (file.open(QIODevice::WriteOnly))
        file.write("[Accesso]\nValore=" + value.toLatin1() + "\n");
}

bool runUntilQuit(std::function<void()> action)
{
    // As in main(): hiding or closing the last visible window must not end the
    // program by itself, only the launcher and the gate may.
    QApplication::setQuitOnLastWindowClosed(false);
    // Stays true unless the guard fires.
    bool ended = true;
    // Queued so the action runs only once exec below has started the loop.
    QTimer::singleShot(0, action);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&ended]() {
        ended = false;
        QApplication::exit(1);
    });
    // After 5000 ms the guard sets ended to false and exits with code 1.
    guard.start(5000);
    const int code = QApplication::exec();
    // True only when something else quit the loop with code 0 before the guard fired.
    return ended && code == 0;
}
