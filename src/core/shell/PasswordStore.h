#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The password store: an INI file holding the cipher text of the password as
// "Valore" of section "Accesso". Nothing else in the file is read or written, and
// nothing stays open between calls.
class PasswordStore
{
public:
    // The store of the program folder, "unins000.dll".
    PasswordStore();
    explicit PasswordStore(const QString &path);

    QString path() const { return m_path; }

    // A store is a few lines; a larger file is refused unread.
    static constexpr qint64 kMaxBytes = 64 * 1024;

    // The stored value, read afresh from the file on every call. Nothing when the
    // file is missing, is larger than kMaxBytes or cannot be read, and when the
    // section or the key is missing or the value empty: no typed password could
    // match then, so the store counts as unreadable.
    std::optional<QString> readValue() const;
    // Replaces the stored value, leaving every other byte of the file as it was
    // (written aside, then renamed), or writes a new store when none is there;
    // false when the file cannot be read or written.
    bool writeValue(const QString &value) const;

    // The same on the file's bytes (empty when the section or the key is
    // missing). Section and key names are matched without regard to letter case,
    // the first "Valore" of an "[Accesso]" section counts, lines of any other
    // shape are ignored and kept, a leading UTF-8 byte-order mark is skipped.
    static QString valueIn(const QByteArray &bytes);
    // The bytes with only the value changed: the value of the key line, or a key
    // line added to the section, or the section added at the end, with the line
    // ends the file already uses.
    static QByteArray withValue(const QByteArray &bytes, const QString &value);

private:
    QString m_path;
};

// The rules of the gate and of the password change, free of any window: each
// returns what happened and the window shows the matching message.
namespace Password {

enum class CheckOutcome { Accepted, Wrong, ReadError };
// Failed: the store could not be read, deciphered or written.
enum class ChangeOutcome { Changed, WrongOld, NotConfirmed, Failed };

// What the gate and the change window say when the store cannot be read.
QString readErrorMessage();

// How a typed password is compared and stored: a-z folded to capitals, then
// stripped of blanks and control characters at both ends.
QString storedForm(const QString &typed);

// True when the cipher can keep the password and the gate can take it again:
// not empty, at most 255 characters, none above U+00FF.
bool isStorable(const QString &password);

CheckOutcome check(const PasswordStore &store, const QString &typed);
// The confirmation must equal the new password exactly (letter case included)
// although both would be stored alike.
ChangeOutcome change(const PasswordStore &store, const QString &oldTyped, const QString &newTyped,
                     const QString &confirmTyped);

}  // namespace Password
