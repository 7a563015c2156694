#pragma once

#include "framework/Messages.h"

#include <QList>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

// Records every message box instead of showing it, and answers questions from a
// queue. When the queue is empty a question is answered Yes (also one that
// offers the folder), and a question with Cancel is answered No (the step goes
// on without saving). Restores real boxes
// when destroyed.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();

    void answerNext(bool yes) { m_answers.append(yes ? Messages::Yes : Messages::No); }
    void answerNext(Messages::Answer answer) { m_answers.append(answer); }
    void answerNext(Messages::FileAnswer answer) { m_answers.append(int(answer)); }
    const QList<QPair<Messages::Kind, QString>> &shown() const { return m_shown; }
    QStringList texts() const;
    QString last() const { return m_shown.isEmpty() ? QString() : m_shown.last().second; }
    Messages::Kind lastKind() const { return m_shown.last().first; }
    void clear() { m_shown.clear(); }

    // Called for every box after it is recorded, e.g. to interact with a window
    // while the box would be open.
    std::function<void(Messages::Kind, const QString &)> onShown;

private:
    QList<QPair<Messages::Kind, QString>> m_shown;
    QList<int> m_answers;
};

// A fresh program folder for one test; the build's own folder is never touched.
class TempProgramFolder
{
public:
    TempProgramFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Runs `action` as soon as the event loop shows the next modal window; used to
// drive dialogs that a window opens with exec().
void whenModalShown(std::function<void(QWidget *)> action);

QByteArray readFileBytes(const QString &path);

// The controls inside `area` that the Tab key visits in one round from `first`
// (given the focus first), in order, the round begun at the top left one; the
// window must be active.
QList<QWidget *> tabWalk(QWidget *first, QWidget *area);
// The first step of `walk` that goes against reading order (rows from the top,
// left to right within a row; tops within a few pixels share a row), as
// "txtA -> txtB"; empty when there is none.
QString readingOrderBreak(const QList<QWidget *> &walk);
// The name of the first of `controls` that `walk` does not reach (itself or as
// part of a composite control); empty when it reaches them all.
QString notVisited(const QList<QWidget *> &walk, const QList<QWidget *> &controls);

// The pointer coming over a widget as the window system reports it: an Enter,
// then a move without a button pressed (dropped by widgets that do not track).
void pointerOver(QWidget *widget, QPoint at = QPoint(2, 2));

// What the help window opened by a click on `button` shows; the window is closed.
struct ShownHelp {
    bool shown = false;
    QString title;
    QString text;
};
ShownHelp helpShownBy(QWidget *button);

// While it lives, no file of this process grows beyond `bytes`: a write then
// fails part-way as on a full disk, for root too.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous {};
};
