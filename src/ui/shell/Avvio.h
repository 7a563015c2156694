#pragma once

#include <QList>
#include <QWidget>

class SvgPicture;

// The launcher: six tiles, one per application window, and the icons for the
// information, the guide, the maker's window, the maker's site and the exit.
// Closing it ends the program.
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

protected:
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

    QList<QWidget *> m_tiles; // in reading order
};
