#include "WindowRegistry.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace WindowRegistry {

namespace {
QHash<QString, QPointer<QWidget>> &windows()
{
    static QHash<QString, QPointer<QWidget>> map;
    return map;
}

std::function<void()> &pendingBuild()
{
    static std::function<void()> build;
    return build;
}
}  // namespace

void add(const QString &name, QWidget *window) { windows().insert(name, window); }

QWidget *find(const QString &name)
{
    if (pendingBuild()) {
        // Taken out first, so a window that looks another one up while it is
        // being built does not start the build again.
        const std::function<void()> build = std::exchange(pendingBuild(), nullptr);
        build();
    }
    return windows().value(name);
}

QList<QWidget *> all()
{
    QList<QWidget *> built;
    for (const QPointer<QWidget> &window : std::as_const(windows())) {
        if (window)
            built.append(window);
    }
    return built;
}

void clear() { windows().clear(); }

void setPendingBuild(std::function<void()> build) { pendingBuild() = std::move(build); }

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
