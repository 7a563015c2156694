#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every message box of the program goes through here. Warning, information and
// error notices carry OK and Cancel and their answer is ignored; questions carry
// Yes and No, or Yes, No and Cancel, or Yes, No and "Apri cartella"; the plain
// box carries a single OK and no icon. Every box shows its text as plain text.
namespace Messages {

enum class Kind { Warning, Information, Error, Question, Plain, QuestionWithCancel, QuestionWithFolder };

// The answer to a question; a bool converts to No (false) or Yes (true).
enum Answer : int { No = 0, Yes = 1, Cancel = 2 };
// The answer to the question after a file was written; a responder gives it as
// the int of the enumerator (0, 1, 3).
enum class FileAnswer : int { Nothing = No, OpenFile = Yes, OpenFolder = 3 };

void warning(QWidget *parent, const QString &text);
void information(QWidget *parent, const QString &text);
void error(QWidget *parent, const QString &text);
void plain(QWidget *parent, const QString &text);
// True unless the user answered No.
bool question(QWidget *parent, const QString &text);
// Yes, No and Cancel; closing the box (Esc) answers Cancel.
Answer questionWithCancel(QWidget *parent, const QString &text);
// Yes (OpenFile), No (Nothing) and "Apri cartella" (OpenFolder), after a file
// was written; closing the box (Esc) answers Nothing.
FileAnswer questionWithFolder(QWidget *parent, const QString &text);

// Tests replace the boxes with a responder that gets every (kind, text) as
// written and, for questions, returns the answer (an Answer, or true = Yes).
using Responder = std::function<int(Kind, const QString &)>;
void setResponder(Responder responder);

// The text as a box shows it: "\n\r" and "\r\n" pairs and lone CR become line breaks.
QString displayText(const QString &text);

}  // namespace Messages
