#pragma once

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QStringList>

#include <functional>

class Report;

class QLabel;
class QPushButton;

// The small window that prints (or previews) a record sheet: a printer picture,
// "Annulla" and the action button. It is created by the editor with the editor as
// parent; the action fills the sheet's design from the editor's controls as they
// are shown (the memo named like a control receives its trimmed text), prints or
// previews it and closes.
class SheetPrintWindow : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetPrintWindow)

public:
    enum class Action { Print, Preview };

    // A memo that prints several controls: their trimmed texts, joined.
    struct JoinedMemo {
        QString memo;
        QStringList controls;
        QString separator;
    };

    struct Sheet {
        QString design; // file of the report design, e.g. "SchedaVeicolo.json"
        QStringList controls; // editor controls, each printed into the memo of its name
        bool hasPicture = false; // the picture view imgLogo receives the window's photo
        QString fallbackPicture; // picture used when the editor has no photo to give
        QList<JoinedMemo> joined; // filled after `controls`
        // Controls whose text is printed through a function (a secret shown only
        // in part), wherever the text goes: its own memo or a joined one.
        QHash<QString, QString (*)(const QString &)> printedAs;
        QString footerMemo; // when set, receives "Stampa eseguita in data ... alle ore ..."
        void (*initResources)() = nullptr; // registers the resource holding the design
        // Fills the memos that are not a control's text (composed lines, the print
        // date), after the controls' memos; may throw like the lookups do.
        std::function<void(Report &report)> complete;
    };

    SheetPrintWindow(QWidget *editor, Action action, Sheet sheet, const QImage &photo);

    QLabel *imgStampante = nullptr;
    QLabel *imgLogo = nullptr; // hidden: the photo as taken when the window opened
    QPushButton *btnAnnulla = nullptr;
    QPushButton *btnStampa = nullptr;

    void btnStampaClick();

    QImage photo() const { return m_photo; }

    // The text a control shows: edits, text boxes, combo boxes, spin boxes, labels.
    // Throws ReportError for a control that is missing or holds no text.
    static QString controlText(const QWidget *editor, const QString &controlName);

private:
    QWidget *m_editor;
    Action m_action;
    Sheet m_sheet;
    QImage m_photo;
};
