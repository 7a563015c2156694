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
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray storeBytes(const QString &value) { return "[Accesso]\nValore=" + value.toLatin1() + "\n"; }
}  // namespace

// The password store file and the rules of the gate and of the change.
class TestPasswordStore : public QObject
{
    Q_OBJECT

private slots:
    void storeIsTheProgramFolderFile()
    {
        TempProgramFolder folder;
        QCOMPARE(PasswordStore().path(), folder.file(QStringLiteral("unins000.dll")));
    }

    void missingStoreReadsEmpty()
    {
        TempProgramFolder folder;
        const PasswordStore store;
        QCOMPARE(store.readValue().value_or(QStringLiteral("?")), QString());
        QCOMPARE(Password::check(store, QStringLiteral("tornevo")), CheckOutcome::Wrong);
        QCOMPARE(Password::change(store, QStringLiteral("tornevo"), QStringLiteral("nuova"), QStringLiteral("nuova")),
                 ChangeOutcome::WrongOld);
        QVERIFY(!QFile::exists(store.path()));
    }

    void missingSectionOrKeyReadsEmpty()
    {
        TempProgramFolder folder;
        writeFile(PasswordStore().path(), "[Altro]\nValore=" + Crypt::Encrypt(QStringLiteral("X")).toLatin1() + "\n");
        QCOMPARE(PasswordStore().readValue().value_or(QStringLiteral("?")), QString());
        QCOMPARE(Password::check(PasswordStore(), QStringLiteral("x")), CheckOutcome::Wrong);
    }

    void check_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<CheckOutcome>("expected");
        QTest::newRow("small letters") << "tornevo" << CheckOutcome::Accepted;
        QTest::newRow("capitals") << "TORNEVO" << CheckOutcome::Accepted;
        QTest::newRow("mixed case, blanks around") << "  ToRnEvO   " << CheckOutcome::Accepted;
        QTest::newRow("tab and newline around") << "\ttornevo\n" << CheckOutcome::Accepted;
        QTest::newRow("shorter") << "tornev" << CheckOutcome::Wrong;
        QTest::newRow("longer") << "tornevo1" << CheckOutcome::Wrong;
        QTest::newRow("blank inside") << "torn evo" << CheckOutcome::Wrong;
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
        QCOMPARE(Password::check(PasswordStore(), QStringLiteral("caffÈ")), CheckOutcome::Accepted);
        QCOMPARE(Password::check(PasswordStore(), QStringLiteral("caffè")), CheckOutcome::Wrong);
    }

    void badStoreValues_data()
    {
        const QString good = Crypt::Encrypt(QStringLiteral("TORNEVO"));
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<CheckOutcome>("expected");
        QTest::newRow("letters beyond F") << storeBytes(QStringLiteral("ZZ12")) << CheckOutcome::ReadError;
        QTest::newRow("bad pair at the end") << storeBytes(good + QStringLiteral("G0")) << CheckOutcome::ReadError;
        QTest::newRow("split by a comma") << storeBytes(good.left(4) + u',' + good.mid(4)) << CheckOutcome::ReadError;
        QTest::newRow("odd length: last digit ignored") << storeBytes(good + u'A') << CheckOutcome::Accepted;
        QTest::newRow("Windows line ends") << ("[Accesso]\r\nValore=" + good.toLatin1() + "\r\n")
                                           << CheckOutcome::Accepted;
        QTest::newRow("empty value") << storeBytes(QString()) << CheckOutcome::Wrong;
    }
    void badStoreValues()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(CheckOutcome, expected);
        TempProgramFolder folder;
        writeFile(PasswordStore().path(), bytes);
        QCOMPARE(Password::check(PasswordStore(), QStringLiteral("tornevo")), expected);
    }

    void storeThatIsAFolderCannotBeRead()
    {
        TempProgramFolder folder;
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
        QVERIFY(!PasswordStore(folder.file(QStringLiteral("plain/unins000.dll"))).writeValue(QStringLiteral("00")));
    }

    void changeRewritesTheStore()
    {
        TempProgramFolder folder;
        writeFile(PasswordStore().path(), storeBytes(Crypt::Encrypt(QStringLiteral("TORNEVO"))));
        QCOMPARE(Password::change(PasswordStore(), QStringLiteral(" tornevo "), QStringLiteral("  Nuova Chiave "),
                                  QStringLiteral("Nuova Chiave")),
                 ChangeOutcome::Changed);

        const QByteArray bytes = readFileBytes(PasswordStore().path());
        const QRegularExpression format(QStringLiteral("^\\[Accesso\\]\\nValore=([0-9A-F]*)\\n$"));
        const QRegularExpressionMatch match = format.match(QString::fromLatin1(bytes));
        QVERIFY2(match.hasMatch(), bytes.constData());
        QCOMPARE(match.captured(1).size(), 2 * QStringLiteral("NUOVA CHIAVE").size());
        QCOMPARE(Crypt::Decrypt(match.captured(1)), QStringLiteral("NUOVA CHIAVE"));

        QCOMPARE(Password::check(PasswordStore(), QStringLiteral("nuova chiave")), CheckOutcome::Accepted);
        QCOMPARE(Password::check(PasswordStore(), QStringLiteral("NUOVA chiave ")), CheckOutcome::Accepted);
        QCOMPARE(Password::check(PasswordStore(), QStringLiteral("tornevo")), CheckOutcome::Wrong);
    }

    void changeKeepsTheRestOfTheFile()
    {
        TempProgramFolder folder;
        writeFile(PasswordStore().path(),
                  "[Altro]\nChiave=1\n" + storeBytes(Crypt::Encrypt(QStringLiteral("TORNEVO"))));
        QCOMPARE(Password::change(PasswordStore(), QStringLiteral("tornevo"), QStringLiteral("x"), QStringLiteral("x")),
                 ChangeOutcome::Changed);
        QVERIFY(readFileBytes(PasswordStore().path()).contains("[Altro]\nChiave=1\n"));
    }

    void refusedChangesLeaveTheStore_data()
    {
        QTest::addColumn<QString>("oldTyped");
        QTest::addColumn<QString>("newTyped");
        QTest::addColumn<QString>("confirmTyped");
        QTest::addColumn<ChangeOutcome>("expected");
        QTest::newRow("wrong old") << "tornevò" << "nuova" << "nuova" << ChangeOutcome::WrongOld;
        QTest::newRow("confirmation differs in case only") << "tornevo" << "Nuova" << "nuova"
                                                           << ChangeOutcome::NotConfirmed;
        QTest::newRow("confirmation differs") << "tornevo" << "nuova" << "nuove" << ChangeOutcome::NotConfirmed;
        QTest::newRow("character the cipher cannot keep") << "tornevo" << "100€" << "100€" << ChangeOutcome::Failed;
        QTest::newRow("longer than 255") << "tornevo" << QString(256, u'a') << QString(256, u'a')
                                         << ChangeOutcome::Failed;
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
        QCOMPARE(readFileBytes(PasswordStore().path()), before);
    }

    void longestStorablePassword()
    {
        TempProgramFolder folder;
        writeFile(PasswordStore().path(), storeBytes(Crypt::Encrypt(QStringLiteral("TORNEVO"))));
        const QString longest(255, u'k');
        QCOMPARE(Password::change(PasswordStore(), QStringLiteral("tornevo"), longest, longest),
                 ChangeOutcome::Changed);
        QCOMPARE(Password::check(PasswordStore(), longest), CheckOutcome::Accepted);
    }
};

QTEST_GUILESS_MAIN(TestPasswordStore)
#include "tst_passwordstore.moc"
