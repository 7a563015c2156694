#pragma once

#include <QDialog>

class LinkLabel;
class QPushButton;
class SvgPicture;

// The maker's window: the maker's picture and web site.
class TfrmSplash : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSplash)

public:
    explicit TfrmSplash(QWidget *parent = nullptr);

    // Created for the occasion, owned by the opener, shown modally, destroyed on close.
    static void open(QWidget *opener);

    SvgPicture *imgAutore = nullptr;
    SvgPicture *imgWeb = nullptr;
    LinkLabel *lnkWeb = nullptr;
    QPushButton *btnChiudi = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openSite();
};
