#include "FieldFilter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

FieldFilter::FieldFilter(QLineEdit *edit, Accepts accepts) : QObject(edit), m_edit(edit), m_accepts(accepts)
{
    edit->installEventFilter(this);
    // What reaches the text another way (the context menu, a drop, the mouse's
    // middle button) is tidied after the fact.
    connect(edit, &QLineEdit::textEdited, this, &FieldFilter::tidyEdited);
}

FieldFilter *FieldFilter::install(QLineEdit *edit, Accepts accepts) { return new FieldFilter(edit, accepts); }

bool FieldFilter::takes(QChar c, Accepts accepts)
{
    return (c >= u'0' && c <= u'9') || (accepts == Accepts::DigitsAndComma && c == u',');
}

QString FieldFilter::kept(const QString &text, Accepts accepts)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (takes(c, accepts))
            out.append(c);
    return out;
}

bool FieldFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress)
        return keyPress(static_cast<const QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

bool FieldFilter::keyPress(const QKeyEvent *key)
{
    if (key->matches(QKeySequence::Paste)) {
        // Filtered before it goes in, so a number pasted with blanks or dashes
        // is not cut short by the field's length.
        if (!m_edit->isReadOnly())
            m_edit->insert(kept(QGuiApplication::clipboard()->text(), m_accepts));
        return true;
    }
    // Only a key that would put a character the field does not take into the
    // text is stopped; moving, selecting, copying and the window's shortcuts
    // are not the filter's business. With Ctrl, Alt or Meta held a box types
    // nothing (Ctrl+Alt is AltGr on some keyboards, and does).
    const Qt::KeyboardModifiers held = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held != Qt::NoModifier && held != (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString typed = key->text();
    for (const QChar c : typed)
        if (c.isPrint() && !takes(c, m_accepts))
            return true;
    return false;
}

void FieldFilter::tidyEdited(const QString &text)
{
    const QString tidy = kept(text, m_accepts);
    if (tidy == text)
        return;
    // The cursor stays after the same characters it followed.
    const int cursor = int(kept(text.left(m_edit->cursorPosition()), m_accepts).size());
    m_edit->setText(tidy);
    m_edit->setCursorPosition(cursor);
}
