/*
 * Shows every message of the program through show(); each public function picks a Kind and maps
 * the answer back to its own type. When a responder has been set with setResponder, it is asked
 * instead of a message box, and its number is read as Cancel, No, the folder answer or otherwise
 * Yes. Without a responder, a QMessageBox with plain-text content and the buttons of that kind
 * runs modally. displayText turns every line-break style into \n before display.
 */
#include "Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace Messages {

namespace {

Responder &responder()
{
    // One responder for the whole program, kept in a function-local static.
    static Responder value;
    return value;
}

// What show() answers for "Apri cartella": outside the three answers the
// other questions know.
constexpr Answer openFolder = Answer(int(FileAnswer::OpenFolder));

Answer show(QWidget *parent, Kind kind, const QString &text)
{
    if (responder()) {
        const int answer = responder()(kind, text);
        // The folder answer counts only for a folder question; from any other kind it falls to
        // Yes, like every unknown number.
        if (kind == Kind::QuestionWithFolder && answer == int(FileAnswer::OpenFolder))
            return openFolder;
        return answer == Cancel ? Cancel : answer == No ? No : Yes;
    }

    // Without a parent, the box sits over the active window.
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral("Tornevo"));
    // Texts carry what users typed (a card number, a note): never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(text));
    switch (kind) {
    case Kind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Kind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Kind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Kind::Question:
    case Kind::QuestionWithCancel:
    case Kind::QuestionWithFolder:
        box.setIcon(QMessageBox::Question);
        break;
    case Kind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    QPushButton *folder = nullptr;
    if (kind == Kind::Question) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else if (kind == Kind::QuestionWithCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (kind == Kind::QuestionWithFolder) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        folder = box.addButton(QStringLiteral("Apri cartella"), QMessageBox::ActionRole);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else if (kind == Kind::Plain) {
        box.setStandardButtons(QMessageBox::Ok);
    } else {
        // Warnings, information and errors get Ok and Cancel, and either answer comes back as Yes,
        // since Cancel is kept only for QuestionWithCancel.
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
    }
    const int answer = box.exec();
    // The added button is recognised through clickedButton, since exec() gives no standard value
    // for it.
    if (folder && box.clickedButton() == folder)
        return openFolder;
    if (answer == QMessageBox::No)
        return No;
    if (answer == QMessageBox::Cancel && kind == Kind::QuestionWithCancel)
        return Cancel;
    return Yes;
}

}  // namespace

void warning(QWidget *parent, const QString &text) { show(parent, Kind::Warning, text); }
void information(QWidget *parent, const QString &text) { show(parent, Kind::Information, text); }
void error(QWidget *parent, const QString &text) { show(parent, Kind::Error, text); }
void plain(QWidget *parent, const QString &text) { show(parent, Kind::Plain, text); }
// Any answer but No counts as yes.
bool question(QWidget *parent, const QString &text) { return show(parent, Kind::Question, text) != No; }
Answer questionWithCancel(QWidget *parent, const QString &text)
{
    return show(parent, Kind::QuestionWithCancel, text);
}

FileAnswer questionWithFolder(QWidget *parent, const QString &text)
{
    const Answer answer = show(parent, Kind::QuestionWithFolder, text);
    // No, which Escape also gives, means Nothing; Yes means open the file.
    return answer == openFolder ? FileAnswer::OpenFolder : answer == No ? FileAnswer::Nothing : FileAnswer::OpenFile;
}

void setResponder(Responder value) { responder() = std::move(value); }

QString displayText(const QString &text)
{
    QString out = text;
    // Order matters: with \n\r replaced first, "a\n\r\n\rb" becomes "a\n\nb". Replacing \r\n first
    // would leave "a\n\n\rb", which ends as three breaks.
    out.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

}  // namespace Messages
