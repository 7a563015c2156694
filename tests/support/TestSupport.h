#pragma once

#include "framework/Messages.h"

#include <QList>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

// Records every message box instead of showing it, and answers questions from a
// queue (Yes when the queue is empty). Restores real boxes when destroyed.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();

    void answerNext(bool yes) { m_answers.append(yes); }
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
    QList<bool> m_answers;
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
