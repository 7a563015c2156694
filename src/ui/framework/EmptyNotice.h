#pragma once

#include <QLabel>

class QAbstractScrollArea;

// "Nessuna scheda" over a list's or a grid's viewport, for a view that was
// filled and holds nothing: an empty window otherwise looks like one that has
// not finished. It covers the viewport and lets every click through.
class EmptyNotice : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmptyNotice)

public:
    explicit EmptyNotice(QAbstractScrollArea *view);

    static const QString kText;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
