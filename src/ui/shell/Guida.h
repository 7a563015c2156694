#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
struct HelpTopic;

// The help window: a topic's title and text, and a link to the PDF guide.
class TfrmGuida : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmGuida)

public:
    explicit TfrmGuida(QWidget *parent = nullptr);

    void setTopic(const QString &title, const QString &text);

    // What every window does for its help button: a new help window owned by
    // the caller, shown modally, destroyed on close.
    static void showTopic(QWidget *parent, const HelpTopic &topic);

    QLabel *lblTitolo = nullptr;
    QPlainTextEdit *txtGuida = nullptr;
    QLabel *lnkWeb = nullptr;
    QLabel *imgPDF = nullptr;
    QPushButton *btnChiudi = nullptr;
};
