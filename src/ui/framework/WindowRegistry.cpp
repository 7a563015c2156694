#include "WindowRegistry.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace WindowRegistry {

namespace {
QHash<QString, QPointer<QWidget>> &windows()
{
    static QHash<QString, QPointer<QWidget>> map;
    return map;
}
}  // namespace

void add(const QString &name, QWidget *window) { windows().insert(name, window); }

QWidget *find(const QString &name) { return windows().value(name); }

void clear() { windows().clear(); }

bool open(const QString &name, QWidget *from)
{
    QWidget *target = find(name);
    if (!target)
        return false;
    target->show();
    if (from)
        from->hide();
    return true;
}

}  // namespace WindowRegistry
