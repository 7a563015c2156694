#pragma once

#include <QString>

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

// The progress window of a long piece of work (a backup, a restore): it
// appears only once the work has lasted, or by its pace will last, more than a
// second, so a quick one shows nothing; its "Annulla" button asks the work to
// stop where it can.
class WorkProgress {
public:
    WorkProgress(QWidget *parent, const QString &label);
    ~WorkProgress();
    WorkProgress(const WorkProgress &) = delete;
    WorkProgress &operator=(const WorkProgress &) = delete;

    // Given the share done (0-1000); false once the user has cancelled.
    std::function<bool(int permille)> callback();

    static constexpr int kShowAfterMs = 1000;

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};
