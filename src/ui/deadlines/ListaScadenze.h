#pragma once

#include "deadlines/Deadlines.h"

#include <QDialog>

#include <memory>

class LineList;
class ListPanel;
class QPushButton;

// One list of the deadline monitor: the vehicles whose deadline of one kind is
// due within the notice period (seven days unless the clerk set another) or
// overdue, built afresh each time the window is shown.
class TfrmListaScadenze : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmListaScadenze)

public:
    TfrmListaScadenze(Deadlines::Kind kind, QWidget *parent);

    // The window of that kind, of its own class (TfrmScadRevisione...).
    static std::unique_ptr<TfrmListaScadenze> create(Deadlines::Kind kind, QWidget *parent);

    Deadlines::Kind kind() const { return m_kind; }
    void done(int result) override;

    ListPanel *panContainer = nullptr;
    LineList *lstRecords = nullptr;
    QPushButton *btnChiudi = nullptr;
    QPushButton *btnStampa = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Deadlines::Kind m_kind;
};

class TfrmScadRevisione : public TfrmListaScadenze {
public:
    explicit TfrmScadRevisione(QWidget *parent = nullptr) : TfrmListaScadenze(Deadlines::Kind::Revisione, parent) { }
};

class TfrmScadTagliando : public TfrmListaScadenze {
public:
    explicit TfrmScadTagliando(QWidget *parent = nullptr) : TfrmListaScadenze(Deadlines::Kind::Tagliando, parent) { }
};

class TfrmScadAssicurazione : public TfrmListaScadenze {
public:
    explicit TfrmScadAssicurazione(QWidget *parent = nullptr)
        : TfrmListaScadenze(Deadlines::Kind::Assicurazione, parent)
    {
    }
};

class TfrmScadBollo : public TfrmListaScadenze {
public:
    explicit TfrmScadBollo(QWidget *parent = nullptr) : TfrmListaScadenze(Deadlines::Kind::Bollo, parent) { }
};
