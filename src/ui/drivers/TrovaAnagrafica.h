#pragma once

#include "framework/SearchWindow.h"

// The driver search; also the driver picker of the scheduler ("scadenzario").
// From the driver editor ("anagrafica") a pick loads the whole record into the
// editor.
class TfrmTrovaAnagrafica : public SearchWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmTrovaAnagrafica)

public:
    explicit TfrmTrovaAnagrafica(QWidget *parent = nullptr);

    // What a caller's button does: the search over `caller` with the caller's
    // tag, shown modally and destroyed when it closes.
    static void run(QWidget *caller, const QString &tag);

    QLineEdit *txtConducente = nullptr;
    QLineEdit *txtCodFisc = nullptr;
    QLineEdit *txtPatenti = nullptr;
    QLineEdit *txtCitta = nullptr;
    QLineEdit *txtVeicolo = nullptr;
    QLineEdit *txtTarga = nullptr;
    QLineEdit *txtMarca = nullptr;
    QLineEdit *txtModello = nullptr;
    QLineEdit *txtProgramma = nullptr;
    QLineEdit *txtNote = nullptr;

protected:
    void loadPicked(const QString &tag, qint64 position, const QByteArray &record) override;
};
