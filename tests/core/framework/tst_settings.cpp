/*
 * Checks Settings against a settings file built in a temporary program folder. Each data row
 * writes the given bytes, or nothing at all, and compares the notice days read back. A write test
 * checks that setValue rewrites one key's line in place, appends a new key and keeps every other
 * line. A last test checks that a write into a folder that does not exist returns false and fills
 * in a message.
 */
#include "framework/Settings.h"

#include "TestSupport.h"

#include <QFile>
#include <QtTest>

// The clerk's settings file: what is read back, what a write keeps, what is refused.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void readsValuesAndFallsBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("notice");
        // Empty bytes mean no file is written at all, so 7 is the value Settings gives when the
        // file is absent; the refused values in the rows below come back as the same 7.
        QTest::newRow("no file") << QByteArray() << 7;
        QTest::newRow("set") << QByteArray("GiorniPreavviso=30\n") << 30;
        // The bytes start with the UTF-8 byte order mark and put spaces around key and value
        // before a CRLF ending; the expected 14 shows all of these are stripped before the number
        // is read.
        QTest::newRow("blanks, BOM, CRLF") << QByteArray("\xEF\xBB\xBF GiorniPreavviso = 14 \r\n") << 14;
        // Both 366 and 0 give the fallback 7, so neither end is inside the accepted range.
        QTest::newRow("out of range") << QByteArray("GiorniPreavviso=366\n") << 7;
        QTest::newRow("zero") << QByteArray("GiorniPreavviso=0\n") << 7;
        QTest::newRow("not a number") << QByteArray("GiorniPreavviso=dieci\n") << 7;
        // With the key given twice, the first line's value is the one kept.
        QTest::newRow("first line counts") << QByteArray("GiorniPreavviso=3\nGiorniPreavviso=9\n") << 3;
        // A leading ';' makes the line a comment, so the key is not seen and the fallback applies.
        QTest::newRow("comment") << QByteArray(";GiorniPreavviso=3\n") << 7;
    }
    void readsValuesAndFallsBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, notice);
        TempProgramFolder folder;
        const QString path = folder.file(QString::fromLatin1(Settings::kFileName));
        // Only non-empty bytes create the file, so the "no file" row tests a missing file and not
        // an empty one.
        if (!bytes.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QCOMPARE(Settings(path).noticeDays(), notice);
    }

    void writeKeepsOtherLines()
    {
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("s.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("; nota\nCartellaCopie=/tmp/Città\nGiorniPreavviso=7\n");
        file.close();

        const Settings settings(path);
        // GiorniPreavviso already has a line, so this write replaces it; "Nuova" has none, so the
        // next write adds one.
        QVERIFY(settings.setValue(QString::fromLatin1(Settings::kNoticeDays), QStringLiteral("21")));
        QVERIFY(settings.setValue(QStringLiteral("Nuova"), QStringLiteral("sì")));
        // The comment and the other key keep their place and their bytes, the notice line now
        // holds 21, and the new key is appended as the last line with its non-ASCII text intact.
        QCOMPARE(readFileBytes(path), QByteArray("; nota\nCartellaCopie=/tmp/Città\nGiorniPreavviso=21\nNuova=sì\n"));
        // The same const object reads back both the untouched key and the rewritten one, so its
        // reads reflect the writes made through it.
        QCOMPARE(settings.value(QString::fromLatin1(Settings::kBackupFolder)), QStringLiteral("/tmp/Città"));
        QCOMPARE(settings.noticeDays(), 21);
    }

    // A folder that cannot take the file: the write says so and nothing is left behind.
    void failedWriteSaysSo()
    {
        TempProgramFolder folder;
        // The subfolder "missing" is never created, so the file can never be opened for writing.
        const Settings settings(folder.file(QStringLiteral("missing/s.ini")));
        QString error;
        // The third argument receives the message; the call returns false.
        QVERIFY(!settings.setValue(QStringLiteral("a"), QStringLiteral("b"), &error));
        QVERIFY(error.startsWith(QStringLiteral("Attenzione: ")));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
