#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>

// Windows-1252, the code page of every text in the archives and the exports.
// Our own table, so the result never depends on what the system's converters know.
namespace Cp1252 {

// 0x80-0x9F; the five holes of the code page map to the C1 control of the same value.
inline constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The character of one byte.
constexpr char16_t charOf(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char16_t(byte);
}

// A character with no Windows-1252 form becomes "?" (a surrogate pair, one "?").
QByteArray encode(QStringView text);
// The same bytes appended to `out`.
void append(QByteArray &out, QStringView text);
QString decode(const char *data, qsizetype size);
inline QString decode(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }
// The same text as decode() reads it, in UTF-8, written at `to` (room for three
// bytes a byte); returns the end of what it wrote.
char *putUtf8(char *to, const char *data, qsizetype size);

}  // namespace Cp1252
