#pragma once

#include <QString>

class QWidget;

// The long-lived windows, created once at start-up, reached by their window name
// ("frmAvvio", "frmAutoparco"...). A name not registered yet gives nullptr.
namespace WindowRegistry {

void add(const QString &name, QWidget *window);
QWidget *find(const QString &name);
void clear();

// Shows the named window and hides `from`; does nothing when it does not exist.
bool open(const QString &name, QWidget *from);

}  // namespace WindowRegistry
