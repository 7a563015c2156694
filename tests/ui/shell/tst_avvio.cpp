/*
 * Tests the launcher: its layout, pictures, tiles by mouse and keyboard, the ways it ends the
 * program and the locale it sets. It also covers the small windows it opens and how the opener
 * handles command strings. Each test gets new ShellWindows with the launcher shown and exposed,
 * and the opener redirected to recordOpen so targets are recorded in g_opened. checkModal runs
 * checks on a modal window from inside the click that opens it.
 */
#include "ShellFixture.h"
#include "TestSupport.h"
#include "framework/ProgramFolder.h"
#include "framework/WindowRegistry.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "framework/Guida.h"
#include "shell/Info.h"
#include "framework/Istruzioni.h"
#include "framework/LinkLabel.h"
#include "framework/OpenURL.h"
#include "shell/Password.h"
#include "shell/ShellHelp.h"
#include "shell/Splash.h"
#include "framework/SvgPicture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSvgRenderer>
#include <QtTest>

namespace {
// Targets the opener received in this test, in order; init clears it.
QStringList g_opened;
void recordOpen(const QString &target) { g_opened << target; }

// Runs `check` on the modal window that `trigger` opens, then closes it.
template <typename Window>
void checkModal(const std::function<void()> &trigger, const std::function<void(Window *)> &check)
{
    // True only if a modal of the expected type came up; any modal is closed either way.
    bool seen = false;
    whenModalShown([&](QWidget *modal) {
        auto *window = qobject_cast<Window *>(modal);
        seen = window != nullptr;
        if (window)
            check(window);
        modal->close();
    });
    // Modals block, so the callback and check run inside this call; seen is set by the time it
    // returns.
    trigger();
    QVERIFY2(seen, "the expected window was not shown");
}
}  // namespace

// The launcher, its tiles and icons, and the small windows it opens.
class TestAvvio : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and destroyed in cleanup, so the registry and windows never carry over
    // between tests.
    std::unique_ptr<ShellWindows> m_shell;
    TfrmAvvio &launcher() { return *m_shell->launcher; }

