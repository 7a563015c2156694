#include "Toolbar.h"

#include <QFrame>
#include <QHBoxLayout>

namespace Toolbar {

QHBoxLayout *makeStrip(QWidget *parent, QFrame **strip)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("shpToolbar"));
    frame->setFixedHeight(60);
    frame->setStyleSheet(QStringLiteral("#shpToolbar { background-color: #87CEEB; border: none;"
                                        " border-top-left-radius: 6px; border-top-right-radius: 6px;"
                                        " border-bottom: 2px solid #1F3A5F; }"));
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(7);
    if (strip)
        *strip = frame;
    return layout;
}

}  // namespace Toolbar
