#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The attach window of the vehicle, driver and trip editors: three slots, each a
// file copied into the attachments folder and a free description. "Applica e
// chiudi" writes the names and descriptions into the caller's hidden labels
// lblFile01..03 and lblDesc01..03, found by name, for the caller tags that have
// them; the editor stores them with its next save.
class TfrmAllegaCartella : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAllegaCartella)

public:
    explicit TfrmAllegaCartella(QWidget *caller);

    // What an editor's attach button does: the window over `caller` with its tag
    // and the caller's six labels, shown modally and destroyed when it closes.
    static void run(QWidget *caller, const QString &tag);

    static const QString kDialogTitle;
    static const QString kDialogFilter;
    static const QString kOverwriteQuestion;

    // Slots are numbered 0 to 2 (controls 01 to 03).
    void btnSfogliaClick(int slot);
    void btnApriClick(int slot);
    void imgCancellaClick(int slot);
    void btnApplicaClick();

    QLineEdit *txtFile01 = nullptr;
    QLineEdit *txtFile02 = nullptr;
    QLineEdit *txtFile03 = nullptr;
    QLineEdit *txtDesc01 = nullptr;
    QLineEdit *txtDesc02 = nullptr;
    QLineEdit *txtDesc03 = nullptr;
    QPushButton *btnSfoglia01 = nullptr;
    QPushButton *btnSfoglia02 = nullptr;
    QPushButton *btnSfoglia03 = nullptr;
    QPushButton *btnApri01 = nullptr;
    QPushButton *btnApri02 = nullptr;
    QPushButton *btnApri03 = nullptr;
    QToolButton *imgCancella01 = nullptr;
    QToolButton *imgCancella02 = nullptr;
    QToolButton *imgCancella03 = nullptr;
    QPushButton *btnApplica = nullptr;
    QPushButton *btnAnnulla = nullptr;
    QLabel *lblMemory = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Slot {
        QLineEdit *file;
        QLineEdit *desc;
        QPushButton *sfoglia;
        QPushButton *apri;
        QToolButton *cancella;
    };
    void buildSlot(int slot, class QGridLayout *grid);

    std::array<Slot, 3> m_slots {};
};
