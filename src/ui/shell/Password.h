#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class SvgPicture;

// The gate: the first window of the program and its main window. The right
// password shows the launcher; the gate then stays hidden until the end.
class TfrmPassword : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPassword)

public:
    explicit TfrmPassword(QWidget *parent = nullptr);

    // Back from the password change: an empty edit, the gate shown, the edit focused.
    void comeBack();

    SvgPicture *imgLogo = nullptr;
    QLabel *lblIstruzioni = nullptr;
    QFrame *effPassword = nullptr;
    QLineEdit *txtPassword = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdEsci = nullptr;
    QPushButton *btnCambiaPassword = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void updateOk();
    void cmdOKClick();
    void btnCambiaPasswordClick();
    bool m_centred = false;
    bool m_cursorsSet = false;
};
