#include "Fuzz.h"
#include "TestSupport.h"
#include "VehicleArchive.h"
#include "deadlines/Deadlines.h"
#include "fleet/VehicleSearch.h"
#include "framework/ListLine.h"
#include "framework/RecordFile.h"
#include "framework/SearchCriteria.h"
#include "framework/Text.h"

#include <QFile>
#include <QtTest>

namespace {
// A field text the way users and damaged files leave them: often one of a few
// values so that records share lines, sometimes longer than any field.
QString fieldText(Fuzz &fuzz)
{
    if (fuzz.chance(40))
        return fuzz.pick<QString>({ QString(), QStringLiteral("Fiat"), QStringLiteral(" punto "),
            QStringLiteral("AB123CD"), QStringLiteral("Città"), QStringLiteral("x") });
    return fuzz.chance(5) ? fuzz.text(300) : fuzz.text(16);
}

QString deadlineText(Fuzz &fuzz, const QDate &today)
{
    switch (fuzz.below(6)) {
    case 0: return QString();
    case 1: return QStringLiteral("31/02/2026");
    case 2: return Text::formatDate(today.addDays(fuzz.between(-3, 3))).replace(u'/', u'-');
    case 3: return fuzz.text(10);
    default: return Text::formatDate(today.addDays(fuzz.between(-400, 400)));
    }
}

// A vehicle archive of random vehicles, or random bytes, in the current program folder.
QList<QByteArray> writeVehicles(Fuzz &fuzz, int count, const QDate &today)
{
    QList<QByteArray> records;
    for (int i = 0; i < count; ++i) {
        if (fuzz.chance(10)) {
            records.append(fuzz.bytes(SchedaVeicolo::kSize));
            continue;
        }
        auto vehicle = SchedaVeicolo::make();
        for (const FieldDef &field : SchedaVeicolo::kFields)
            vehicle.put(field.name, field.kind == FieldKind::Date ? deadlineText(fuzz, today) : fieldText(fuzz));
        records.append(vehicle.bytes());
    }
    QByteArray bytes = records.join();
    if (fuzz.chance(30))
        bytes += fuzz.bytes(fuzz.below(SchedaVeicolo::kSize));  // an incomplete tail
    if (!overwrite(vehicleArchive().path(), bytes))
        QTest::qFail("the archive cannot be written", __FILE__, __LINE__);
    return records;
}
}  // namespace

