/*
 * Lays a centred "Nessuna scheda" label over a scroll area's viewport, hidden until its owner
 * shows it. An event filter on the viewport keeps the label the viewport's size on every resize.
 */
#include "EmptyNotice.h"

#include <QAbstractScrollArea>
#include <QEvent>

const QString EmptyNotice::kText = QStringLiteral("Nessuna scheda");

EmptyNotice::EmptyNotice(QAbstractScrollArea *view) : QLabel(kText, view->viewport())
{
    setObjectName(QStringLiteral("lblNessunaScheda"));
    setAlignment(Qt::AlignCenter);
    // Mouse events pass through to the view underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("QLabel { color: #4A6FA5; background: transparent; font-size: 18px;"
                                 " font-weight: bold; }"));
    setGeometry(view->viewport()->rect());
    view->viewport()->installEventFilter(this);
    hide();
}

bool EmptyNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == parent())
        setGeometry(static_cast<QWidget *>(watched)->rect());
    return QLabel::eventFilter(watched, event);
}
