#include "ListLine.h"

#include "Cp1252.h"
#include "ProcessMemory.h"
#include "RawField.h"
#include "Text.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

FieldSlot fieldSlot(std::span<const FieldDef> layout, std::string_view name)
{
    int offset = 0;
    for (const FieldDef &field : layout) {
        if (field.name == name)
            return { offset, field.width };
        offset += field.bytes();
    }
    Q_ASSERT_X(false, "fieldSlot", "unknown field");
    return { 0, 0 };
}

int layoutBytes(std::span<const FieldDef> layout)
{
    int size = 0;
    for (const FieldDef &field : layout)
        size += field.bytes();
    return size;
}

LineLayout::LineLayout(std::span<const FieldDef> layout, std::initializer_list<LinePiece> pieces)
    : LineLayout(layout, std::span<const LinePiece>(pieces.begin(), pieces.size()))
{
}

LineLayout::LineLayout(std::span<const FieldDef> layout, std::span<const LinePiece> pieces)
{
    for (const LinePiece &piece : pieces) {
        Piece resolved { piece.prefix, Cp1252::encode(piece.prefix), {}, piece.width };
        // Lines are kept as the code page's bytes: a prefix must survive them.
        Q_ASSERT(Cp1252::decode(resolved.prefixBytes) == piece.prefix);
        Q_ASSERT(piece.fields.size() <= 8);
        for (std::string_view name : piece.fields)
            resolved.fieldSlots.append(fieldSlot(layout, name));
        m_pieces.append(resolved);
    }
}

QString LineLayout::column(const QString &text, int width)
{
    if (text.size() >= width)
        return text.left(width);
    return text + QString(width - text.size(), u' ');
}

namespace {

// What a line is written as: text, or the code page's bytes with the sort key.
struct LineOnly {
    using Char = QChar;
    static void prefix(const QString &text, const QByteArray &, QChar *&out)
    {
        out = std::copy(text.cbegin(), text.cend(), out);
    }
    static void text(std::string_view bytes, QChar *&out) { RawField::decode(bytes, out); }
    static void blank(QChar *&out) { *out++ = u' '; }
    static void blanks(int count, QChar *&out) { out = std::fill_n(out, count, QChar(u' ')); }
};

struct BytesAndKey {
    using Char = char;
    unsigned char *key;
    unsigned char blankRank = RawField::sortRank(' ');
    static void prefix(const QString &, const QByteArray &bytes, char *&out)
    {
        out = std::copy(bytes.cbegin(), bytes.cend(), out);
    }
    void text(std::string_view bytes, char *&out) { RawField::copy(bytes, out, key); }
    void blank(char *&out)
    {
        *out++ = ' ';
        *key++ = blankRank;
    }
    void blanks(int count, char *&out)
    {
        out = std::fill_n(out, count, ' ');
        key = std::fill_n(key, count, blankRank);
    }
};

} // namespace

qsizetype LineLayout::length(const char *record) const
{
    // Read straight from the record's bytes: the line's length is known before
    // anything is written, so it is written once into its own room.
    qsizetype length = 0;
    for (const Piece &piece : m_pieces) {
        length += piece.prefixBytes.size();
        if (piece.width > 0) {
            length += piece.width;
            continue;
        }
        for (qsizetype i = 0; i < piece.fieldSlots.size(); ++i)
            length += (i > 0 ? 1 : 0) + qsizetype(RawField::text(record, piece.fieldSlots.at(i)).size());
    }
    return length;
}

