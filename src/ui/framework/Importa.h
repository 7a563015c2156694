#pragma once

#include "framework/SheetImport.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class RecordEditor;

// The import window of an archive's editor: picks a CSV or .xlsx file, shows
// its rows as they would be stored with the errors and the duplicates, and on
// confirmation appends them; the editor then shows the first record imported.
class TfrmImporta : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmImporta)

public:
    TfrmImporta(const SheetImport::Spec &spec, QWidget *parent);

    // Opens the window over `editor`; after an import the editor shows the
    // first record imported.
    static void openFrom(RecordEditor *editor, const SheetImport::Spec &spec);

    // The toolbar button's hint, and what the file dialog shows.
    static const QString kHint;
    static const QString kDialogTitle;
    static const QString kDialogFilter;
    // How many rows the preview shows; every row is checked and imported.
    static constexpr int kPreviewRows = 1000;

    // 1-based position of the first record imported; 0 before an import.
    qint64 firstImported() const { return m_first; }

    void btnScegliClick();
    void chkDoppiToggled();
    void btnImportaClick();

    QPushButton *btnScegli = nullptr;
    QLabel *lblFile = nullptr;
    QLabel *lblRiepilogo = nullptr;
    QTableWidget *grdAnteprima = nullptr;
    QListWidget *lstErrori = nullptr;
    QCheckBox *chkDoppi = nullptr;
    QLabel *lblNota = nullptr;
    QPushButton *btnImporta = nullptr;
    QPushButton *btnAnnulla = nullptr;

private:
    // Checks the sheet again (after a file is read or the duplicates box changed).
    void recheck();
    void showCheck();

    const SheetImport::Spec &m_spec;
    SheetFile::Sheet m_sheet;
    bool m_loaded = false;
    SheetImport::Check m_check;
    qint64 m_first = 0;
};
