#pragma once

#include "framework/ListFinder.h"
#include "framework/ListLine.h"

#include <QWidget>

class LineList;
class QLabel;
class QLineEdit;
class QPushButton;

// The list half of the search windows, and the whole of the plain list windows:
// the sorted list, optionally the find box, the count and instruction lines, and
// the Stampa and Chiudi buttons. Stampa prints the lines, in list order, through
// the list report with the title given.
class ListPanel : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListPanel)

public:
    struct Options {
        bool findBox = true;
        bool countLine = true;
        QString instruction; // fixed line under the list
    };

    explicit ListPanel(const Options &options, QWidget *parent = nullptr);

    void setReportTitle(const QString &title) { m_reportTitle = title; }
    const QString &reportTitle() const { return m_reportTitle; }

    void setLines(QStringList lines);
    // Lines already in list order, shown without sorting again.
    void setSortedLines(LineSet lines);
    // As on the window's show: the last find text forgotten, the find box
    // emptied, the first line selected.
    void reset();
    void clear();

    LineList *lstRecords = nullptr;
    QLineEdit *txtTrova = nullptr;
    QPushButton *btnTrova = nullptr;
    QPushButton *btnStampa = nullptr;
    QPushButton *btnChiudi = nullptr;
    QLabel *lblTrovate = nullptr;
    QLabel *lblIstruzioni = nullptr;

signals:
    void closeRequested();
    // A double click on a line.
    void lineActivated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void btnTrovaClick();
    void btnStampaClick();

    ListFinder m_finder;
    QString m_reportTitle;
};
