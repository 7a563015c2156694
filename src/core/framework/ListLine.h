#pragma once

#include "framework/RecordFile.h"
#include "framework/RecordLayout.h"
#include "framework/ScanTally.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

// Where one field lies in a record, found once by name so that scans over a
// large archive do not look names up record after record.
struct FieldSlot {
    int offset = 0;
    int width = 0;

    // The field's text, converted and trimmed.
    QString read(const QByteArray &record) const { return ShortString::get(record, offset, width); }
};

// The slot of the named field; a name the layout does not have is a programming
// error (asserted) and reads as an empty field.
FieldSlot fieldSlot(std::span<const FieldDef> layout, std::string_view name);
// The record size of a layout.
int layoutBytes(std::span<const FieldDef> layout);

// One piece of a list line: a fixed text, then one column.
struct LinePiece {
    QString prefix; // separator written before the column
    std::vector<std::string_view> fields; // joined by one blank when more than one
    int width = 0; // padded with blanks and cut to this; 0 = as is
};

// The fixed-width one-line text that stands for a record in the search and list
// windows. A column holds its trimmed field text followed by blanks and cut to
// exactly its width; a column of two fields joins their trimmed texts with one
// blank first; a piece of width 0 (the last) is the trimmed text, not padded.
// The pick of a search window rebuilds lines with the same layout, so it finds
// a record even where its text was cut.
class LineLayout {
public:
    LineLayout(std::span<const FieldDef> layout, std::initializer_list<LinePiece> pieces);
    LineLayout(std::span<const FieldDef> layout, std::span<const LinePiece> pieces);

    QString build(const QByteArray &record) const;
    // The line, with its sort key written at `key` (ListLines::KeyedLines).
    QString build(const char *record, unsigned char *key) const;
    // The longest sort key a line of this layout can have.
    int keyBytes() const;

    // A text padded with blanks and cut to exactly `width` characters.
    static QString column(const QString &text, int width);

private:
    struct Piece {
        QString prefix;
        QList<FieldSlot> fieldSlots;
        int width;
    };
    template <typename Sink>
    QString buildWith(const char *record, Sink &sink) const;

    QList<Piece> m_pieces;
};

namespace ListLines {

// Ascending, the letters a-z taken as capitals and every other character by its
// code; lines equal in that order keep the order they were added in.
void sort(QStringList &lines);
// The positions of `lines` in that order, for sorting what goes with them.
std::vector<qsizetype> sortedOrder(const QStringList &lines);

// Lines built from records of one layout, each with a sort key beside it: the
// ranks of its column characters (RawField::sortRank), without the fixed texts
// every line of the layout shares, zero past the end. Since the columns before
// the last have fixed widths, comparing two keys byte by byte and then the
// lines' lengths compares the lines in the order above; the keys lie side by
// side in one buffer, so sorting them reads far less memory than the lines.
class KeyedLines {
public:
    explicit KeyedLines(int keyBytes = 0);

    // Zeroed room for the key of the line appended next.
    unsigned char *newKey();
    void append(QString line) { m_lines.append(std::move(line)); }
    void add(const LineLayout &layout, const char *record) { append(layout.build(record, newKey())); }

    // Room for `lines` lines, taken only as they are written.
    void reserve(qsizetype lines);

    qsizetype size() const { return m_lines.size(); }
    QStringList &lines() { return m_lines; }
    // Puts the lines in the order above, ties in the order added; order() then
    // gives where each was before, for sorting what goes with them.
    void sort();
    const std::vector<quint32> &order() const { return m_order; }
    // Whether line `a` of this set comes before line `b` of `other` (same layout).
    bool before(qsizetype a, const KeyedLines &other, qsizetype b) const;

private:
    const unsigned char *key(qsizetype line) const { return m_keys.data() + line * m_stride; }

    qsizetype m_stride;
    QStringList m_lines;
    std::vector<unsigned char> m_keys;
    std::vector<quint32> m_order;
};

// Where each line of the sorted sets merged comes from, as (set, position)
// pairs; of equal lines, the one from an earlier set comes first.
std::vector<std::pair<size_t, qsizetype>> mergedOrder(const std::vector<KeyedLines> &sets);
// The lines of the sorted sets, merged.
QStringList merge(std::vector<KeyedLines> sets);

// What a list makes of one record.
enum class Listing { Skip, List, Unreadable };
using LineFilter = std::function<Listing(const QByteArray &record)>;

// The line of every record of `file` that `listed` lists, counting those it
// calls unreadable. Large archives are read on every core: each run's lines are
// sorted on its own thread and the runs merged, so the result is in the lists'
// order, as sort() would leave it. `positions`, when given, gets the 1-based
// positions of the listed records, in file order.
ListScan scanSorted(const RecordFile &file, const LineLayout &layout, const LineFilter &listed,
    std::vector<qint64> *positions = nullptr);

} // namespace ListLines
