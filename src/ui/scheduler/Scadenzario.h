/*
 * Declares the scheduler window as a RecordEditor subclass with two sets of widgets. The start
 * panel holds the year field, the calendar with day and month buttons, and picture controls. The
 * editor panel holds the file, year, date and time labels, the appointment's day, month, hour and
 * minute choices, two status check boxes and the tool buttons that open the lists. Its protected
 * overrides hook into RecordEditor's new-record, duplicate, save, write-check and removal steps,
 * and into the show, close and event-filter handling. All widget pointers start null until the
 * window builds them.
 */
#pragma once

#include "framework/RecordEditor.h"

#include <memory>

class AlertSound;
class ChoiceBox;
class FieldEdit;
class QCalendarWidget;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class SvgPicture;

// The maintenance scheduler: a start panel where the year is chosen, the imminent
// appointments are announced and a day or month is picked in the calendar; and
// the editor of the appointments of the chosen year's file, on the shared record
// editor workflow.
class TfrmScadenzario : public RecordEditor {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmScadenzario)

public:
    explicit TfrmScadenzario(QWidget *parent = nullptr);
    // Declared here and defined elsewhere because m_sound is a unique_ptr to AlertSound, which
    // this header only forward-declares; the destructor has to be compiled where that type is
    // complete.
    ~TfrmScadenzario() override;

    // Start panel.
    QFrame *panAvvio = nullptr;
    FieldEdit *txtAnno = nullptr;
    QPushButton *btnApri = nullptr;
    QCalendarWidget *calAppuntamenti = nullptr;
    QPushButton *btnGiorno = nullptr;
    QPushButton *btnMese = nullptr;
    QPushButton *btnOK = nullptr;
    SvgPicture *imgAssenti = nullptr;
    SvgPicture *imgPresenti = nullptr;
    SvgPicture *imgGuida = nullptr;
    SvgPicture *imgEsci = nullptr;

    // Editor panel.
    QWidget *panContainer = nullptr;
    QLabel *lblFile = nullptr;
    QLabel *lblAnno = nullptr;
    QLabel *lblData = nullptr;
    QLabel *lblOra = nullptr;
    ChoiceBox *txtGiorno = nullptr;
    ChoiceBox *txtMese = nullptr;
    ChoiceBox *txtOreApp = nullptr;
    ChoiceBox *txtMinutiApp = nullptr;
    QCheckBox *chkDaConfermare = nullptr;
    QCheckBox *chkEffettuata = nullptr;
    QToolButton *cmdImporta = nullptr;
    QToolButton *impConduttore = nullptr;
    QToolButton *cmdDaEffettuare = nullptr;
    QToolButton *cmdEffettuate = nullptr;
    QToolButton *cmdDaConfermare = nullptr;
    QPushButton *btnCodFisc = nullptr;

    static const QString kReady;
    static const QString kCaption;

    void btnApriClick();
    void btnOKClick();
    void btnGiornoClick();
    void btnMeseClick();
    void cmdImportaClick();
    void impConduttoreClick();
    void btnCodFiscClick();
    void cmdDaEffettuareClick();
    void cmdEffettuateClick();
    void cmdDaConfermareClick();
    // These three replace RecordEditor's own handlers; the other click handlers are ordinary
    // public methods, not declared in any slots section.
    void cmdTrovaClick() override;
    void cmdStampaClick() override;
    void cmdEsportaClick() override;

protected:
    void afterNewRecord() override;
    QString removalSubject(qint64 position, const QByteArray &record) const override;
    void afterDuplicate() override;
    bool beforeSave() override;
    bool checkBeforeWrite() override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildStartPanel();
    void buildRecordArea();
    void showStartPanel();
    void refreshImminent();
    bool refuse(QWidget *field, const QString &message);

    std::unique_ptr<AlertSound> m_sound;
    QList<QPair<QWidget *, QFrame *>> m_focusRectangles;
};
