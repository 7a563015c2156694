#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every message box of the program goes through here. Warning, information and
// error notices carry OK and Cancel and their answer is ignored; questions carry
// Yes and No, or Yes, No and Cancel; the plain box carries a single OK and no
// icon. Every box shows its text as plain text.
namespace Messages {

enum class Kind { Warning, Information, Error, Question, Plain, QuestionWithCancel };

// The answer to a question; a bool converts to No (false) or Yes (true).
enum Answer : int { No = 0, Yes = 1, Cancel = 2 };

void warning(QWidget *parent, const QString &text);
void information(QWidget *parent, const QString &text);
void error(QWidget *parent, const QString &text);
void plain(QWidget *parent, const QString &text);
// True unless the user answered No.
bool question(QWidget *parent, const QString &text);
// Yes, No and Cancel; closing the box (Esc) answers Cancel.
Answer questionWithCancel(QWidget *parent, const QString &text);

// Tests replace the boxes with a responder that gets every (kind, text) as
// written and, for questions, returns the answer (an Answer, or true = Yes).
using Responder = std::function<int(Kind, const QString &)>;
void setResponder(Responder responder);

// The text as a box shows it: "\n\r" and "\r\n" pairs and lone CR become line breaks.
QString displayText(const QString &text);

}  // namespace Messages
