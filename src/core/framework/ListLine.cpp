#include "ListLine.h"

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
    QString line;
    line.reserve(160);
    for (const Piece &piece : m_pieces) {
        line += piece.prefix;
        QString text;
        for (qsizetype i = 0; i < piece.fieldSlots.size(); ++i) {
            if (i > 0)
                text += u' ';
            text += piece.fieldSlots.at(i).read(record);
        }
        line += piece.width > 0 ? column(text, piece.width) : text;
    }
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
