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
#include <memory>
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
    // The line as the code page's bytes, appended to `text`, with its sort key
    // written from `key` on (ListLines::KeyedLines); gives where the key ends.
    unsigned char *build(const char *record, QByteArray &text, unsigned char *key) const;
    // The longest sort key a line of this layout can have.
    int keyBytes() const;
    // The most bytes a line of this layout can take.
    int maxBytes() const;

    // A text padded with blanks and cut to exactly `width` characters.
    static QString column(const QString &text, int width);

private:
    struct Piece {
        QString prefix;
        QByteArray prefixBytes; // the prefix in the code page
        QList<FieldSlot> fieldSlots;
        int width;
    };
    qsizetype length(const char *record) const;
    template <typename Sink>
    void write(const char *record, typename Sink::Char *&out, Sink &sink) const;

    QList<Piece> m_pieces;
};

// The lines of a list. Lines built from records are kept as the code page's
// bytes, back to back in a few large buffers, and decoded one at a time when
// asked for: a list of a hundred thousand records holds no string per line,
// and a window decodes only the lines it shows. Lines given as texts are kept
// as they are. Copies share the lines.
class LineSet {
public:
    // Lines built from records: the runs' buffers and each line's place.
    struct Bytes {
        std::vector<QByteArray> texts; // one buffer per run
        std::vector<std::vector<qsizetype>> ends; // where each line of a run ends
        // Each line in turn, as (run, line of the run).
        std::vector<std::pair<quint32, quint32>> order;
    };

    LineSet() = default;
    LineSet(QStringList texts) : m_texts(std::move(texts)) { }
    explicit LineSet(std::shared_ptr<const Bytes> bytes) : m_bytes(std::move(bytes)) { }

    qsizetype size() const { return m_bytes ? qsizetype(m_bytes->order.size()) : m_texts.size(); }
    bool isEmpty() const { return size() == 0; }
    QString at(qsizetype line) const;
    QStringList toStringList() const;

    // What a range-for walks: each line decoded in turn.
    class const_iterator {
    public:
        const_iterator(const LineSet *set, qsizetype line) : m_set(set), m_line(line) { }
        QString operator*() const { return m_set->at(m_line); }
        const_iterator &operator++()
        {
            ++m_line;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_line == other.m_line; }

    private:
        const LineSet *m_set;
        qsizetype m_line;
    };
    const_iterator begin() const { return { this, 0 }; }
    const_iterator end() const { return { this, size() }; }

private:
    std::shared_ptr<const Bytes> m_bytes;
    QStringList m_texts;
};

// The lines of a list window and what its scan skipped.
struct ListScan {
    LineSet lines;
    ScanTally tally;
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

    void add(const LineLayout &layout, const char *record);

    // Room for `lines` lines of up to `bytes` bytes each, taken only as they
    // are written.
    void reserve(qsizetype lines, qsizetype bytes);

    qsizetype size() const { return qsizetype(m_ends.size()); }
    // Sorts the lines in the order above, ties in the order added: order() then
    // gives, in that order, where each line was added, for sorting what goes
    // with them. Lines and keys stay where they were written.
    void sort();
    const std::vector<quint32> &order() const { return m_order; }
    // Whether sorted line `a` of this set comes before sorted line `b` of
    // `other` (same layout).
    bool before(qsizetype a, const KeyedLines &other, qsizetype b) const;
    // Starts fetching the key of sorted line `sorted`, if there is one.
    void prefetch(qsizetype sorted) const;

private:
    friend LineSet merge(std::vector<KeyedLines>, const std::vector<std::pair<size_t, qsizetype>> &);

    // The key of the line added `line`th.
    const unsigned char *key(qsizetype line) const
    {
        return reinterpret_cast<const unsigned char *>(m_keys.constData()) + line * m_stride;
    }
    // The length of the line added `line`th.
    qsizetype length(qsizetype line) const { return m_ends[size_t(line)] - (line > 0 ? m_ends[size_t(line) - 1] : 0); }

    qsizetype m_stride;
    QByteArray m_text; // the lines' bytes, back to back, in the order added
    std::vector<qsizetype> m_ends;
    QByteArray m_keys; // grown without being cleared: each key is written whole
    std::vector<quint32> m_order;
};

// Where each line of the sorted sets merged comes from, as (set, position)
// pairs; of equal lines, the one from an earlier set comes first.
std::vector<std::pair<size_t, qsizetype>> mergedOrder(const std::vector<KeyedLines> &sets);
// The lines of the sorted sets, merged: in mergedOrder(sets), or in `order`
// when it is given, as taken from mergedOrder(sets).
LineSet merge(std::vector<KeyedLines> sets, const std::vector<std::pair<size_t, qsizetype>> &order = {});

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
