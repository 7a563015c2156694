#include "FieldEdit.h"

#include <QKeyEvent>

FieldEdit::FieldEdit(QWidget *parent) : QLineEdit(parent) { applyColours(false); }

void FieldEdit::setDateField(bool date)
{
    m_date = date;
    setReadOnly(date);
}

void FieldEdit::setFocusColouring(bool on)
{
    m_focusColouring = on;
    applyColours(on && hasFocus());
}

void FieldEdit::applyColours(bool focused)
{
    m_background = focused && m_focusColouring ? kFocusBackground : kBackground;
    setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; border: 1px solid %2; border-radius: 2px;"
                                 " padding: 0px 3px; color: #1F3A5F; }")
                      .arg(m_background.name(), kBorder.name()));
}

void FieldEdit::focusInEvent(QFocusEvent *event)
{
    applyColours(true);
    QLineEdit::focusInEvent(event);
}

void FieldEdit::focusOutEvent(QFocusEvent *event)
{
    applyColours(false);
    QLineEdit::focusOutEvent(event);
}

void FieldEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        emit enterPressed();
        return;
    }
    if (!m_date) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Escape) {
        // Esc belongs to the window (it closes it), not to the picker.
        event->ignore();
        return;
    }
    event->accept();
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        setText(QString());
        return;
    }
    // A modifier on its own is not a key press the user means: Shift+Tab must
    // still leave the field backwards without a calendar popping up.
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return;
    default:
        emit pickerRequested();
    }
}
