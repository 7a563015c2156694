/*
 * Turns text into hex and back with a running key. Each character's low byte is XORed with the
 * key's high byte, and the key then advances from the resulting cipher byte. Both sides see that
 * byte, so Decrypt regenerates the very key sequence Encrypt used.
 */
#include "Crypt.h"

#include <cstdint>

namespace Crypt {

namespace {
// Fixed for ever: changing any of them makes every existing store unreadable.
constexpr std::uint16_t kInitialKey = 0x6A3D;
constexpr std::uint16_t kMultiplier = 0x9C41;
constexpr std::uint16_t kAddend = 0x2B97;

std::uint16_t advance(std::uint16_t key, std::uint8_t cipher)
{
    // Sum and product are taken in 32 bits and cut to 16, so the key wraps modulo 65536.
    return static_cast<std::uint16_t>((std::uint32_t(cipher) + key) * kMultiplier + kAddend);
}

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    return -1;
}
}  // namespace

QString Encrypt(const QString &clear)
{
    static const char digits[] = "0123456789ABCDEF";
    // A 300-character text gives n = 300 mod 256 = 44, so only its first 44 characters are
    // enciphered; Decrypt's pair count wraps the same way.
    const int n = int(clear.size() % 256);
    std::uint16_t key = kInitialKey;
    QString out;
    out.reserve(n * 2);
    for (int i = 0; i < n; ++i) {
        const auto plain = static_cast<std::uint8_t>(clear.at(i).unicode() & 0xFF);
        const auto cipher = static_cast<std::uint8_t>(plain ^ (key >> 8));
        out += QLatin1Char(digits[cipher >> 4]);
        out += QLatin1Char(digits[cipher & 0x0F]);
        key = advance(key, cipher);
    }
    return out;
}

QString Decrypt(const QString &hex)
{
    const int pairs = int((hex.size() / 2) % 256);
    std::uint16_t key = kInitialKey;
    QString out;
    out.reserve(pairs);
    for (int i = 0; i < pairs; ++i) {
        const int high = hexValue(hex.at(2 * i));
        const int low = hexValue(hex.at(2 * i + 1));
        if (high < 0 || low < 0)
            throw DecryptError("not a hexadecimal pair");
        const auto cipher = static_cast<std::uint8_t>(high * 16 + low);
        out += QChar(char16_t(cipher ^ (key >> 8)));
        key = advance(key, cipher);
    }
    return out;
}

}  // namespace Crypt
