/*
 * Checks how FileDialogs handles the "caption|patterns|..." filter strings the windows pass. It
 * covers their conversion to Qt name filters, the extension added to a typed name, and the chooser
 * hook that answers in place of a real dialog. Each data function lists inputs with their expected
 * outputs, and the matching test feeds one row to FileDialogs and compares.
 */
#include "framework/FileDialogs.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

// The file dialogs' filters as the windows write them, and the test chooser.
class TestFileDialogs : public QObject {
    Q_OBJECT

private slots:
    // Each caption and pattern pair becomes "caption (patterns)", with the semicolons between
    // patterns turned into spaces; text without any "|" yields no entry at all.
    void nameFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("photo") << "Immagine JPEG (*.jpg; *.jpeg)|*.jpg;*.jpeg|Immagine Bitmap (*.bmp)|*.bmp"
                               << QStringList { "Immagine JPEG (*.jpg; *.jpeg) (*.jpg *.jpeg)",
                                      "Immagine Bitmap (*.bmp) (*.bmp)" };
        // "*.*" keeps its caption but is handed to the dialog as "*".
        QTest::newRow("one") << "Tutti i file (*.*)|*.*" << QStringList { "Tutti i file (*.*) (*)" };
        QTest::newRow("no patterns") << "Testo" << QStringList {};
    }

    void nameFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(FileDialogs::nameFilters(filter), expected);
    }

    // What the dialog lists under "Tutti i file (*.*)": every file, with or
    // without an extension. The patterns are read from the last brackets, as
    // the dialog reads them, and the caption shown keeps "(*.*)".
    void allFilesMatchesEveryName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("with extension") << "contratto.pdf";
        QTest::newRow("without extension") << "LEGGIMI";
        QTest::newRow("dot file") << ".profilo";
    }

    void allFilesMatchesEveryName()
    {
        QFETCH(QString, name);
        const QString entry = FileDialogs::nameFilters(QStringLiteral("Tutti i file (*.*)|*.*")).constFirst();
        // Captures the last bracketed group that has no brackets inside, so the "(*.*)" within the
        // caption stays in capture 1.
        const QRegularExpressionMatch parts
            = QRegularExpression(QStringLiteral("^(.*) \\(([^()]*)\\)$")).match(entry);
        QVERIFY(parts.hasMatch());
        QCOMPARE(parts.captured(1), QStringLiteral("Tutti i file (*.*)"));
        // "*" also matches a name with no dot, which "*.*" would miss.
        QVERIFY(QDir::match(parts.captured(2).split(u' '), name));
    }

    // A name typed without an extension gets the chosen filter's.
    void filterSuffix_data()
    {
        // Rows give the path, the filter, the chosen entry index and the result. The extension
        // comes from the chosen entry's first pattern, so entry 1 gives .bmp. A name that already
        // has an extension keeps it, a dot in a folder name doesn't count, "*.*" adds nothing and
        // an empty, cancelled path stays empty.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("expected");
        const QString photo = QStringLiteral("Immagine JPEG (*.jpg; *.jpeg)|*.jpg;*.jpeg|Immagine Bitmap (*.bmp)|*.bmp");
        QTest::newRow("no extension") << "/d/Foto" << photo << 0 << "/d/Foto.jpg";
        QTest::newRow("second filter") << "/d/Foto" << photo << 1 << "/d/Foto.bmp";
        QTest::newRow("trailing dot") << "/d/Foto." << photo << 0 << "/d/Foto.jpg";
        QTest::newRow("own extension kept") << "/d/Foto.png" << photo << 0 << "/d/Foto.png";
        QTest::newRow("dot in the folder only") << "/d.x/Foto" << photo << 0 << "/d.x/Foto.jpg";
        QTest::newRow("any file") << "/d/Foto" << "Tutti i file (*.*)|*.*" << 0 << "/d/Foto";
        QTest::newRow("cancelled") << "" << photo << 0 << "";
    }
    void filterSuffix()
    {
        QFETCH(QString, path);
        QFETCH(QString, filter);
        QFETCH(int, entry);
        QFETCH(QString, expected);
        QCOMPARE(FileDialogs::withFilterSuffix(path, filter, entry), expected);
    }

    void chooserAnswersInsteadOfADialog()
    {
        QList<FileDialogs::Request> seen;
        // Records every request and answers only Open ones, so the save call gets the empty string
        // that means cancelled.
        FileDialogs::setChooser([&](const FileDialogs::Request &request) {
            seen << request;
            return request.kind == FileDialogs::Request::Kind::Open ? QStringLiteral("/a.jpg") : QString();
        });
        QCOMPARE(FileDialogs::openFile(nullptr, QStringLiteral("Titolo"), QStringLiteral("A|*.a")),
            QStringLiteral("/a.jpg"));
        QCOMPARE(FileDialogs::saveFile(
                     nullptr, QStringLiteral("Salva"), QStringLiteral("B|*.b"), QStringLiteral("Foto.jpg")),
            QString());
        // This chooser records nothing, which is why only two requests are seen; its extensionless
        // answer still gets .jpg from the filter, so the suffix applies to chosen paths too.
        FileDialogs::setChooser([](const FileDialogs::Request &) { return QStringLiteral("/d/Copia"); });
        QCOMPARE(FileDialogs::saveFile(
                     nullptr, QStringLiteral("Salva"), QStringLiteral("File Jpeg (*.jpg)|*.jpg"), QString()),
            QStringLiteral("/d/Copia.jpg"));
        // An empty chooser puts the real dialogs back for later tests.
        FileDialogs::setChooser({});
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].title, QStringLiteral("Titolo"));
        QCOMPARE(seen[0].filter, QStringLiteral("A|*.a"));
        QCOMPARE(seen[1].kind, FileDialogs::Request::Kind::Save);
        QCOMPARE(seen[1].proposedName, QStringLiteral("Foto.jpg"));
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
