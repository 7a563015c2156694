/*
 * Keeps the program folder in one process-wide string and turns native path bytes into QStrings
 * that open the same file. Bytes that survive decoding and re-encoding are simply decoded. Other
 * folders are reached through an open descriptor's /proc entry, and a path is rebuilt from its
 * parent folder by folder.
 */
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProgramFolder {

namespace {
QString &folder()
{
    // Set on first call, so path() before set() gives the working directory of that moment.
    static QString value = QDir::currentPath();
    return value;
}

bool roundTrips(const QByteArray &bytes) { return QFile::encodeName(QFile::decodeName(bytes)) == bytes; }

bool isFolder(const QByteArray &bytes)
{
    struct stat st {};
    return ::stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder through a descriptor that stays open until the program ends.
std::optional<QString> throughDescriptor(const QByteArray &bytes)
{
    const int fd = ::open(bytes.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}
}  // namespace

void set(const QString &path) { folder() = QDir::cleanPath(path); }
QString path() { return folder(); }
QString file(const QString &name) { return folder() + u'/' + name; }

QString fromNative(const QByteArray &bytes)
{
    if (roundTrips(bytes))
        return QFile::decodeName(bytes);
    if (isFolder(bytes)) {
        if (const auto reached = throughDescriptor(bytes))
            return *reached;
    }
    // Otherwise the parent is converted on its own and a round-tripping last name is appended;
    // slash > 0 stops the recursion at the root.
    const qsizetype slash = bytes.lastIndexOf('/');
    if (slash > 0) {
        const QByteArray name = bytes.mid(slash + 1);
        if (roundTrips(name))
            return fromNative(bytes.left(slash)) + u'/' + QFile::decodeName(name);
    }
    return QFile::decodeName(bytes);
}

std::optional<QString> executableFolder()
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t size = ::readlink("/proc/self/exe", target.data(), size_t(target.size()));
    // A result that fills the whole buffer may have been cut short, so it is refused along with
    // errors.
    if (size <= 0 || size >= target.size())
        return std::nullopt;
    target.truncate(size);
    const qsizetype slash = target.lastIndexOf('/');
    if (slash < 0)
        return std::nullopt;
    const QByteArray dir = slash == 0 ? QByteArray("/") : target.left(slash);
    if (!isFolder(dir))
        return std::nullopt;
    if (roundTrips(dir))
        return QFile::decodeName(dir);
    return throughDescriptor(dir);
}

QString landingPath(const QString &target)
{
    QString path = QFileInfo(target).absoluteFilePath();
    // At most 40 links are followed, so a cycle of links ends instead of looping.
    for (int hops = 0; hops < 40 && QFileInfo(path).isSymLink(); ++hops)
        path = QFileInfo(path).symLinkTarget();
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // canonicalFilePath is empty when the folder does not exist; the absolute path is then used as
    // it is.
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

}  // namespace ProgramFolder
