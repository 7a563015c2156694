/*
 * Exercises the scheduler's appointment records end to end: the fixed 1328-byte record layout, the
 * per-year ".sca" files in the program folder, the imminent rule on values and on raw record
 * bytes, date and notice parsing, the chronological key, and the grid and status lists built over
 * a year file. Each test gets a fresh temporary program folder from init. Tests that touch files
 * point ProgramFolder at it, write records with addAppointments and read them back through
 * yearFile. Several cases check that an unreadable record is skipped and reported in a ScanTally
 * while the scan goes on.
 */
#include "AppointmentArchive.h"
#include "TestSupport.h"

#include "framework/ProgramFolder.h"
#include "framework/Text.h"
#include "scheduler/SchedaScadenza.h"
#include "scheduler/SchedulerLists.h"

#include <QtTest>

using namespace SchedaScadenza;
using SchedulerLists::Grid;

namespace {

// Dereferences the parse result without a check, so it is only for literal dates known to parse.
QDate d(const char *text) { return *Text::parseDate(QString::fromLatin1(text)); }

// QStringList::value returns an empty string past the end, so a row shorter than c + 1 contributes
// "" instead of failing.
QStringList column(const QList<QStringList> &rows, int c)
{
    QStringList out;
    for (const QStringList &row : rows)
        out << row.value(c);
    return out;
}

} // namespace

// The appointment record, the year files, the imminent rule, the chronological
// key and the lists built over a year file.
class TestSchedaScadenza : public QObject {
    Q_OBJECT

private:
    // Recreated for every test by init and destroyed by cleanup, so year files written by one test
    // never show up in the next.
    std::unique_ptr<TempProgramFolder> m_folder;

    // Resolves against the current program folder, so it points inside m_folder only after the
    // test has called ProgramFolder::set.
    QString year(const char *y) const { return yearFilePath(QString::fromLatin1(y)); }

private slots:
    void init() { m_folder = std::make_unique<TempProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    void recordBytes()
    {
        auto record = make();
        record.put("Giorno", QStringLiteral("05"));
        record.put("Mese", QStringLiteral("Marzo"));
        record.put("Data", QStringLiteral("05/03/2026"));
        record.put("Targa", QStringLiteral("  ab123cd "));
        record.put("DaConfermare", Text::kYes);
        record.put("Effettuata", Text::kNo);
        const QByteArray bytes = record.bytes();
        // Each field is a length byte followed by its text in a fixed slot: "Marzo" becomes 0x05
        // plus five letters at offset 3, and the date becomes 0x0a plus ten characters at 19. The
        // plate is stored trimmed but not uppercased, as 7 bytes of "ab123cd" at 420. The two
        // yes/no flags fill the last six bytes, 1322 to 1327.
        QCOMPARE(bytes.size(), 1328);
        QCOMPARE(bytes.mid(0, 3), QByteArray("\x02" "05"));
        QCOMPARE(bytes.mid(3, 6), QByteArray("\x05Marzo"));
        QCOMPARE(bytes.mid(19, 11), QByteArray("\x0a" "05/03/2026"));
        QCOMPARE(bytes.mid(420, 8), QByteArray("\x07" "ab123cd"));
        QCOMPARE(bytes.mid(1322, 3), QByteArray("\x02S\xec"));
        QCOMPARE(bytes.mid(1325, 3), QByteArray("\x02No"));
        QCOMPARE(fromBytes(bytes).get("DaConfermare"), Text::kYes);
    }

    void yearFileNames()
    {
        ProgramFolder::set(m_folder->path());
        QCOMPARE(yearFileName(QStringLiteral("2026")), QStringLiteral("2026.sca"));
        QCOMPARE(yearFilePath(QStringLiteral("2031")), m_folder->file(QStringLiteral("2031.sca")));
        QCOMPARE(yearFile(QStringLiteral("2031")).recordSize(), 1328);
    }

    void imminentRule_data()
    {
        QTest::addColumn<QDate>("due");
        QTest::addColumn<int>("notice");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("imminent");
        // Imminent means today lies from due minus notice days up to the due day itself. For 15/03
        // with 7 days the window is 08/03 to 15/03, so 07/03 and 16/03 fall outside. The leap rows
        // show that the subtraction counts 29/02 when that day exists.
        QTest::newRow("first notice day") << d("15/03/2026") << 7 << d("08/03/2026") << true;
        QTest::newRow("day before notice") << d("15/03/2026") << 7 << d("07/03/2026") << false;
        QTest::newRow("due day") << d("15/03/2026") << 7 << d("15/03/2026") << true;
        QTest::newRow("day after") << d("15/03/2026") << 7 << d("16/03/2026") << false;
        QTest::newRow("notice 0 on the day") << d("15/03/2026") << 0 << d("15/03/2026") << true;
        QTest::newRow("notice 0 the day before") << d("15/03/2026") << 0 << d("14/03/2026") << false;
        QTest::newRow("notice 999 first day") << d("31/12/2026") << 999 << d("06/04/2024") << true;
        QTest::newRow("notice 999 a day early") << d("31/12/2026") << 999 << d("05/04/2024") << false;
        QTest::newRow("leap day in the notice") << d("01/03/2024") << 1 << d("29/02/2024") << true;
        QTest::newRow("no leap day") << d("01/03/2025") << 1 << d("28/02/2025") << true;
        QTest::newRow("across the new year") << d("03/01/2027") << 7 << d("30/12/2026") << true;
    }

    void imminentRule()
    {
        QFETCH(QDate, due);
        QFETCH(int, notice);
        QFETCH(QDate, today);
        QFETCH(bool, imminent);
        QCOMPARE(isImminent(due, notice, today), imminent);
        // The scans read the rule straight from the record's bytes.
        auto record = make();
        record.put("Data", Text::formatDate(due));
        record.put("Avviso", QString::number(notice));
        QCOMPARE(imminence(record.bytes().constData(), today),
            imminent ? Imminence::Imminent : Imminence::NotImminent);
    }

    void dateBuilding_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("text"); // "-" when the month is refused
        QTest::addColumn<bool>("valid");
        // dateText refuses only an unknown or empty month. An impossible day such as 31 April
        // still yields text, and parseDate then judges whether it is valid. Month names match
        // after trimming and in any letter case.
        QTest::newRow("leap day") << "29" << "Febbraio" << "2024" << "29/02/2024" << true;
        QTest::newRow("no leap day") << "29" << "Febbraio" << "2027" << "29/02/2027" << false;
        QTest::newRow("century not leap") << "29" << "Febbraio" << "2100" << "29/02/2100" << false;
        QTest::newRow("31 April") << "31" << "Aprile" << "2026" << "31/04/2026" << false;
        QTest::newRow("31 November") << "31" << "Novembre" << "2026" << "31/11/2026" << false;
        QTest::newRow("end of year") << "31" << "Dicembre" << "2026" << "31/12/2026" << true;
        QTest::newRow("small letters") << "01" << "gennaio" << "2026" << "01/01/2026" << true;
        QTest::newRow("blanks around") << " 07 " << " Luglio " << "2026" << "07/07/2026" << true;
        QTest::newRow("unknown month") << "05" << "Marzolino" << "2026" << "-" << false;
        QTest::newRow("empty month") << "05" << "" << "2026" << "-" << false;
    }

