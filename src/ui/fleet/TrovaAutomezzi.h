#pragma once

#include "framework/SearchWindow.h"

// The vehicle search; also the vehicle picker of the trip editor ("servizi"),
// the cost summary ("riepcosti"), the drivers' editor ("anagrafica") and the
// scheduler ("scadenzario"). From the vehicle editor ("autoparco") a pick loads
// the whole record into the editor.
class TfrmTrovaAutomezzi : public SearchWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmTrovaAutomezzi)

public:
    explicit TfrmTrovaAutomezzi(QWidget *parent = nullptr);

    // What a caller's button does: the search over `caller` with the caller's
    // tag, shown modally and destroyed when it closes.
    static void run(QWidget *caller, const QString &tag);

    QLineEdit *txtTipo = nullptr;
    QLineEdit *txtDestinazione = nullptr;
    QLineEdit *txtMarca = nullptr;
    QLineEdit *txtModello = nullptr;
    QLineEdit *txtTarga = nullptr;
    QLineEdit *txtStato = nullptr;
    QLineEdit *txtAutista = nullptr;
    QLineEdit *txtMeccanico = nullptr;
    QLineEdit *txtProprietario = nullptr;
    QLineEdit *txtNote = nullptr;

protected:
    void loadPicked(const QString &tag, qint64 position, const QByteArray &record) override;
};
