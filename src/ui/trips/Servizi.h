#pragma once

#include "framework/RecordEditor.h"

class QCheckBox;
class QPushButton;
class LinkLabel;
class SvgPicture;

// The trip editor: one trip of Registro_Viaggi.pro at a time, with its five
// refuel lines, the totals and the distance, on the shared record editor
// workflow. Enter moves only along the trip's own chain; the number fields take
// digits only.
class TfrmServizi : public RecordEditor {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmServizi)

public:
    explicit TfrmServizi(QWidget *parent = nullptr);

    void btnCalcolaRifClick();
    void btnCalcolaKmClick();
    void impVeicoloClick();
    void cmdInCorsoClick();
    void icoInfoClick();
    void cmdTrovaClick() override;
    void cmdFileClick() override;
    void cmdAnteprimaClick() override;
    void cmdStampaClick() override;
    void cmdEsportaClick() override;

    QToolButton *cmdInCorso = nullptr;
    QPushButton *btnCalcolaRif = nullptr;
    QPushButton *btnCalcolaKm = nullptr;
    QCheckBox *chkInCorso = nullptr;
    SvgPicture *impVeicolo = nullptr;
    SvgPicture *icoInfo = nullptr;
    LinkLabel *titInfo = nullptr;

    static const QString kReadyHint;
    static const QString kDateHint;

protected:
    void afterNewRecord() override;
    QString removalSubject(qint64 position, const QByteArray &record) const override;
    void afterDuplicate() override;
    void focusFirstField() override;
    bool beforeSave() override;
    bool checkBeforeWrite() override;
    QString dateTag(const FieldDef &field) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Input { Free, Digits, Litres, Amount };

    void buildLayout();
    void setHints();
    void proposeDeparture();
    // Enter in a field: the next control of the trip's chain, the date picker,
    // or nothing.
    void enterIn(const FieldDef &field);
    Input inputOf(std::string_view field) const;
    void leaving(std::string_view field);
    void txtTargaTextEdited(const QString &text);
};
