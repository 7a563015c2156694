#pragma once

#include <QDialog>

#include <span>

class QCalendarWidget;
class QLabel;
class QPushButton;

// The date picker of the editors' read-only date fields. It opens on today's
// date; "Importa" writes the chosen day as "dd/mm/yyyy" into the field named by
// the caller tag in lblMemory, in the long-lived editor window the tag belongs to.
class TfrmCalendario : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCalendario)

public:
    // A caller tag and the control it fills, in the window of that name.
    struct Target {
        const char *tag;
        const char *window;
        const char *control;
    };
    static std::span<const Target> targets();

    explicit TfrmCalendario(QWidget *parent = nullptr);

    // What a date field does: a new picker owned by `parent` with the tag, shown
    // modally and destroyed when it closes.
    static void pick(QWidget *parent, const QString &tag);

    void btnImportaDataClick();
    void btnAnnullaClick();

    QLabel *lblImporta = nullptr;
    QCalendarWidget *calAppuntamenti = nullptr;
    QPushButton *btnAnnulla = nullptr;
    QPushButton *btnImportaData = nullptr;
    QLabel *lblMemory = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
