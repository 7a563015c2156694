#pragma once

#include "framework/ListLine.h"

#include <QDialog>

class LineList;
class ListPanel;
class QLineEdit;
class QPushButton;
class RecordEditor;

// A plain list over one archive, read afresh every time the window is shown,
// with find and print; a double click calls the record of the line back into
// the editor that opened the list and closes it. Each list says which lines it
// holds and how a picked line finds its record.
class RecallList : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecallList)

public:
    RecallList(const QString &objectName, const QString &caption, int height, const QString &printTitle,
        QWidget *parent);

    void done(int result) override;
    void lstRecordsDblClick();

    ListPanel *panContainer = nullptr;
    LineList *lstRecords = nullptr;
    QLineEdit *txtTrova = nullptr;
    QPushButton *btnTrova = nullptr;
    QPushButton *btnStampa = nullptr;
    QPushButton *btnChiudi = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

    // Fills `scan` with the lines as the archive holds them now, in the lists'
    // order (ListLines::scanSorted). A FileError shows an empty list.
    virtual void collect(ListScan &scan) const = 0;
    // Shows the record of `line` in `editor` (which may be null); a throw, or
    // no record, leaves the editor as it was.
    virtual void recall(RecordEditor *editor, const QString &line) const = 0;
};
