#include "Fuzz.h"
#include "TestSupport.h"
#include "shell/Crypt.h"
#include "shell/PasswordStore.h"

#include <QFile>
#include <QtTest>

#include <cctype>

namespace {
// A store as people and tools leave them: sections, keys, comments, blanks, both
// line ends, and now and then a line that is no INI at all.
QByteArray storeFile(Fuzz &fuzz)
{
    const QByteArray eol = fuzz.chance(50) ? "\r\n" : "\n";
    QByteArray out;
    const int lines = fuzz.below(10);
    for (int i = 0; i < lines; ++i) {
        switch (fuzz.below(7)) {
        case 0: out += fuzz.pick<QByteArray>({ "[Accesso]", "[accesso]", " [ Accesso ] ", "[Altro]", "[Rotta" }); break;
        case 1: out += fuzz.pick<QByteArray>({ "Valore", "valore", "  Valore ", "Altro", ";Valore" }) + '='
                    + Crypt::Encrypt(QStringLiteral("TORNEVO")).toLatin1(); break;
        case 2: out += "; nota"; break;
        case 3: out += fuzz.bytes(fuzz.below(12)); break;
        case 4: break;
        default: out += "Chiave=" + fuzz.bytes(fuzz.below(6)).toHex(); break;
        }
        out += eol;
    }
    return fuzz.chance(30) ? fuzz.mutate(out) : out;
}

// The lines of a file, each with its end.
QList<QByteArray> lines(const QByteArray &bytes)
{
    QList<QByteArray> out;
    qsizetype begin = 0;
    while (begin < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', begin);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        out.append(bytes.mid(begin, next - begin));
        begin = next;
    }
    return out;
}
}  // namespace

// Properties of the password store reader and writer and of the cipher over
// generated and damaged stores.
class TestFuzzPasswordStore : public QObject
{
    Q_OBJECT

private slots:
    // Writing a value gives it back on reading, and leaves every line it does not
    // own as it was: one line changed, or the key (and its section) added.
    void writeChangesOneLineOnly()
    {
        Fuzz fuzz(31);
        for (int n = 0; n < 4000; ++n) {
            const QByteArray before = storeFile(fuzz);
            (void)PasswordStore::valueIn(before);
            const QString value = Crypt::Encrypt(fuzz.text(8));
            const QByteArray after = PasswordStore::withValue(before, value);
            FUZZ_VERIFY(PasswordStore::valueIn(after) == value, n, before);
            FUZZ_VERIFY(PasswordStore::withValue(after, value) == after, n, before);
            FUZZ_VERIFY(PasswordStore::withValue(PasswordStore::withValue(before, QStringLiteral("00")), value) == after,
                        n, before);

            // The old lines are the new ones with one changed or a few added in one place.
            const QList<QByteArray> old = lines(before);
            const QList<QByteArray> now = lines(after);
            qsizetype head = 0;
            while (head < old.size() && head < now.size() && old.at(head) == now.at(head))
                ++head;
            qsizetype tail = 0;
            while (tail < old.size() - head && tail < now.size() - head
                   && old.at(old.size() - 1 - tail) == now.at(now.size() - 1 - tail))
                ++tail;
            const qsizetype oldChanged = old.size() - head - tail;
            const qsizetype newChanged = now.size() - head - tail;
            FUZZ_VERIFY(oldChanged <= 1 && newChanged <= 3, n, before);
        }
    }

    // The gate gives the same answer on every try, whatever the store holds.
    void checkIsStable()
    {
        Fuzz fuzz(32);
        TempProgramFolder folder;
        const PasswordStore store;
        for (int n = 0; n < 1500; ++n) {
            const QByteArray bytes = storeFile(fuzz);
            QVERIFY(overwrite(store.path(), bytes));
            const auto first = Password::check(store, QStringLiteral("tornevo"));
            FUZZ_VERIFY(Password::check(store, QStringLiteral("tornevo")) == first, n, bytes);
            FUZZ_VERIFY(store.readValue().value_or(QString()) == PasswordStore::valueIn(bytes), n, bytes);
            // A store without a value is unreadable, never a wrong password.
            FUZZ_VERIFY(
                !PasswordStore::valueIn(bytes).isEmpty() || first == Password::CheckOutcome::ReadError, n, bytes);
        }
    }

    void cipherGoesBackAndForth()
    {
        Fuzz fuzz(33);
        for (int n = 0; n < 4000; ++n) {
            QString clear;
            const int size = fuzz.chance(5) ? 255 : fuzz.below(40);
            for (int i = 0; i < size; ++i)
                clear += QChar(char16_t(fuzz.below(256)));
            const QString hex = Crypt::Encrypt(clear);
            FUZZ_VERIFY(hex.size() == 2 * clear.size(), n, clear);
            FUZZ_VERIFY(Crypt::Decrypt(hex) == clear, n, clear);

            // Damaged cipher text deciphers exactly when its pairs are hex digits;
            // the one-byte counter takes (digits / 2) mod 256 of them.
            const QByteArray damaged = fuzz.mutate(hex.toLatin1());
            const qsizetype pairs = (damaged.size() / 2) % 256;
            bool hexPairs = true;
            for (qsizetype i = 0; i < 2 * pairs; ++i)
                hexPairs = hexPairs && std::isxdigit(static_cast<unsigned char>(damaged.at(i)));
            try {
                const qsizetype deciphered = Crypt::Decrypt(QString::fromLatin1(damaged)).size();
                FUZZ_VERIFY(hexPairs && deciphered == pairs, n, damaged);
            } catch (const Crypt::DecryptError &) {
                FUZZ_VERIFY(!hexPairs, n, damaged);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestFuzzPasswordStore)
#include "tst_fuzz_passwordstore.moc"
