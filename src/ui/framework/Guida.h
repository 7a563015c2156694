#pragma once

#include <QDialog>

class LinkLabel;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class SvgPicture;
struct HelpTopic;

// The help window: a topic's title and text, and the link to the PDF guide of
// the program folder, whatever the topic.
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

    // The notice when no program opened the guide.
    static const QString kNoPdfViewer;

    SvgPicture *imgLogo = nullptr;
    QLabel *lblTitolo = nullptr;
    QPlainTextEdit *txtGuida = nullptr;
    LinkLabel *lnkWeb = nullptr;
    SvgPicture *imgPDF = nullptr;
    QPushButton *btnChiudi = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openGuide();
};
