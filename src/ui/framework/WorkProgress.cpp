#include "WorkProgress.h"

#include <QProgressDialog>

#include <algorithm>

WorkProgress::WorkProgress(QWidget *parent, const QString &label)
    : m_dialog(std::make_unique<QProgressDialog>(label, QStringLiteral("Annulla"), 0, 1000, parent))
{
    m_dialog->setObjectName(QStringLiteral("dlgAvanzamento"));
    m_dialog->setWindowTitle(QStringLiteral(" Tornevo"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(kShowAfterMs);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
}

WorkProgress::~WorkProgress() { m_dialog->close(); }

std::function<bool(int)> WorkProgress::callback()
{
    QProgressDialog *dialog = m_dialog.get();
    return [dialog](int permille) {
        // A modal progress window handles the events itself when it sets a value,
        // so the window repaints and the cancel button answers.
        if (permille != dialog->value())
            dialog->setValue(std::clamp(permille, 0, 1000));
        return !dialog->wasCanceled();
    };
}
