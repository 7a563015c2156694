#include "PasswordStore.h"

#include "Crypt.h"
#include "framework/ProgramFolder.h"
#include "framework/Text.h"

#include <QSettings>
#include <QStringList>

namespace {
const QString kKey = QStringLiteral("Accesso/Valore");
}

PasswordStore::PasswordStore() : m_path(ProgramFolder::file(QStringLiteral("unins000.dll"))) { }

PasswordStore::PasswordStore(const QString &path) : m_path(path) { }

std::optional<QString> PasswordStore::readValue() const
{
    const QSettings settings(m_path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    const QVariant value = settings.value(kKey);
    // The INI reader splits a value at commas; the store keeps one plain string,
    // so put a split value back together (it then fails as a cipher, as it should).
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

bool PasswordStore::writeValue(const QString &value) const
{
    QSettings settings(m_path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    settings.setValue(kKey, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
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