    void dateBuilding()
    {
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const auto built = Text::dateText(day, month, year);
        QCOMPARE(built.value_or(QStringLiteral("-")), text);
        QCOMPARE(built && Text::parseDate(*built).has_value(), valid);
    }

    void noticeDays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("days"); // -1: not a number
        // Accepted notices run from 0 to 999 after trimming. Four digits, a sign, letters or an
        // empty text give no value.
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("999") << "999" << 999;
        QTest::newRow("blanks") << " 7 " << 7;
        QTest::newRow("four digits") << "1000" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("letters") << "7a" << -1;
        QTest::newRow("negative") << "-1" << -1;
    }

    void noticeDays()
    {
        QFETCH(QString, text);
        QFETCH(int, days);
        QCOMPARE(noticeOf(text).value_or(-1), days);
    }

    void chronologicalKey()
    {
        QStringList keys { chronoKey(QStringLiteral("05/03/2026"), QStringLiteral("05"), QStringLiteral("14"),
                               QStringLiteral("00")),
            chronoKey(QStringLiteral("05/03/2026"), QStringLiteral("05"), QStringLiteral("09"), QStringLiteral("30")),
            chronoKey(QStringLiteral(" 28/02/2026 "), QStringLiteral("28"), QStringLiteral("18"), QStringLiteral("00")) };
        // The key is month, day, hour and minute, with the year and the blanks dropped: 05/03/2026
        // at 14:00 gives "03051400". A plain text sort therefore orders appointments
        // chronologically within one year.
        QCOMPARE(keys, QStringList({ "03051400", "03050930", "02281800" }));
        keys.sort();
        QCOMPARE(keys, QStringList({ "02281800", "03050930", "03051400" }));
    }

    // A record that cannot be read no longer hides the ones after it: it is
    // skipped and counted, and an imminent appointment behind it still counts.
    void imminentScanSkipsUnreadable_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("bad");
        QTest::newRow("date") << "Data"
                              << "31/02/2026";
        QTest::newRow("empty date") << "Data" << "";
        QTest::newRow("notice") << "Avviso"
                                << "sette";
    }

    void imminentScanSkipsUnreadable()
    {
        QFETCH(QString, field);
        QFETCH(QString, bad);
        ProgramFolder::set(m_folder->path());
        // The broken record sits second, between a past date and 22/05, with only the field under
        // test spoiled.
        AppointmentFields broken { { QStringLiteral("Data"), QStringLiteral("20/05/2026") } };
        broken[field] = bad;
        addAppointments(year("2026"),
            { { { QStringLiteral("Data"), QStringLiteral("01/01/2026") } }, broken,
                { { QStringLiteral("Data"), QStringLiteral("22/05/2026") } } });
        ScanTally tally;
        // Positions are 1-based, so the skipped record is reported as 2, while the 22/05 record
        // after it still makes the answer true.
        QVERIFY(anyImminent(d("20/05/2026"), &tally));
        QCOMPARE(tally.unreadable(), 1);
        QCOMPARE(tally.firstPositions(), QList<qint64>({ 2 }));
        // On 23/05 every date in the file has passed, so nothing is imminent.
        QVERIFY(!anyImminent(d("23/05/2026"), &tally));
        QVERIFY(!anyImminent(d("20/05/2027"))); // a year without a file: none, and none made
        QVERIFY(!QFileInfo::exists(year("2027")));
    }

    void gridsInDateOrder()
    {
        ProgramFolder::set(m_folder->path());
        addAppointments(year("2026"),
            {
                { { QStringLiteral("Data"), QStringLiteral("12/03/2026") }, { QStringLiteral("Ora"), QStringLiteral("10:00") } },
                { { QStringLiteral("Data"), QStringLiteral("05/03/2026") }, { QStringLiteral("Ora"), QStringLiteral("09:00") } },
                { { QStringLiteral("Data"), QStringLiteral("05/03/2026") }, { QStringLiteral("Ora"), QStringLiteral("08:30") } },
                { { QStringLiteral("Data"), QStringLiteral("02/04/2026") }, { QStringLiteral("Avviso"), QStringLiteral("30") } },
            });
        const RecordFile file = yearFile(QStringLiteral("2026"));
        QList<QStringList> rows;
        qint64 records = 0;
        // The month grid keeps only the March rows, sorted by date and then by time. Column 0
        // holds each row's record number in the file and column 20 the chronological key. The
        // records count reports all four records read, whether they matched or not.
        QVERIFY(SchedulerLists::gridRows(Grid::Month, file, {}, d("20/03/2026"), rows, &records).clean());
        QCOMPARE(records, 4);
        QCOMPARE(column(rows, 0), QStringList({ "3", "2", "1" }));
        QCOMPARE(column(rows, 1), QStringList({ "05/03/2026", "05/03/2026", "12/03/2026" }));
        QCOMPARE(column(rows, 2), QStringList({ "08:30", "09:00", "10:00" }));
        QCOMPARE(column(rows, 20), QStringList({ "03050830", "03050900", "03121000" }));
        QCOMPARE(rows.first().size(), 21);

        rows.clear();
        SchedulerLists::gridRows(Grid::Day, file, {}, d("05/03/2026"), rows);
        QCOMPARE(column(rows, 2), QStringList({ "08:30", "09:00" }));

        // Imminent on 10/03: 12/03 (7 days) and 02/04 (30 days); 05/03 has passed.
        rows.clear();
        // The imminent grid takes today in the third argument and no period date. Here column 0
        // counts 1 and 2 down the list, although the rows are records 1 and 4.
        SchedulerLists::gridRows(Grid::Imminent, file, d("10/03/2026"), {}, rows);
        QCOMPARE(column(rows, 1), QStringList({ "12/03/2026", "02/04/2026" }));
        QCOMPARE(column(rows, 0), QStringList({ "1", "2" }));

        rows.clear();
        SchedulerLists::gridRows(Grid::Day, file, {}, d("06/03/2026"), rows, &records);
        QVERIFY(rows.isEmpty());
        // No row matches 06/03, yet the records count still covers every record scanned.
        QCOMPARE(records, 4);

        // The whole year: file order, numbered by record, no key.
        rows.clear();
        SchedulerLists::gridRows(Grid::Year, file, {}, {}, rows);
        QCOMPARE(column(rows, 0), QStringList({ "1", "2", "3", "4" }));
        QCOMPARE(column(rows, 1), QStringList({ "12/03/2026", "05/03/2026", "05/03/2026", "02/04/2026" }));
        // Without the key column, year grid rows have 20 columns against 21.
        QCOMPARE(rows.first().size(), 20);
    }

    // Record 2 has an unreadable date and record 3 an unreadable notice. The imminent grid needs
    // both fields and skips both records. The month grid needs no notice, so it skips only record
    // 2 and still lists 11/03.
    void gridsSkipUnreadable()
    {
        ProgramFolder::set(m_folder->path());
        addAppointments(year("2026"),
            {
                { { QStringLiteral("Data"), QStringLiteral("12/03/2026") } },
                { { QStringLiteral("Data"), QStringLiteral("xx/03/2026") }, { QStringLiteral("Mese"), QStringLiteral("Marzo") },
                    { QStringLiteral("Anno"), QStringLiteral("2026") } },
                { { QStringLiteral("Data"), QStringLiteral("11/03/2026") }, { QStringLiteral("Avviso"), QStringLiteral("x") } },
                { { QStringLiteral("Data"), QStringLiteral("13/03/2026") } },
            });
        const RecordFile file = yearFile(QStringLiteral("2026"));
        QList<QStringList> rows;
        ScanTally tally = SchedulerLists::gridRows(Grid::Imminent, file, d("10/03/2026"), {}, rows);
        QCOMPARE(column(rows, 1), QStringList({ "12/03/2026", "13/03/2026" }));
        QCOMPARE(tally.firstPositions(), QList<qint64>({ 2, 3 }));
        rows.clear();
        tally = SchedulerLists::gridRows(Grid::Month, file, {}, d("01/03/2026"), rows);
        QCOMPARE(column(rows, 1), QStringList({ "11/03/2026", "12/03/2026", "13/03/2026" }));
        QCOMPARE(tally.firstPositions(), QList<qint64>({ 2 }));
    }

    void statusLists()
    {
        ProgramFolder::set(m_folder->path());
        const QString plate = QStringLiteral("Targa");
        addAppointments(year("2026"),
            {
                { { QStringLiteral("Data"), QStringLiteral("15/03/2026") }, { plate, QStringLiteral("AB123CD") },
                    { QStringLiteral("Marca"), QStringLiteral("Fiat") }, { QStringLiteral("Modello"), QStringLiteral("Panda") } },
                { { QStringLiteral("Data"), QStringLiteral("02/11/2026") }, { plate, QStringLiteral("AB123CD") },
                    { QStringLiteral("Marca"), QStringLiteral("Fiat") }, { QStringLiteral("Modello"), QStringLiteral("Panda") },
                    { QStringLiteral("Effettuata"), Text::kYes }, { QStringLiteral("DaConfermare"), Text::kYes } },
                { { QStringLiteral("Data"), QStringLiteral("01/01/2026") }, { QStringLiteral("Effettuata"), QString() } },
            });
        const RecordFile file = yearFile(QStringLiteral("2026"));
        // Sorting with ListLines::sort makes the comparison independent of the order in which the
        // scan produces lines.
        auto lines = [&](SchedulerLists::Status status) {
            QStringList out = SchedulerLists::statusLines(status, file).lines.toStringList();
            ListLines::sort(out);
            return out;
        };
        // A to-do line is fixed width: brand and model padded to 28, then labelled plate, date and
        // time fields, with blank padding for the empty fields. The time 09:00 appears although no
        // Ora is given for this record.
        const QString todo = QStringLiteral("Fiat Panda").leftJustified(28) + QStringLiteral("  Targa: AB123CD     ")
            + QStringLiteral("  Data: 15/03/2026  Ora: 09:00  ") + QString(28, u' ') + QStringLiteral("  Tel. ")
            + QString(14, u' ') + QStringLiteral("  ");
        // Only the first record counts as to do. The third, with an empty Effettuata, appears in
        // neither the to-do list nor the done list.
        QCOMPARE(lines(SchedulerLists::Status::ToDo), QStringList({ todo }));
        QCOMPARE(lines(SchedulerLists::Status::Done).size(), 1);
        QVERIFY(lines(SchedulerLists::Status::Done).first().contains(QStringLiteral("02/11/2026")));
        // Only the second record is both done and to be confirmed, so the two lists match.
        QCOMPARE(lines(SchedulerLists::Status::ToConfirm), lines(SchedulerLists::Status::Done));
    }
};

QTEST_GUILESS_MAIN(TestSchedaScadenza)
#include "tst_schedascadenza.moc"
