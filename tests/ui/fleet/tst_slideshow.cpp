/*
 * Exercises TfrmSlideshow_Automezzi against a temporary program folder, a MessageRecorder and a
 * parent widget, all created fresh for each test by init and dropped by cleanup. addVehicles
 * appends blank vehicle records to Parco_Automezzi.pro. addPhoto writes
 * Autoparco/Scheda_Veicolo_<n>.jpg with a height of 90 + n, so the height of the shown image tells
 * which vehicle is on screen. Tests do not wait on the timer: they call step() or click cmdAvanti,
 * then read the position label, the picture, the timer state and the recorded messages.
 */
#include "TestSupport.h"
#include "fleet/SchedaVeicolo.h"
#include "fleet/SlideshowAutomezzi.h"
#include "fleet/Zoom.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

// The slide show stepped by hand, as its timer would every six seconds.
class TestSlideshow : public QObject {
    Q_OBJECT

private:
    // Files written under it are the ones the show reads, until a test points ProgramFolder
    // elsewhere.
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<QWidget> m_editor; // the owner

    // Appends count records of SchedaVeicolo::kSize bytes each. The tests treat the first record
    // as position 1, so addVehicles(2) gives positions 1 and 2.
    void addVehicles(int count) const
    {
        const RecordFile file(m_folder->file(QStringLiteral("Parco_Automezzi.pro")), SchedaVeicolo::kSize);
        for (int i = 0; i < count; ++i)
            file.append(SchedaVeicolo::make().bytes());
    }

    void addPhoto(int position, QColor colour) const
    {
        // The folder must exist before the save, since QImage::save does not create directories.
        QDir().mkpath(m_folder->file(QStringLiteral("Autoparco")));
        // The height marks the photo: position 1 is 91 pixels tall and position 2 is 92.
        QImage image(160, 90 + position, QImage::Format_RGB32);
        image.fill(colour);
        QVERIFY(image.save(m_folder->file(QStringLiteral("Autoparco/Scheda_Veicolo_%1.jpg").arg(position))));
    }

    static bool shows(const TfrmSlideshow_Automezzi &show, int height)
    {
        // False whenever the start picture is up, so a matching height alone cannot pass for a
        // vehicle without a photo.
        return !show.showsStartPicture() && show.shownImage().height() == height;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<TempProgramFolder>();
        m_messages = std::make_unique<MessageRecorder>();
        m_editor = std::make_unique<QWidget>();
    }

    void cleanup()
    {
        m_editor.reset();
        m_messages.reset();
        m_folder.reset();
    }

    void onShow()
    {
        TfrmSlideshow_Automezzi show(m_editor.get());
        QCOMPARE(show.windowTitle(), QStringLiteral(" Slide Show Parco Automezzi"));
        QVERIFY(!show.Timer->isActive()); // disabled until shown
        QCOMPARE(show.Timer->interval(), 6000);
        show.show();
        QVERIFY(show.windowState() & Qt::WindowMaximized);
        QVERIFY(show.Timer->isActive());
        QVERIFY(show.showsStartPicture());
        const QSize screen = show.screen()->size();
        // The photo area is the screen less 60 pixels across and 90 down; a 1920 x 1080 screen
        // gives 1860 x 990.
        QCOMPARE(show.imgFoto->size(), QSize(screen.width() - 60, screen.height() - 90));
        QVERIFY(!show.lblPosizione->isVisibleTo(&show));
    }

    // Where no window manager maximises them, the zoom and the slide show still
    // open whole and centred on the screen, at their full size from the start.
    void opensWholeOnTheScreen_data()
    {
        QTest::addColumn<bool>("zoom");
        QTest::newRow("zoom") << true;
        QTest::newRow("slide show") << false;
    }

