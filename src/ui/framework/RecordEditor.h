#pragma once

#include "AppWindow.h"

#include "framework/HelpTopic.h"
#include "framework/RecordFile.h"
#include "framework/RecordLayout.h"
#include "framework/RecordRemoval.h"
#include "framework/RequiredField.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class FieldEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;

// The workflow every archive editor shares: a toolbar of picture buttons, the
// position label, paging through the file, a new sheet, duplicating, saving as
// insert or update with the mandatory-field checks, the hint bar, and the field
// behaviour (colouring, Enter chain, read-only date fields). The controls of the
// record are made from the field table (txt<Field> edits, lbl<Field> hidden
// labels); a subclass places them and adds its own pictures and buttons.
class RecordEditor : public AppWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordEditor)

public:
    using RequiredField = ::RequiredField;

    // A field typed by choosing from a drop-down list (a ChoiceBox) instead of an edit.
    struct ChoiceField {
        std::string_view field;
        QStringList items;
    };

    struct Config {
        std::span<const FieldDef> fields;
        QString fileName; // in the program folder
        QString title; // window caption
        QString callerTag; // given to the search and attachments windows
        QList<RequiredField> required; // checked in this order on Save
        std::function<HelpTopic()> help;
        QSize panelSize { 996, 692 }; // everything sits on a panel of this size, centred
        QList<ChoiceField> choices {}; // fields shown as drop-down lists
        QString insertedMessage = QStringLiteral("La scheda corrente è stata inserita in archivio.");
    };

    explicit RecordEditor(Config config, QWidget *parent = nullptr);

    // Fills every control from the record, sets the position label to the
    // 1-based position and runs afterRecordShown(); a sheet holding changes asks
    // first whether to save them. The pick of a search or list window comes
    // through here. False when the sheet stayed as it was.
    bool showRecord(qint64 position, const QByteArray &bytes);
    // True when the sheet differs from what it held when it was loaded, emptied
    // or saved.
    bool hasUnsavedChanges() const;
    QString callerTag() const { return m_config.callerTag; }

    // The control filling a field: a FieldEdit, a QLabel for a hidden field or a
    // QCheckBox for a flag.
    QWidget *fieldControl(std::string_view field) const;
    FieldEdit *fieldEdit(std::string_view field) const;
    QString fieldText(std::string_view field) const;
    void setFieldText(std::string_view field, const QString &text);
    // The record that Save would write now.
    QByteArray recordFromControls() const;
    RecordFile recordFile() const;
    // The archive in the program folder; an editor over one file per year changes it.
    void setFileName(const QString &fileName) { m_config.fileName = fileName; }
    const QString &fileName() const { return m_config.fileName; }

    // Handlers of the toolbar, as the buttons call them.
    void cmdNuovoClick();
    void cmdDuplicaClick();
    void cmdSalvaClick();
    // Takes the shown record out of the archive, once confirmed; the sheet then
    // shows the record that took its place, or a new sheet when none is left.
    void cmdEliminaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    // The subordinate windows of the toolbar; the workflow itself opens none of them.
    virtual void cmdTrovaClick() { }
    virtual void cmdFileClick() { }
    virtual void cmdAnteprimaClick() { }
    virtual void cmdStampaClick() { }
    virtual void cmdEsportaClick() { }

    QToolButton *cmdNuovo = nullptr;
    QToolButton *cmdDuplica = nullptr;
    QToolButton *cmdSalva = nullptr;
    QToolButton *cmdTrova = nullptr;
    QToolButton *cmdFile = nullptr;
    QToolButton *cmdElimina = nullptr;
    QToolButton *cmdAnteprima = nullptr;
    QToolButton *cmdStampa = nullptr;
    QToolButton *cmdPrimo = nullptr;
    QToolButton *cmdIndietro = nullptr;
    QLabel *lblPosizione = nullptr;
    QToolButton *cmdAvanti = nullptr;
    QToolButton *cmdUltimo = nullptr;
    QToolButton *cmdEsporta = nullptr;
    QToolButton *cmdGuida = nullptr;
    QToolButton *cmdEsci = nullptr;
    QLabel *panInfo = nullptr;

    static const QString kReadyHint;
    static const QString kEmptyArchive;
    static const QString kSaveChangesQuestion;
    static const QString kNothingToRemove;
    static const QString kRemovedHint;

    // The archives were replaced under the window (a restore): the sheet starts
    // again empty, without asking about what it held.
    void archivesReplaced();

