#pragma once

#include "framework/RecordFile.h"
#include "framework/RecordLayout.h"
#include "framework/ScanTally.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

// Where one field lies in a record, found once by name so that scans over a
// large archive do not look names up record after record.
struct FieldSlot {
    int offset = 0;
    int width = 0;

    // The field's text, converted and trimmed.
    QString read(const QByteArray &record) const { return ShortString::get(record, offset, width); }
};

// The slot of the named field; a name the layout does not have is a programming
// error (asserted) and reads as an empty field.
FieldSlot fieldSlot(std::span<const FieldDef> layout, std::string_view name);
// The record size of a layout.
int layoutBytes(std::span<const FieldDef> layout);

// One piece of a list line: a fixed text, then one column.
struct LinePiece {
    QString prefix; // separator written before the column
    std::vector<std::string_view> fields; // joined by one blank when more than one
    int width = 0; // padded with blanks and cut to this; 0 = as is
};

// The fixed-width one-line text that stands for a record in the search and list
// windows. A column holds its trimmed field text followed by blanks and cut to
// exactly its width; a column of two fields joins their trimmed texts with one
// blank first; a piece of width 0 (the last) is the trimmed text, not padded.
// The pick of a search window rebuilds lines with the same layout, so it finds
// a record even where its text was cut.
class LineLayout {
public:
    LineLayout(std::span<const FieldDef> layout, std::initializer_list<LinePiece> pieces);

    QString build(const QByteArray &record) const;

    // A text padded with blanks and cut to exactly `width` characters.
    static QString column(const QString &text, int width);

private:
    struct Piece {
        QString prefix;
        QList<FieldSlot> fieldSlots;
        int width;
    };
    QList<Piece> m_pieces;
};

namespace ListLines {

// Ascending, the letters a-z taken as capitals and every other character by its
// code; lines equal in that order keep the order they were added in.
void sort(QStringList &lines);
// The positions of `lines` in that order, for sorting what goes with them.
std::vector<qsizetype> sortedOrder(const QStringList &lines);
// Whether `a` comes before `b` in that order.
bool before(const QString &a, const QString &b);
// One list in that order from lists each already in it; of equal lines, the
// one from an earlier list comes first, so joining the sorted runs of a scan in
// run order gives what sorting the whole scan would.
QStringList merge(std::vector<QStringList> parts);
// Where each line of that merged list comes from, as (list, position) pairs,
// for merging what goes with the lines.
std::vector<std::pair<size_t, qsizetype>> mergedOrder(const std::vector<QStringList> &parts);

// Gives every record of `file` to `take`, which appends the record's line to
// `lines` when the record is listed (or calls it unreadable). Large archives are
// read on every core: each run's lines are sorted on its own thread and the
// runs merged, so the result is in the lists' order, as sort() would leave it.
using LineTaker = std::function<RecordFile::Step(const QByteArray &record, QStringList &lines)>;
ListScan scanSorted(const RecordFile &file, const LineTaker &take);

} // namespace ListLines
