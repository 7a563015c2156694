#include "PasswordStore.h"

#include "Crypt.h"
#include "framework/ProgramFolder.h"
#include "framework/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QByteArray kSection = QByteArrayLiteral("Accesso");
const QByteArray kKey = QByteArrayLiteral("Valore");

// Where the value lies in the file, or where a missing key or section would go.
struct Place {
    bool sectionFound = false;
    qsizetype valueBegin = -1;  // the value of the key line, blanks around it excluded
    qsizetype valueEnd = -1;
    qsizetype keyInsert = -1;   // after the last non-blank line of the first section
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool sameName(const QByteArray &a, const QByteArray &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A store saved by a text editor may start with a UTF-8 byte-order mark; it is
// no part of the first line.
qsizetype textStart(const QByteArray &bytes) { return bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0; }

Place locate(const QByteArray &bytes)
{
    Place place;
    bool inSection = false;
    bool firstSection = false;
    qsizetype begin = textStart(bytes);
    while (begin < bytes.size()) {
        qsizetype next = bytes.indexOf('\n', begin);
        next = next < 0 ? bytes.size() : next + 1;
        qsizetype end = next;
        if (end > begin && bytes.at(end - 1) == '\n')
            --end;
        if (end > begin && bytes.at(end - 1) == '\r')
            --end;
        const QByteArray line = bytes.mid(begin, end - begin).trimmed();
        if (line.startsWith('[')) {
            qsizetype close = line.indexOf(']');
            if (close < 0)
                close = line.size();
            const bool wanted = sameName(line.mid(1, close - 1).trimmed(), kSection);
            firstSection = wanted && !place.sectionFound;
            place.sectionFound = place.sectionFound || wanted;
            inSection = wanted;
            if (firstSection)
                place.keyInsert = next;
        } else if (!line.isEmpty()) {
            const qsizetype equals = line.indexOf('=');
            const bool comment = line.at(0) == ';';
            if (inSection && !comment && equals > 0 && sameName(line.left(equals).trimmed(), kKey)) {
                // Blanks around the value belong to the line, not to the value.
                qsizetype valueBegin = bytes.indexOf('=', begin) + 1;
                while (valueBegin < end && isBlank(bytes.at(valueBegin)))
                    ++valueBegin;
                while (end > valueBegin && isBlank(bytes.at(end - 1)))
                    --end;
                place.valueBegin = valueBegin;
                place.valueEnd = end;
                return place;
            }
            if (firstSection)
                place.keyInsert = next;
        }
        begin = next;
    }
    return place;
}

QByteArray lineEnd(const QByteArray &bytes)
{
    if (bytes.contains("\r\n") || !bytes.contains('\n'))
        return QByteArrayLiteral("\r\n");
    return QByteArrayLiteral("\n");
}

// The file's bytes; nothing when it is missing, is not a plain file, is too
// large to be a store or cannot be read. A store is never made up on the way:
// the program cannot know the password it should hold.
std::optional<QByteArray> fileBytes(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > PasswordStore::kMaxBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read no further than a store can be, whatever the file grew to meanwhile.
    QByteArray bytes = file.read(PasswordStore::kMaxBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > PasswordStore::kMaxBytes)
        return std::nullopt;
    return bytes;
}

}  // namespace

PasswordStore::PasswordStore() : m_path(ProgramFolder::file(QStringLiteral("unins000.dll"))) { }

PasswordStore::PasswordStore(const QString &path) : m_path(path) { }

std::optional<QString> PasswordStore::readValue() const
{
    const auto bytes = fileBytes(m_path);
    if (!bytes)
        return std::nullopt;
    // No password could ever match an empty or absent value: the store is broken,
    // not the typed password wrong.
    const QString value = valueIn(*bytes);
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

bool PasswordStore::writeValue(const QString &value) const
{
    const QFileInfo info(m_path);
    const auto bytes
        = !info.exists() && !info.isSymLink() ? std::optional<QByteArray>(QByteArray()) : fileBytes(m_path);
    if (!bytes)
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray out = withValue(*bytes, value);
    if (file.write(out) != out.size())
        return false;
    return file.commit();
}

QString PasswordStore::valueIn(const QByteArray &bytes)
{
    const Place place = locate(bytes);
    if (place.valueBegin < 0)
        return {};
    return QString::fromLatin1(bytes.mid(place.valueBegin, place.valueEnd - place.valueBegin));
}

QByteArray PasswordStore::withValue(const QByteArray &bytes, const QString &value)
{
    const Place place = locate(bytes);
    const QByteArray text = value.toLatin1();
    if (place.valueBegin >= 0)
        return bytes.left(place.valueBegin) + text + bytes.mid(place.valueEnd);

    const QByteArray eol = lineEnd(bytes);
    const qsizetype at = place.sectionFound ? place.keyInsert : bytes.size();
    QByteArray insert;
    // A last line without its line end gets one before anything follows it.
    if (at == bytes.size() && !bytes.isEmpty() && !bytes.endsWith('\n'))
        insert += eol;
    if (!place.sectionFound)
        insert += '[' + kSection + ']' + eol;
    insert += kKey + '=' + text + eol;
    return bytes.left(at) + insert + bytes.mid(at);
}

namespace Password {

namespace {
// The stored password in clear, or nothing when the store cannot be read or deciphered.
std::optional<QString> storedPassword(const PasswordStore &store)
{
    const auto value = store.readValue();
    if (!value)
        return std::nullopt;
    try {
        return Text::trimmed(Crypt::Decrypt(*value));
    } catch (const Crypt::DecryptError &) {
        return std::nullopt;
    }
}
}  // namespace

QString readErrorMessage()
{
    return QStringLiteral("Attenzione: si è verificato un errore durante la procedura di lettura della password. "
                          "Si consiglia di reinstallare il software.");
}

QString storedForm(const QString &typed) { return Text::trimmed(Text::upperAscii(typed)); }

bool isStorable(const QString &password)
{
    if (password.isEmpty() || password.size() > 255)
        return false;
    for (const QChar c : password)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

CheckOutcome check(const PasswordStore &store, const QString &typed)
{
    const auto stored = storedPassword(store);
    if (!stored)
        return CheckOutcome::ReadError;
    return *stored == storedForm(typed) ? CheckOutcome::Accepted : CheckOutcome::Wrong;
}

ChangeOutcome change(const PasswordStore &store, const QString &oldTyped, const QString &newTyped,
                     const QString &confirmTyped)
{
    const auto stored = storedPassword(store);
    if (!stored)
        return ChangeOutcome::Failed;
    if (*stored != storedForm(oldTyped))
        return ChangeOutcome::WrongOld;
    if (Text::trimmed(newTyped) != Text::trimmed(confirmTyped))
        return ChangeOutcome::NotConfirmed;
    const QString password = storedForm(newTyped);
    // A password the cipher would mangle, or an empty one, could never be typed
    // at the gate again: refuse it rather than lock the user out.
    if (!isStorable(password))
        return ChangeOutcome::Failed;
    if (!store.writeValue(Text::trimmed(Crypt::Encrypt(password))))
        return ChangeOutcome::Failed;
    return ChangeOutcome::Changed;
}

}  // namespace Password
