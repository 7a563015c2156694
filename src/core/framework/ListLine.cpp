#include "ListLine.h"

#include "RawField.h"
#include "Text.h"

#include <algorithm>
#include <numeric>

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

void sort(QStringList &lines)
{
    // The folded keys are made once, so the sort itself compares plain strings.
    QStringList keys;
    keys.reserve(lines.size());
    for (const QString &line : lines)
        keys.append(Text::upperAscii(line));
    QList<qsizetype> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) { return keys.at(a) < keys.at(b); });
    QStringList sorted;
    sorted.reserve(lines.size());
    for (qsizetype i : order)
        sorted.append(lines.at(i));
    lines.swap(sorted);
}

} // namespace ListLines
