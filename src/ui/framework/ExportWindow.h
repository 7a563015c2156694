#pragma once

#include "framework/ExcelExport.h"
#include "framework/ScanTally.h"

#include <QDialog>

class EmptyNotice;
class QLabel;
class QTableView;
class QToolButton;

// The export window every archive shares, built from its ExportSetup: the whole
// archive in a read-only grid, and the two buttons that write the grid to the
// archive's spreadsheet file (.xls, or .xlsx with typed cells), say where it
// went and offer to open it or its folder.
class ExportWindow : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportWindow)

public:
    ExportWindow(const ExportSetup &setup, QWidget *parent);

    static const QString kRestingHint;

    // The grid's cell text (column 0 is the row number).
    QString cell(int row, int column) const;
    int rowCount() const;

    void cmdEsportaClick();
    void cmdEsportaXlsxClick();
    void cmdGuidaClick();

    QTableView *grdRecords = nullptr;
    QToolButton *cmdEsporta = nullptr;
    QToolButton *cmdEsportaXlsx = nullptr;
    QToolButton *cmdGuida = nullptr;
    QToolButton *cmdEsci = nullptr;
    QLabel *panInfo = nullptr;
    // "Nessuna scheda" over the grid when no record is listed.
    EmptyNotice *lblNessunaScheda = nullptr;

protected:
    // The grid's rows; by default every record of the archive in file order.
    // Rows appended before a failure stay; returns what the scan skipped.
    virtual ScanTally fill(GridRecords &rows);

    const ExportSetup &setup() const { return m_setup; }
    // Whether a grid without rows shows its ten empty design rows (the default);
    // a list that read records and kept none of them shows no row at all.
    void setDesignRows(bool shown);
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *makeButton(const QString &name, const QString &picture, const QString &hint);
    enum class Format { Xls, Xlsx };
    // Both buttons: the same question first, the same grid, the same messages.
    void exportGrid(Format format);
    // The question after a written export: complete, or how much is missing,
    // and where the file is.
    QString exportedMessage(const QString &path) const;

    const ExportSetup &m_setup;
    class GridModel *m_model;
    bool m_filled = false;
    // How the grid was filled: stopped by a failure before the end, and what
    // the scan skipped. An export of such a grid never says it is complete.
    bool m_fillStopped = false;
    ScanTally m_fillTally;
    qint64 m_records = 0;
};
