/*
 * Tests the password store file and the two operations built on it, Password::check and
 * Password::change. Each slot makes a TempProgramFolder, writes store bytes with writeFile and
 * storeBytes, calls PasswordStore's readValue or writeValue or the Password functions, and then
 * compares the outcome and the file bytes. The rows pin how the INI value is found, how a write
 * replaces only that value, and how typed passwords are trimmed and case-folded. They also pin
 * which changes are refused and which files count as unreadable. A value written through one
 * PasswordStore object is read back through a new one.
 */
#include "TestSupport.h"
#include "shell/Crypt.h"
#include "shell/PasswordStore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using Password::ChangeOutcome;
using Password::CheckOutcome;

namespace {
// A failed open is recorded by QVERIFY, which returns from this helper only. The QFile closes when
// it leaves scope, so the bytes are on disk before the caller reads them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Builds the smallest store, with LF line ends. The values used here are plain ASCII, so Latin-1
// keeps them byte for byte.
QByteArray storeBytes(const QString &value) { return "[Accesso]\nValore=" + value.toLatin1() + "\n"; }
}  // namespace

// The password store file and the rules of the gate and of the change.
class TestPasswordStore : public QObject
{
    Q_OBJECT

private slots:
    // With no path given, the store is the unins000.dll file inside the folder that
    // TempProgramFolder provides.
    void storeIsTheProgramFolderFile()
    {
        TempProgramFolder folder;
        QCOMPARE(PasswordStore().path(), folder.file(QStringLiteral("unins000.dll")));
    }

