#pragma once

#include "framework/SearchWindow.h"

// The search over the open year's appointments; a pick under the scheduler's tag
// ("Scadenzario") loads the appointment into the scheduler's editor.
class TfrmTrovaScadenzario : public SearchWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmTrovaScadenzario)

public:
    // `yearFile`: the full path of the open year file (the scheduler's lblFile).
    TfrmTrovaScadenzario(const QString &yearFile, QWidget *parent);

    static void run(QWidget *caller, const QString &yearFile);

protected:
    void loadPicked(const QString &tag, qint64 position, const QByteArray &record) override;
};
