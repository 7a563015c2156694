/*
 * Compares plates as the fleet does and scans the archive for another vehicle with the same plate.
 * It matches the Windows-1252 bytes of each record's Targa field against the encoded key, without
 * building Vehicle records.
 */
#include "VehiclePlates.h"

#include "fleet/SchedaVeicolo.h"
#include "framework/Cp1252.h"
#include "framework/ListLine.h"
#include "framework/RawField.h"
#include "framework/Text.h"

#include <algorithm>

namespace VehiclePlates {

QString key(const QString &plate) { return Text::upperAscii(Text::trimmed(plate)); }

Match findOther(const RecordFile &file, const QString &plate, qint64 except)
{
    Match match;
    // The key is already trimmed and in capitals. A blank plate encodes empty and matches nothing,
    // and no file scan is made.
    const QByteArray wanted = Cp1252::encode(key(plate));
    if (wanted.isEmpty())
        return match;
    const FieldSlot slot = fieldSlot(SchedaVeicolo::kFields, "Targa");
    // Only a-z in the stored bytes are raised, matching key(); any other byte must be equal as it
    // is.
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    match.tally = file.scan([&](qint64 index, const QByteArray &record) {
        // The scan index is 0-based and `except` is 1-based. An `except` of 0 therefore never
        // skips a record.
        if (index + 1 == except)
            return RecordFile::Step::Next;
        const std::string_view stored = RawField::text(record.constData(), slot);
        // Lengths are compared first, so std::equal runs only over fields of the same length.
        if (std::size_t(wanted.size()) == stored.size()
            && std::equal(stored.begin(), stored.end(), wanted.constBegin(),
                [&upper](char a, char b) { return upper(a) == b; })) {
            match.position = index + 1;
            return RecordFile::Step::Stop;
        }
        return RecordFile::Step::Next;
    });
    return match;
}

} // namespace VehiclePlates
