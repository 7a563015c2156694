/*
 * Builds the help dialog: a title label, a read-only plain-text area, the caption for the PDF
 * guide and a Chiudi button, stacked in a vertical layout. showTopic fills it from a HelpTopic and
 * runs it modally.
 */
#include "Guida.h"

#include "framework/HelpTopic.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmGuida::TfrmGuida(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGuida"));
    setWindowTitle(QStringLiteral(" Guida all'utilizzo del software"));
    auto *layout = new QVBoxLayout(this);
    lblTitolo = new QLabel(QStringLiteral("Argomento della guida."), this);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    txtGuida = new QPlainTextEdit(this);
    txtGuida->setObjectName(QStringLiteral("txtGuida"));
    txtGuida->setReadOnly(true);
    lnkWeb = new QLabel(QStringLiteral("Visualizza guida in formato PDF"), this);
    lnkWeb->setObjectName(QStringLiteral("lnkWeb"));
    imgPDF = new QLabel(this);
    imgPDF->setObjectName(QStringLiteral("imgPDF"));
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    layout->addWidget(lblTitolo);
    layout->addWidget(txtGuida);
    layout->addWidget(lnkWeb);
    layout->addWidget(btnChiudi);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmGuida::setTopic(const QString &title, const QString &text)
{
    lblTitolo->setText(title);
    txtGuida->setPlainText(text);
}

void TfrmGuida::showTopic(QWidget *parent, const HelpTopic &topic)
{
    // The dialog lives on the stack: exec blocks until Chiudi accepts it or it is closed, and the
    // window is destroyed on return.
    TfrmGuida window(parent);
    window.setTopic(topic.title, topic.text());
    window.exec();
}
