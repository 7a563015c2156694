#pragma once

#include "drivers/DriverLists.h"

#include <QDialog>

#include <memory>

class LineList;
class ListPanel;
class QLineEdit;
class QPushButton;

// One availability list of the drivers, built afresh each time the window is
// shown: find, print, and a double click that loads the driver into the editor
// that opened the list.
class TfrmListaConduttori : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmListaConduttori)

public:
    TfrmListaConduttori(DriverLists::Kind kind, QWidget *parent);

    // The window of that kind, of its own class (TfrmFerie...).
    static std::unique_ptr<TfrmListaConduttori> create(DriverLists::Kind kind, QWidget *parent);
    // What the editor's button does: the list over `editor`, shown modally and
    // destroyed when it closes.
    static void run(DriverLists::Kind kind, QWidget *editor);

    DriverLists::Kind kind() const { return m_kind; }
    void done(int result) override;

    ListPanel *panContainer = nullptr;
    LineList *lstRecords = nullptr;
    QLineEdit *txtTrova = nullptr;
    QPushButton *btnTrova = nullptr;
    QPushButton *btnStampa = nullptr;
    QPushButton *btnChiudi = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void lstRecordsDblClick();

    DriverLists::Kind m_kind;
};

class TfrmTrasferte : public TfrmListaConduttori {
public:
    explicit TfrmTrasferte(QWidget *parent = nullptr) : TfrmListaConduttori(DriverLists::Kind::Trasferte, parent) { }
};

class TfrmFerie : public TfrmListaConduttori {
public:
    explicit TfrmFerie(QWidget *parent = nullptr) : TfrmListaConduttori(DriverLists::Kind::Ferie, parent) { }
};

class TfrmServizio : public TfrmListaConduttori {
public:
    explicit TfrmServizio(QWidget *parent = nullptr) : TfrmListaConduttori(DriverLists::Kind::Servizio, parent) { }
};
