/*
 * Keeps attached documents as bare names in one flat folder under the program folder. pathOf()
 * turns a name into a path only when that path cannot leave the folder. refusal() says why a
 * picked file's name cannot be stored on a card. copyIn() reads a regular file to its end and
 * commits the copy through QSaveFile only when it is complete.
 */
#include "Attachments.h"

#include "Cp1252.h"
#include "ProgramFolder.h"
#include "SourceFile.h"
#include "Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Attachments {

QString folder() { return ProgramFolder::file(QStringLiteral("Documenti_Allegati")); }

QString refusal(const QString &bareName)
{
    // Counts QChar units. A name that passes the round trip below is one Windows-1252 byte per
    // character, so a name of 251 characters is refused.
    if (bareName.size() > kMaxName)
        return kNameTooLong;
    // Encoding and decoding again changes any character Windows-1252 lacks, so the comparison
    // fails. " a.pdf" fails the trim test. Separators, the colon and NUL are left to pathOf().
    if (Cp1252::decode(Cp1252::encode(bareName)) != bareName || Text::trimmed(bareName) != bareName
        || !pathOf(bareName))
        return kNameNotStorable;
    return {};
}

std::optional<QString> pathOf(const QString &name)
{
    // "." and ".." would name the folder itself or its parent.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() == 0)
            return std::nullopt;
    return folder() + u'/' + name;
}

bool exists(const QString &name)
{
    const auto path = pathOf(name);
    return path && QFileInfo(*path).isFile();
}

Copy copyIn(const QString &source, const QString &name)
{
    const auto target = pathOf(name);
    // The target name and the folder are checked before the source is opened, so a bad name never
    // reads the source.
    if (!target || !QDir().mkpath(folder()))
        return Copy::Failed;
    QFile in;
    qint64 expected = 0;
    switch (SourceFile::open(in, source, &expected)) {
    case SourceFile::Opening::Opened:
        break;
    case SourceFile::Opening::NotAFile:
        return Copy::NotAFile;
    case SourceFile::Opening::Failed:
        return Copy::Failed;
    }
    // Unbuffered, so every write is checked where it happens.
    QSaveFile out(*target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Copy::Failed;
    // The end is where read() gives nothing more: atEnd() goes by the size the
    // file claims, which some files (those of /proc, a file another program is
    // writing) do not keep to.
    qint64 copied = 0;
    for (;;) {
        // Reads in blocks of 1 MiB. An empty block ends the loop both at the true end and on a
        // read error, so the error is checked after the loop.
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty())
            break;
        if (out.write(block) != block.size()) {
            out.cancelWriting();
            return Copy::Failed;
        }
        copied += block.size();
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return Copy::Failed;
    }
    // `expected` is the size reported by SourceFile::open. Fewer bytes are refused as Short, and
    // more are accepted, for example from a file that grew while it was read.
    if (copied < expected) {
        out.cancelWriting();
        return Copy::Short;
    }
    return out.commit() ? Copy::Done : Copy::Failed;
}

} // namespace Attachments
