/*
 * Checks the cipher of the password store and the first password shipped with the program.
 * Crypt::Encrypt turns each character into two upper-case hex digits, and Crypt::Decrypt turns
 * them back or throws Crypt::DecryptError on a pair that is not hex. The slots pin the edge cases
 * of both. The shipped asset is then read both as an INI file and through Password::check. Last,
 * the guide must name the first password in exactly one paragraph.
 */
#include "framework/Text.h"
#include "shell/Crypt.h"
#include "shell/PasswordStore.h"
#include "shell/ShellHelp.h"

#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

// The cipher of the password store, and the first password shipped with the program.
class TestCrypt : public QObject
{
    Q_OBJECT

private slots:
    // Rows run from empty text to all 255 character codes from 1 upward. 255 is the longest text
    // that counterIsOneByteWide lets through whole.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::newRow("empty") << QString();
        QTest::newRow("one letter") << QStringLiteral("A");
        QTest::newRow("first password") << QStringLiteral("TORNEVO");
        QTest::newRow("blanks and digits") << QStringLiteral(" 12 34 ");
        QTest::newRow("latin-1") << QStringLiteral("ÀÈÌÒÙ àèìòù ÿ£°");
        QString everyByte;
        for (int c = 1; c <= 255; ++c)
            everyByte += QChar(char16_t(c));
        QTest::newRow("every byte, 255 characters") << everyByte;
    }
    // Each character gives two digits. "TORNEVO" has 7 characters, so its cipher has 14 hex
    // digits, all digits or upper-case A to F.
    void roundTrip()
    {
        QFETCH(QString, clear);
        const QString cipher = Crypt::Encrypt(clear);
        QCOMPARE(cipher.size(), 2 * clear.size());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]*$")).match(cipher).hasMatch());
        QCOMPARE(Crypt::Decrypt(cipher), clear);
    }

    // A lone last digit cannot form a pair and is dropped. 14 digits plus "7" make 15 and decode
    // as the 7 characters. "F" alone decodes to empty, and lower-case hex reads like upper case.
    void decryptIgnoresTrailingOddDigit()
    {
        const QString cipher = Crypt::Encrypt(QStringLiteral("TORNEVO"));
        QCOMPARE(Crypt::Decrypt(cipher + u'7'), QStringLiteral("TORNEVO"));
        QCOMPARE(Crypt::Decrypt(QStringLiteral("F")), QString());
        QCOMPARE(Crypt::Decrypt(cipher.toLower()), QStringLiteral("TORNEVO"));
    }

    // Each row holds at least one pair that is not two hex digits. A blank or a minus sign inside
    // a pair counts as not hex, and a good pair before a bad one does not save the text.
    void decryptRefusesNonHexPairs_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::newRow("letters beyond F") << QStringLiteral("ZZ");
        QTest::newRow("G in second digit") << QStringLiteral("0G");
        QTest::newRow("good pair then bad") << Crypt::Encrypt(QStringLiteral("AB")) + QStringLiteral("X1");
        QTest::newRow("blank") << QStringLiteral("1 ");
        QTest::newRow("sign") << QStringLiteral("-1");
    }
    void decryptRefusesNonHexPairs()
    {
        QFETCH(QString, hex);
        QVERIFY_THROWS_EXCEPTION(Crypt::DecryptError, Crypt::Decrypt(hex));
    }

    void onlyLowByteOfACharacterCounts()
    {
        // U+20AC (euro) keeps only 0xAC: it comes back as U+00AC.
        QCOMPARE(Crypt::Decrypt(Crypt::Encrypt(QStringLiteral("€"))), QStringLiteral("\u00AC"));
    }

    // The character count wraps at one byte. 256 characters encrypt to an empty string, and 257
    // give a single pair, as 257 modulo 256 is 1.
    void counterIsOneByteWide()
    {
        QCOMPARE(Crypt::Encrypt(QString(256, u'A')), QString());
        QCOMPARE(Crypt::Encrypt(QString(257, u'A')).size(), 2);
    }

    // TORNEVO_TEST_DATA is a path fixed by the build, and the asset lies two folders above it. The
    // stored value must equal what Encrypt gives now for the first password, so the cipher must
    // stay as it is for the shipped file to keep opening.
    void shippedStoreHoldsTheFirstPassword()
    {
        const QString asset = QStringLiteral(TORNEVO_TEST_DATA "/../../assets/unins000.dll");
        QVERIFY(QFile::exists(asset));
        QCOMPARE(QSettings(asset, QSettings::IniFormat).value(QStringLiteral("Accesso/Valore")).toString(),
                 Crypt::Encrypt(QStringLiteral("TORNEVO")));
        QCOMPARE(Password::check(PasswordStore(asset), ShellHelp::kFirstPassword), Password::CheckOutcome::Accepted);
    }

    void guideNamesTheFirstPassword()
    {
        // The title, the count of 60 paragraphs and the opening sentence are pinned, so any edit
        // of the guide text must be mirrored here.
        const HelpTopic topic = ShellHelp::launcherOverview();
        QCOMPARE(topic.title, QStringLiteral("Uno sguardo a Tornevo"));
        QCOMPARE(topic.paragraphs.size(), 60);
        QVERIFY(topic.paragraphs.first().startsWith(
            QStringLiteral("Tornevo è un software progettato per calcolare e riepilogare i chilometri percorsi e i "
                           "consumi di carburante di tutti i veicoli del parco auto aziendale. ")));
        // The \b bounds count the password only as a whole word, not inside a longer one.
        const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(ShellHelp::kFirstPassword));
        QCOMPARE(topic.paragraphs.filter(word).size(), 1);
        // The stored form of the first password is exactly the text that the shipped store
        // encrypts.
        QCOMPARE(Password::storedForm(ShellHelp::kFirstPassword), QStringLiteral("TORNEVO"));
        // Trimming a paragraph again must change nothing, so every paragraph must be held already
        // trimmed.
        for (const QString &paragraph : topic.paragraphs)
            QCOMPARE(Text::trimmed(paragraph), paragraph);
        // In the joined text, a paragraph ending in a full stop must be followed by "\r\n\r\n" and
        // then the paragraph that begins "Dalla schermata principale".
        QVERIFY(topic.text().contains(QStringLiteral(".\r\n\r\nDalla schermata principale")));
        // The scheduler's alert as it sounds: Avviso.mp3 when there is one, else
        // the program's own chime; nothing without an audio device.
        const QStringList alert = topic.paragraphs.filter(QStringLiteral("Avviso.mp3"));
        // QVERIFY2 prints the paragraph on failure, so the wording that differs shows in the test
        // log.
        QCOMPARE(alert.size(), 1);
        QVERIFY2(alert.first().contains(QStringLiteral("altrimenti il breve segnale acustico del programma stesso")),
            qPrintable(alert.first()));
        QVERIFY2(alert.first().contains(QStringLiteral("senza dispositivo audio l'avviso resta silenzioso")),
            qPrintable(alert.first()));
    }
};

// Runs the slots under a core application without a GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCrypt)
#include "tst_crypt.moc"