    void opensWholeOnTheScreen()
    {
        QFETCH(bool, zoom);
        std::unique_ptr<QDialog> window;
        if (zoom)
            window = std::make_unique<TfrmZoom>(m_editor.get());
        else
            window = std::make_unique<TfrmSlideshow_Automezzi>(m_editor.get());
        // What a window manager would do with the state is left out.
        window->setWindowState(Qt::WindowNoState);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Handles pending resize and move events before the geometry is read.
        QCoreApplication::processEvents();
        const QRect screen = window->screen()->geometry();
        const QSize area(screen.width() - 60, screen.height() - 90);
        QCOMPARE(window->findChild<QFrame *>(QStringLiteral("panFoto"))->size(), area);
        // frameGeometry includes the window decoration, which must also fit on the screen.
        const QRect placed = window->frameGeometry();
        QVERIFY2(screen.contains(placed),
            qPrintable(QStringLiteral("%1,%2 %3x%4").arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
        // Within the few pixels of a frame the window system adds after the show.
        QVERIFY2((placed.center() - screen.center()).manhattanLength() <= 8, qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6").arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height()).arg(screen.width()).arg(screen.height())));
        // The window must be at least as large as its photo frame, so the frame was not shrunk to
        // fit.
        QVERIFY(placed.width() >= area.width() && placed.height() >= area.height());
    }

    void emptyArchive()
    {
        TfrmSlideshow_Automezzi show(m_editor.get());
        show.show();
        // With no archive yet, one step finds no record. It shows one information message, stops
        // the timer, hides the show and leaves the label blank, and the archive file exists
        // afterwards.
        show.step();
        QCOMPARE(m_messages->texts(), QStringList { QStringLiteral("L'archivio non contiene nessuna scheda.") });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Information);
        QVERIFY(!show.Timer->isActive());
        QVERIFY(!show.isVisible());
        QCOMPARE(show.lblPosizione->text(), QString());
        QVERIFY(QFile::exists(m_folder->file(QStringLiteral("Parco_Automezzi.pro"))));
    }

    void twoVehicles()
    {
        addVehicles(2);
        addPhoto(1, Qt::red);
        addPhoto(2, Qt::blue);
        TfrmSlideshow_Automezzi show(m_editor.get());
        show.show();
        // Vehicle 1, vehicle 2, vehicle 2 again while the show rewinds, vehicle 1...
        const struct {
            const char *label;
            int height;
        } steps[] = { { "1", 91 }, { "2", 92 }, { "0", 92 }, { "1", 91 }, { "2", 92 } };
        // Each click on cmdAvanti performs one step. The "0" entry is the rewind, during which the
        // 92-pixel photo of vehicle 2 stays on screen.
        for (const auto &expected : steps) {
            show.cmdAvanti->click();
            QCOMPARE(show.lblPosizione->text(), QLatin1String(expected.label));
            QVERIFY(shows(show, expected.height));
        }
        QVERIFY(show.Timer->isActive());
        QVERIFY(m_messages->shown().isEmpty());
    }

    void vehicleWithoutPhotoShowsTheStartPicture()
    {
        addVehicles(2);
        addPhoto(1, Qt::red);
        TfrmSlideshow_Automezzi show(m_editor.get());
        show.show();
        show.step();
        QVERIFY(shows(show, 91));
        // Vehicle 2 has no photo, so the label still moves to 2 but the start picture replaces the
        // image.
        show.step();
        QCOMPARE(show.lblPosizione->text(), QStringLiteral("2"));
        QVERIFY(show.showsStartPicture());
    }

    void fileErrorKeepsTheTimer()
    {
        TfrmSlideshow_Automezzi show(m_editor.get());
        show.show();
        // Points the program folder at a directory that does not exist, so the archive cannot be
        // opened.
        ProgramFolder::set(m_folder->file(QStringLiteral("non_esiste")));
        show.step();
        QCOMPARE(m_messages->texts(), QStringList { RecordFile::accessMessage() });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Error);
        // Unlike the empty archive, an access error leaves the timer running and the show open, so
        // the next tick tries again.
        QVERIFY(show.Timer->isActive());
        QVERIFY(show.isVisible());
    }

    void aTickDuringAMessageWaits()
    {
        TfrmSlideshow_Automezzi show(m_editor.get());
        show.show();
        // The information box of the empty archive is open when another tick comes.
        m_messages->onShown = [&](Messages::Kind, const QString &) { show.step(); };
        show.step();
        // Only one message was recorded, so the nested step showed nothing.
        QCOMPARE(m_messages->shown().size(), 1);
    }

    void clickCloses()
    {
        addVehicles(1);
        TfrmSlideshow_Automezzi show(m_editor.get());
        show.show();
        // A click near the corner of the photo panel is enough to close the show and stop its
        // timer.
        QTest::mouseClick(show.panFoto, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!show.isVisible());
        QVERIFY(!show.Timer->isActive());
    }
};

// QTEST_MAIN builds the application object and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestSlideshow)
#include "tst_slideshow.moc"
