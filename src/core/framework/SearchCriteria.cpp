/*
 * Maps each search box to a field slot once, then scores a record by how many boxes in use find
 * their text in their slot; SearchPick instead matches records by their rebuilt list line.
 */
#include "SearchCriteria.h"

#include "RawField.h"
#include "RecordFile.h"
#include "Text.h"

SearchCriteria::SearchCriteria(std::span<const FieldDef> layout, const std::vector<std::string_view> &fields)
{
    for (std::string_view name : fields)
        m_slots.append(fieldSlot(layout, name));
}

void SearchCriteria::setTexts(const QStringList &texts)
{
    // Each call starts over, so a box emptied since the last call stops scoring; texts beyond the
    // slots are ignored.
    m_active.clear();
    m_filled = 0;
    for (qsizetype i = 0; i < m_slots.size() && i < texts.size(); ++i) {
        const QString &text = texts.at(i);
        // A box of blanks only is not in use: it never scores, or it would let
        // in every record whose field holds a blank.
        if (Text::trimmed(text).isEmpty())
            continue;
        ++m_filled;
        // The needle is built from the untrimmed text, so blanks typed around it must occur in the
        // field too.
        m_active.append({ m_slots.at(i), RawField::Needle(text) });
    }
}

int SearchCriteria::score(const QByteArray &record) const
{
    int score = 0;
    for (const auto &[slot, needle] : m_active)
        if (needle.foundIn(RawField::text(record.constData(), slot)))
            ++score;
    return score;
}

std::vector<std::string_view> SearchSetup::criteriaFields() const
{
    std::vector<std::string_view> fields;
    for (const CriterionBox &box : criteria)
        fields.push_back(box.field);
    return fields;
}

namespace SearchPick {

void loadEqual(const RecordFile &file, const LineLayout &layout, const QString &line,
    const std::function<void(qint64, const QByteArray &)> &load)
{
    const QString wanted = Text::trimmed(line);
    file.scan([&](qint64 index, const QByteArray &record) {
        if (Text::trimmed(layout.build(record)) == wanted)
            load(index + 1, record);
        // Always Next: every record is read, so each equal record is loaded, not only the first.
        return RecordFile::Step::Next;
    });
}

} // namespace SearchPick
