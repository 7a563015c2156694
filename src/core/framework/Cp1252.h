#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Windows-1252, the code page of every text in the archives and the exports.
// Our own table, so the result never depends on what the system's converters know.
namespace Cp1252 {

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
