#pragma once

#include "drivers/DriverLists.h"

#include "framework/RecallList.h"

#include <memory>

// One availability list of the drivers, built afresh each time the window is
// shown: find, print, and a double click that loads the driver into the editor
// that opened the list.
class TfrmListaConduttori : public RecallList {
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

protected:
    void collect(ListScan &scan) const override;
    void recall(RecordEditor *editor, const QString &line) const override;

private:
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
