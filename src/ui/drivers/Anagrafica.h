#pragma once

#include "framework/RecordEditor.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

// The drivers' registry: one driver card of Conducenti.pro at a time, on the
// shared record editor workflow, with the vehicle import, the three availability
// lists and the identifier checks.
class TfrmAnagrafica : public RecordEditor {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAnagrafica)

public:
    explicit TfrmAnagrafica(QWidget *parent = nullptr);

    // The 112 province codes of the drop-down, in list order.
    static const QStringList kProvinces;
    static const QString kReadyHint;

    void cmdImportaClick();
    void cmdFerieClick();
    void cmdServizioClick();
    void cmdTrasferteClick();
    void btnCodFiscClick();
    void btnPartitaIvaClick();
    void btnCartaClick();
    void btnIbanClick();
    void btnEmailClick();
    void cmdTrovaClick() override;
    void cmdFileClick() override;
    void cmdAnteprimaClick() override;
    void cmdStampaClick() override;
    void cmdEsportaClick() override;

    QToolButton *cmdImporta = nullptr;
    QToolButton *cmdFerie = nullptr;
    QToolButton *cmdServizio = nullptr;
    QToolButton *cmdTrasferte = nullptr;
    QComboBox *txtProv = nullptr;
    QCheckBox *chkFerie = nullptr;
    QCheckBox *chkTrasferte = nullptr;
    QPushButton *btnCodFisc = nullptr;
    QPushButton *btnPartitaIva = nullptr;
    QPushButton *btnCarta = nullptr;
    QPushButton *btnIban = nullptr;
    QPushButton *btnEmail = nullptr;

    // The yellow rectangle behind a field's box ("effConducente").
    QFrame *focusMark(std::string_view field) const;

protected:
    void afterNewRecord() override;
    QString removalSubject(qint64 position, const QByteArray &record) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbar();
    void buildLayout();
    void buildShaping();
    QPushButton *makeFieldButton(const QString &name, const QString &picture, const QString &hint);
    void markFocus(QWidget *box, bool focused);
    // Replaces the text by itself trimmed (and with a-z capitalised), keeping the cursor.
    static void tidy(QLineEdit *edit, bool capitals);

    QMap<QWidget *, QFrame *> m_marks; // the box (or the province drop-down) -> its rectangle
};
