#pragma once

#include "TestSupport.h"

#include <QString>

#include <functional>

#include <memory>

class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmPassword;

// The three windows of the start, created and registered as main() does, over a
// fresh program folder whose store holds the cipher of `storedPassword`.
class ShellWindows
{
public:
    explicit ShellWindows(const QString &storedPassword = QStringLiteral("TORNEVO"));
    ~ShellWindows();

    QString storePath() const;
    void writeStoreValue(const QString &value) const;

    TempProgramFolder folder;
    std::unique_ptr<TfrmPassword> gate;
    std::unique_ptr<TfrmAvvio> launcher;
    std::unique_ptr<TfrmCambiaPassword> change;
};

// Runs the application's event loop until something ends it; false when nothing
// did within a few seconds.
bool runUntilQuit(std::function<void()> action);
