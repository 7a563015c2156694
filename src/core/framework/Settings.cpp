/*
 * Reads and writes the program's key=value settings file: every read opens and parses the file
 * afresh through readAll and parse, and setValue rewrites the whole file, changing only its key's
 * line.
 */
#include "Settings.h"

#include "ProgramFolder.h"

#include <QFile>
#include <QSaveFile>

namespace {

// A settings file is a few lines; anything much larger is not ours.
constexpr qint64 kMaxSize = 64 * 1024;

bool readAll(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    // The size is checked before reading, and the read asks for one byte more than the limit, so a
    // file that grew past it in between is refused as well.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSize)
        return false;
    *bytes = file.read(kMaxSize + 1);
    return bytes->size() <= kMaxSize;
}

QByteArray withoutBom(const QByteArray &bytes)
{
    // A leading UTF-8 byte order mark would otherwise become part of the first key.
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
}

} // namespace

Settings::Settings() : m_path(ProgramFolder::file(QString::fromLatin1(kFileName))) { }

Settings::Settings(const QString &path) : m_path(path) { }

QMap<QString, QString> Settings::parse(const QByteArray &bytes)
{
    QMap<QString, QString> values;
    for (const QByteArray &rawLine : withoutBom(bytes).split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines whose key would be empty, such as "=5"; only the first "=" splits, so a
        // value may itself hold "=".
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // The first line of a key wins; later duplicates are ignored.
        if (!values.contains(key))
            values.insert(key, line.mid(equals + 1).trimmed());
    }
    return values;
}

QString Settings::value(const QString &key, const QString &fallback) const
{
    QByteArray bytes;
    if (!readAll(m_path, &bytes))
        return fallback;
    return parse(bytes).value(key, fallback);
}

int Settings::intValue(const QString &key, int fallback, int min, int max) const
{
    bool ok = false;
    const int number = value(key).toInt(&ok);
    // A missing key gives an empty string, which fails toInt and returns fallback; for noticeDays,
    // "0" is below 1 and also gives 7.
    return ok && number >= min && number <= max ? number : fallback;
}

int Settings::noticeDays() const { return intValue(QString::fromLatin1(kNoticeDays), 7, 1, 365); }

bool Settings::setValue(const QString &key, const QString &value, QString *error) const
{
    QByteArray old;
    // A file that exists but cannot be read is not overwritten, since its other lines would be
    // lost; a missing file simply starts empty.
    if (QFile::exists(m_path) && !readAll(m_path, &old)) {
        if (error)
            *error = QStringLiteral("Attenzione: impossibile leggere il file delle impostazioni \"%1\".").arg(m_path);
        return false;
    }
    // Every other line stays as it was; the key's first line is replaced, or a
    // line is added at the end.
    QList<QByteArray> lines = withoutBom(old).split('\n');
    // split leaves an empty last element after a final newline; dropping it keeps the one newline
    // added on writing from growing a blank line each time.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    const QByteArray newLine = (key + u'=' + value).toUtf8();
    bool replaced = false;
    for (QByteArray &line : lines) {
        const QString text = QString::fromUtf8(line).trimmed();
        const qsizetype equals = text.indexOf(u'=');
        if (equals > 0 && text.left(equals).trimmed() == key && !replaced) {
            // Keeps a CRLF ending on the replaced line; only the first line of the key is
            // replaced.
            line = newLine + (line.endsWith('\r') ? "\r" : "");
            replaced = true;
        }
    }
    if (!replaced)
        lines.append(newLine);

    // QSaveFile writes aside and renames only on commit, so after a failure the old file is left
    // as it was.
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(lines.join('\n') + '\n');
        if (file.commit())
            return true;
    }
    if (error)
        *error = QStringLiteral("Attenzione: impossibile salvare le impostazioni in \"%1\".\n\r\n\r%2")
                     .arg(m_path, file.errorString());
    return false;
}
