#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
struct Verdict;

// The frame the four identifier checks share: a picture, the instruction, one
// input box, "Controlla" and "Chiudi". Each check window names its input box
// and runs its own check; the frame handles the keys, the focus and the verdict.
// Openers may put a text into the input box before exec(): it is tidied at once
// and checked as if typed.
class CheckWindow : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckWindow)

public:
    QLabel *imgControllo = nullptr;
    QLabel *lblIstruzioni = nullptr;
    QPushButton *btnControlla = nullptr;
    QPushButton *btnChiudi = nullptr;

protected:
    struct Setup {
        QString windowName;
        QString caption;
        QString instruction;
        QString inputName;
        QString picture;
        int maxLength = 0;
        bool digitKeysOnly = false;  // swallow every key but digits and editing keys
        bool tidyWhileTyping = false;  // trim and capitalise a-z after every change
    };

    CheckWindow(const Setup &setup, QWidget *parent);

    QLineEdit *input() const { return m_input; }
    // Shows the verdict in its box; closes the window unless the input must be corrected.
    void report(const Verdict &verdict);
    virtual void runCheck() = 0;

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tidyInput();
    bool inputKeyPress(QKeyEvent *event);

    QLineEdit *m_input = nullptr;
    bool m_digitKeysOnly = false;
};
