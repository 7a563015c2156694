#pragma once

#include "framework/SearchCriteria.h"

#include <QDialog>

#include <vector>

class LineList;
class ListPanel;
class QLabel;
class QLineEdit;
class QPushButton;

// The search window every archive shares, built from its SearchSetup: the
// criteria panel (one box per criterion, Cerca, Chiudi, the wait label), then
// the result panel (the sorted list with find, print and close). A double click
// rebuilds the line of every record and hands each record with an equal line to
// loadPicked(), under the caller tag found in lblMemory.
class SearchWindow : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchWindow)

public:
    SearchWindow(const SearchSetup &setup, QWidget *parent);

    // The criteria box of that name (e.g. "txtTarga").
    QLineEdit *criterion(const QString &box) const;

    // Criteria panel.
    QWidget *panAvvio = nullptr;
    QPushButton *btnCerca = nullptr;
    QPushButton *btnAnnulla = nullptr;
    QLabel *lblAttendere = nullptr;
    QLabel *lblConta = nullptr;
    QLabel *lblMemory = nullptr;
    // Result panel.
    ListPanel *panContainer = nullptr;
    LineList *lstRecords = nullptr;
    QLineEdit *txtTrova = nullptr;
    QPushButton *btnTrova = nullptr;
    QPushButton *btnStampa = nullptr;
    QPushButton *btnChiudi = nullptr;
    QLabel *lblTrovate = nullptr;

    void done(int result) override;

protected:
    // Writes one picked record into the window named by the caller tag; an
    // unknown tag receives nothing. May throw: the pick then ends silently.
    virtual void loadPicked(const QString &tag, qint64 position, const QByteArray &record) = 0;

    // Writes a record into the caller's controls as `destinations` list for the
    // tag; the controls are found by name in the window that opened the search.
    void writeToCaller(const QList<PickDestination> &destinations, const QString &tag, const QByteArray &record) const;

    const SearchSetup &setup() const { return m_setup; }
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildCriteria();
    void btnCercaPressed();
    void btnCercaClick();
    void lstRecordsDblClick();

    const SearchSetup &m_setup;
    QList<QLineEdit *> m_boxes;
    // The 1-based positions of the records the search listed, ascending: a pick
    // loads only among them, never a record outside the criteria whose line
    // happens to read the same.
    std::vector<qint64> m_listed;
};

// Puts a text into a control found by name, whatever its kind (edit, label,
// combo box, text area). Returns false when the control does not take text.
bool setControlText(QWidget *control, const QString &text);
