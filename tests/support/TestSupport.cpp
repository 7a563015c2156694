/*
 * Test helpers that stand in for the user and the window system. MessageRecorder takes over the
 * program's message boxes through Messages::setResponder, and TempProgramFolder points
 * ProgramFolder at a temporary directory. whenModalShown polls for the modal window that a
 * blocking click opens, and helpShownBy pairs that watch with a click on a help button. tabWalk,
 * readingOrderBreak and notVisited check the focus order. The recorder and FileSizeLimit set
 * process-wide state in their constructors and put it back in their destructors; the folder only
 * sets it.
 */
#include "TestSupport.h"

#include "framework/ProgramFolder.h"
#include "framework/Guida.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>

#include <csignal>

MessageRecorder::MessageRecorder()
{
    // The responder hands back the answer as an int, and only the three question kinds take an
    // answer from the queue, so a warning never uses up an answer meant for the next question.
    Messages::setResponder([this](Messages::Kind kind, const QString &text) {
        m_shown.append({kind, text});
        if (onShown)
            onShown(kind, text);
        const bool asks = kind == Messages::Kind::Question || kind == Messages::Kind::QuestionWithCancel
            || kind == Messages::Kind::QuestionWithFolder;
        if (asks && !m_answers.isEmpty())
            return m_answers.takeFirst();
        // With an empty queue, a QuestionWithCancel gets No and every other kind gets Yes; kinds
        // that ask nothing still get this value returned.
        return int(kind == Messages::Kind::QuestionWithCancel ? Messages::No : Messages::Yes);
    });
}

// Clearing the responder here means a recorder must outlive every window whose messages it should
// catch.
MessageRecorder::~MessageRecorder() { Messages::setResponder({}); }

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const auto &m : m_shown)
        out << m.second;
    return out;
}

// Only sets the program folder; ProgramFolder is not set back, and the directory and its files go
// when m_dir is destroyed.
TempProgramFolder::TempProgramFolder() { ProgramFolder::set(m_dir.path()); }

void whenModalShown(std::function<void(QWidget *)> action)
{
    // Gives up after about ten seconds, so a test that never opens the window
    // fails on its own check instead of leaving a timer behind.
    auto *timer = new QTimer;
    // Polls every 10 ms, so the cap of 1000 ticks below gives the ten seconds the comment above
    // speaks of.
    timer->setInterval(10);
    // The count lives in a shared_ptr because the lambda is copied into the connection and needs
    // its own changing state after this function returns.
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action, ticks]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal || ++*ticks > 1000) {
            timer->stop();
            // deleteLater rather than delete, because the timer is still inside its own timeout
            // signal here.
            timer->deleteLater();
            if (modal)
                action(modal);
        }
    });
    timer->start();
}

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void pointerOver(QWidget *widget, QPoint at)
{
    const QPointF local(at);
    // The Enter is sent first because widgets that react to hovering expect it before any move.
    QEnterEvent enter(local, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &enter);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

ShownHelp helpShownBy(QWidget *button)
{
    ShownHelp help;
    // Registered before the click because mouseClick does not return until the help window's
    // exec() ends; the watcher runs inside that nested loop, reads the window and closes it, which
    // lets the click return.
    whenModalShown([&help](QWidget *modal) {
        // A modal window of any other type is closed as well, and shown stays false.
        if (auto *window = qobject_cast<TfrmGuida *>(modal)) {
            help.shown = true;
            help.title = window->lblTitolo->text();
            help.text = window->txtGuida->toPlainText();
        }
        modal->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return help;
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // The write then fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_previous);
    // Only the soft limit is lowered; the hard limit is kept, so the destructor can raise the
    // limit back to m_previous.
    rlimit limit = m_previous;
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_previous); }

QList<QWidget *> tabWalk(QWidget *first, QWidget *area)
{
    QList<QWidget *> walk;
    // The start is read back from the application because setFocus may leave the focus on another
    // widget, such as a focus proxy.
    first->setFocus(Qt::TabFocusReason);
    QWidget *start = QApplication::focusWidget();
    QWidget *at = start;
    // The cap of 500 presses ends the walk when Tab never comes back to the start; widgets outside
    // area are passed through but not recorded.
    for (int presses = 0; at && presses < 500; ++presses) {
        if (area->isAncestorOf(at))
            walk.append(at);
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        if (at == start)
            break;
    }
    // The round begins at the control that reading begins with.
    const auto topLeft = [](const QWidget *w) { return w->mapTo(w->window(), QPoint(0, 0)); };
    const auto first_ = std::min_element(walk.cbegin(), walk.cend(), [&](const QWidget *a, const QWidget *b) {
        const QPoint pa = topLeft(a);
        const QPoint pb = topLeft(b);
        // Tops more than 10 pixels apart are ordered by height, closer ones by x. For example,
        // (300, 12) comes before (20, 40), but (20, 18) comes before (300, 12).
        return qAbs(pa.y() - pb.y()) > 10 ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    if (first_ != walk.cend())
        std::rotate(walk.begin(), walk.begin() + (first_ - walk.cbegin()), walk.end());
    return walk;
}

QString readingOrderBreak(const QList<QWidget *> &walk)
{
    constexpr int kRowTolerance = 10;
    for (qsizetype i = 1; i < walk.size(); ++i) {
        const QPoint a = walk.at(i - 1)->mapTo(walk.at(i - 1)->window(), QPoint(0, 0));
        const QPoint b = walk.at(i)->mapTo(walk.at(i)->window(), QPoint(0, 0));
        const bool sameRow = qAbs(a.y() - b.y()) <= kRowTolerance;
        // Example: a at (200, 50) followed by b at (40, 55) shares a row and moves left, which is
        // a break; b at (40, 90) starts a new row below and passes.
        if ((sameRow && b.x() <= a.x()) || (!sameRow && b.y() < a.y()))
            return walk.at(i - 1)->objectName() + QStringLiteral(" -> ") + walk.at(i)->objectName();
    }
    return {};
}

QString notVisited(const QList<QWidget *> &walk, const QList<QWidget *> &controls)
{
    for (const QWidget *control : controls) {
        const bool reached = std::any_of(walk.cbegin(), walk.cend(), [control](const QWidget *w) {
            // Ancestry counts in either direction, so a walk that stops on a combo box's inner
            // editor reaches the combo, and one that stops on a container reaches the controls
            // inside it.
            return w == control || w->isAncestorOf(control) || control->isAncestorOf(w);
        });
        if (!reached)
            return control->objectName();
    }
    return {};
}
