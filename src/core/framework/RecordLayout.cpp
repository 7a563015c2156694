/*
 * Builds a field's control name from its kind and moves text in and out of short-string fields:
 * one length byte, then up to width Windows-1252 bytes.
 */
#include "RecordLayout.h"

#include "Cp1252.h"
#include "Text.h"

#include <cstring>

QString FieldDef::controlName() const
{
    const QString field = QString::fromLatin1(name.data(), qsizetype(name.size()));
    switch (kind) {
    case FieldKind::Hidden:
        return QStringLiteral("lbl") + field;
    case FieldKind::Flag:
        return QStringLiteral("chk") + field;
    case FieldKind::Text:
    case FieldKind::Date:
        break;
    }
    return QStringLiteral("txt") + field;
}

namespace ShortString {

void put(QByteArray &record, int offset, int width, const QString &text)
{
    const QByteArray encoded = Cp1252::encode(Text::trimmed(text)).left(width);
    char *p = record.data() + offset;
    p[0] = static_cast<char>(encoded.size());
    std::memcpy(p + 1, encoded.constData(), size_t(encoded.size()));
    // Zeroes the unused bytes after the text, so a 3-character value in a 10-wide field leaves 7
    // zero bytes and equal texts give equal records.
    std::memset(p + 1 + encoded.size(), 0, size_t(width - encoded.size()));
}

QString get(const QByteArray &record, int offset, int width)
{
    const char *p = record.constData() + offset;
    // A length byte above the width, say 200 in a 10-wide field, is capped at 10 so the read stays
    // inside the field.
    const int length = std::min<int>(static_cast<unsigned char>(p[0]), width);
    return Text::trimmed(Cp1252::decode(p + 1, length));
}

}  // namespace ShortString