// Properties of the archive readers, the search and the deadline scan over
// generated and damaged archives.
class TestFuzzRecords : public QObject
{
    Q_OBJECT

private slots:
    // count, read and scan see the same records of any file, whatever its size,
    // across the scan's block boundaries too.
    void countReadAndScanAgree()
    {
        Fuzz fuzz(21);
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("archivio.pro"));
        for (int n = 0; n < 2000; ++n) {
            // Now and then a file over a megabyte, the scan's block, for block boundaries.
            const bool large = n % 250 == 0;
            const int size = large ? fuzz.pick<int>({ 1328, 3206, 3410 })
                                   : fuzz.pick<int>({ 1, 2, 3, 17, 255, 1328, 3206, 3378, 3410 });
            const int fileSize = large ? (1 << 20) + fuzz.below(3 << 19) : fuzz.below(12 * size + 1);
            const QByteArray bytes = fuzz.bytes(fileSize);
            QVERIFY(overwrite(path, bytes));
            const RecordFile file(path, size);
            const qint64 count = file.count();
            FUZZ_VERIFY(count == fileSize / size, n, bytes);

            qint64 visited = 0;
            bool same = true;
            QList<qint64> flagged;
            const int stopAt = fuzz.chance(20) ? fuzz.below(int(count) + 1) : -1;
            const ScanTally tally = file.scan([&](qint64 index, const QByteArray &record) {
                same = same && index == visited && record == QByteArray::fromRawData(bytes.constData() + index * size, size);
                ++visited;
                if (index == stopAt)
                    return RecordFile::Step::Stop;
                if (fuzz.chance(10)) {
                    flagged.append(index + 1);
                    return RecordFile::Step::Unreadable;
                }
                return RecordFile::Step::Next;
            });
            FUZZ_VERIFY(same, n, bytes);
            FUZZ_VERIFY(visited == (stopAt >= 0 && stopAt < count ? stopAt + 1 : count), n, bytes);
            FUZZ_VERIFY(tally.unreadable() == flagged.size(), n, bytes);
            FUZZ_VERIFY(tally.firstPositions() == flagged.first(std::min<qsizetype>(flagged.size(), ScanTally::kNamed)),
                        n, bytes);

            for (const qint64 index : { qint64(0), count - 1, qint64(fuzz.below(int(count))) }) {
                if (index < 0 || index >= count)
                    continue;
                FUZZ_VERIFY(file.read(index) == bytes.mid(index * size, size), n, bytes);
            }
            bool refused = false;
            try {
                file.read(count);
            } catch (const FileError &) {
                refused = true;
            }
            FUZZ_VERIFY(refused, n, bytes);
        }
    }

    // Any record bytes decode to fields within their widths, free of blanks and
    // controls at the ends, and encode back to the same field.
    void fieldsStayWithinTheirWidths()
    {
        Fuzz fuzz(22);
        for (int n = 0; n < 3000; ++n) {
            QByteArray record = fuzz.chance(50) ? fuzz.bytes(SchedaVeicolo::kSize)
                                                : fuzz.mutate(vehicleBytes({ { "Targa", fuzz.text(14) } }));
            record = record.leftJustified(SchedaVeicolo::kSize, '\0', true);
            int offset = 0;
            for (const FieldDef &field : SchedaVeicolo::kFields) {
                const QString text = ShortString::get(record, offset, field.width);
                FUZZ_VERIFY(text.size() <= field.width, n, record.mid(offset, field.bytes()));
                FUZZ_VERIFY(Text::trimmed(text) == text, n, record.mid(offset, field.bytes()));
                QByteArray again(field.bytes(), '\0');
                ShortString::put(again, 0, field.width, text);
                FUZZ_VERIFY(ShortString::get(again, 0, field.width) == text, n, record.mid(offset, field.bytes()));
                FUZZ_VERIFY(quint8(again.at(0)) <= field.width, n, record.mid(offset, field.bytes()));
                offset += field.bytes();
            }

            // Text put into a field is kept within its width.
            const QString typed = fuzz.text(fuzz.chance(50) ? 20 : 300);
            for (const int width : { 1, 12, 250 }) {
                QByteArray field(width + 1, '\xff');
                ShortString::put(field, 0, width, typed);
                FUZZ_VERIFY(quint8(field.at(0)) <= width && field.size() == width + 1, n, typed);
            }
        }
    }

    // The search lists a record when each box's text occurs in its field, and the
    // pick finds every record again by its list line.
    void searchFindsEachRecord()
    {
        Fuzz fuzz(23);
        const SearchSetup &setup = VehicleSearch::setup();
        const auto fields = setup.criteriaFields();
        SearchCriteria criteria(setup.layout, fields);
        TempProgramFolder folder;
        for (int archive = 0; archive < 60; ++archive) {
            const QList<QByteArray> records = writeVehicles(fuzz, fuzz.between(1, 30), QDate(2026, 3, 5));
            for (int i = 0; i < records.size(); ++i) {
                const int n = archive * 100 + i;
                const QByteArray &record = records.at(i);
                const QString line = setup.line.build(record);

                QList<qint64> loaded;
                bool allEqual = true;
                SearchPick::loadEqual(vehicleArchive(), setup.line, line, [&](qint64 position, const QByteArray &found) {
                    loaded.append(position);
                    allEqual = allEqual && Text::trimmed(setup.line.build(found)) == Text::trimmed(line);
                });
                FUZZ_VERIFY(loaded.contains(i + 1) && allEqual, n, line);

                // Boxes filled with pieces of the record's own fields, letter case changed.
                QStringList texts;
                for (const std::string_view field : fields) {
                    const QString value = fieldSlot(setup.layout, field).read(record);
                    const int from = fuzz.below(int(value.size()) + 1);
                    QString piece = fuzz.chance(50) ? value.mid(from, fuzz.below(6)) : QString();
                    // A blank box is left empty: blanks still score where the field has them.
                    if (Text::trimmed(piece).isEmpty())
                        piece.clear();
                    texts.append(fuzz.chance(50) ? Text::upperAscii(piece) : piece);
                }
                criteria.setTexts(texts);
                FUZZ_VERIFY(criteria.matches(record), n, texts.join(u'|'));
                // A text no field can hold (it has no Windows-1252 byte) keeps the record out.
                texts[fuzz.below(int(texts.size()))] = QStringLiteral("\u4e00");
                criteria.setTexts(texts);
                FUZZ_VERIFY(!criteria.matches(record), n, texts.join(u'|'));
            }
        }
    }

    // The deadline lists hold exactly the due vehicles, in file order, and count
    // every deadline that is not a date.
    void deadlineScanListsTheDueVehicles()
    {
        Fuzz fuzz(24);
        TempProgramFolder folder;
        for (int archive = 0; archive < 80; ++archive) {
            const QDate today = QDate(2026, 1, 1).addDays(fuzz.below(365));
            const QList<QByteArray> records = writeVehicles(fuzz, fuzz.between(0, 40), today);
            for (const Deadlines::KindInfo &kind : Deadlines::kinds()) {
                const FieldSlot slot = fieldSlot(SchedaVeicolo::kFields, kind.field);
                QStringList expected;
                QList<qint64> unreadable;
                for (int i = 0; i < records.size(); ++i) {
                    const QString text = slot.read(records.at(i));
                    const auto date = Text::parseDate(text);
                    if (!text.isEmpty() && !date)
                        unreadable.append(i + 1);
                    else if (date && *date <= today.addDays(7))
                        expected.append(Deadlines::lineLayout(kind.kind).build(records.at(i)));
                }
                ListLines::sort(expected);
                const ListScan scan = Deadlines::dueLines(kind.kind, today);
                const QByteArray archiveBytes = readFileBytes(vehicleArchive().path());
                FUZZ_VERIFY(scan.lines.toStringList() == expected, archive, archiveBytes);
                FUZZ_VERIFY(scan.tally.unreadable() == unreadable.size(), archive, archiveBytes);
                FUZZ_VERIFY(scan.tally.firstPositions() == unreadable.first(std::min<qsizetype>(unreadable.size(), 5)),
                            archive, archiveBytes);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestFuzzRecords)
#include "tst_fuzz_records.moc"
