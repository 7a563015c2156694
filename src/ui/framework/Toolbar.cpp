/*
 * Builders for the editors' top toolbar strip and bottom hint bar; each creates a fixed-height
 * widget under the parent, styled by its object name. makeStrip hands back the layout for the
 * buttons and, only when `strip` is non-null, the frame itself.
 */
#include "Toolbar.h"

#include <QFrame>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>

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

QLabel *makeHintBar(QWidget *parent, const QString &text)
{
    auto *bar = new QLabel(text, parent);
    bar->setObjectName(QStringLiteral("panInfo"));
    // The fixed 30-pixel height and the 12-pixel indent keep the hint text off the bar's rounded
    // lower corners.
    bar->setFixedHeight(30);
    bar->setIndent(12);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(14);
    bar->setFont(font);
    bar->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: #1F3A5F;"
                                      " border-bottom-left-radius: 6px; border-bottom-right-radius: 6px; }"));
    return bar;
}

}  // namespace Toolbar
