/*
 * Drives the trip editor TfrmServizi through its widgets, as a user would, against a fresh
 * temporary program folder and a clock fixed at 20/05/2026 09:07:30. init builds the editor,
 * registers it as frmServizi and makes it the active window, so that focus checks hold; cleanup
 * undoes each step. Fields are reached by txt plus the record field name and typed into with focus
 * changes that trigger the editor's normalisation on leaving. Saves are checked both through
 * MessageRecorder and through the raw bytes of Registro_Viaggi.pro. Modal windows are answered by
 * handlers set with whenModalShown before the action that opens them.
 */
#include "TestSupport.h"
#include "TripArchive.h"
#include "VehicleArchive.h"

#include "fleet/TrovaAutomezzi.h"
#include "framework/Calendario.h"
#include "framework/Clock.h"
#include "framework/FieldEdit.h"
#include "framework/Istruzioni.h"
#include "framework/LineList.h"
#include "framework/LinkLabel.h"
#include "framework/SvgPicture.h"
#include "framework/WindowRegistry.h"
#include "trips/Servizi.h"
#include "trips/ServiziHelp.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// The two outcomes of Salva: a new record appended, or the loaded one rewritten.
const QString kInserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString kUpdated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
// The date that init's fixed clock gives; the editor proposes it for a new trip and for a
// duplicate.
const QString kToday = QStringLiteral("20/05/2026");

} // namespace