template <typename Sink>
void LineLayout::write(const char *record, typename Sink::Char *&out, Sink &sink) const
{
    constexpr int kMaxFields = 8;
    std::string_view texts[kMaxFields];
    for (const Piece &piece : m_pieces) {
        sink.prefix(piece.prefix, piece.prefixBytes, out);
        const qsizetype count = std::min<qsizetype>(piece.fieldSlots.size(), kMaxFields);
        for (qsizetype i = 0; i < count; ++i)
            texts[i] = RawField::text(record, piece.fieldSlots.at(i));
        if (piece.width <= 0) {
            for (qsizetype i = 0; i < count; ++i) {
                if (i > 0)
                    sink.blank(out);
                sink.text(texts[i], out);
            }
            continue;
        }
        int left = piece.width;
        for (qsizetype i = 0; i < count && left > 0; ++i) {
            if (i > 0) {
                sink.blank(out);
                --left;
            }
            const std::string_view shown = texts[i].substr(0, std::min<size_t>(texts[i].size(), size_t(left)));
            sink.text(shown, out);
            left -= int(shown.size());
        }
        if (left > 0)
            sink.blanks(left, out);
    }
}

QString LineLayout::build(const QByteArray &record) const
{
    QString line(length(record.constData()), Qt::Uninitialized);
    LineOnly sink;
    QChar *out = line.data();
    write(record.constData(), out, sink);
    Q_ASSERT(out == line.constData() + line.size());
    return line;
}

unsigned char *LineLayout::build(const char *record, QByteArray &text, unsigned char *key) const
{
    const qsizetype at = text.size();
    const qsizetype size = length(record);
    text.resize(at + size);
    BytesAndKey sink { key };
    char *out = text.data() + at;
    write(record, out, sink);
    Q_ASSERT(out == text.constData() + text.size());
    return sink.key;
}

int LineLayout::keyBytes() const
{
    int bytes = 0;
    for (const Piece &piece : m_pieces) {
        if (piece.width > 0) {
            bytes += piece.width;
            continue;
        }
        for (qsizetype i = 0; i < piece.fieldSlots.size(); ++i)
            bytes += (i > 0 ? 1 : 0) + piece.fieldSlots.at(i).width;
    }
    return bytes;
}

int LineLayout::maxBytes() const
{
    int bytes = keyBytes();
    for (const Piece &piece : m_pieces)
        bytes += int(piece.prefixBytes.size());
    return bytes;
}

QString LineSet::at(qsizetype line) const
{
    if (!m_bytes)
        return m_texts.at(line);
    const auto [run, at] = m_bytes->order[size_t(line)];
    const std::vector<qsizetype> &ends = m_bytes->ends[run];
    const qsizetype begin = at > 0 ? ends[at - 1] : 0;
    const std::string_view bytes(m_bytes->texts[run].constData() + begin, size_t(ends[at] - begin));
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar *out = text.data();
    RawField::decode(bytes, out);
    return text;
}

QStringList LineSet::toStringList() const
{
    if (!m_bytes)
        return m_texts;
    QStringList texts;
    texts.reserve(size());
    for (qsizetype line = 0; line < size(); ++line)
        texts.append(at(line));
    return texts;
}

