#pragma once

#include <QDialog>
#include <QImage>

#include "PhotoStage.h"

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

// The photos of every vehicle, one after another in file order, every six
// seconds, as large as the screen allows; a click closes it. It keeps its own
// position, independent of the editor's, and starts from the first vehicle.
class TfrmSlideshow_Automezzi : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSlideshow_Automezzi)

public:
    static constexpr int kInterval = 6000;

    explicit TfrmSlideshow_Automezzi(QWidget *parent = nullptr);

    // One step of the show, what each tick of the timer does (cmdAvanti).
    void step();
    // The picture shown now, at its full size.
    QImage shownImage() const { return m_shown; }
    bool showsStartPicture() const { return m_showsStart; }

    QFrame *panFoto = nullptr;
    QLabel *imgFoto = nullptr;
    QLabel *imgBianco = nullptr;
    QLabel *lblPosizione = nullptr;
    QPushButton *cmdAvanti = nullptr;
    QTimer *Timer = nullptr;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void display(const QImage &image, bool startPicture);

    PhotoStage m_stage;
    QSize m_area;
    QImage m_start;
    QImage m_shown;
    bool m_showsStart = true;
    bool m_stepping = false;
};