protected:
    // The area between the toolbar and the hint bar, where the fields go.
    QWidget *recordArea() const { return m_recordArea; }
    // The centred panel holding the toolbar, the record area and the hint bar.
    QWidget *editorPanel() const { return m_panel; }
    // A picture button of 37 x 39 in the export group, after cmdEsporta.
    QToolButton *addToolButton(const QString &name, const QString &picture, const QString &hint);
    // Moving the mouse over `widget` shows `hint` in the hint bar.
    void setHint(QWidget *widget, const QString &hint);
    // Moving the mouse over `widget` itself (not its children) empties the hint bar.
    void setBackground(QWidget *widget);

    // Empties the sheet: what every showing of the window and cmdNuovo do.
    void newRecord();
    // Before a step that replaces the sheet: when it holds changes, asks whether
    // to save them. True when the step may go on (saved, or the changes given
    // up); false when the user stays or the save stopped.
    bool leaveSheet();
    // A change kept beside the record (a vehicle's new photo) that the fields do
    // not show; it counts until the sheet is next loaded, emptied or saved.
    void markChanged() { m_changedBeside = true; }
    // Where a new or duplicated sheet puts the focus; by default the first field.
    virtual void focusFirstField();

    // Hooks for what one editor adds to the workflow.
    virtual void afterRecordShown() { }
    virtual void afterRecordSaved() { }
    virtual void afterNewRecord() { }
    virtual void afterDuplicate() { }
    // Save, after the record is written and afterRecordSaved() ran: stores what
    // is kept beside the record (a vehicle's photo). Returns false when that
    // failed and it has said so; the saved message is then not shown.
    virtual bool storeBesideRecord() { return true; }
    // Save: beforeSave() runs first (for instance to recompute totals) and
    // checkBeforeWrite() after the mandatory fields passed; either returns false
    // to stop the save, having said why.
    virtual bool beforeSave() { return true; }
    virtual bool checkBeforeWrite() { return true; }
    // How the removal's question names a stored record ("il veicolo targato
    // AB123CD"); by default its position.
    virtual QString removalSubject(qint64 position, const QByteArray &record) const;
    // The files named after the records' positions, which follow their records
    // when one is removed; none by default.
    virtual std::optional<RecordRemoval::PositionalFiles> positionalFiles() const { return std::nullopt; }
    // After a removal, before the sheet shows the record that took its place.
    virtual void afterRecordRemoved() { }
    // A field of a stored record, as the sheet would show it (trimmed).
    QString storedText(const QByteArray &record, std::string_view field) const;

    // The date picker's caller tag for a date field; "<caller tag>_<field in small letters>".
    virtual QString dateTag(const FieldDef &field) const;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Step { First, Previous, Next, Last };
    void page(Step step);
    void loadRecord(qint64 position, const QByteArray &bytes);
    // What the sheet holds now becomes what changes are measured against.
    void keepAsLoaded();
    // Save; true when the record (and what is kept beside it) was written.
    bool save();
    QToolButton *makeButton(const QString &name, const QString &picture, const QString &hint, QSize size);
    QFrame *makeGroup(QHBoxLayout *toolbar);
    void buildFields();
    void buildKeys();
    // The controls of the record area that Tab stops at, in reading order.
    std::vector<QWidget *> readingOrder() const;
    std::size_t indexOf(std::string_view field) const;
    QString controlText(std::size_t index) const;
    void setControlText(std::size_t index, const QString &text);
    void focusNextField(std::size_t index);
    void openDatePicker(std::size_t index);
    // The number in the position label, 0 when empty; a FileError when it is no number.
    qint64 shownPosition() const;

    Config m_config;
    std::vector<int> m_offsets;
    int m_recordSize = 0;
    std::vector<QWidget *> m_controls;
    std::vector<std::size_t> m_chain; // the edit fields in record order
    QWidget *m_panel = nullptr;
    QWidget *m_recordArea = nullptr;
    QHBoxLayout *m_exportGroup = nullptr;
    QByteArray m_loaded; // the record the sheet held when loaded, emptied or saved
    bool m_changedBeside = false;
};
