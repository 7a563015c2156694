/*
 * An underlined clickable label. A left press turns it to the pressed colour, and a left release
 * turns it back and emits clicked if the pointer is still over it.
 */
#include "LinkLabel.h"

#include <QMouseEvent>

const QColor LinkLabel::kRestColor = QColor(0x00, 0x00, 0x8B);
const QColor LinkLabel::kPressedColor = QColor(0xF2, 0x8C, 0x28);

LinkLabel::LinkLabel(const QString &text, const QString &name, QWidget *parent) : QLabel(text, parent)
{
    setObjectName(name);
    QFont linkFont(QStringLiteral("Tahoma"));
    linkFont.setPixelSize(14);
    linkFont.setUnderline(true);
    setFont(linkFont);
    setCursor(Qt::PointingHandCursor);
    setPressedLook(false);
}

void LinkLabel::setPressedLook(bool pressed)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, pressed ? kPressedColor : kRestColor);
    setPalette(pal);
}

QColor LinkLabel::textColor() const { return palette().color(QPalette::WindowText); }

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    m_down = true;
    setPressedLook(true);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release from another button, or one without a press that started here (m_down), is passed
    // on to QLabel.
    if (event->button() != Qt::LeftButton || !m_down) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    m_down = false;
    setPressedLook(false);
    // Moving off the label before release cancels the click but still restores the colour.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}
