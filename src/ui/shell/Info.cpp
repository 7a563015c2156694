/*
 * Builds the about dialog with the logo, an envelope icon, a link label showing the support
 * address and a close button. Both the icon and the link call writeToSupport, and the icon also
 * mirrors its press state onto the link, so the two act as one control.
 */
#include "Info.h"

#include "framework/LinkLabel.h"
#include "framework/Messages.h"
#include "framework/OpenURL.h"
#include "framework/ShellLook.h"
#include "framework/SvgPicture.h"
#include "shell/Maker.h"

#include <QPushButton>
#include <QShowEvent>

TfrmInfo::TfrmInfo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfo"));
    ShellLook::makeFixedWindow(this, QStringLiteral(" Informazioni su Tornevo"), 420, 300);

    imgLogo = new SvgPicture(QStringLiteral(":/shell/logo.svg"), QStringLiteral("imgLogo"), this);
    imgLogo->setGeometry(60, 24, 300, 110);

    imgEmail = new SvgPicture(QStringLiteral(":/shell/envelope.svg"), QStringLiteral("imgEmail"), this);
    imgEmail->setGeometry(92, 168, 32, 24);
    imgEmail->setClickable(true);
    lnkWeb = new LinkLabel(Maker::kSupportEmail, QStringLiteral("lnkWeb"), this);
    lnkWeb->setGeometry(134, 168, 230, 24);

    btnChiudi = ShellLook::closeButton(this, QPoint(154, 236));

    connect(lnkWeb, &LinkLabel::clicked, this, &TfrmInfo::writeToSupport);
    connect(imgEmail, &SvgPicture::pressed, lnkWeb, [this]() { lnkWeb->setPressedLook(true); });
    connect(imgEmail, &SvgPicture::released, lnkWeb, [this]() { lnkWeb->setPressedLook(false); });
    connect(imgEmail, &SvgPicture::clicked, this, &TfrmInfo::writeToSupport);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmInfo::open(QWidget *opener)
{
    // Built on the stack and run with exec, so each call builds, shows and destroys a new dialog.
    TfrmInfo window(opener);
    window.exec();
}

void TfrmInfo::writeToSupport()
{
    lnkWeb->setPressedLook(false);
    // The address is wrapped in quotes behind mailto:; Open strips the quotes and, because the
    // text starts with mailto:, opens it as a URL.
    if (!TMisc::Open(QStringLiteral("\"mailto:") + Maker::kSupportEmail + u'"'))
        Messages::warning(this, TMisc::kNoMailProgram);
}

void TfrmInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ShellLook::centreOnScreen(this);
}
