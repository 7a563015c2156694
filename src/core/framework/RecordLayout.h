#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <string_view>

// A record is nothing but short-string fields: one length byte, then the field's
// width in Windows-1252 characters. Each record type is described once by a table
// of these; offsets and size follow from it at compile time.
enum class FieldKind {
    Text,    // an edit the user types into
    Date,    // read-only edit filled by the date picker
    Hidden,  // a hidden label (attachment names and descriptions)
    Flag,    // a check box: exactly "Sì" (ticked) or "No" (not ticked)
};

struct FieldDef {
    std::string_view name;  // record field name; the control is "txt", "lbl" or "chk" + name
    int width;              // characters, the length byte not included
    FieldKind kind = FieldKind::Text;

    constexpr int bytes() const { return width + 1; }
    QString controlName() const;
};

template <std::size_t N>
constexpr int layoutSize(const std::array<FieldDef, N> &fields)
{
    int size = 0;
    for (const auto &f : fields)
        size += f.bytes();
    return size;
}

template <std::size_t N>
constexpr int fieldOffset(const std::array<FieldDef, N> &fields, std::size_t index)
{
    int offset = 0;
    for (std::size_t i = 0; i < index; ++i)
        offset += fields[i].bytes();
    return offset;
}

template <std::size_t N>
constexpr int fieldIndex(const std::array<FieldDef, N> &fields, std::string_view name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (fields[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Short-string field access on a record buffer.
namespace ShortString {
// Stripped of surrounding blanks and control characters, converted, cut to width.
void put(QByteArray &record, int offset, int width, const QString &text);
// Converted and stripped; a length byte above the width reads as the width.
QString get(const QByteArray &record, int offset, int width);
}  // namespace ShortString

// A record buffer bound to its layout; fields by index or by name.
template <std::size_t N>
class Record
{
public:
    using Layout = std::array<FieldDef, N>;
    static constexpr std::size_t kFieldCount = N;

    explicit Record(const Layout &layout) : m_layout(&layout), m_bytes(layoutSize(layout), '\0') {}
    Record(const Layout &layout, const QByteArray &bytes) : Record(layout)
    {
        m_bytes.replace(0, std::min<qsizetype>(bytes.size(), m_bytes.size()), bytes.left(m_bytes.size()));
    }

    const QByteArray &bytes() const { return m_bytes; }
    const Layout &layout() const { return *m_layout; }

    QString get(std::size_t i) const
    {
        return ShortString::get(m_bytes, fieldOffset(*m_layout, i), (*m_layout)[i].width);
    }
    void put(std::size_t i, const QString &text)
    {
        ShortString::put(m_bytes, fieldOffset(*m_layout, i), (*m_layout)[i].width, text);
    }
    QString get(std::string_view name) const { return get(indexOf(name)); }
    void put(std::string_view name, const QString &text) { put(indexOf(name), text); }

private:
    std::size_t indexOf(std::string_view name) const
    {
        const int i = fieldIndex(*m_layout, name);
        Q_ASSERT_X(i >= 0, "Record", "unknown field");
        return static_cast<std::size_t>(i);
    }

    const Layout *m_layout;
    QByteArray m_bytes;
};
