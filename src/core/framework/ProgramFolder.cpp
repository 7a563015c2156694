#include "ProgramFolder.h"

#include <QDir>

namespace ProgramFolder {

namespace {
QString &folder()
{
    static QString value = QDir::currentPath();
    return value;
}
}  // namespace

void set(const QString &path) { folder() = QDir::cleanPath(path); }
QString path() { return folder(); }
QString file(const QString &name) { return folder() + u'/' + name; }

}  // namespace ProgramFolder