    // A store that holds no password cannot be matched by any: it is reported as
    // unreadable, never as a wrong password, and never created or rewritten.
    void storeWithoutPasswordIsUnreadable_data()
    {
        // present false leaves the file absent. Set to true, it writes the bytes even when they
        // are empty, so "missing" and "empty" are told apart.
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("missing") << false << QByteArray();
        QTest::newRow("empty") << true << QByteArray();
        QTest::newRow("blank lines") << true << QByteArray("\r\n\r\n");
        QTest::newRow("section missing") << true
                                         << "[Altro]\nValore=" + Crypt::Encrypt(QStringLiteral("X")).toLatin1() + "\n";
        QTest::newRow("key missing") << true << QByteArray("[Accesso]\nAltro=AB12\n");
        QTest::newRow("value empty") << true << storeBytes(QString());
        // A valid value followed by 64 KiB of semicolons is still refused. The size alone rules
        // the file out, whatever it holds.
        QTest::newRow("larger than a store")
            << true << storeBytes(Crypt::Encrypt(QStringLiteral("TORNEVO"))) + QByteArray(64 * 1024, ';');
    }
    void storeWithoutPasswordIsUnreadable()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, bytes);
        TempProgramFolder folder;
        const PasswordStore store;
        if (present)
            writeFile(store.path(), bytes);
        // Reading, checking and changing must all fail, and the file must be neither created nor
        // altered: it still exists exactly when it did before, with the same bytes.
        QVERIFY(!store.readValue());
        QCOMPARE(Password::check(store, QStringLiteral("tornevo")), CheckOutcome::ReadError);
        QCOMPARE(Password::change(store, QStringLiteral("tornevo"), QStringLiteral("nuova"), QStringLiteral("nuova")),
            ChangeOutcome::Failed);
        QCOMPARE(QFile::exists(store.path()), present);
        if (present)
            QCOMPARE(readFileBytes(store.path()), bytes);
    }

    // A huge file is refused by its size, without reading it (a sparse file of
    // 2 GiB would otherwise be read whole on every try).
    void hugeStoreIsNotRead()
    {
        TempProgramFolder folder;
        const PasswordStore store;
        {
            QFile file(store.path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(storeBytes(Crypt::Encrypt(QStringLiteral("TORNEVO"))));
            // Resizing to 2 << 30 bytes, 2 GiB, does not write them. The enclosing block closes
            // the file before the check.
            QVERIFY(file.resize(qint64(2) << 30));
        }
        QElapsedTimer clock;
        clock.start();
        // The check must answer ReadError within one second, which rules out reading the 2 GiB.
        QCOMPARE(Password::check(store, QStringLiteral("tornevo")), CheckOutcome::ReadError);
        QVERIFY(clock.elapsed() < 1000);
    }

    // A store saved by a text editor with a byte-order mark reads as without it,
    // and a change keeps the mark and every other byte.
    void byteOrderMarkIsSkipped()
    {
        TempProgramFolder folder;
        const PasswordStore store;
        const QByteArray bom("\xEF\xBB\xBF");
        writeFile(
            store.path(), bom + "[Accesso]\r\nValore=" + Crypt::Encrypt(QStringLiteral("TORNEVO")).toLatin1() + "\r\n");
        QCOMPARE(Password::check(store, QStringLiteral("tornevo")), CheckOutcome::Accepted);
        QCOMPARE(Password::change(store, QStringLiteral("tornevo"), QStringLiteral("nuova"), QStringLiteral("nuova")),
            ChangeOutcome::Changed);
        // The new password is stored upper-cased as NUOVA. The mark and the CRLF line ends come
        // back unchanged.
        QCOMPARE(readFileBytes(store.path()),
            bom + "[Accesso]\r\nValore=" + Crypt::Encrypt(QStringLiteral("NUOVA")).toLatin1() + "\r\n");
        QCOMPARE(Password::check(store, QStringLiteral("nuova")), CheckOutcome::Accepted);
    }

    void check_data()
    {
        // Typed text is trimmed of blanks, tabs and newlines and compared without regard to ASCII
        // case. Blanks inside still count.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<CheckOutcome>("expected");
        QTest::newRow("small letters") << "tornevo" << CheckOutcome::Accepted;
        QTest::newRow("capitals") << "TORNEVO" << CheckOutcome::Accepted;
        QTest::newRow("mixed case, blanks around") << "  ToRnEvO   " << CheckOutcome::Accepted;
        QTest::newRow("tab and newline around") << "\ttornevo\n" << CheckOutcome::Accepted;
        QTest::newRow("shorter") << "tornev" << CheckOutcome::Wrong;
        QTest::newRow("longer") << "tornevo1" << CheckOutcome::Wrong;
        QTest::newRow("blank inside") << "torn evo" << CheckOutcome::Wrong;
        // The grave o at the end is not folded to O, so the text differs from the stored TORNEVO.
        QTest::newRow("accented letter is not folded") << "tornevò" << CheckOutcome::Wrong;
    }
    void check()
    {
        QFETCH(QString, typed);
        QFETCH(CheckOutcome, expected);
        TempProgramFolder folder;
        writeFile(PasswordStore().path(), storeBytes(Crypt::Encrypt(QStringLiteral("TORNEVO"))));
        QCOMPARE(Password::check(PasswordStore(), typed), expected);
    }

    void accentedPasswordsAreStoredAsTyped()
    {
        TempProgramFolder folder;
        writeFile(PasswordStore().path(), storeBytes(Crypt::Encrypt(QStringLiteral("CAFFÈ"))));
        // The stored CAFFÈ matches "caffÈ" but not "caffè". The typed È must already be upper
        // case, because è is not raised to È.
        QCOMPARE(Password::check(PasswordStore(), QStringLiteral("caffÈ")), CheckOutcome::Accepted);
        QCOMPARE(Password::check(PasswordStore(), QStringLiteral("caffè")), CheckOutcome::Wrong);
    }

    void badStoreValues_data()
    {
        const QString good = Crypt::Encrypt(QStringLiteral("TORNEVO"));
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<CheckOutcome>("expected");
        // A value that does not decrypt gives ReadError, never Wrong, so a damaged store is not
        // mistaken for a wrong password.
        QTest::newRow("letters beyond F") << storeBytes(QStringLiteral("ZZ12")) << CheckOutcome::ReadError;
        QTest::newRow("bad pair at the end") << storeBytes(good + QStringLiteral("G0")) << CheckOutcome::ReadError;
        // The comma stays in the value (see valueIsFoundAsTheIniApiFindsIt) and then fails to
        // decrypt.
        QTest::newRow("split by a comma") << storeBytes(good.left(4) + u',' + good.mid(4)) << CheckOutcome::ReadError;
        // The odd last digit is dropped as Decrypt drops it, leaving TORNEVO intact.
        QTest::newRow("odd length: last digit ignored") << storeBytes(good + u'A') << CheckOutcome::Accepted;
        QTest::newRow("Windows line ends")
            << ("[Accesso]\r\nValore=" + good.toLatin1() + "\r\n") << CheckOutcome::Accepted;
    }
    void badStoreValues()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(CheckOutcome, expected);
        TempProgramFolder folder;
        writeFile(PasswordStore().path(), bytes);
        QCOMPARE(Password::check(PasswordStore(), QStringLiteral("tornevo")), expected);
    }

    // Lines the store does not own, however malformed, never change the answer,
    // and the answer is the same on every try.
    void sameAnswerOnEveryTry_data()
    {
        const QByteArray good = storeBytes(Crypt::Encrypt(QStringLiteral("TORNEVO")));
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("section without its bracket") << good + "[Rotta\n";
        QTest::newRow("line without a key") << good + "=senza chiave\n";
        QTest::newRow("stray quote and escapes") << good + "Altro=\"aperta \\x\n";
        // The explicit count of 4 is needed because the literal holds a NUL byte, where the text
        // would otherwise end.
        QTest::newRow("binary bytes") << good + QByteArray("\x00\xff\x85\n", 4);
        QTest::newRow("malformed line before") << "[Rotta\n" + good;
    }
    void sameAnswerOnEveryTry()
    {
        QFETCH(QByteArray, bytes);
        TempProgramFolder folder;
        writeFile(PasswordStore().path(), bytes);
        for (int attempt = 1; attempt <= 3; ++attempt)
            QCOMPARE(Password::check(PasswordStore(), QStringLiteral("tornevo")), CheckOutcome::Accepted);
        // A different password must still be Wrong, so the malformed lines do not make the store
        // accept everything.
        QCOMPARE(Password::check(PasswordStore(), QStringLiteral("altra")), CheckOutcome::Wrong);
    }

    void valueIsFoundAsTheIniApiFindsIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        // Blanks around the section name, the key and the value are dropped, leaving only AB12.
        QTest::newRow("blanks around name and value") << QByteArray(" [ Accesso ] \n\tValore =  AB12 \t\n")
                                                       << "AB12";
        QTest::newRow("names in any case") << QByteArray("[ACCESSO]\nvalore=AB12\n") << "AB12";
        // When the key is given twice, the first one wins.
        QTest::newRow("first key wins") << QByteArray("[Accesso]\nValore=AB12\nValore=CD34\n") << "AB12";
        // A section opened twice is searched in both parts, and the Valore under [Altro] is never
        // taken.
        QTest::newRow("section given twice") << QByteArray("[Accesso]\nX=1\n[Altro]\nValore=EE\n[Accesso]\nValore=AB12\n")
                                             << "AB12";
        QTest::newRow("key of another section") << QByteArray("[Altro]\nValore=AB12\n[Accesso]\n") << "";
        QTest::newRow("commented key") << QByteArray("[Accesso]\n;Valore=AB12\n") << "";
        QTest::newRow("key without =") << QByteArray("[Accesso]\nValore\n") << "";
        QTest::newRow("comma kept in the value") << QByteArray("[Accesso]\nValore=AB,12\n") << "AB,12";
    }
    void valueIsFoundAsTheIniApiFindsIt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        TempProgramFolder folder;
        writeFile(PasswordStore().path(), bytes);
        // value_or maps a missing value to empty, so rows expecting "" accept no value as well as
        // an empty one.
        QCOMPARE(PasswordStore().readValue().value_or(QString()), expected);
    }

    // Writing changes the value and nothing else: other sections, comments, blanks,
    // malformed lines and the file's line ends stay byte for byte.
    void writeChangesOnlyTheValue_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // The blanks around = and before the line end stay in place, and only 3E67 becomes NEW.
        // The trailing 0xFF 0x85 bytes, with no line end, stay too.
        QTest::newRow("value replaced in place")
            << QByteArray("; nota\r\n[Altro]\r\nChiave=a,b\r\n\r\n[Accesso]\r\n  Valore = 3E67 \r\nAltra=1\r\n"
                          "riga senza uguale\r\n[Rotta\r\n\xff\x85")
            << QByteArray("; nota\r\n[Altro]\r\nChiave=a,b\r\n\r\n[Accesso]\r\n  Valore = NEW \r\nAltra=1\r\n"
                          "riga senza uguale\r\n[Rotta\r\n\xff\x85");
        QTest::newRow("last line without its end") << QByteArray("[Accesso]\nValore=3E67") << QByteArray("[Accesso]\nValore=NEW");
        QTest::newRow("empty value") << QByteArray("[Accesso]\nValore=\n") << QByteArray("[Accesso]\nValore=NEW\n");
        // A missing key goes after the section's last non-blank line: here after the comment and
        // before the blank line that precedes [Altro].
        QTest::newRow("key added to its section")
            << QByteArray("[Accesso]\nAltra=1\n; nota\n\n[Altro]\nx=1\n")
            << QByteArray("[Accesso]\nAltra=1\n; nota\nValore=NEW\n\n[Altro]\nx=1\n");
        // The file's CRLF ends are copied. The unterminated section header first gets one, then
        // the new key line follows.
        QTest::newRow("key added to a last section without line end")
            << QByteArray("[Altro]\r\nx=1\r\n[Accesso]") << QByteArray("[Altro]\r\nx=1\r\n[Accesso]\r\nValore=NEW\r\n");
        // An LF file gets LF for the new section and key. The empty file has no line end to copy
        // and gets CRLF.
        QTest::newRow("section added") << QByteArray("[Altro]\nx=1") << QByteArray("[Altro]\nx=1\n[Accesso]\nValore=NEW\n");
        QTest::newRow("empty file") << QByteArray("") << QByteArray("[Accesso]\r\nValore=NEW\r\n");
    }
    void writeChangesOnlyTheValue()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        TempProgramFolder folder;
        writeFile(PasswordStore().path(), before);
        QVERIFY(PasswordStore().writeValue(QStringLiteral("NEW")));
        QCOMPARE(readFileBytes(PasswordStore().path()), after);
        QCOMPARE(PasswordStore().readValue().value_or(QString()), QStringLiteral("NEW"));
        // Only the store is left in the folder, so the write leaves no temporary or backup file
        // beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("unins000.dll")});
    }

    void writeCreatesAMissingStore()
    {
        TempProgramFolder folder;
        QVERIFY(PasswordStore().writeValue(QStringLiteral("NEW")));
        // A missing store is created with CRLF line ends, the same as an empty one.
        QCOMPARE(readFileBytes(PasswordStore().path()), QByteArray("[Accesso]\r\nValore=NEW\r\n"));
    }

    void storeThatIsAFolderCannotBeRead()
    {
        TempProgramFolder folder;
        // A folder with the store's name fails every operation: reading, checking, changing and
        // writing.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("unins000.dll")));
        const PasswordStore store;
        QVERIFY(!store.readValue());
        QCOMPARE(Password::check(store, QStringLiteral("tornevo")), CheckOutcome::ReadError);
        QCOMPARE(Password::change(store, QStringLiteral("tornevo"), QStringLiteral("a"), QStringLiteral("a")),
                 ChangeOutcome::Failed);
        QVERIFY(!store.writeValue(QStringLiteral("00")));
    }

    void writeFailsUnderAFile()
    {
        TempProgramFolder folder;
        writeFile(folder.file(QStringLiteral("plain")), "x");
        // The parent of this explicit path is a plain file, so no folder can hold the store and
        // writeValue must return false.
        QVERIFY(!PasswordStore(folder.file(QStringLiteral("plain/unins000.dll"))).writeValue(QStringLiteral("00")));
    }

    void changeRewritesTheStore()
    {
        TempProgramFolder folder;
        writeFile(PasswordStore().path(), storeBytes(Crypt::Encrypt(QStringLiteral("TORNEVO"))));
        // Old, new and confirmation texts are trimmed before use. So " tornevo " matches, and "
        // Nuova Chiave " equals its confirmation.
        QCOMPARE(Password::change(PasswordStore(), QStringLiteral(" tornevo "), QStringLiteral("  Nuova Chiave "),
                                  QStringLiteral("Nuova Chiave")),
                 ChangeOutcome::Changed);

        const QByteArray bytes = readFileBytes(PasswordStore().path());
        // The rewritten store keeps the LF ends it had and holds the new password upper-cased.
        // NUOVA CHIAVE has 12 characters, so 24 hex digits.
        const QRegularExpression format(QStringLiteral("^\\[Accesso\\]\\nValore=([0-9A-F]*)\\n$"));
        const QRegularExpressionMatch match = format.match(QString::fromLatin1(bytes));
        QVERIFY2(match.hasMatch(), bytes.constData());
        QCOMPARE(match.captured(1).size(), 2 * QStringLiteral("NUOVA CHIAVE").size());
        QCOMPARE(Crypt::Decrypt(match.captured(1)), QStringLiteral("NUOVA CHIAVE"));

        QCOMPARE(Password::check(PasswordStore(), QStringLiteral("nuova chiave")), CheckOutcome::Accepted);
        // Any case, with blanks around, is accepted for the new password. The old one no longer
        // is.
        QCOMPARE(Password::check(PasswordStore(), QStringLiteral("NUOVA chiave ")), CheckOutcome::Accepted);
        QCOMPARE(Password::check(PasswordStore(), QStringLiteral("tornevo")), CheckOutcome::Wrong);
    }

    void changeKeepsTheRestOfTheFile()
    {
        TempProgramFolder folder;
        // The store lies between two copies of other lines, one with a malformed header. All of
        // them must stay byte for byte around the new value X.
        const QByteArray rest = "[Altro]\nChiave=a,b\n[Rotta\n";
        writeFile(PasswordStore().path(), rest + storeBytes(Crypt::Encrypt(QStringLiteral("TORNEVO"))) + rest);
        QCOMPARE(Password::change(PasswordStore(), QStringLiteral("tornevo"), QStringLiteral("x"), QStringLiteral("x")),
                 ChangeOutcome::Changed);
        QCOMPARE(readFileBytes(PasswordStore().path()), rest + storeBytes(Crypt::Encrypt(QStringLiteral("X"))) + rest);
        QCOMPARE(Password::check(PasswordStore(), QStringLiteral("x")), CheckOutcome::Accepted);
    }

    void refusedChangesLeaveTheStore_data()
    {
        QTest::addColumn<QString>("oldTyped");
        QTest::addColumn<QString>("newTyped");
        QTest::addColumn<QString>("confirmTyped");
        QTest::addColumn<ChangeOutcome>("expected");
        // The old password goes through the check rules, so the accented letter makes it WrongOld.
        QTest::newRow("wrong old") << "tornevò" << "nuova" << "nuova" << ChangeOutcome::WrongOld;
        // The confirmation is compared with its case, even though the stored form is upper case:
        // Nuova and nuova do not match.
        QTest::newRow("confirmation differs in case only") << "tornevo" << "Nuova" << "nuova"
                                                           << ChangeOutcome::NotConfirmed;
        QTest::newRow("confirmation differs") << "tornevo" << "nuova" << "nuove" << ChangeOutcome::NotConfirmed;
        // The euro sign would lose its high byte in the cipher, so the change is refused rather
        // than stored altered.
        QTest::newRow("character the cipher cannot keep") << "tornevo" << "100€" << "100€" << ChangeOutcome::Failed;
        // 256 characters overflow the one-byte count of the cipher.
        QTest::newRow("longer than 255") << "tornevo" << QString(256, u'a') << QString(256, u'a')
                                         << ChangeOutcome::Failed;
        // Both texts trim to empty, so they do not count as differing. The empty password is
        // refused as Failed, not NotConfirmed.
        QTest::newRow("blank new password") << "tornevo" << "   " << "  " << ChangeOutcome::Failed;
    }
    void refusedChangesLeaveTheStore()
    {
        QFETCH(QString, oldTyped);
        QFETCH(QString, newTyped);
        QFETCH(QString, confirmTyped);
        QFETCH(ChangeOutcome, expected);
        TempProgramFolder folder;
        const QByteArray before = storeBytes(Crypt::Encrypt(QStringLiteral("TORNEVO")));
        writeFile(PasswordStore().path(), before);
        QCOMPARE(Password::change(PasswordStore(), oldTyped, newTyped, confirmTyped), expected);
        // Whatever the outcome, the store bytes stay as they were.
        QCOMPARE(readFileBytes(PasswordStore().path()), before);
    }

    void longestStorablePassword()
    {
        TempProgramFolder folder;
        writeFile(PasswordStore().path(), storeBytes(Crypt::Encrypt(QStringLiteral("TORNEVO"))));
        // 255 characters, the most the cipher keeps, are stored and then accepted.
        const QString longest(255, u'k');
        QCOMPARE(Password::change(PasswordStore(), QStringLiteral("tornevo"), longest, longest),
                 ChangeOutcome::Changed);
        QCOMPARE(Password::check(PasswordStore(), longest), CheckOutcome::Accepted);
    }
};

QTEST_GUILESS_MAIN(TestPasswordStore)
#include "tst_passwordstore.moc"
