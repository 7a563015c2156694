/*
 * Converts UTF-16 text to Windows-1252 bytes and those bytes back to text or straight to UTF-8.
 * All three read the header's table, through charOf() or its reverse search, so they agree on
 * 0x80-0x9F.
 */
#include "Cp1252.h"

#include <QList>

#include <array>
#include <cstring>

namespace Cp1252 {

namespace {
char toByte(char16_t c)
{
    // Latin-1 characters keep their value; only the 0x80-0x9F row needs the table, searched in
    // order.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}
}  // namespace

void append(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    // At most one byte per UTF-16 unit; a surrogate pair writes just one, so the end is trimmed
    // afterwards.
    out.resize(start + text.size());
    char *dst = out.data() + start;
    const char16_t *src = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = src[i];
        if (c < 0x80) {
            *dst++ = static_cast<char>(c);
            continue;
        }
        // A character beyond the basic plane has no byte of its own: one "?" for the pair.
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(src[i + 1]))
            ++i;
        *dst++ = toByte(c);
    }
    out.resize(dst - out.constData());
}

QByteArray encode(QStringView text)
{
    QByteArray out;
    append(out, text);
    return out;
}

QString decode(const char *data, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        dst[i] = QChar(charOf(b));
    }
    return out;
}

char *putUtf8(char *to, const char *data, qsizetype size)
{
    qsizetype i = 0;
    // Most text is ASCII, the same bytes in UTF-8: eight at a time while it lasts.
    for (quint64 word; i + 8 <= size; i += 8) {
        std::memcpy(&word, data + i, sizeof word);
        // A byte with its high bit set ends the fast path; the byte loop takes over from that
        // word.
        if (word & 0x8080808080808080ULL)
            break;
        std::memcpy(to, &word, sizeof word);
        to += 8;
    }
    for (; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (b < 0x80) {
            *to++ = char(b);
            continue;
        }
        const char16_t c = charOf(b);
        // Every table character is below 0x10000, so it takes two or three bytes: 0xE9 gives C3
        // A9, and 0x80 (U+20AC) gives E2 82 AC.
        if (c < 0x800) {
            *to++ = char(0xC0 | (c >> 6));
        } else {
            *to++ = char(0xE0 | (c >> 12));
            *to++ = char(0x80 | ((c >> 6) & 0x3F));
        }
        *to++ = char(0x80 | (c & 0x3F));
    }
    return to;
}

}  // namespace Cp1252