namespace ListLines {

namespace {

char16_t folded(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c; }

// Eight characters of a line from `depth` on, folded, the first in the high
// bits, so comparing two keys compares the characters in order; a character
// past the end counts as 0.
constexpr qsizetype kChunk = 8;
struct Key {
    quint64 high = 0;
    quint64 low = 0;
    friend auto operator<=>(const Key &, const Key &) = default;
};
Key chunkAt(const char16_t *text, qsizetype size, qsizetype depth)
{
    auto pack = [&](qsizetype from) {
        quint64 word = 0;
        for (qsizetype i = from; i < from + kChunk / 2; ++i)
            word = (word << 16) | (i < size ? folded(text[i]) : 0u);
        return word;
    };
    return { pack(depth), pack(depth + kChunk / 2) };
}

// A line as the sort sees it: where its text lies is kept beside its key, so a
// pass reads the text without going through the list.
struct Slot {
    Key key; // the chunk at the current depth
    const char16_t *text;
    quint32 size;
    quint32 line; // position in the unsorted list
};

// Stable, by the slots' keys or by their lines' lengths.
template <typename Less>
void stableSort(Slot *first, Slot *last, Less less)
{
    // Nothing to order; `first` may be null for an empty list.
    if (last - first < 2)
        return;
    if (last - first > 16) {
        std::stable_sort(first, last, less);
        return;
    }
    // Short runs are the common case deep in the sort: no buffer to allocate.
    for (Slot *next = first + 1; next < last; ++next) {
        Slot moving = *next;
        Slot *at = next;
        for (; at != first && less(moving, *(at - 1)); --at)
            *at = *(at - 1);
        *at = moving;
    }
}

// Sorts the slots, whose lines agree in the folded order up to `depth` and whose
// keys hold their chunk at `depth`, a chunk at a time: the run of slots that
// share a chunk is sorted again on the next chunk. Each pass reads every line of
// the run once, so the sort mostly walks the compact slot array instead of
// comparing whole lines scattered in memory. Every pass is stable.
void sortFrom(Slot *first, Slot *last, qsizetype depth)
{
    // Deep in the sort a run often already agrees on the next chunk too (a
    // padded column, one make for many vehicles): it is left as it is.
    const auto byKey = [](const Slot &a, const Slot &b) { return a.key < b.key; };
    if (!std::is_sorted(first, last, byKey))
        stableSort(first, last, byKey);
    while (first != last) {
        Slot *runEnd = first + 1;
        while (runEnd != last && runEnd->key == first->key)
            ++runEnd;
        if (runEnd - first > 1) {
            // Lines that end within this chunk come first, shorter before longer
            // (the rest of a longer one can only be characters that fold to 0):
            // each is a start of every longer line of the run.
            const qsizetype next = depth + kChunk;
            constexpr qsizetype kAhead = 8;
            const auto endsHere = [&](const Slot &slot) { return slot.size <= next; };
            Slot *longer = std::none_of(first, runEnd, endsHere) ? first
                                                                 : std::stable_partition(first, runEnd, endsHere);
            stableSort(first, longer,
                [](const Slot &a, const Slot &b) { return a.size < b.size; });
            if (runEnd - longer > 1) {
                for (Slot *slot = longer; slot != runEnd; ++slot) {
                    // The slots are in sorted order, their lines scattered in
                    // memory: a line a few slots on is fetched meanwhile.
                    if (runEnd - slot > kAhead)
                        __builtin_prefetch((slot + kAhead)->text + next);
                    slot->key = chunkAt(slot->text, slot->size, next);
                }
                sortFrom(longer, runEnd, next);
            }
        }
        first = runEnd;
    }
}

} // namespace

std::vector<qsizetype> sortedOrder(const QStringList &lines)
{
    std::vector<qsizetype> positions(size_t(lines.size()));
    if (lines.size() < 2) {
        std::iota(positions.begin(), positions.end(), 0);
        return positions;
    }
    std::vector<Slot> order;
    order.reserve(size_t(lines.size()));
    Q_ASSERT(lines.size() <= std::numeric_limits<quint32>::max());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto *text = reinterpret_cast<const char16_t *>(lines.at(i).constData());
        const qsizetype size = lines.at(i).size();
        order.push_back({ chunkAt(text, size, 0), text, quint32(size), quint32(i) });
    }
    sortFrom(order.data(), order.data() + order.size(), 0);
    for (size_t i = 0; i < order.size(); ++i)
        positions[i] = order[i].line;
    return positions;
}

void sort(QStringList &lines)
{
    if (lines.size() < 2)
        return;
    QStringList sorted;
    sorted.reserve(lines.size());
    for (const qsizetype i : sortedOrder(lines))
        sorted.append(std::move(lines[i]));
    lines.swap(sorted);
}

