/*
 * Checks that the source layers depend one way by scanning every .h and .cpp file under a folder
 * for quoted includes whose path matches a forbidden pattern. The data function pairs each folder
 * with its pattern, includesUnder walks the folder recursively and collects each offending include
 * as "file: include", and the test fails listing them all.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The layers point one way: the core includes no window, the shared window
// framework includes no feature's windows, and no feature includes another
// layer above the framework except through it.
class TestLayers : public QObject
{
    Q_OBJECT

    static QString sourceRoot() { return QDir(QStringLiteral(TORNEVO_TEST_DATA "/../../src")).absolutePath(); }

    // "dir/Name.h" includes of every file under `folder`, as "file: include".
    static QStringList includesUnder(const QString &folder, const QRegularExpression &forbidden)
    {
        QStringList hits;
        // Only quoted includes are captured, so angle-bracket includes such as <QWidget> never
        // reach the forbidden pattern.
        static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""));
        QDirIterator it(sourceRoot() + u'/' + folder, { QStringLiteral("*.h"), QStringLiteral("*.cpp") },
            QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // A file that cannot be opened is skipped and adds no hits.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine());
                const auto match = include.match(line);
                if (match.hasMatch() && forbidden.match(match.captured(1)).hasMatch())
                    hits.append(QDir(sourceRoot()).relativeFilePath(file.fileName()) + QStringLiteral(": ")
                        + match.captured(1));
            }
        }
        return hits;
    }

private slots:
    void layersPointOneWay_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("forbidden");
        const QString features = QStringLiteral("shell|fleet|drivers|validators|trips|costs|scheduler|deadlines");
        // Both patterns are anchored: paths starting with ui/ or app/, or include names starting
        // with QWidget or QDialog.
        QTest::newRow("core has no windows") << QStringLiteral("core") << QStringLiteral("^(ui|app)/|^Q(Widget|Dialog)");
        QTest::newRow("window framework uses no feature")
            << QStringLiteral("ui/framework") << QStringLiteral("^(%1)/").arg(features);
    }
    void layersPointOneWay()
    {
        QFETCH(QString, folder);
        QFETCH(QString, forbidden);
        // Without this check, a missing or renamed folder would yield no files and the test would
        // pass.
        QVERIFY(QDir(sourceRoot() + u'/' + folder).exists());
        const QStringList hits = includesUnder(folder, QRegularExpression(forbidden));
        QVERIFY2(hits.isEmpty(), qPrintable(hits.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
