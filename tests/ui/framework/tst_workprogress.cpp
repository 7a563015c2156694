#include "framework/WorkProgress.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

// The progress window of long work: nothing for work that ends within a second,
// the window after that, and its Annulla button stopping the work.
class TestWorkProgress : public QObject {
    Q_OBJECT

private:
    QWidget m_window;

    QProgressDialog *dialog() const { return m_window.findChild<QProgressDialog *>(QStringLiteral("dlgAvanzamento")); }

    // Reports progress for `ms` milliseconds at an even pace, as work in small
    // steps does.
    static bool work(const std::function<bool(int)> &progress, int ms, int from, int to)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            if (!progress(from + int((to - from) * timer.elapsed() / ms)))
                return false;
            QTest::qSleep(5);
        }
        return progress(to);
    }

private slots:
    void init()
    {
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void quickWorkShowsNothing()
    {
        WorkProgress progress(&m_window, QStringLiteral("Copia di sicurezza in corso..."));
        QVERIFY(work(progress.callback(), 100, 0, 1000));
        QVERIFY(dialog());
        QVERIFY(!dialog()->isVisible());
    }

    void longWorkShowsTheWindowAndCanBeCancelled()
    {
        {
            WorkProgress progress(&m_window, QStringLiteral("Copia di sicurezza in corso..."));
            const auto callback = progress.callback();
            QVERIFY(work(callback, WorkProgress::kShowAfterMs + 300, 0, 400));
            QVERIFY(dialog()->isVisible());
            QCOMPARE(dialog()->labelText(), QStringLiteral("Copia di sicurezza in corso..."));
            QCOMPARE(dialog()->value(), 400);
            auto *cancel = dialog()->findChild<QPushButton *>();
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QStringLiteral("Annulla"));
            QTest::mouseClick(cancel, Qt::LeftButton);
            QVERIFY(!callback(500));
        }
        // Gone with the work.
        QVERIFY(!dialog());
    }
};

QTEST_MAIN(TestWorkProgress)
#include "tst_workprogress.moc"
