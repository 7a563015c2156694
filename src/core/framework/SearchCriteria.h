#pragma once

#include "framework/ListLine.h"
#include "framework/RawField.h"

#include <QStringList>

#include <functional>

class RecordFile;

// The scoring of a search window. Every box in use (its trimmed text is not
// empty) is compared with its field, both with A-Z turned into a-z and nothing
// else folded, the box's text exactly as typed (blanks included); a box whose
// text occurs in its field scores one. A box of blanks only never scores. A
// record is listed when its score reaches the number of boxes in use, so with
// every box empty all records are listed.
class SearchCriteria {
public:
    // One field per criteria box, in box order.
    SearchCriteria(std::span<const FieldDef> layout, const std::vector<std::string_view> &fields);

    // The boxes' texts, in box order, as typed.
    void setTexts(const QStringList &texts);
    // N: the boxes whose trimmed text is not empty.
    int filled() const { return m_filled; }
    // M: the boxes whose text occurs in their field.
    int score(const QByteArray &record) const;
    bool matches(const QByteArray &record) const { return score(record) >= m_filled; }

private:
    QList<FieldSlot> m_slots;
    QList<QPair<FieldSlot, RawField::Needle>> m_active; // boxes that can score
    int m_filled = 0;
};

// A criteria box of a search window: its caption, its name, the field it is
// matched against.
struct CriterionBox {
    QString caption;
    QString box;
    std::string_view field;
};

// One archive's search window, as data: the generic window builds its boxes, its
// list and its texts from this.
struct SearchSetup {
    QString objectName; // window name, e.g. "frmTrovaAutomezzi"
    QString caption;
    std::span<const FieldDef> layout;
    QString archiveName; // record file in the program folder
    QList<CriterionBox> criteria; // in focus and Enter order
    LineLayout line;
    QString countText; // "%1" stands for the number of lines
    QString reportTitle; // title of the printed list

    std::vector<std::string_view> criteriaFields() const;
};

// Where a pick writes, for one caller tag: each target control receives the
// picked record's fields joined by one blank.
struct PickTarget {
    QString control;
    std::vector<std::string_view> fields;
};
struct PickDestination {
    QString tag;
    QList<PickTarget> targets;
};

namespace SearchPick {

// Rebuilds the line of every record from the first to the last and hands each
// record whose line equals `line` (both trimmed, case included) to `load`, with
// its 1-based position; so of several equal records the last is loaded last.
// Throws FileError.
void loadEqual(const RecordFile &file, const LineLayout &layout, const QString &line,
    const std::function<void(qint64 position, const QByteArray &record)> &load);

} // namespace SearchPick
