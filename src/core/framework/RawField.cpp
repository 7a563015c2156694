#include "RawField.h"

#include "Cp1252.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace RawField {

namespace {

// The tables are built while compiling: a scan reads them with no check that
// they are ready, field after field.

// Every byte's character.
constexpr std::array<char16_t, 256> kChars = [] {
    std::array<char16_t, 256> t {};
    for (size_t i = 0; i < 256; ++i)
        t[i] = Cp1252::charOf(static_cast<unsigned char>(i));
    return t;
}();

// Blanks and control characters, as Text trims them: C0, DEL and the bytes the
// code page leaves as C1 controls.
constexpr std::array<bool, 256> kBlank = [] {
    std::array<bool, 256> t {};
    for (size_t i = 0; i < 256; ++i)
        t[i] = kChars[i] <= 0x20 || (kChars[i] >= 0x7F && kChars[i] <= 0x9F);
    return t;
}();

// A figure of at most 15 digits, with no exponent, read the quick way: its
// digits make an exact integer and one division by an exact power of ten rounds
// as from_chars rounds the decimal. Anything else is left to the full reading.
std::optional<double> plainNumber(std::string_view bytes)
{
    static constexpr double kPowers[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13,
        1e14, 1e15 };
    size_t i = 0;
    const bool negative = bytes[0] == '-';
    if (bytes[0] == '+' || bytes[0] == '-')
        ++i;
    quint64 digits = 0;
    int count = 0;
    int decimals = -1; // digits after the ",", once there is one
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + quint64(c - '0');
            ++count;
            if (decimals >= 0)
                ++decimals;
        } else if (c == ',' && decimals < 0) {
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0 || count > 15)
        return std::nullopt;
    const double value = double(digits) / kPowers[decimals > 0 ? decimals : 0];
    return negative ? -value : value;
}

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

} // namespace

std::string_view text(const char *record, FieldSlot slot)
{
    const char *p = record + slot.offset;
    int length = std::min<int>(static_cast<unsigned char>(p[0]), slot.width);
    ++p;
    while (length > 0 && kBlank[static_cast<unsigned char>(*p)]) {
        ++p;
        --length;
    }
    while (length > 0 && kBlank[static_cast<unsigned char>(p[length - 1])])
        --length;
    return { p, size_t(length) };
}

std::optional<double> number(std::string_view bytes)
{
    // The grammar of Text::toNumber: an optional sign, digits with at most one
    // "," among them (at least one digit in all), an optional exponent.
    size_t begin = 0;
    size_t end = bytes.size();
    while (begin < end && kBlank[static_cast<unsigned char>(bytes[begin])])
        ++begin;
    while (end > begin && kBlank[static_cast<unsigned char>(bytes[end - 1])])
        --end;
    if (begin == end || end - begin > 64)
        return std::nullopt;
    if (const auto plain = plainNumber(bytes.substr(begin, end - begin)))
        return plain;
    char ascii[72];
    size_t n = 0;
    size_t i = begin;
    bool negative = false;
    if (bytes[i] == '+' || bytes[i] == '-')
        negative = bytes[i++] == '-';
    size_t mantissa = 0;
    auto digits = [&]() {
        size_t count = 0;
        while (i < end && bytes[i] >= '0' && bytes[i] <= '9') {
            ascii[n++] = bytes[i++];
            ++count;
        }
        return count;
    };
    mantissa += digits();
    if (i < end && bytes[i] == ',') {
        ascii[n++] = '.';
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return std::nullopt;
    if (i < end && (bytes[i] == 'e' || bytes[i] == 'E')) {
        ascii[n++] = 'e';
        ++i;
        if (i < end && (bytes[i] == '+' || bytes[i] == '-'))
            ascii[n++] = bytes[i++];
        if (digits() == 0)
            return std::nullopt;
    }
    if (i != end)
        return std::nullopt;
    const char *first = ascii;
    const char *last = ascii + n;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last)
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<int> dateKey(std::string_view b)
{
    if (b.size() != 10 || b[2] != '/' || b[5] != '/')
        return std::nullopt;
    for (int i : { 0, 1, 3, 4, 6, 7, 8, 9})
        if (b[size_t(i)] < '0' || b[size_t(i)] > '9')
            return std::nullopt;
    auto two = [&b](size_t at) { return (b[at] - '0') * 10 + (b[at + 1] - '0'); };
    const int day = two(0);
    const int month = two(3);
    const int year = two(6) * 100 + two(8);
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return year * 10000 + month * 100 + day;
}

int dateKey(const QDate &date) { return date.year() * 10000 + date.month() * 100 + date.day(); }

void decode(std::string_view bytes, QChar *&out)
{
    for (char c : bytes)
        *out++ = QChar(kChars[static_cast<unsigned char>(c)]);
}

namespace {

constexpr std::array<unsigned char, 256> kRanks = [] {
    const auto folded = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c; };
    std::array<char16_t, 256> sorted {};
    for (size_t i = 0; i < 256; ++i)
        sorted[i] = folded(kChars[i]);
    std::sort(sorted.begin(), sorted.end());
    const auto last = std::unique(sorted.begin(), sorted.end());
    std::array<unsigned char, 256> t {};
    for (size_t i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(std::lower_bound(sorted.begin(), last, folded(kChars[i])) - sorted.begin());
    return t;
}();

} // namespace

unsigned char sortRank(unsigned char byte) { return kRanks[byte]; }

void copy(std::string_view bytes, char *&out, unsigned char *&key)
{
    // Fields are short: one pass writes both, without a call to copy them.
    for (char c : bytes) {
        *out++ = c;
        *key++ = kRanks[static_cast<unsigned char>(c)];
    }
}

Needle::Needle(const QString &text)
{
    if (text.isEmpty())
        return;
    const QByteArray encoded = Cp1252::encode(text);
    // A character the code page has no byte for came back as "?": no field holds it.
    if (Cp1252::decode(encoded) != text)
        return;
    m_folded.resize(size_t(encoded.size()));
    for (qsizetype i = 0; i < encoded.size(); ++i)
        m_folded[size_t(i)] = foldAscii(encoded.at(i));
    m_findable = true;
}

bool Needle::foundIn(std::string_view haystack) const
{
    if (!m_findable || haystack.size() < m_folded.size())
        return false;
    char folded[256];
    const size_t n = std::min(haystack.size(), sizeof folded);
    for (size_t i = 0; i < n; ++i)
        folded[i] = foldAscii(haystack[i]);
    return std::string_view(folded, n).find(m_folded) != std::string_view::npos;
}

} // namespace RawField
