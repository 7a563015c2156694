#pragma once

#include "framework/RecallList.h"

class QLabel;

// The trips still under way ("Viaggio in corso" ticked), one line each, read
// afresh every time the window is shown. A double click loads the trip into
// the trip editor that opened the window.
class TfrmInCorso : public RecallList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmInCorso)

public:
    explicit TfrmInCorso(QWidget *parent = nullptr);

    QLabel *lblRigo03 = nullptr;

protected:
    void collect(ListScan &scan) const override;
    void recall(RecordEditor *editor, const QString &line) const override;
};