namespace {

// A keyed line as the sort sees it: twelve bytes of its key from the current
// depth in the high bits and its position in the low 32, so that one compare
// orders two lines by those bytes and ties by position.
__extension__ using KeySlot = unsigned __int128;
constexpr qsizetype kKeyChunk = 12;

inline KeySlot keySlot(const unsigned char *chunk, quint32 line)
{
    return (KeySlot(qFromBigEndian<quint64>(chunk)) << 64) | (KeySlot(qFromBigEndian<quint32>(chunk + 8)) << 32)
        | line;
}
inline quint32 lineOf(KeySlot slot) { return quint32(slot); }
inline KeySlot chunkOf(KeySlot slot) { return slot >> 32; }

// Sorts the slots, whose keys agree up to `depth` and which hold the chunk at
// `depth`, by their keys, then by the lines' lengths, then by position: the
// runs of slots that share a chunk are sorted again on the next one.
template <typename Length>
void sortKeyed(KeySlot *first, KeySlot *last, qsizetype depth, const unsigned char *keys, qsizetype stride,
    const Length &length)
{
    if (!std::is_sorted(first, last))
        std::sort(first, last);
    const qsizetype next = depth + kKeyChunk;
    while (first != last) {
        KeySlot *runEnd = first + 1;
        while (runEnd != last && chunkOf(*runEnd) == chunkOf(*first))
            ++runEnd;
        if (runEnd - first > 1) {
            if (next >= stride) {
                // Keys equal to the end: only a line that goes on with
                // characters of rank 0 is longer, and comes after.
                std::stable_sort(first, runEnd,
                    [&length](KeySlot a, KeySlot b) { return length(lineOf(a)) < length(lineOf(b)); });
            } else {
                constexpr qsizetype kAhead = 8;
                for (KeySlot *slot = first; slot != runEnd; ++slot) {
                    if (runEnd - slot > kAhead)
                        __builtin_prefetch(keys + qsizetype(lineOf(*(slot + kAhead))) * stride + next);
                    *slot = keySlot(keys + qsizetype(lineOf(*slot)) * stride + next, lineOf(*slot));
                }
                sortKeyed(first, runEnd, next, keys, stride, length);
            }
        }
        first = runEnd;
    }
}

} // namespace

KeyedLines::KeyedLines(int keyBytes)
    : m_stride(std::max<qsizetype>(kKeyChunk, (qsizetype(keyBytes) + kKeyChunk - 1) / kKeyChunk * kKeyChunk))
{
}

void KeyedLines::add(const LineLayout &layout, const char *record)
{
    const qsizetype at = m_keys.size();
    m_keys.resize(at + m_stride);
    unsigned char *key = reinterpret_cast<unsigned char *>(m_keys.data()) + at;
    unsigned char *end = layout.build(record, m_text, key);
    std::fill(end, key + m_stride, 0);
    m_ends.push_back(m_text.size());
}

void KeyedLines::sort()
{
    Q_ASSERT(size() * m_stride == m_keys.size());
    Q_ASSERT(size() <= std::numeric_limits<quint32>::max());
    std::vector<KeySlot> entries(static_cast<size_t>(size()));
    for (qsizetype i = 0; i < size(); ++i)
        entries[size_t(i)] = keySlot(key(i), quint32(i));
    sortKeyed(entries.data(), entries.data() + entries.size(), 0, key(0), m_stride,
        [this](quint32 line) { return length(line); });
    // Lines and keys stay where they were written, found through order().
    m_order.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        m_order[i] = lineOf(entries[i]);
}

void KeyedLines::reserve(qsizetype lines, qsizetype bytes)
{
    m_text.reserve(lines * bytes);
    m_ends.reserve(size_t(lines));
    m_keys.reserve(lines * m_stride);
    // The lines and keys of a large archive take hundreds of megabytes.
    ProcessMemory::preferLargePages(m_text.data(), m_text.capacity());
    ProcessMemory::preferLargePages(m_keys.data(), m_keys.capacity());
}

bool KeyedLines::before(qsizetype a, const KeyedLines &other, qsizetype b) const
{
    Q_ASSERT(m_stride == other.m_stride);
    const quint32 mine = m_order[size_t(a)];
    const quint32 theirs = other.m_order[size_t(b)];
    const int byKey = std::memcmp(key(mine), other.key(theirs), size_t(m_stride));
    return byKey != 0 ? byKey < 0 : length(mine) < other.length(theirs);
}

