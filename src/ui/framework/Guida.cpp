/*
 * A fixed-size modal help window laid out in absolute pixels: a picture band, a crimson topic
 * title, a read-only wrapped text area, and a PDF picture and link that both open Guida.pdf from
 * the program folder. showTopic builds one on the stack, fills it with a HelpTopic and runs it
 * modally.
 */
#include "Guida.h"

#include "LinkLabel.h"
#include "Messages.h"
#include "OpenURL.h"
#include "ShellLook.h"
#include "SvgPicture.h"
#include "framework/HelpTopic.h"
#include "framework/ProgramFolder.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

TfrmGuida::TfrmGuida(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGuida"));
    // The window is fixed at 670×572; every setGeometry below is placed within that size.
    ShellLook::makeFixedWindow(this, QStringLiteral(" Guida all'utilizzo del software"), 670, 572);

    imgLogo = new SvgPicture(QStringLiteral(":/shell/guide-band.svg"), QStringLiteral("imgLogo"), this);
    imgLogo->setGeometry(0, 0, 670, 76);

    lblTitolo = new QLabel(QStringLiteral("Argomento della guida."), this);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setGeometry(22, 86, 626, 30);
    lblTitolo->setFont(ShellLook::pixelFont(QStringLiteral("Arial"), 16, true));
    QPalette titlePalette = lblTitolo->palette();
    titlePalette.setColor(QPalette::WindowText, ShellLook::kCrimson);
    lblTitolo->setPalette(titlePalette);

    txtGuida = new QPlainTextEdit(this);
    txtGuida->setObjectName(QStringLiteral("txtGuida"));
    txtGuida->setGeometry(22, 122, 625, 350);
    txtGuida->setReadOnly(true);
    txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtGuida->setFont(ShellLook::pixelFont(QStringLiteral("Verdana"), 12, true));
    txtGuida->setStyleSheet(
        QStringLiteral("QPlainTextEdit#txtGuida { background: white; color: #1F3A5F; border: 1px solid #87CEEB; }"));

    imgPDF = new SvgPicture(QStringLiteral(":/shell/pdf.svg"), QStringLiteral("imgPDF"), this);
    imgPDF->setGeometry(22, 490, 28, 32);
    imgPDF->setClickable(true);
    lnkWeb = new LinkLabel(QStringLiteral("Visualizza guida in formato PDF"), QStringLiteral("lnkWeb"), this);
    lnkWeb->setGeometry(58, 494, 300, 24);

    btnChiudi = ShellLook::closeButton(this, QPoint(536, 522));

    connect(lnkWeb, &LinkLabel::clicked, this, &TfrmGuida::openGuide);
    // Pressing and releasing the picture drive the link's pressed look, so the picture and the
    // link behave as one control.
    connect(imgPDF, &SvgPicture::pressed, lnkWeb, [this]() { lnkWeb->setPressedLook(true); });
    connect(imgPDF, &SvgPicture::released, lnkWeb, [this]() { lnkWeb->setPressedLook(false); });
    connect(imgPDF, &SvgPicture::clicked, this, &TfrmGuida::openGuide);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmGuida::setTopic(const QString &title, const QString &text)
{
    lblTitolo->setText(title);
    txtGuida->setPlainText(text);
}

void TfrmGuida::showTopic(QWidget *parent, const HelpTopic &topic)
{
    // The window lives on the stack. exec blocks until it is closed, and the window is destroyed
    // on return.
    TfrmGuida window(parent);
    window.setTopic(topic.title, topic.text());
    window.exec();
}

const QString TfrmGuida::kNoPdfViewer = QStringLiteral(
    "Attenzione: non \u00e8 stato possibile aprire la guida dell'utente (Guida.pdf).\n\r\n\r"
    "Accertarsi che nel computer sia installato un programma per la lettura dei file PDF e che il file Guida.pdf "
    "sia presente nella cartella di installazione del programma.");

void TfrmGuida::openGuide()
{
    // The pressed look is cleared first, so the link does not stay pressed while a warning is up.
    lnkWeb->setPressedLook(false);
    // The warning appears only when Open reports failure. The path is quoted so that spaces in it
    // survive.
    if (!TMisc::Open(u'"' + ProgramFolder::file(QStringLiteral("Guida.pdf")) + u'"'))
        Messages::warning(this, kNoPdfViewer);
}

void TfrmGuida::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore. Only the program's
    // own show re-centres the window, so a window the user moved stays put.
    if (!event->spontaneous())
        ShellLook::centreOnScreen(this);
}
