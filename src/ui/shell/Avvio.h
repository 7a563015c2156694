#pragma once

#include <QList>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class SvgPicture;

// The launcher: six tiles, one per application window, and the icons for the
// information, the guide, the maker's window, the maker's site and the exit.
// Closing it ends the program. Once shown and painted it counts what is due (the
// vehicles' deadlines, today's imminent appointments) and shows the counts on the
// two tiles they belong to; a click on a count opens its list.
class TfrmAvvio : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAvvio)

public:
    explicit TfrmAvvio(QWidget *parent = nullptr);

    QWidget *panContainer = nullptr;
    SvgPicture *imgTitolo = nullptr;
    SvgPicture *imgScopo = nullptr;
    SvgPicture *imgInfo = nullptr;
    SvgPicture *imgGuida = nullptr;
    SvgPicture *imgApp04 = nullptr;
    SvgPicture *btnApp04 = nullptr;
    SvgPicture *imgApp02 = nullptr;
    SvgPicture *btnApp02 = nullptr;
    SvgPicture *imgApp03 = nullptr;
    SvgPicture *btnApp03 = nullptr;
    SvgPicture *imgApp07 = nullptr;
    SvgPicture *btnApp07 = nullptr;
    SvgPicture *imgApp06 = nullptr;
    SvgPicture *btnApp06 = nullptr;
    SvgPicture *imgApp08 = nullptr;
    SvgPicture *btnApp08 = nullptr;
    SvgPicture *imgAutore = nullptr;
    SvgPicture *imgSito = nullptr;
    SvgPicture *imgEsci = nullptr;
    SvgPicture *imgNota = nullptr;

    // What is due, over the deadline tile and the scheduler tile; hidden when
    // nothing is. One button per kind of deadline that has any, in kind order.
    QFrame *pnlScadenze = nullptr;
    QList<QPushButton *> btnAvvisi; // by Deadlines::Kind
    QLabel *lblScadenzeIlleggibili = nullptr;
    QFrame *pnlAppuntamenti = nullptr;
    QPushButton *btnAvvisoAppuntamenti = nullptr;
    QLabel *lblAppuntamentiIlleggibili = nullptr;

    // The backup of the program folder's data and its restore, over the
    // header's right side; on its left, when the last backup was made and, after
    // a week without one, the advice to make one.
    QPushButton *btnCopia = nullptr;
    QPushButton *btnRipristina = nullptr;
    QLabel *lblUltimaCopia = nullptr;
    QLabel *lblCopiaConsigliata = nullptr;

    // Counts again now (done by itself after each showing has painted).
    void refreshDue();
    // Says again when the last backup was made (done at each showing).
    void refreshBackupInfo();

    void btnCopiaClick();
    void btnRipristinaClick();

    static const QString kBackupTitle;
    static const QString kRestoreTitle;
    static const QString kBackupFilter;
    static const QString kBackupAdvice;

signals:
    // The counts have been taken and shown.
    void dueCounted();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void addTile(const QString &number, const QString &window, int left, int top, SvgPicture **picture,
                 SvgPicture **caption);
    void openApp(const QString &window);
    void moveTileFocus(QWidget *from, int key);
    void imgInfoClick();
    void imgGuidaClick();
    void imgAutoreClick();
    void imgSitoClick();
    void buildDuePanels();
    void buildBackupControls(QWidget *header);
    // Every window built so far that shows an archive starts again from the
    // restored files.
    void reloadWindows();
    void placeDuePanel(QFrame *panel);
    void openDueList(int kind);
    void openImminent();

    bool m_countPending = false;

    QList<QWidget *> m_tiles; // in reading order
};