void KeyedLines::prefetch(qsizetype sorted) const
{
    if (sorted < qsizetype(m_order.size()))
        __builtin_prefetch(key(m_order[size_t(sorted)]));
}

std::vector<std::pair<size_t, qsizetype>> mergedOrder(const std::vector<KeyedLines> &sets)
{
    qsizetype total = 0;
    for (const KeyedLines &set : sets) {
        Q_ASSERT(qsizetype(set.order().size()) == set.size());
        total += set.size();
    }
    std::vector<std::pair<size_t, qsizetype>> order;
    order.reserve(size_t(total));
    std::vector<qsizetype> next(sets.size(), 0);
    // The keys lie where their lines were added, so a set's next ones are
    // scattered: they are fetched a few lines ahead of the compare.
    constexpr qsizetype kAhead = 8;
    for (size_t s = 0; s < sets.size(); ++s)
        for (qsizetype i = 0; i < kAhead; ++i)
            sets[s].prefetch(i);
    for (qsizetype n = 0; n < total; ++n) {
        // The first set whose head no later set's head comes strictly before.
        size_t pick = sets.size();
        for (size_t s = 0; s < sets.size(); ++s) {
            if (next[s] == sets[s].size())
                continue;
            if (pick == sets.size() || sets[s].before(next[s], sets[pick], next[pick]))
                pick = s;
        }
        sets[pick].prefetch(next[pick] + kAhead);
        order.emplace_back(pick, next[pick]++);
    }
    return order;
}

LineSet merge(std::vector<KeyedLines> sets, const std::vector<std::pair<size_t, qsizetype>> &order)
{
    auto bytes = std::make_shared<LineSet::Bytes>();
    Q_ASSERT(sets.size() <= std::numeric_limits<quint32>::max());
    const auto merged = order.empty() ? mergedOrder(sets) : std::vector<std::pair<size_t, qsizetype>>();
    const auto &pairs = order.empty() ? merged : order;
    bytes->order.reserve(pairs.size());
    for (const auto &[set, at] : pairs)
        bytes->order.emplace_back(quint32(set), sets[set].m_order[size_t(at)]);
    bytes->texts.reserve(sets.size());
    bytes->ends.reserve(sets.size());
    for (KeyedLines &set : sets) {
        bytes->texts.push_back(std::move(set.m_text));
        bytes->ends.push_back(std::move(set.m_ends));
    }
    return LineSet(std::move(bytes));
}

ListScan scanSorted(const RecordFile &file, const LineLayout &layout, const LineFilter &listed,
    std::vector<qint64> *positions)
{
    const int recordSize = file.recordSize();
    const size_t parts = size_t(file.partsFor(file.count()));
    std::vector<KeyedLines> runs(parts, KeyedLines(layout.keyBytes()));
    for (KeyedLines &run : runs)
        run.reserve(file.count() / qsizetype(parts) + 1, layout.maxBytes());
    // Each run keeps its own positions: joined in run order they are in file order.
    std::vector<std::vector<qint64>> runPositions(positions ? parts : 0);
    const RecordFile::PartsScan scan = file.scanParts(
        int(parts),
        [&](int run, qint64 index, const char *bytes) {
            switch (listed(QByteArray::fromRawData(bytes, recordSize))) {
            case Listing::Skip:
                break;
            case Listing::List:
                runs[size_t(run)].add(layout, bytes);
                if (positions)
                    runPositions[size_t(run)].push_back(index + 1);
                break;
            case Listing::Unreadable:
                return RecordFile::Step::Unreadable;
            }
            return RecordFile::Step::Next;
        },
        [&](int run) { runs[size_t(run)].sort(); });
    runs.resize(size_t(scan.parts));
    if (positions) {
        positions->clear();
        for (int run = 0; run < scan.parts; ++run)
            positions->insert(positions->end(), runPositions[size_t(run)].cbegin(), runPositions[size_t(run)].cend());
    }
    return { merge(std::move(runs)), scan.tally };
}

} // namespace ListLines