private slots:
    void init()
    {
        m_shell = std::make_unique<ShellWindows>();
        g_opened.clear();
        TMisc::setOpener(&recordOpen);
        launcher().show();
        // Waits until the launcher is really on screen, so sizes, painting and focus in later
        // tests are real.
        QVERIFY(QTest::qWaitForWindowExposed(&launcher()));
    }

    void cleanup()
    {
        TMisc::setOpener(nullptr);
        m_shell.reset();
    }

    void layout()
    {
        QCOMPARE(launcher().windowTitle(), QStringLiteral(" Tornevo"));
        QVERIFY(launcher().windowState() & Qt::WindowMaximized);
        QCOMPARE(launcher().panContainer->size(), QSize(995, 692));
        // The panel stays centred whatever the size of the window.
        launcher().setWindowState(Qt::WindowNoState);
        launcher().resize(1366, 740);
        // Centred: with a 1366 by 740 window and a 995 by 692 panel, the panel sits at (185, 24).
        QCOMPARE(launcher().panContainer->pos(), QPoint((1366 - 995) / 2, (740 - 692) / 2));
        for (SvgPicture *tile : {launcher().imgApp02, launcher().imgApp03, launcher().imgApp04, launcher().imgApp06,
                                 launcher().imgApp07, launcher().imgApp08})
            QCOMPARE(tile->size(), QSize(258, 164));
        for (SvgPicture *caption : {launcher().btnApp02, launcher().btnApp03, launcher().btnApp04,
                                    launcher().btnApp06, launcher().btnApp07, launcher().btnApp08}) {
            QCOMPARE(caption->size(), QSize(258, 45));
            QCOMPARE(caption->cursor().shape(), Qt::PointingHandCursor);
        }
        QCOMPARE(launcher().imgInfo->size(), QSize(30, 30));
        QCOMPARE(launcher().imgGuida->size(), QSize(29, 28));
        QCOMPARE(launcher().imgAutore->size(), QSize(23, 22));
        QCOMPARE(launcher().imgEsci->size(), QSize(17, 18));
    }

    void everyPictureIsAValidDrawing()
    {
        QList<SvgPicture *> pictures = launcher().findChildren<SvgPicture *>();
        // The launcher alone has 20 SVG pictures; those of the other windows are added after this
        // count.
        QCOMPARE(pictures.size(), 20);
        for (QWidget *window : std::initializer_list<QWidget *>{m_shell->gate.get(), m_shell->change.get()})
            pictures += window->findChildren<SvgPicture *>();
        TfrmGuida guide;
        TfrmInfo info;
        TfrmSplash splash;
        TfrmIstruzioni instructions;
        for (QWidget *window : std::initializer_list<QWidget *>{&guide, &info, &splash, &instructions})
            pictures += window->findChildren<SvgPicture *>();
        for (SvgPicture *picture : pictures)
            QVERIFY2(QSvgRenderer(picture->resource()).isValid(), qPrintable(picture->resource()));
    }

    void tiles_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("window");
        const QList<QPair<QString, QString>> tiles = {{"04", "frmAnagrafica"},   {"02", "frmAutoparco"},
                                                      {"03", "frmMenuScadenze"}, {"07", "frmScadenzario"},
                                                      {"06", "frmServizi"},      {"08", "frmMenuRiepCosti"}};
        // Each of the six tiles has a picture imgAppNN and a caption btnAppNN, and both must open
        // the same window.
        for (const auto &[number, window] : tiles) {
            QTest::addRow("imgApp%s", qPrintable(number)) << "imgApp" + number << window;
            QTest::addRow("btnApp%s", qPrintable(number)) << "btnApp" + number << window;
        }
    }
    void tiles()
    {
        QFETCH(QString, part);
        QFETCH(QString, window);
        QWidget app;
        // A bare QWidget registered under the tile's window name; the click must show it and hide
        // the launcher.
        WindowRegistry::add(window, &app);
        auto *control = launcher().findChild<SvgPicture *>(part);
        QVERIFY(control);
        QTest::mouseClick(control, Qt::LeftButton);
        QVERIFY(app.isVisible());
        QVERIFY(!launcher().isVisible());
    }

    // Tab and the arrows bring the focus to the tiles in reading order (the
    // arrows wrap around); the focused tile wears an orange border.
    void tilesTakeTheFocus()
    {
        // The launcher must be active for focus and key events to reach its tiles.
        QApplication::setActiveWindow(&launcher());
        QVERIFY(QTest::qWaitForWindowActive(&launcher()));
        auto tile = [this](const char *number) {
            return launcher().findChild<QWidget *>(QStringLiteral("shpApp") + QLatin1String(number));
        };
        auto orangeEdge = [](QWidget *widget) {
            const QImage image = widget->grab().toImage();
            const QColor edge = image.pixelColor(3, image.height() / 2);
            // Samples the pixel 3 columns in at mid height and accepts it when the three channel
            // differences from the expected orange add up to under 60; for example, a pixel off by
            // 2 in each channel scores 6.
            return qAbs(edge.red() - 0xF2) + qAbs(edge.green() - 0x8C) + qAbs(edge.blue() - 0x28) < 60;
        };
        // The first tile has the focus as the launcher comes up.
        QCOMPARE(QApplication::focusWidget(), tile("04"));
        QVERIFY(orangeEdge(tile("04")));
        QVERIFY(!orangeEdge(tile("02")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tile("02"));
        QVERIFY(!orangeEdge(tile("04")));
        const struct {
            Qt::Key key;
            const char *to;
        } moves[] = { { Qt::Key_Right, "03" }, { Qt::Key_Right, "07" }, { Qt::Key_Up, "04" }, { Qt::Key_Left, "08" },
            { Qt::Key_Down, "03" }, { Qt::Key_Down, "08" }, { Qt::Key_Left, "06" } };
        for (const auto &move : moves) {
            QTest::keyClick(QApplication::focusWidget(), move.key);
            QCOMPARE(QApplication::focusWidget(), tile(move.to));
        }
    }

    void tileOpensWithEnterOrSpace_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void tileOpensWithEnterOrSpace()
    {
        QFETCH(int, key);
        QWidget app;
        WindowRegistry::add(QStringLiteral("frmServizi"), &app);
        QApplication::setActiveWindow(&launcher());
        QVERIFY(QTest::qWaitForWindowActive(&launcher()));
        QWidget *tile = launcher().findChild<QWidget *>(QStringLiteral("shpApp06"));
        // Focus is given as if by Tab, the way a keyboard user would reach the tile.
        tile->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tile, Qt::Key(key));
        QVERIFY(app.isVisible());
        QVERIFY(!launcher().isVisible());
    }

    void tileOfAnUnbuiltWindowDoesNothing()
    {
        // Tiles 02 and 08 have no registered window, as only the three shell windows are
        // registered.
        QTest::mouseClick(launcher().imgApp02, Qt::LeftButton);
        QTest::mouseClick(launcher().btnApp08, Qt::LeftButton);
        QVERIFY(launcher().isVisible());
        // The gate must not appear in place of the missing window.
        QVERIFY(!m_shell->gate->isVisible());
    }

    void closingTheLauncherEndsTheProgram()
    {
        // Closing the launcher must end the loop with code 0 before the guard fires.
        QVERIFY(runUntilQuit([this]() { launcher().close(); }));
        QVERIFY(m_shell->gate);  // still alive, hidden, and not in the way
    }

    void exitIconEndsTheProgram()
    {
        QVERIFY(runUntilQuit([this]() { QTest::mouseClick(launcher().imgEsci, Qt::LeftButton); }));
        QVERIFY(!launcher().isVisible());
    }

    void decimalCommaFromTheLauncherOn()
    {
        // A foreign default is set first, so only the launcher's constructor can bring back the
        // comma.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TfrmAvvio another;
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    }

    void guideIcon()
    {
        const HelpTopic topic = ShellHelp::launcherOverview();
        checkModal<TfrmGuida>([this]() { QTest::mouseClick(launcher().imgGuida, Qt::LeftButton); },
                                [&](TfrmGuida *guide) {
                                    QCOMPARE(guide->windowTitle(), QStringLiteral(" Guida all'utilizzo del software"));
                                    QCOMPARE(guide->size(), QSize(670, 572));
                                    QCOMPARE(guide->parentWidget(), &launcher());
                                    QCOMPARE(guide->lblTitolo->text(), QStringLiteral("Uno sguardo a Tornevo"));
                                    // The topic's paragraphs are shown separated by one blank
                                    // line.
                                    QCOMPARE(guide->txtGuida->toPlainText(), topic.paragraphs.join(u"\n\n"));
                                    QVERIFY(guide->txtGuida->isReadOnly());
                                });
    }

    void guideLinkOpensTheSamePdfForEveryTopic()
    {
        // One real topic and one made-up topic; the PDF link must not depend on which is shown.
        for (const HelpTopic &topic : {ShellHelp::launcherOverview(), HelpTopic{QStringLiteral("Altro"), {"x"}}}) {
            TfrmGuida guide(&launcher());
            guide.setTopic(topic.title, topic.text());
            QVERIFY(guide.lnkWeb->isVisibleTo(&guide));
            QCOMPARE(guide.lnkWeb->text(), QStringLiteral("Visualizza guida in formato PDF"));
            QTest::mouseClick(guide.lnkWeb, Qt::LeftButton);
            QTest::mouseClick(guide.imgPDF, Qt::LeftButton);
        }
        const QString pdf = ProgramFolder::file(QStringLiteral("Guida.pdf"));
        // Two topics with two controls each give four opens of the same file from the program
        // folder.
        QCOMPARE(g_opened, QStringList({pdf, pdf, pdf, pdf}));
        // urlFor strips the quotes and turns the path into a local file URL.
        QCOMPARE(TMisc::urlFor(u'"' + pdf + u'"'), QUrl::fromLocalFile(pdf));
    }

    // With no program to open the guide or write the mail, the user is told.
    void nothingToOpenWithIsSaid()
    {
        MessageRecorder messages;
        // Every open through the checked opener now fails.
        TMisc::setCheckedOpener([](const QString &) { return false; });
        {
            TfrmGuida guide(&launcher());
            QTest::mouseClick(guide.lnkWeb, Qt::LeftButton);
            QTest::mouseClick(guide.imgPDF, Qt::LeftButton);
        }
        // One warning for each of the two PDF controls.
        QCOMPARE(messages.texts(), QStringList({ TfrmGuida::kNoPdfViewer, TfrmGuida::kNoPdfViewer }));
        QCOMPARE(messages.lastKind(), Messages::Kind::Warning);
        messages.clear();
        {
            TfrmInfo info(&launcher());
            QTest::mouseClick(info.imgEmail, Qt::LeftButton);
        }
        // Reset before the checks: a failing QCOMPARE returns at once and would otherwise leave
        // the failing opener for later tests.
        TMisc::setCheckedOpener(nullptr);
        QCOMPARE(messages.texts(), QStringList { TMisc::kNoMailProgram });
        QVERIFY(messages.texts().constFirst().startsWith(QStringLiteral("Attenzione: ")));
    }

    void guideDefaultsAndChiudi()
    {
        TfrmGuida guide;
        QCOMPARE(guide.lblTitolo->text(), QStringLiteral("Argomento della guida."));
        QCOMPARE(guide.btnChiudi->text(), QStringLiteral("Chiudi"));
        // exec blocks, so the click is queued to run from inside its event loop; exec returns once
        // Chiudi closes the window.
        QTimer::singleShot(0, &guide, [&guide]() { QTest::mouseClick(guide.btnChiudi, Qt::LeftButton); });
        guide.exec();
        QVERIFY(!guide.isVisible());
    }

    void linkTurnsOrangeWhileHeldDown()
    {
        TfrmGuida guide;
        QCOMPARE(guide.lnkWeb->textColor(), LinkLabel::kRestColor);
        QTest::mousePress(guide.lnkWeb, Qt::LeftButton);
        QCOMPARE(guide.lnkWeb->textColor(), LinkLabel::kPressedColor);
        QTest::mouseRelease(guide.lnkWeb, Qt::LeftButton);
        QCOMPARE(guide.lnkWeb->textColor(), LinkLabel::kRestColor);
        // Pressing the PDF picture colours the text link too, since both lead to the same file.
        QTest::mousePress(guide.imgPDF, Qt::LeftButton);
        QCOMPARE(guide.lnkWeb->textColor(), LinkLabel::kPressedColor);
        QTest::mouseRelease(guide.imgPDF, Qt::LeftButton);
        QCOMPARE(guide.lnkWeb->textColor(), LinkLabel::kRestColor);
    }

    void infoIcon()
    {
        checkModal<TfrmInfo>([this]() { QTest::mouseClick(launcher().imgInfo, Qt::LeftButton); },
                               [](TfrmInfo *info) {
                                   QCOMPARE(info->windowTitle(), QStringLiteral(" Informazioni su Tornevo"));
                                   QCOMPARE(info->lnkWeb->text(), QStringLiteral("assistenza@tornevo.it"));
                                   QTest::mouseClick(info->lnkWeb, Qt::LeftButton);
                                   // The link and the mail picture open the same mail target.
                                   QTest::mouseClick(info->imgEmail, Qt::LeftButton);
                               });
        QCOMPARE(g_opened, QStringList({"mailto:assistenza@tornevo.it", "mailto:assistenza@tornevo.it"}));
        // The scheme survives the quote stripping.
        QCOMPARE(TMisc::urlFor(QStringLiteral("\"mailto:assistenza@tornevo.it\"")).scheme(), QStringLiteral("mailto"));
    }

    void makerIcon()
    {
        checkModal<TfrmSplash>([this]() { QTest::mouseClick(launcher().imgAutore, Qt::LeftButton); },
                                 [](TfrmSplash *splash) {
                                     QCOMPARE(splash->windowTitle(), QStringLiteral(" Tornevo - Studio Tornevo"));
                                     QCOMPARE(splash->imgAutore->size(), QSize(625, 380));
                                     QTest::mouseClick(splash->lnkWeb, Qt::LeftButton);
                                     // The link and the picture both open the same site.
                                     QTest::mouseClick(splash->imgWeb, Qt::LeftButton);
                                 });
        QCOMPARE(g_opened, QStringList({"https://www.tornevo.it", "https://www.tornevo.it"}));
    }

    void siteStrip()
    {
        QTest::mouseClick(launcher().imgSito, Qt::LeftButton);
        QCOMPARE(g_opened, QStringList({"https://www.tornevo.it"}));
        QCOMPARE(TMisc::urlFor(g_opened.first()), QUrl(QStringLiteral("https://www.tornevo.it")));
        // Opening the site leaves the launcher on screen, unlike the tiles.
        QVERIFY(launcher().isVisible());
    }

    void instructionsWindow()
    {
        checkModal<TfrmIstruzioni>([this]() { TfrmIstruzioni::open(&launcher()); },
                                     [](TfrmIstruzioni *instructions) {
                                         QCOMPARE(instructions->windowTitle(), QStringLiteral(" Istruzioni per l'uso"));
                                         QCOMPARE(instructions->imgCorpo->size(), QSize(590, 530));
                                         QCOMPARE(instructions->btnChiudi->text(), QStringLiteral("Chiudi"));
                                     });
    }

    void openStripsQuotes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QUrl>("url");
        // The path has spaces, so the quotes around it must go without the spaces being split.
        const QString file = QStringLiteral("/tmp/Tornevo prova/Documenti_Allegati/Contratto firmato.pdf");
        QTest::newRow("quoted file") << '"' + file + '"' << file << QUrl::fromLocalFile(file);
        QTest::newRow("bare file") << file << file << QUrl::fromLocalFile(file);
        QTest::newRow("quoted mail") << "\"mailto:rossi@example.it\"" << "mailto:rossi@example.it"
                                     << QUrl(QStringLiteral("mailto:rossi@example.it"));
        // An empty mail target keeps its scheme and is still passed on.
        QTest::newRow("empty mail") << "\"mailto:\"" << "mailto:" << QUrl(QStringLiteral("mailto:"));
        QTest::newRow("web") << "https://www.tornevo.it" << "https://www.tornevo.it"
                             << QUrl(QStringLiteral("https://www.tornevo.it"));
        // The hash stays part of the file name; fromLocalFile does not read it as a fragment.
        QTest::newRow("file with a hash") << "\"/tmp/a#1.xls\"" << "/tmp/a#1.xls"
                                          << QUrl::fromLocalFile(QStringLiteral("/tmp/a#1.xls"));
    }
    void openStripsQuotes()
    {
        QFETCH(QString, command);
        QFETCH(QString, target);
        QFETCH(QUrl, url);
        // Open hands the opener the target with one pair of surrounding double quotes removed.
        TMisc::Open(command);
        QCOMPARE(g_opened, QStringList({target}));
        QCOMPARE(TMisc::urlFor(command), url);
        // Only targets beginning with '/' turn into local file URLs.
        QCOMPARE(url.isLocalFile(), target.startsWith(u'/'));
    }
};

// Builds the application and runs each private slot, with init and cleanup around every test.
QTEST_MAIN(TestAvvio)
#include "tst_avvio.moc"
