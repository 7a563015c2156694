#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The long-lived windows, created once at start-up, reached by their window name
// ("frmAvvio", "frmAutoparco"...). A name not registered yet gives nullptr.
namespace WindowRegistry {

void add(const QString &name, QWidget *window);
QWidget *find(const QString &name);
// The windows built so far (without building the pending ones).
QList<QWidget *> all();
void clear();

// Windows that start-up has not built yet: the first find() builds them (once)
// before it looks, so no lookup misses a window that is still on its way.
void setPendingBuild(std::function<void()> build);

// Shows the named window and hides `from`; does nothing when it does not exist.
bool open(const QString &name, QWidget *from);

}  // namespace WindowRegistry
