/*
 * Makes a combo box whose text comes only from its list. The line edit is read-only, and key
 * presses on it and on the box pass through one filter that keeps only Enter, clearing and focus
 * moves. The focus handlers recolour the box and drop texts that are not items.
 */
#include "ChoiceBox.h"

#include "FieldEdit.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

ChoiceBox::ChoiceBox(const QStringList &items, QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    addItems(items);
    setMaxVisibleItems(12);
    // Starts with no item chosen and an empty text.
    setCurrentIndex(-1);
    lineEdit()->setReadOnly(true);
    lineEdit()->installEventFilter(this);
    // Key presses can reach either the line edit or the box itself, so both are filtered.
    installEventFilter(this);
    applyColours(false);
}

void ChoiceBox::setFocusColouring(bool on)
{
    m_focusColouring = on;
    applyColours(hasFocus());
}

void ChoiceBox::applyColours(bool focused)
{
    const QColor background = focused && m_focusColouring ? FieldEdit::kFocusBackground : FieldEdit::kBackground;
    setStyleSheet(QStringLiteral("QComboBox { background-color: %1; border: 1px solid %2; border-radius: 2px;"
                                 " padding: 0px 3px; color: #1F3A5F; }"
                                 " QComboBox QLineEdit { background-color: %1; border: none; color: #1F3A5F; }")
                      .arg(background.name(), FieldEdit::kBorder.name()));
}

void ChoiceBox::setText(const QString &text)
{
    // A text that is not an item gives index -1 but stays shown, since the edit text is set
    // afterwards.
    setCurrentIndex(findText(text, Qt::MatchExactly));
    setEditText(text);
    lineEdit()->setCursorPosition(0);
}

bool ChoiceBox::handleKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit enterPressed();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        setText(QString());
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    // Up, Down, letters and every other key are swallowed, so the keyboard can neither step
    // through the items nor type text.
    default:
        return true;
    }
}

bool ChoiceBox::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == lineEdit() || watched == this) && event->type() == QEvent::KeyPress
        && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QComboBox::eventFilter(watched, event);
}

void ChoiceBox::focusInEvent(QFocusEvent *event)
{
    const QString shown = currentText();
    // Clearing the index also empties the edit text, so the shown text is saved first and put
    // back.
    setCurrentIndex(-1);
    setEditText(shown);
    applyColours(true);
    QComboBox::focusInEvent(event);
}

void ChoiceBox::focusOutEvent(QFocusEvent *event)
{
    // The list popping up takes the focus for a moment: that is not leaving.
    if (!view()->isVisible() && findText(currentText(), Qt::MatchExactly) < 0)
        setText(QString());
    applyColours(false);
    QComboBox::focusOutEvent(event);
}