// The trip editor driven as a user drives it: the proposed values, the refuel
// lines and totals, the keys, the mandatory fields, the bytes on disk.
class TestServizi : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<TfrmServizi> m_editor;

    FieldEdit *edit(const QString &field) const
    {
        // Each data field is a FieldEdit named txt followed by its record field name; findChild
        // gives null for a name with no such child.
        return m_editor->findChild<FieldEdit *>(QStringLiteral("txt") + field);
    }
    QString text(const QString &field) const { return edit(field)->text(); }
    // One saved record makes this file 3378 bytes, as saveWritesTheRecord checks, so record n
    // starts at (n - 1) × 3378.
    QString archive() const { return m_folder->file(QStringLiteral("Registro_Viaggi.pro")); }
    void click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Types into a field as the user does: focus in, keys, focus out.
    void typeInto(const QString &field, const QString &typed)
    {
        FieldEdit *box = edit(field);
        box->setFocus();
        // Select all and Delete empty the field first, so typing replaces the old text, and an
        // empty string just empties it.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, typed);
        // Moving the focus to txtMerce is the leave that makes the field normalise its text; the
        // normalised forms and zeros checked later depend on it.
        m_editor->findChild<FieldEdit *>(QStringLiteral("txtMerce"))->setFocus();
    }

    // The three mandatory text fields besides the proposed date, typed without leaving them; the
    // plate is typed in lower case and stored as AB123CD.
    void fillMandatory()
    {
        QTest::keyClicks(edit(QStringLiteral("Luogo")), QStringLiteral("Bologna"));
        QTest::keyClicks(edit(QStringLiteral("Veicolo")), QStringLiteral("Fiat Ducato"));
        QTest::keyClicks(edit(QStringLiteral("Targa")), QStringLiteral("ab123cd"));
    }

    QByteArray fieldBytes(const QByteArray &record, const char *field) const
    {
        // Returns a field's length-prefixed bytes: the width + 1 bytes at its offset, cut to the
        // first byte plus as many characters as that byte counts. Example: a 10-character date
        // gives a byte of 10 followed by 20/05/2026.
        const int index = fieldIndex(SchedaViaggio::kFields, field);
        const FieldDef &def = SchedaViaggio::kFields[std::size_t(index)];
        return record.mid(fieldOffset(SchedaViaggio::kFields, std::size_t(index)), 1 + def.width)
            .left(1 + quint8(record.at(fieldOffset(SchedaViaggio::kFields, std::size_t(index)))));
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<TempProgramFolder>();
        m_messages = std::make_unique<MessageRecorder>();
        // Set before the editor is built, because a new editor proposes the current date and time:
        // 20/05/2026 and 09:07, the seconds dropped.
        Clock::setFixed(QDateTime(QDate(2026, 5, 20), QTime(9, 7, 30)));
        m_editor = std::make_unique<TfrmServizi>();
        WindowRegistry::add(QStringLiteral("frmServizi"), m_editor.get());
        m_editor->show();
        // Focus checks need a shown window that is also the active one.
        QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
        QApplication::setActiveWindow(m_editor.get());
    }

    void cleanup()
    {
        m_editor.reset();
        WindowRegistry::clear();
        // Resets the clock fixed in init, so later tests start from the same state.
        Clock::setFixed({});
        m_messages.reset();
        m_folder.reset();
    }

    void aNewTripIsProposed()
    {
        QCOMPARE(m_editor->objectName(), QStringLiteral("frmServizi"));
        QCOMPARE(m_editor->windowTitle(), QStringLiteral(" Tornevo - Registro Viaggi"));
        QCOMPARE(m_editor->panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
        QCOMPARE(text("DataPartenza"), kToday);
        QCOMPARE(text("OraPartenza"), QStringLiteral("09:07"));
        // The departure date and time are already filled in, so the focus starts on the return
        // date.
        QCOMPARE(QApplication::focusWidget(), edit(QStringLiteral("DataRientro")));
        for (const char *zero :
            { "TotViaggiatori", "Litri01", "Litri05", "LitriTot", "KmPartenza", "KmRientro", "KmPercorsi" })
            QCOMPARE(text(QString::fromLatin1(zero)), QStringLiteral("0"));
        for (const char *zero : { "Importo01", "Importo03", "Importo05", "ImportoTot" })
            QCOMPARE(text(QString::fromLatin1(zero)), QStringLiteral("0,00"));
        // The destination takes 120 characters and a litres field 5.
        QCOMPARE(edit(QStringLiteral("Luogo"))->maxLength(), 120);
        QCOMPARE(edit(QStringLiteral("Litri02"))->maxLength(), 5);
        // Refuel dates are read-only and filled from the calendar picker; the litres total is
        // read-only as well.
        QVERIFY(edit(QStringLiteral("DataRif03"))->isReadOnly());
        QVERIFY(edit(QStringLiteral("LitriTot"))->isReadOnly());
        QVERIFY(!m_editor->chkInCorso->isChecked());
        QCOMPARE(m_editor->chkInCorso->text(), QStringLiteral("Viaggio in corso"));
        QCOMPARE(m_editor->btnCalcolaRif->text(), QStringLiteral("CALCOLA  >>"));
        QCOMPARE(m_editor->btnCalcolaKm->text(), QStringLiteral("CALCOLA"));
        // A missing archive is not touched by showing the editor.
        QVERIFY(!QFile::exists(archive()));
        QVERIFY(m_messages->shown().isEmpty());
    }

    void saveWritesTheRecord()
    {
        fillMandatory();
        // With only the mandatory fields typed, the save appends record 1 and writes every number
        // field in its zero form.
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->texts(), QStringList { kInserted });
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("1"));
        QByteArray bytes = readFileBytes(archive());
        // One record is 3378 bytes; each field is a length byte followed by room for its width.
        QCOMPARE(bytes.size(), 3378);
        QCOMPARE(fieldBytes(bytes, "DataPartenza"),
            QByteArray("\x0a"
                       "20/05/2026"));
        QCOMPARE(fieldBytes(bytes, "OraPartenza"),
            QByteArray("\x05"
                       "09:07"));
        QCOMPARE(fieldBytes(bytes, "Targa"),
            QByteArray("\x07"
                       "AB123CD"));
        QCOMPARE(fieldBytes(bytes, "Litri03"),
            QByteArray("\x01"
                       "0"));
        QCOMPARE(fieldBytes(bytes, "Importo05"),
            QByteArray("\x04"
                       "0,00"));
        QCOMPARE(fieldBytes(bytes, "LitriTot"),
            QByteArray("\x01"
                       "0"));
        QCOMPARE(fieldBytes(bytes, "ImportoTot"),
            QByteArray("\x04"
                       "0,00"));
        QCOMPARE(fieldBytes(bytes, "KmPercorsi"),
            QByteArray("\x01"
                       "0"));
        // The three bytes at offset 1869 go from a length of 2 and No to the ticked value's two
        // bytes once the box is ticked and saved.
        QCOMPARE(bytes.mid(1869, 3),
            QByteArray("\x02"
                       "No"));

        // Ticked and saved again: the same record, now under way.
        m_messages->clear();
        // Saving a loaded record rewrites it, so the file stays one record long.
        m_editor->chkInCorso->setChecked(true);
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->texts(), QStringList { kUpdated });
        bytes = readFileBytes(archive());
        QCOMPARE(bytes.size(), 3378);
        QCOMPARE(bytes.mid(1869, 3), QByteArray("\x02\x53\xec"));
    }

    void rewriteTouchesOnlyItsRecord()
    {
        // Five records dated 01/03 to 05/03/2026, each with Litri01 40 and ImportoTot 60,50 from
        // savedTrip.
        for (int i = 1; i <= 5; ++i)
            addTrips({ savedTrip(QStringLiteral("0%1/03/2026").arg(i), QStringLiteral("Luogo %1").arg(i),
                QStringLiteral("AA00%1BB").arg(i)) });
        const QByteArray before = readFileBytes(archive());
        // First, then two steps forward, lands on record 3.
        click(m_editor->cmdPrimo);
        click(m_editor->cmdAvanti);
        click(m_editor->cmdAvanti);
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("3"));
        QCOMPARE(text("Luogo"), QStringLiteral("Luogo 3"));
        QCOMPARE(text("ImportoTot"), QStringLiteral("60,50"));
        typeInto(QStringLiteral("Litri02"), QStringLiteral("25"));
        // The save recomputes the totals without the totals button being pressed: 40 + 25 = 65
        // litres.
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->last(), kUpdated);
        const QByteArray after = readFileBytes(archive());
        QCOMPARE(after.size(), before.size());
        // Record 3 runs from 6756 (2 × 3378) to 10134 (3 × 3378), and the bytes before and after
        // it must be untouched.
        QCOMPARE(after.left(6756), before.left(6756));
        QCOMPARE(after.mid(10134), before.mid(10134));
        QVERIFY(after.mid(6756, 3378) != before.mid(6756, 3378));
        QCOMPARE(fieldBytes(after.mid(6756, 3378), "LitriTot"),
            QByteArray("\x02"
                       "65"));
    }

    void mandatoryFields_data()
    {
        // Rows follow the order the editor checks: date, vehicle, destination, plate. Each row
        // leaves one of them empty and names the field that must take the focus.
        QTest::addColumn<bool>("date");
        QTest::addColumn<QString>("vehicle");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("message");
        QTest::newRow("departure date emptied") << false << "Fiat"
                                                << "Roma"
                                                << "AB1"
                                                << "DataPartenza"
                                                << "Attenzione: per salvare la scheda è necessario indicare la data "
                                                   "di partenza.";
        QTest::newRow("vehicle") << true << ""
                                 << "Roma"
                                 << "AB1"
                                 << "Veicolo"
                                 << "Attenzione: per salvare la scheda è necessario indicare la marca e il modello "
                                    "di veicolo.";
        // A destination of one blank counts as empty, and with the plate empty too the destination
        // is reported, because it is checked first.
        QTest::newRow("destination before plate")
            << true << "Fiat"
            << " "
            << ""
            << "Luogo"
            << "Attenzione: per salvare la scheda è necessario indicare il luogo di destinazione.";
        QTest::newRow("plate") << true << "Fiat"
                               << "Roma"
                               << ""
                               << "Targa"
                               << "Attenzione: per salvare la scheda è necessario indicare la targa del veicolo.";
    }
    void mandatoryFields()
    {
        QFETCH(bool, date);
        QFETCH(QString, vehicle);
        QFETCH(QString, place);
        QFETCH(QString, plate);
        QFETCH(QString, focus);
        QFETCH(QString, message);
        if (!date) {
            // Backspace empties the read-only date field.
            QTest::keyClick(edit(QStringLiteral("DataPartenza")), Qt::Key_Backspace);
            QCOMPARE(text("DataPartenza"), QString());
        }
        QTest::keyClicks(edit(QStringLiteral("Veicolo")), vehicle);
        QTest::keyClicks(edit(QStringLiteral("Luogo")), place);
        QTest::keyClicks(edit(QStringLiteral("Targa")), plate);
        click(m_editor->cmdSalva);
        // One warning, the focus on the missing field, no position and no bytes in the archive.
        QCOMPARE(m_messages->texts(), QStringList { message });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Warning);
        QCOMPARE(QApplication::focusWidget(), edit(focus));
        QCOMPARE(m_editor->lblPosizione->text(), QString());
        QVERIFY(readFileBytes(archive()).isEmpty());
    }

    void refuelsAndTotals()
    {
        typeInto(QStringLiteral("Litri01"), QStringLiteral("40"));
        typeInto(QStringLiteral("Importo01"), QStringLiteral("60,5"));
        typeInto(QStringLiteral("Litri02"), QStringLiteral("25"));
        typeInto(QStringLiteral("Importo02"), QStringLiteral("35"));
        // Four decimals are kept, so 10,12345 rounds to 10,1235.
        typeInto(QStringLiteral("Importo03"), QStringLiteral("10,12345"));
        // Amounts are normalised when the field is left.
        QCOMPARE(text("Importo01"), QStringLiteral("60,50"));
        QCOMPARE(text("Importo02"), QStringLiteral("35,00"));
        QCOMPARE(text("Importo03"), QStringLiteral("10,1235"));
        // Thirteen digits and ",00" would not fit: the field keeps what was typed
        // rather than a form cut to fifteen characters.
        typeInto(QStringLiteral("Importo04"), QStringLiteral("1234567890123"));
        QCOMPARE(text("Importo04"), QStringLiteral("1234567890123"));
        typeInto(QStringLiteral("Importo04"), QString());
        // Importo04 was emptied again, so it adds nothing: 40 + 25 = 65 litres and 60,50 + 35,00 +
        // 10,1235 = 105,6235.
        click(m_editor->btnCalcolaRif);
        QCOMPARE(text("LitriTot"), QStringLiteral("65"));
        QCOMPARE(text("ImportoTot"), QStringLiteral("105,6235"));

        // Emptied fields come back as zeros, on leaving and on the totals.
        typeInto(QStringLiteral("Litri01"), QString());
        QCOMPARE(text("Litri01"), QStringLiteral("0"));
        typeInto(QStringLiteral("Importo02"), QString());
        QCOMPARE(text("Importo02"), QStringLiteral("0,00"));
        // setText without leaving the field skips the leave step, yet the totals button still
        // turns the empty Litri02 into 0.
        edit(QStringLiteral("Litri02"))->setText(QString());
        click(m_editor->btnCalcolaRif);
        QCOMPARE(text("Litri02"), QStringLiteral("0"));
        // Both litres are now 0, and the amounts left are 60,50 and 10,1235, which make 70,6235.
        QCOMPARE(text("LitriTot"), QStringLiteral("0"));
        QCOMPARE(text("ImportoTot"), QStringLiteral("70,6235"));

        typeInto(QStringLiteral("KmPartenza"), QStringLiteral("12500"));
        typeInto(QStringLiteral("KmRientro"), QStringLiteral("12350"));
        // Return minus departure is 12350 - 12500 = -150, computed without any warning.
        click(m_editor->btnCalcolaKm);
        QCOMPARE(text("KmPercorsi"), QStringLiteral("-150"));
        QVERIFY(m_messages->shown().isEmpty());
    }

    // A receipt's decimal litres are rounded to whole litres on leaving the
    // field, so what is shown is what the record keeps and the totals add.
    void decimalLitresAreRoundedOnLeaving()
    {
        fillMandatory();
        typeInto(QStringLiteral("Litri01"), QStringLiteral("28,5"));
        // Half rounds up (28,5 to 29) and below half rounds down (12,4 to 12).
        QCOMPARE(text("Litri01"), QStringLiteral("29"));
        typeInto(QStringLiteral("Litri02"), QStringLiteral("12,4"));
        QCOMPARE(text("Litri02"), QStringLiteral("12"));
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->texts(), QStringList { kInserted });
        // The save recomputes the total from the rounded litres: 29 + 12 = 41.
        QCOMPARE(text("LitriTot"), QStringLiteral("41"));
        const QByteArray record = readFileBytes(archive());
        QCOMPARE(fieldBytes(record, "Litri01"), QByteArray("\x02"
                                                         "29"));
        QCOMPARE(fieldBytes(record, "LitriTot"), QByteArray("\x02"
                                                          "41"));
        // The help says how decimal litres are kept.
        QVERIFY(serviziHelp().paragraphs.join(u' ').contains(
            QStringLiteral("all'uscita dalla casella vengono arrotondati al litro intero (28,5 diventa 29)")));
    }

    void numberFieldsTakeDigitsOnly_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The litres field lets the comma through while typing, although leaving it keeps whole
        // litres only.
        QTest::newRow("litres: letters, minus, full stop, blank; the comma is let in") << "Litri01"
                                                                                       << "4a-. ,5"
                                                                                       << "4,5";
        QTest::newRow("amount takes the comma") << "Importo01"
                                                << "1x2,5-"
                                                << "12,5";
        // The sign and the exponent letter are dropped, so only the digits of +12e3 remain.
        QTest::newRow("odometer") << "KmPartenza"
                                  << "+12e3"
                                  << "123";
        QTest::newRow("travellers") << "TotViaggiatori"
                                    << "three3"
                                    << "3";
    }
    void numberFieldsTakeDigitsOnly()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        FieldEdit *box = edit(field);
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, typed);
        QCOMPARE(box->text(), shown);
    }

    void enterFollowsTheTripChain_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to"); // object name; empty: the focus stays
        QTest::newRow("plate") << "txtTarga"
                               << "txtConduttore";
        QTest::newRow("travellers") << "txtTotViaggiatori"
                                    << "txtMerce";
        QTest::newRow("litres to amount") << "txtLitri02"
                                          << "txtImporto02";
        QTest::newRow("amount to next date") << "txtImporto02"
                                             << "txtDataRif03";
        QTest::newRow("last amount to the totals button") << "txtImporto05"
                                                          << "btnCalcolaRif";
        QTest::newRow("departure reading") << "txtKmPartenza"
                                           << "txtKmRientro";
        QTest::newRow("return reading") << "txtKmRientro"
                                        << "btnCalcolaKm";
        QTest::newRow("destination: no effect") << "txtLuogo"
                                                << "";
        QTest::newRow("goods: no effect") << "txtMerce"
                                          << "";
    }
    void enterFollowsTheTripChain()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        auto *start = m_editor->findChild<QWidget *>(from);
        start->setFocus();
        // Return moves along the sheet's chain: litres to their amount, an amount to the next
        // refuel date, and the last amount and the return reading to their buttons.
        QTest::keyClick(start, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), to.isEmpty() ? from : to);
    }

    void dateFieldsOpenThePicker_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("tag");
        QTest::newRow("departure, Enter") << "DataPartenza" << int(Qt::Key_Return) << "datapartenza";
        QTest::newRow("return, a letter") << "DataRientro" << int(Qt::Key_A) << "datarientro";
        QTest::newRow("refuel 1") << "DataRif01" << int(Qt::Key_Space) << "datarif01";
        QTest::newRow("refuel 5") << "DataRif05" << int(Qt::Key_5) << "datarif05";
    }
    void dateFieldsOpenThePicker()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(QString, tag);
        // A date other than init's, so the filled value proves it came from the picker.
        Clock::setFixed(QDateTime(QDate(2026, 6, 2), QTime(9, 0)));
        QString opened;
        // Set before the key press that opens the modal picker; the handler records the picker's
        // lblMemory text and takes its date with btnImportaData.
        whenModalShown([&](QWidget *modal) {
            auto *picker = qobject_cast<TfrmCalendario *>(modal);
            QVERIFY(picker);
            opened = picker->lblMemory->text();
            picker->btnImportaData->click();
        });
        QTest::keyClick(edit(field), Qt::Key(key));
        // The picker is told which field called it, by the field's name in lower case.
        QCOMPARE(opened, tag);
        QCOMPARE(text(field), QStringLiteral("02/06/2026"));
    }

    void totalsThatDoNotFitAreNotSaved_data()
    {
        QTest::addColumn<QStringList>("litres");
        QTest::addColumn<QStringList>("odometer"); // departure, return
        QTest::addColumn<QString>("shownTotal");
        QTest::addColumn<QString>("message");
        // Five refuels of 99999 add to 499995, six characters against the total's five, while a
        // single 99999 still fits.
        QTest::newRow("litres") << QStringList(5, QStringLiteral("99999")) << QStringList { "0", "0" }
                                << "499995"
                                << "Attenzione: il valore 499995 del campo \"Tot. litri\" supera i 5 caratteri che "
                                   "il campo può contenere e la scheda non può essere salvata.\n\r\n\rVerificare i "
                                   "litri indicati nei rifornimenti.";
        QTest::newRow("just fits") << QStringList { "99999" } << QStringList { "0", "0" }
                                   << "99999"
                                   << "";
        // The distance is 1 - 999999999999999 = -999999999999998.
        QTest::newRow("distance") << QStringList {} << QStringList { "999999999999999", "1" }
                                  << "0"
                                  << "Attenzione: il valore -999999999999998 del campo \"Km percorsi\" supera i 15 "
                                     "caratteri che il campo può contenere e la scheda non può essere "
                                     "salvata.\n\r\n\rVerificare i chilometri alla partenza e al rientro.";
    }
    void totalsThatDoNotFitAreNotSaved()
    {
        QFETCH(QStringList, litres);
        QFETCH(QStringList, odometer);
        QFETCH(QString, shownTotal);
        QFETCH(QString, message);
        fillMandatory();
        for (int i = 0; i < litres.size(); ++i)
            typeInto(QStringLiteral("Litri0%1").arg(i + 1), litres.at(i));
        // Departure above return: a negative distance of fifteen digits and a sign,
        // refused before any question about it.
        typeInto(QStringLiteral("KmPartenza"), odometer.at(0));
        typeInto(QStringLiteral("KmRientro"), odometer.at(1));
        click(m_editor->cmdSalva);
        // The total is shown even when the save is refused, so the user sees the value the warning
        // names.
        QCOMPARE(text("LitriTot"), shownTotal);
        if (message.isEmpty()) {
            QCOMPARE(m_messages->texts(), QStringList { kInserted });
            // The fitting total is saved as one record of 3378 bytes.
            QCOMPARE(readFileBytes(archive()).size(), 3378);
            return;
        }
        QCOMPARE(m_messages->texts(), QStringList { message });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Warning);
        // Refused: no position and nothing on disk.
        QCOMPARE(m_editor->lblPosizione->text(), QString());
        QVERIFY(readFileBytes(archive()).isEmpty());
    }

    // A trip saved under way has no return reading yet: its distance is 0, never
    // the departure reading with a minus sign.
    void noReturnReadingGivesNoDistance()
    {
        fillMandatory();
        typeInto(QStringLiteral("KmPartenza"), QStringLiteral("128400"));
        // With KmRientro still 0, the button gives 0 rather than 0 - 128400.
        click(m_editor->btnCalcolaKm);
        QCOMPARE(text("KmPercorsi"), QStringLiteral("0"));
        m_editor->chkInCorso->setChecked(true);
        // The return reading of a trip under way is emptied, yet the save still stores a distance
        // of 0.
        typeInto(QStringLiteral("KmRientro"), QString());
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->texts(), QStringList { kInserted });
        QCOMPARE(text("KmPercorsi"), QStringLiteral("0"));
        QCOMPARE(fieldBytes(readFileBytes(archive()), "KmPercorsi"), QByteArray("\x01"
                                                                              "0"));
    }

    // A completed trip whose return reading is below the departure reading is
    // saved only when the user confirms it.
    void returnBelowDepartureAsksBeforeSaving_data()
    {
        QTest::addColumn<bool>("inProgress");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("completed, No") << false << false << false;
        QTest::newRow("completed, Yes") << false << true << true;
        QTest::newRow("under way: not asked") << true << false << true;
    }
    void returnBelowDepartureAsksBeforeSaving()
    {
        QFETCH(bool, inProgress);
        QFETCH(bool, answer);
        QFETCH(bool, written);
        fillMandatory();
        typeInto(QStringLiteral("KmPartenza"), QStringLiteral("12500"));
        typeInto(QStringLiteral("KmRientro"), QStringLiteral("12350"));
        m_editor->chkInCorso->setChecked(inProgress);
        // For the under-way row the save skips the question and writes the record.
        m_messages->answerNext(answer);
        click(m_editor->cmdSalva);
        const QString question = QStringLiteral(
            "Attenzione: i km al rientro (12350) sono inferiori ai km alla partenza (12500) e i km percorsi "
            "risultano negativi (-150).\n\r\n\rSi vuole salvare comunque la scheda?");
        QStringList expected;
        if (!inProgress)
            expected << question;
        if (written)
            expected << kInserted;
        QCOMPARE(m_messages->texts(), expected);
        // The distance is computed as -150 whether or not the save goes ahead.
        QCOMPARE(text("KmPercorsi"), QStringLiteral("-150"));
        if (!written) {
            QCOMPARE(m_messages->lastKind(), Messages::Kind::Question);
            QVERIFY(readFileBytes(archive()).isEmpty());
            QCOMPARE(m_editor->lblPosizione->text(), QString());
            // After No, the focus goes to the return reading so that it can be corrected.
            QCOMPARE(QApplication::focusWidget(), edit(QStringLiteral("KmRientro")));
            return;
        }
        // Four characters, the sign included.
        QCOMPARE(fieldBytes(readFileBytes(archive()), "KmPercorsi"), QByteArray("\x04"
                                                                              "-150"));
    }

    void unreadableNumbersOfAnotherToolAreZeroedBeforeSaving()
    {
        TripFields trip = savedTrip(QStringLiteral("01/04/2026"), QStringLiteral("Parma"), QStringLiteral("XY1"));
        // Texts the editor's filtered fields cannot produce: a number with two commas and a
        // reading with words.
        trip["Importo02"] = QStringLiteral("1,2,3");
        trip["KmRientro"] = QStringLiteral("circa 900");
        addTrips({ trip });
        click(m_editor->cmdPrimo);
        // Loading shows the stored text as it is.
        QCOMPARE(text("Importo02"), QStringLiteral("1,2,3"));
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->texts(), QStringList { kUpdated });
        // After the save, every number checked reads zero, including Litri01 40, Importo01 60,50
        // and KmPartenza 1000 from savedTrip, and the totals and readings are stored as zeros.
        QCOMPARE(text("Litri01"), QStringLiteral("0"));
        QCOMPARE(text("Importo01"), QStringLiteral("0,00"));
        QCOMPARE(text("Importo02"), QStringLiteral("0,00"));
        QCOMPARE(text("KmPartenza"), QStringLiteral("0"));
        const QByteArray record = readFileBytes(archive());
        QCOMPARE(fieldBytes(record, "LitriTot"),
            QByteArray("\x01"
                       "0"));
        QCOMPARE(fieldBytes(record, "ImportoTot"),
            QByteArray("\x04"
                       "0,00"));
        QCOMPARE(fieldBytes(record, "KmRientro"),
            QByteArray("\x01"
                       "0"));
        QCOMPARE(fieldBytes(record, "KmPercorsi"),
            QByteArray("\x01"
                       "0"));
    }

    void aDepartureDateThatIsNoDateIsNotSaved()
    {
        // 31 February has the date's text form but is no calendar date.
        TripFields trip = savedTrip(QStringLiteral("31/02/2026"), QStringLiteral("Parma"), QStringLiteral("XY1"));
        addTrips({ trip });
        const QByteArray before = readFileBytes(archive());
        click(m_editor->cmdPrimo);
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->texts(),
            QStringList { QStringLiteral("Attenzione: la data di partenza \"31/02/2026\" non è una data valida e la "
                                         "scheda non può essere salvata.\n\r\n\rScegliere la data di partenza dal "
                                         "calendario.") });
        QCOMPARE(QApplication::focusWidget(), edit(QStringLiteral("DataPartenza")));
        // Nothing is written, and the file stays byte for byte as before.
        QCOMPARE(readFileBytes(archive()), before);
    }

    void loadingKeepsTotalsAndTheBoxAsStored()
    {
        TripFields underWay
            = savedTrip(QStringLiteral("01/04/2026"), QStringLiteral("Parma"), QStringLiteral("XY1"), true);
        underWay["LitriTot"] = QStringLiteral("7"); // as stored, not recomputed
        TripFields noFlag = savedTrip(QStringLiteral("02/04/2026"), QStringLiteral("Lodi"), QStringLiteral("XY2"));
        noFlag.remove(QStringLiteral("InCorso"));
        addTrips({ underWay, noFlag });
        click(m_editor->cmdPrimo);
        QVERIFY(m_editor->chkInCorso->isChecked());
        // Loading does not recompute, so 7 stays although Litri01 is 40.
        QCOMPARE(text("LitriTot"), QStringLiteral("7"));
        click(m_editor->cmdAvanti);
        QCOMPARE(text("Luogo"), QStringLiteral("Lodi"));
        QVERIFY(m_editor->chkInCorso->isChecked()); // an empty flag leaves the box as it was
    }

    void duplicate()
    {
        // With no record loaded, duplicating is refused with a warning.
        click(m_editor->cmdDuplica);
        QCOMPARE(m_messages->texts(),
            QStringList { QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che "
                                         "questa è stata inserita in archivio.") });
        m_messages->clear();

        TripFields trip = savedTrip(QStringLiteral("01/04/2026"), QStringLiteral("Parma"), QStringLiteral("XY1"));
        trip["OraPartenza"] = QStringLiteral("06:00");
        trip["File01"] = QStringLiteral("ricevuta.pdf");
        trip["Desc01"] = QStringLiteral("Ricevuta");
        addTrips({ trip });
        click(m_editor->cmdUltimo);
        QCOMPARE(m_editor->findChild<QLabel *>(QStringLiteral("lblFile01"))->text(), QStringLiteral("ricevuta.pdf"));
        // Duplicating the loaded record puts today's date and init's time in place of 01/04/2026
        // and 06:00, keeps the amounts, and clears the position and the attachment name.
        click(m_editor->cmdDuplica);
        QCOMPARE(m_messages->texts(),
            QStringList { QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                                         "Al termine premere Salva per inserire la scheda in archivio.") });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Information);
        QCOMPARE(text("DataPartenza"), kToday);
        QCOMPARE(text("OraPartenza"), QStringLiteral("09:07"));
        QCOMPARE(text("Importo01"), QStringLiteral("60,50"));
        QCOMPARE(m_editor->lblPosizione->text(), QString());
        QCOMPARE(m_editor->findChild<QLabel *>(QStringLiteral("lblFile01"))->text(), QString());
        QCOMPARE(QApplication::focusWidget(), edit(QStringLiteral("DataRientro")));
        const QByteArray first = readFileBytes(archive());
        // The copy is appended as record 2, and record 1's bytes stay as they were.
        click(m_editor->cmdSalva);
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("2"));
        const QByteArray both = readFileBytes(archive());
        QCOMPARE(both.left(3378), first);
        QCOMPARE(fieldBytes(both.mid(3378), "DataPartenza"),
            QByteArray("\x0a"
                       "20/05/2026"));
        // Only a zero length byte: the attachment is not carried into the copy.
        QCOMPARE(fieldBytes(both.mid(3378), "File01"), QByteArray("\x00", 1));
    }

    void plateIsUpperCaseWithoutOuterBlanks()
    {
        FieldEdit *plate = edit(QStringLiteral("Targa"));
        // The leading blank is dropped and the letters are turned to upper case as they are typed.
        QTest::keyClicks(plate, QStringLiteral(" ab1"));
        QCOMPARE(plate->text(), QStringLiteral("AB1"));
        // A trailing blank is dropped as well.
        QTest::keyClicks(plate, QStringLiteral("2c "));
        QCOMPARE(plate->text(), QStringLiteral("AB12C"));
    }

    void vehicleImport()
    {
        // One vehicle with a long model and one with no model at all, to check how brand and model
        // are joined.
        addVehicles({ { { "Tipo", "Furgone" }, { "Marca", "Iveco" },
                          { "Modello", "Daily 35C15 passo lungo tetto alto" }, { "Targa", "XY987ZW" } },
            { { "Tipo", "Autovettura" }, { "Marca", "Fiat" }, { "Targa", "AB123CD" } } });
        QTest::keyClicks(edit(QStringLiteral("Conduttore")), QStringLiteral("Mario Rossi"));
        QString tag;
        // Arms a handler for the next modal: it checks that it is the vehicle search, records its
        // lblMemory text, fills the list with btnCerca and double-clicks the given row.
        auto pickLine = [&](int row) {
            whenModalShown([&, row](QWidget *modal) {
                auto *search = qobject_cast<TfrmTrovaAutomezzi *>(modal);
                QVERIFY(search);
                tag = search->lblMemory->text();
                search->btnCerca->click();
                search->lstRecords->setCurrentRow(row);
                emit search->lstRecords->doubleClicked(search->lstRecords->currentIndex());
            });
        };
        pickLine(0); // "Autovettura" sorts first
        click(m_editor->impVeicolo);
        QCOMPARE(tag, QStringLiteral("servizi"));
        // Brand and model are joined by a blank, which stays at the end when there is no model;
        // the driver typed before is left alone.
        QCOMPARE(text("Veicolo"), QStringLiteral("Fiat "));
        QCOMPARE(text("Targa"), QStringLiteral("AB123CD"));
        QCOMPARE(text("Conduttore"), QStringLiteral("Mario Rossi"));
        pickLine(1);
        click(m_editor->impVeicolo);
        // left(50) keeps all 40 characters of this brand and model.
        QCOMPARE(text("Veicolo"), QStringLiteral("Iveco Daily 35C15 passo lungo tetto alto").left(50));
        QCOMPARE(text("Targa"), QStringLiteral("XY987ZW"));
    }

    void hints_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("new") << "cmdNuovo"
                             << "Predisponi la schermata per l'inserimento di una nuova scheda.";
        QTest::newRow("duplicate") << "cmdDuplica"
                                   << "Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati "
                                      "correnti.";
        QTest::newRow("save") << "cmdSalva"
                              << "Salva la scheda corrente in archivio.";
        QTest::newRow("find") << "cmdTrova"
                              << "Trova una scheda in archivio.";
        QTest::newRow("attach") << "cmdFile"
                                << "Allega file alla scheda corrente.";
        QTest::newRow("export") << "cmdEsporta"
                                << "Esporta le schede in archivio in un file di Microsoft Excel.";
        QTest::newRow("in progress") << "cmdInCorso"
                                     << "Visualizza il riepilogo dei viaggi in corso.";
        QTest::newRow("print") << "cmdStampa"
                               << "Stampa la scheda corrente.";
        QTest::newRow("help") << "cmdGuida"
                              << "Visualizza la pagina della guida sensibile al contesto.";
        QTest::newRow("exit") << "cmdEsci"
                              << "Esci da questa schermata di lavoro.";
        QTest::newRow("last") << "cmdUltimo"
                              << "Visualizza l'ultima scheda in archivio.";
        QTest::newRow("vehicle arrow") << "impVeicolo"
                                       << "Importa i dati dal Parco Automezzi.";
        QTest::newRow("instructions icon")
            << "icoInfo"
            << "Visualizza le istruzioni per l'uso su come calcolare i consumi di carburante.";
        QTest::newRow("instructions title")
            << "titInfo"
            << "Visualizza le istruzioni per l'uso su come calcolare i consumi di carburante.";
        QTest::newRow("totals") << "btnCalcolaRif"
                                << "Calcola il totale dei litri di carburante e l'importo complessivo pagato per i "
                                   "rifornimenti effettuati.";
        QTest::newRow("distance") << "btnCalcolaKm"
                                  << "Calcola il totale dei chilometri percorsi.";
        QTest::newRow("under way") << "chkInCorso"
                                   << "Spunta questa casella per annotare che il viaggio non è ancora terminato.";
        QTest::newRow("date field") << "txtDataRif04"
                                    << "Fai clic su questo campo e premi un tasto qualsiasi per importare una data "
                                       "dal calendario.";
    }
    void hints()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        // Hovering a control puts its hint in panInfo, and hovering panRecord itself clears it
        // again.
        pointerOver(m_editor->findChild<QWidget *>(control));
        QCOMPARE(m_editor->panInfo->text(), hint);
        pointerOver(m_editor->findChild<QWidget *>(QStringLiteral("panRecord")), QPoint(496, 300));
        QCOMPARE(m_editor->panInfo->text(), QString());
    }

    // Tab goes through the sheet as it is read, top to bottom and left to
    // right, reaches every field and the "in progress" box, which shows a
    // yellow band while it has the focus.
    void tabFollowsReadingOrder()
    {
        QApplication::setActiveWindow(m_editor.get());
        QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
        // Tabs from the departure date within panRecord; an empty string from readingOrderBreak
        // means no step went against the reading order.
        const QList<QWidget *> walk
            = tabWalk(edit(QStringLiteral("DataPartenza")), m_editor->findChild<QWidget *>(QStringLiteral("panRecord")));
        QCOMPARE(readingOrderBreak(walk), QString());
        QList<QWidget *> controls;
        // Every field except the hidden ones must be reached by the walk.
        for (const FieldDef &field : SchedaViaggio::kFields)
            if (field.kind != FieldKind::Hidden)
                controls << m_editor->fieldControl(field.name);
        QCOMPARE(notVisited(walk, controls), QString());

        // True when the middle row of pixels in the widget's picture holds pure yellow.
        auto yellowIn = [](QWidget *widget) {
            const QImage image = widget->grab().toImage();
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, image.height() / 2) == QColor(0xFF, 0xFF, 0x00))
                    return true;
            return false;
        };
        // Without the focus there is no yellow; with the focus given by Tab the band appears.
        m_editor->chkInCorso->clearFocus();
        QVERIFY(!yellowIn(m_editor->chkInCorso));
        m_editor->chkInCorso->setFocus(Qt::TabFocusReason);
        QVERIFY(yellowIn(m_editor->chkInCorso));
    }

    void helpAndInstructions()
    {
        const ShownHelp help = helpShownBy(m_editor->cmdGuida);
        QVERIFY(help.shown);
        QCOMPARE(help.title, QStringLiteral("App Registro Viaggi"));
        const QStringList paragraphs = serviziHelp().paragraphs;
        // Fifteen paragraphs, the last of which ends the shown help text.
        QCOMPARE(paragraphs.size(), 15);
        QVERIFY(help.text.startsWith(QStringLiteral("L'app Registro Viaggi mette a disposizione un ambiente")));
        QVERIFY(help.text.endsWith(paragraphs.last()));

        for (QWidget *opener :
            { static_cast<QWidget *>(m_editor->icoInfo), static_cast<QWidget *>(m_editor->titInfo) }) {
            bool shown = false;
            // Both controls must open the instructions as a modal, which the handler closes again.
            whenModalShown([&](QWidget *modal) {
                shown = qobject_cast<TfrmIstruzioni *>(modal) != nullptr;
                modal->close();
            });
            click(opener);
            QVERIFY(shown);
        }
    }

    // Litres, amounts and odometer readings take a paste, keeping what the
    // field takes, and answer Home, End, Ctrl+A and Ctrl+C.
    void filteredFieldsTakePaste_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        // The paste keeps only what the field takes, dropping the blank and letter, the euro sign,
        // and the thousands dot with the unit.
        QTest::newRow("litres") << "Litri01" << "40 l" << "40";
        QTest::newRow("amount keeps its comma") << "Importo01" << "\u20ac 60,50" << "60,50";
        QTest::newRow("odometer with a thousands dot") << "KmPartenza" << "125.400 km" << "125400";
    }

    void filteredFieldsTakePaste()
    {
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        FieldEdit *box = edit(field);
        box->setFocus();
        // Select all and Delete leave the field empty, so the paste becomes its whole content.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), kept);
        QTest::keyClick(box, Qt::Key_Home);
        // Home then 1 puts the digit in front.
        QTest::keyClicks(box, QStringLiteral("1"));
        QCOMPARE(box->text(), QStringLiteral("1") + kept);
        QTest::keyClick(box, Qt::Key_End);
        // End then a letter is refused, and the text stays the same.
        QTest::keyClicks(box, QStringLiteral("a"));
        QCOMPARE(box->text(), QStringLiteral("1") + kept);
        // Emptied first, so that Ctrl+C cannot pass on an older clipboard value.
        QApplication::clipboard()->clear();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1") + kept);
    }
};

QTEST_MAIN(TestServizi)
#include "tst_servizi.moc"
