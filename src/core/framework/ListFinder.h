#pragma once

#include <QString>
#include <QStringList>

// Find in a list window. A new text is looked for from the first line, the
// first line included; the same text again continues after the selected line,
// so repeated finds step through the matching lines and wrap from the last to
// the first. Only A-Z are folded. The last text looked for is kept for the
// window's life.
class ListFinder {
public:
    // Returns the line to select, or -1 when no line contains the text (the
    // selection then stays). `selected` < 0 is taken as the first line. An
    // empty text finds nothing.
    int find(const QStringList &lines, int selected, const QString &text);
    void forget() { m_last.clear(); }

private:
    QString m_last;
};
