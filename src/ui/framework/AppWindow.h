#pragma once

#include <QWidget>

// A long-lived application window opened from the launcher: maximised, and on
// closing (its own exit button or the close box) it hides and shows the launcher.
class AppWindow : public QWidget
{
    Q_OBJECT

public:
    explicit AppWindow(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
};
