#pragma once

#include <QWidget>

class QFrame;
class QLineEdit;
class QPushButton;
class SvgPicture;

// The password change, reached from the gate. Closing it, by "Chiudi" or after a
// change, always leads back to the gate, where the password must be typed again.
class TfrmCambiaPassword : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCambiaPassword)

public:
    explicit TfrmCambiaPassword(QWidget *parent = nullptr);

    SvgPicture *imgLogo = nullptr;
    QFrame *effPasswordOld = nullptr;
    QFrame *effPasswordNew = nullptr;
    QFrame *effConferma = nullptr;
    QLineEdit *txtPasswordOld = nullptr;
    QLineEdit *txtPasswordNew = nullptr;
    QLineEdit *txtConferma = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdEsci = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QLineEdit *addEdit(const QString &caption, const QString &name, const QString &rectName, int top, QFrame **rect);
    void updateOk();
    void cmdOKClick();
    QFrame *focusRectOf(QObject *edit) const;
    QLineEdit *nextInRing(QObject *edit) const;
    bool m_centred = false;
};
