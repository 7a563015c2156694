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

#include <memory>

#include <csignal>

MessageRecorder::MessageRecorder()
{
    Messages::setResponder([this](Messages::Kind kind, const QString &text) {
        m_shown.append({kind, text});
        if (onShown)
            onShown(kind, text);
        if (kind == Messages::Kind::Question && !m_answers.isEmpty())
            return m_answers.takeFirst();
        return true;
    });
}

MessageRecorder::~MessageRecorder() { Messages::setResponder({}); }

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const auto &m : m_shown)
        out << m.second;
    return out;
}

TempProgramFolder::TempProgramFolder() { ProgramFolder::set(m_dir.path()); }

void whenModalShown(std::function<void(QWidget *)> action)
{
    // Gives up after about ten seconds, so a test that never opens the window
    // fails on its own check instead of leaving a timer behind.
    auto *timer = new QTimer;
    timer->setInterval(10);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action, ticks]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal || ++*ticks > 1000) {
            timer->stop();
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
    QEnterEvent enter(local, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &enter);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

ShownHelp helpShownBy(QWidget *button)
{
    ShownHelp help;
    whenModalShown([&help](QWidget *modal) {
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
    rlimit limit = m_previous;
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_previous); }
