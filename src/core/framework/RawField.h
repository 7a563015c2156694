#pragma once

#include "framework/ListLine.h"

#include <QChar>
#include <QDate>
#include <QString>

#include <optional>
#include <string_view>

// Fields read straight from a record's Windows-1252 bytes, for the scans over
// large archives: nothing is converted to a QString and nothing is allocated
// per record. Each function gives what its counterpart in Text gives for the
// decoded field (trimmed text, a-z folding, numbers with ",", strict dates).
namespace RawField {

// The field's bytes, stripped of leading and trailing blanks and control
// characters; a length byte above the width reads as the width.
std::string_view text(const char *record, FieldSlot slot);

// As Text::toNumber on the decoded text.
std::optional<double> number(std::string_view bytes);

// A strict "dd/mm/yyyy" real calendar date as yyyymmdd, so dates compare as ints.
std::optional<int> dateKey(std::string_view bytes);
int dateKey(const QDate &date);

// Appends the decoded bytes at `out`, which then points after them.
void decode(std::string_view bytes, QChar *&out);

// A byte's place in the lists' order (ListLines): the rank of its decoded
// character, a-z taken as capitals, among the characters of the code page.
// Texts written as ranks compare byte by byte as the decoded texts do; 0 is
// the rank of the NUL character only, so a key padded with 0 sorts after no
// text it is the start of.
unsigned char sortRank(unsigned char byte);
// Copies the bytes to `out` and writes each one's rank at `key`; both then
// point after them.
void copy(std::string_view bytes, char *&out, unsigned char *&key);

// A text looked for inside fields, only A-Z folded to a-z on both sides. A text
// with a character Windows-1252 cannot hold is never found, since no field can
// hold it either; nor is an empty text.
class Needle {
public:
    Needle() = default;
    explicit Needle(const QString &text);

    bool isEmpty() const { return !m_findable; }
    bool foundIn(std::string_view haystack) const;

private:
    std::string m_folded;
    bool m_findable = false;
};

} // namespace RawField
