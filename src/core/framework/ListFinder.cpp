/*
 * Finds the next list line containing a text, ignoring A-Z case, and keeps the last text so that
 * repeating it resumes after the selection.
 */
#include "ListFinder.h"

#include "Text.h"

int ListFinder::find(const QStringList &lines, int selected, const QString &text)
{
    const int count = int(lines.size());
    if (count == 0)
        return -1; // the window says so; nothing else happens
    const QString wanted = Text::lowerAscii(text);
    const bool again = wanted == m_last;
    // Stored before the empty check, so an empty text also makes the next find count as new.
    m_last = wanted;
    if (wanted.isEmpty())
        return -1;
    if (selected < 0 || selected >= count)
        selected = 0;
    const int start = again ? (selected + 1) % count : 0;
    for (int step = 0; step < count; ++step) {
        const int row = (start + step) % count;
        if (Text::lowerAscii(lines.at(row)).contains(wanted))
            return row;
    }
    return -1;
}
