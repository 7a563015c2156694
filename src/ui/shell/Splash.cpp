/*
 * Builds the maker's window: a large picture, a globe icon with a link label to the site, and a
 * close button. The icon and the link both call openSite, and the icon's press state is mirrored
 * on the link.
 */
#include "Splash.h"

#include "framework/LinkLabel.h"
#include "framework/OpenURL.h"
#include "framework/ShellLook.h"
#include "framework/SvgPicture.h"
#include "shell/Maker.h"

#include <QPushButton>
#include <QShowEvent>

TfrmSplash::TfrmSplash(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    ShellLook::makeFixedWindow(this, QStringLiteral(" Tornevo - ") + Maker::kName, 665, 470);

    imgAutore = new SvgPicture(QStringLiteral(":/shell/maker.svg"), QStringLiteral("imgAutore"), this);
    imgAutore->setGeometry(20, 20, 625, 380);

    imgWeb = new SvgPicture(QStringLiteral(":/shell/globe.svg"), QStringLiteral("imgWeb"), this);
    imgWeb->setGeometry(20, 418, 28, 28);
    imgWeb->setClickable(true);
    lnkWeb = new LinkLabel(QStringLiteral("www.tornevo.it"), QStringLiteral("lnkWeb"), this);
    lnkWeb->setGeometry(56, 420, 300, 24);

    btnChiudi = ShellLook::closeButton(this, QPoint(533, 416));

    connect(lnkWeb, &LinkLabel::clicked, this, &TfrmSplash::openSite);
    connect(imgWeb, &SvgPicture::pressed, lnkWeb, [this]() { lnkWeb->setPressedLook(true); });
    connect(imgWeb, &SvgPicture::released, lnkWeb, [this]() { lnkWeb->setPressedLook(false); });
    connect(imgWeb, &SvgPicture::clicked, this, &TfrmSplash::openSite);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmSplash::open(QWidget *opener)
{
    // Built on the stack and run modally, so each call shows a new window that is destroyed on
    // return.
    TfrmSplash window(opener);
    window.exec();
}

void TfrmSplash::openSite()
{
    lnkWeb->setPressedLook(false);
    // The site text goes to Open unquoted, and Open decides from the text whether it is a URL or a
    // local path.
    TMisc::Open(Maker::kWebSite);
}

void TfrmSplash::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ShellLook::centreOver(this, parentWidget() ? parentWidget()->window() : nullptr);
}
