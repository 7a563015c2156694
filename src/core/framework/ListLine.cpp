#include "ListLine.h"

#include "RawField.h"
#include "Text.h"

#include <algorithm>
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
{
    for (const LinePiece &piece : pieces) {
        Piece resolved { piece.prefix, {}, piece.width };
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

QString LineLayout::build(const QByteArray &record) const
{
    // Read straight from the record's bytes: the line's length is known before
    // anything is decoded, so it is written once into its own buffer.
    constexpr int kMaxFields = 8;
    std::string_view texts[kMaxFields];
    qsizetype length = 0;
    for (const Piece &piece : m_pieces) {
        length += piece.prefix.size();
        if (piece.width > 0) {
            length += piece.width;
            continue;
        }
        for (qsizetype i = 0; i < piece.fieldSlots.size(); ++i)
            length += (i > 0 ? 1 : 0) + qsizetype(RawField::text(record.constData(), piece.fieldSlots.at(i)).size());
    }
    QString line(length, Qt::Uninitialized);
    QChar *out = line.data();
    for (const Piece &piece : m_pieces) {
        std::copy(piece.prefix.cbegin(), piece.prefix.cend(), out);
        out += piece.prefix.size();
        const qsizetype count = std::min<qsizetype>(piece.fieldSlots.size(), kMaxFields);
        for (qsizetype i = 0; i < count; ++i)
            texts[i] = RawField::text(record.constData(), piece.fieldSlots.at(i));
        if (piece.width <= 0) {
            for (qsizetype i = 0; i < count; ++i) {
                if (i > 0)
                    *out++ = u' ';
                RawField::decode(texts[i], out);
            }
            continue;
        }
        int left = piece.width;
        for (qsizetype i = 0; i < count && left > 0; ++i) {
            if (i > 0) {
                *out++ = u' ';
                --left;
            }
            const std::string_view shown = texts[i].substr(0, std::min<size_t>(texts[i].size(), size_t(left)));
            RawField::decode(shown, out);
            left -= int(shown.size());
        }
        for (; left > 0; --left)
            *out++ = u' ';
    }
    Q_ASSERT(out == line.constData() + line.size());
    return line;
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
Key chunkAt(const QString &line, qsizetype depth)
{
    const char16_t *text = reinterpret_cast<const char16_t *>(line.constData());
    const qsizetype size = line.size();
    auto pack = [&](qsizetype from) {
        quint64 word = 0;
        for (qsizetype i = from; i < from + kChunk / 2; ++i)
            word = (word << 16) | (i < size ? folded(text[i]) : 0u);
        return word;
    };
    return { pack(depth), pack(depth + kChunk / 2) };
}

struct Slot {
    Key key; // the chunk at the current depth
    qsizetype line; // position in the unsorted list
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
void sortFrom(const QStringList &lines, Slot *first, Slot *last, qsizetype depth)
{
    stableSort(first, last, [](const Slot &a, const Slot &b) { return a.key < b.key; });
    while (first != last) {
        Slot *runEnd = first + 1;
        while (runEnd != last && runEnd->key == first->key)
            ++runEnd;
        if (runEnd - first > 1) {
            // Lines that end within this chunk come first, shorter before longer
            // (the rest of a longer one can only be characters that fold to 0):
            // each is a start of every longer line of the run.
            const qsizetype next = depth + kChunk;
            Slot *longer = std::stable_partition(
                first, runEnd, [&](const Slot &slot) { return lines.at(slot.line).size() <= next; });
            stableSort(first, longer,
                [&](const Slot &a, const Slot &b) { return lines.at(a.line).size() < lines.at(b.line).size(); });
            if (runEnd - longer > 1) {
                for (Slot *slot = longer; slot != runEnd; ++slot)
                    slot->key = chunkAt(lines.at(slot->line), next);
                sortFrom(lines, longer, runEnd, next);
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
    for (qsizetype i = 0; i < lines.size(); ++i)
        order.push_back({ chunkAt(lines.at(i), 0), i });
    sortFrom(lines, order.data(), order.data() + order.size(), 0);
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

} // namespace ListLines
