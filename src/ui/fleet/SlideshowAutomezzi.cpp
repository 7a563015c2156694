/*
 * Runs the vehicle slide show as a modal dialog. A timer calls step every kInterval ms; each step
 * reopens the vehicle file, reads the record after the position in the hidden lblPosizione, and
 * shows its photo or the start picture. The label holds 1-based positions. Past the last record it
 * is set to 0, so the tick after that starts again at the first. setVisible sizes the stage before
 * showing, showEvent returns to the start picture and starts the timer, and finishing the dialog
 * stops it.
 */
#include "SlideshowAutomezzi.h"
#include "PhotoStage.h"

#include "FleetPictures.h"

#include "fleet/SchedaVeicolo.h"
#include "fleet/VehiclePhotos.h"
#include "framework/Messages.h"
#include "framework/Pictures.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/Text.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

TfrmSlideshow_Automezzi::TfrmSlideshow_Automezzi(QWidget *parent) : QDialog(parent)
{
    initFleetPictures();
    setObjectName(QStringLiteral("frmSlideshow_Automezzi"));
    setWindowTitle(QStringLiteral(" Slide Show Parco Automezzi"));
    m_stage = buildPhotoStage(this, "TfrmSlideshow_Automezzi");
    panFoto = m_stage.frame;
    imgFoto = m_stage.picture;

    imgBianco = new QLabel(this);
    imgBianco->setObjectName(QStringLiteral("imgBianco"));
    imgBianco->hide();
    lblPosizione = new QLabel(this);
    lblPosizione->setObjectName(QStringLiteral("lblPosizione"));
    lblPosizione->hide();
    cmdAvanti = new QPushButton(this);
    cmdAvanti->setObjectName(QStringLiteral("cmdAvanti"));
    cmdAvanti->hide();

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(kInterval);

    // The start picture is kept at full size; imgBianco gets a 640×360 copy but stays hidden.
    m_start = Pictures::opaqueImage(QStringLiteral(":/fleet/slideshow_avvio.svg"), QSize(1280, 720));
    m_shown = m_start;
    imgBianco->setPixmap(Pictures::fitted(m_start, QSize(640, 360), devicePixelRatioF()));

    connect(cmdAvanti, &QPushButton::clicked, this, &TfrmSlideshow_Automezzi::step);
    connect(Timer, &QTimer::timeout, this, &TfrmSlideshow_Automezzi::step);
    // The timer stops on any close, so no step runs after the dialog has finished.
    connect(this, &QDialog::finished, Timer, &QTimer::stop);
}

// Only a hidden-to-visible change measures the screen and places the stage, so a repeated show
// call does not resize the window.
void TfrmSlideshow_Automezzi::setVisible(bool visible)
{
    // Sized for the screen before it is placed.
    if (visible && !isVisible()) {
        m_area = stageArea(this);
        placeStage(this, m_stage, m_area);
    }
    QDialog::setVisible(visible);
}

void TfrmSlideshow_Automezzi::showEvent(QShowEvent *event)
{
    // Every show starts on the start picture, but lblPosizione keeps its value, so a reopened show
    // goes on from where it stopped.
    display(m_start, true);
    Timer->start();
    QDialog::showEvent(event);
}

void TfrmSlideshow_Automezzi::display(const QImage &image, bool startPicture)
{
    m_shown = image;
    m_showsStart = startPicture;
    // Until setVisible has set m_area, it is empty, and the picture is fitted to its own size.
    imgFoto->setPixmap(Pictures::fitted(image, m_area.isEmpty() ? image.size() : m_area, devicePixelRatioF()));
}

void TfrmSlideshow_Automezzi::step()
{
    // A tick that comes while a message of the previous step is open waits for
    // the next one: each step ends before another begins.
    if (m_stepping)
        return;
    // Message boxes run their own event loop, in which timer ticks still arrive, so the flag spans
    // the whole step.
    m_stepping = true;
    try {
        // Reopened on each step, so records added or removed meanwhile are seen in the count.
        const RecordFile file(ProgramFolder::file(QString::fromLatin1(SchedaVeicolo::kFileName)), SchedaVeicolo::kSize);
        const qint64 count = file.count();
        const QString label = Text::trimmed(lblPosizione->text());
        // An empty label reads as 0, the first record; toLongLong also returns 0 for text that is
        // not a number.
        const qint64 shown = label.isEmpty() ? 0 : label.toLongLong();
        if (count == 0) {
            lblPosizione->clear();
            Timer->stop();
            Messages::information(this, QStringLiteral("L'archivio non contiene nessuna scheda."));
            // Cleared here because the early return skips the reset at the end of the step.
            m_stepping = false;
            reject();
            return;
        }
        // With a label of 3 and 5 records, index 3 is read, 4 is written and the fourth vehicle's
        // photo is shown. A label of 5 leads to 0.
        if (shown < count) {
            // The record itself is not used; the read raises FileError when that record cannot be
            // read.
            file.read(shown);
            const QString position = QString::number(shown + 1);
            lblPosizione->setText(position);
            const QImage photo = VehiclePhotos::fetch(position);
            if (photo.isNull())
                display(m_start, true);
            else
                display(photo, false);
        } else {
            lblPosizione->setText(QStringLiteral("0"));
        }
    } catch (const FileError &) {
        // The show goes on after the error, and the next tick tries the same record again.
        Messages::error(this, RecordFile::accessMessage());
    }
    m_stepping = false;
}

bool TfrmSlideshow_Automezzi::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the frame or the picture closes the show and is not passed on.
    if (event->type() == QEvent::MouseButtonPress && (watched == panFoto || watched == imgFoto)) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
