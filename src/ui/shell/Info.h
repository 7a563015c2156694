#pragma once

#include <QDialog>

class LinkLabel;
class QPushButton;
class SvgPicture;

// About the program: the logo and the maker's support address.
class TfrmInfo : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmInfo)

public:
    explicit TfrmInfo(QWidget *parent = nullptr);

    // Created for the occasion, owned by the opener, shown modally, destroyed on close.
    static void open(QWidget *opener);

    SvgPicture *imgLogo = nullptr;
    SvgPicture *imgEmail = nullptr;
    LinkLabel *lnkWeb = nullptr;
    QPushButton *btnChiudi = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void writeToSupport();
};
