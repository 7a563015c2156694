/*
 * A fixed-size window with one instructions picture and a close button; open() builds it on the
 * stack over the opener and runs it modally.
 */
#include "Istruzioni.h"

#include "ShellLook.h"
#include "SvgPicture.h"

#include <QPushButton>
#include <QShowEvent>

TfrmIstruzioni::TfrmIstruzioni(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIstruzioni"));
    ShellLook::makeFixedWindow(this, QStringLiteral(" Istruzioni per l'uso"), 620, 610);

    imgCorpo = new SvgPicture(QStringLiteral(":/shell/instructions.svg"), QStringLiteral("imgCorpo"), this);
    imgCorpo->setGeometry(15, 15, 590, 530);

    btnChiudi = ShellLook::closeButton(this, QPoint(493, 560));
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmIstruzioni::open(QWidget *opener)
{
    TfrmIstruzioni window(opener);
    window.exec();
}

void TfrmIstruzioni::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows the program asks for are centred; a spontaneous one from the window system leaves
    // the window where it is.
    if (!event->spontaneous())
        ShellLook::centreOnScreen(this);
}
