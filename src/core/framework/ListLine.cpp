#include "ListLine.h"

#include "RawField.h"
#include "Text.h"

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

bool before(const QString &a, const QString &b)
{
    const char16_t *x = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *y = reinterpret_cast<const char16_t *>(b.constData());
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < common) {
        // Lines of a list share long runs (padded columns, same make): those
        // are passed four characters at a time.
        for (quint64 u, v; i + 4 <= common; i += 4) {
            std::memcpy(&u, x + i, sizeof u);
            std::memcpy(&v, y + i, sizeof v);
            if (u != v)
                break;
        }
        const qsizetype end = std::min(common, i + 4);
        for (; i < end; ++i) {
            const char16_t fx = folded(x[i]);
            const char16_t fy = folded(y[i]);
            if (fx != fy)
                return fx < fy;
        }
    }
    return a.size() < b.size();
}

std::vector<std::pair<size_t, qsizetype>> mergedOrder(const std::vector<QStringList> &parts)
{
    constexpr qsizetype kAhead = 8;
    qsizetype total = 0;
    for (const QStringList &part : parts)
        total += part.size();
    std::vector<std::pair<size_t, qsizetype>> order;
    order.reserve(size_t(total));
    std::vector<qsizetype> next(parts.size(), 0);
    for (qsizetype n = 0; n < total; ++n) {
        // The first list whose head no later list's head comes strictly before.
        size_t pick = parts.size();
        for (size_t p = 0; p < parts.size(); ++p) {
            if (next[p] == parts[p].size())
                continue;
            if (pick == parts.size() || before(parts[p].at(next[p]), parts[pick].at(next[pick])))
                pick = p;
        }
        order.emplace_back(pick, next[pick]++);
        // The lines lie scattered in memory: the one this list offers a few
        // steps later is fetched while these are compared.
        if (next[pick] + kAhead < parts[pick].size())
            __builtin_prefetch(parts[pick].at(next[pick] + kAhead).constData());
    }
    return order;
}

QStringList merge(std::vector<QStringList> parts)
{
    std::erase_if(parts, [](const QStringList &part) { return part.isEmpty(); });
    if (parts.empty())
        return {};
    if (parts.size() == 1)
        return std::move(parts.front());
    QStringList merged;
    const auto order = mergedOrder(parts);
    merged.reserve(qsizetype(order.size()));
    for (const auto &[part, at] : order)
        merged.append(std::move(parts[part][at]));
    return merged;
}

ListScan scanSorted(const RecordFile &file, const LineTaker &take)
{
    const int recordSize = file.recordSize();
    std::vector<QStringList> runs(size_t(file.partsFor(file.count())));
    const RecordFile::PartsScan scan = file.scanParts(
        int(runs.size()),
        [&](int run, qint64, const char *bytes) {
            return take(QByteArray::fromRawData(bytes, recordSize), runs[size_t(run)]);
        },
        [&](int run) { sort(runs[size_t(run)]); });
    runs.resize(size_t(scan.parts));
    return { merge(std::move(runs)), scan.tally };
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
