#pragma once

#include "framework/SearchWindow.h"

// The trip search: trips found by partial keys; from the trip editor
// ("servizi") a pick loads the whole trip into the editor.
class TfrmTrovaServizi : public SearchWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmTrovaServizi)

public:
    explicit TfrmTrovaServizi(QWidget *parent = nullptr);

    // What the editor's button does: the search over `caller` with the caller's
    // tag, shown modally and destroyed when it closes.
    static void run(QWidget *caller, const QString &tag);

protected:
    void loadPicked(const QString &tag, qint64 position, const QByteArray &record) override;
};
