#pragma once

#include <QString>

#include <stdexcept>

// The cipher of the password store: a 16-bit key register advanced with each
// cipher byte; text out as two upper-case hex digits per character. Only the low
// eight bits of a character take part, and at most 255 characters are processed
// (the character counter is one byte wide, so n characters are processed n mod 256).
namespace Crypt {

class DecryptError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

QString Encrypt(const QString &clear);
// A trailing odd digit is ignored; a pair that is not hexadecimal throws DecryptError.
QString Decrypt(const QString &hex);

}  // namespace Crypt
