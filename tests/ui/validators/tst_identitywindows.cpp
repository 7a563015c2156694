/*
 * Tests the four check windows (fiscal code, VAT number, credit card, IBAN) by driving them with
 * simulated keys, clicks and pastes, then comparing the text and kind of each message they show.
 * Data-driven slots carry a Factory per row, so one test body can build any window type.
 * Single-window slots use showWindow, which returns a window that is already active. Each test
 * creates a MessageRecorder before acting and reads shown(), lastKind() and last() afterwards.
 * checkByKeys is the shared sequence: Return in the box must move focus to "Controlla", and a
 * second Return runs the check.
 */
#include "TestSupport.h"
#include "validators/Carta.h"
#include "validators/CodFisc.h"
#include "validators/Iban.h"
#include "validators/PartitaIva.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Factory = std::function<CheckWindow *(QWidget *)>;

// Wraps a window type in a callable that builds it under a given parent, so a test-data row can
// carry "which window" as a value. The caller owns the result: layout wraps it in a unique_ptr,
// and textSetBeforeExecIsChecked deletes it itself.
template <typename Window> Factory factory()
{
    return [](QWidget *parent) { return new Window(parent); };
}

// Takes the first QLineEdit child with no name filter. Tests that use it rely on each window
// having exactly one edit box, which is the input box.
QLineEdit *inputOf(CheckWindow *window) { return window->findChild<QLineEdit *>(); }

// The same text is expected from both vatNumberVerdicts and textSetBeforeExecIsChecked. The
// messages are compared exactly, so the "\r\n\r\n" paragraph break must match character for
// character.
const QString kWrongVat = QStringLiteral(
    "Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\nNon \u00e8 quindi possibile fornire "
    "informazioni relative all'Ufficio IVA che lo ha rilasciato.");
// Shared by every card row that expects the Warning verdict.
const QString kWrongCard = QStringLiteral(
    "Attenzione: il numero digitato risulta ERRATO!\r\n\r\nNon \u00e8 quindi possibile fornire informazioni "
    "relative al tipo di carta di credito.");

}  // namespace

// Lets QTest::addColumn and QFETCH carry Factory and Messages::Kind values in data tables; without
// it those columns would not compile.
Q_DECLARE_METATYPE(Factory)
Q_DECLARE_METATYPE(Messages::Kind)

// The four check windows driven as a user drives them: keys into the input box,
// Enter to reach "Controlla", Enter again to check, and the message that follows.
class TestIdentityWindows : public QObject
{
    Q_OBJECT

private:
    // Shows a window of the kind and waits until it has the keyboard.
    template <typename Window> std::unique_ptr<Window> showWindow()
    {
        // Created with no parent; the returned unique_ptr is the only owner.
        auto window = std::make_unique<Window>();
        window->show();
        // Only a warning here, so a window that never gets focus fails later, at the first key or
        // focus comparison, rather than at this line.
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("window not active");
        return window;
    }

    // Enter in the box moves to "Controlla"; Enter there runs the check.
    static void checkByKeys(CheckWindow *window, QLineEdit *input)
    {
        // The first Return must move focus, not run the check; the comparison below proves it
        // landed on the button. If that QCOMPARE fails, it returns from this helper only, but the
        // test is already marked failed.
        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window->btnControlla);
        // Sent straight to the button, so the check runs even if focus was not where expected.
        QTest::keyClick(window->btnControlla, Qt::Key_Return);
    }

private slots:
    // One row per window: its object name, its title (the leading blank is part of the expected
    // text), its instruction text, the input box's object name and its maxLength (16, 11, 30 and
    // 27).
    void layout_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("instruction");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("maxLength");
        QTest::newRow("fiscal code") << factory<TfrmCodFisc>() << "frmCodFisc"
                                     << " Controllo codice fiscale"
                                     << "Immettere il codice fiscale e premere il pulsante di controllo."
                                     << "txtCodFisc" << 16;
        QTest::newRow("VAT number") << factory<TfrmPartitaIva>() << "frmPartitaIva"
                                    << " Controllo partita IVA"
                                    << "Immettere il numero di partita IVA e premere il pulsante di controllo."
                                    << "txtPartitaIva" << 11;
        QTest::newRow("card") << factory<TfrmCarta>() << "frmCarta"
                              << " Controllo carta di credito"
                              << "Immettere il numero di carta di credito e premere il pulsante di controllo."
                              << "txtNumero" << 30;
        QTest::newRow("IBAN") << factory<TfrmIban>() << "frmIban"
                              << " Controllo IBAN"
                              << "Immettere l'IBAN e premere il pulsante di controllo."
                              << "txtIban" << 27;
    }
    void layout()
    {
        QFETCH(Factory, make);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, instruction);
        QFETCH(QString, input);
        QFETCH(int, maxLength);
        // Built without a parent and owned by the unique_ptr, so the window is freed when the slot
        // ends, even after a failed check.
        std::unique_ptr<CheckWindow> window(make(nullptr));
        QCOMPARE(window->objectName(), name);
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->lblIstruzioni->text(), instruction);
        // Looked up by the name from the data row, so a box renamed in the window fails here.
        auto *box = window->findChild<QLineEdit *>(input);
        QVERIFY(box);
        QCOMPARE(box->maxLength(), maxLength);
        QCOMPARE(window->btnControlla->text(), QStringLiteral("Controlla"));
        QCOMPARE(window->btnChiudi->text(), QStringLiteral("Chiudi"));
        // The picture is drawn, not just an empty pixmap of a missing resource.
        const QImage picture = window->imgControllo->pixmap().toImage();
        QVERIFY(!picture.isNull());
        // The centre pixel must not be fully transparent, so a picture that loads as a blank or
        // transparent image still fails.
        QVERIFY(picture.pixelColor(picture.width() / 2, picture.height() / 2).alpha() > 0);

        // On show the box has the keyboard.
        window->show();
        // Here a window that never becomes active fails the test, unlike the warning in
        // showWindow.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(QApplication::focusWidget(), box);

        // "Chiudi" closes without a word.
        MessageRecorder recorder;
        // The recorder exists before the click, so any message "Chiudi" showed would be counted
        // and would fail the empty check below.
        QTest::mouseClick(window->btnChiudi, Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QVERIFY(recorder.shown().isEmpty());
    }

    // Lower-case letters with a blank at each end: the blanks vanish and the letters become
    // capitals as they are typed. That leaves exactly 16 characters, so nothing is cut by
    // maxLength 16.
    void fiscalCodeTypedInSmallLetters()
    {
        MessageRecorder recorder;
        auto window = showWindow<TfrmCodFisc>();
        QTest::keyClicks(window->txtCodFisc, QStringLiteral(" rssmra80a01h501u "));
        QCOMPARE(window->txtCodFisc->text(), QStringLiteral("RSSMRA80A01H501U"));
        checkByKeys(window.get(), window->txtCodFisc);
        QCOMPARE(recorder.shown().size(), 1);
        QCOMPARE(recorder.lastKind(), Messages::Kind::Information);
        QCOMPARE(recorder.last(), QStringLiteral("Il codice fiscale digitato \u00e8 VALIDO."));
        QVERIFY(!window->isVisible());
        // A valid code closes the window through accept, so result() is Accepted.
        QCOMPARE(window->result(), int(QDialog::Accepted));
    }

    void fiscalCodeWrongAndTooLong()
    {
        MessageRecorder recorder;
        auto window = showWindow<TfrmCodFisc>();
        // Typing beyond 16 characters is cut; the last one typed is a digit, so the check fails.
        QTest::keyClicks(window->txtCodFisc, QStringLiteral("RSSMRA80A01H50100"));
        // Seventeen characters are typed, and maxLength 16 drops the final "0". That leaves
        // "RSSMRA80A01H5010", which ends in a digit.
        QCOMPARE(window->txtCodFisc->text(), QStringLiteral("RSSMRA80A01H5010"));
        checkByKeys(window.get(), window->txtCodFisc);
        QCOMPARE(recorder.lastKind(), Messages::Kind::Warning);
        QCOMPARE(recorder.last(), QStringLiteral("Attenzione: il codice fiscale digitato \u00e8 ERRATO."));
        // A wrong code closes the window too; only the length warnings keep it open.
        QVERIFY(!window->isVisible());
    }

    // A length warning keeps the window open with the box ready for the correction.
    void lengthWarningKeepsWindowOpen_data()
    {
        // Each row types a short input that draws a length or empty-input warning, then the
        // completion that makes the input valid. The completion is appended at the end, so the
        // typed text plus the completion is the valid value.
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("completion");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("fiscal code, 15 characters")
            << factory<TfrmCodFisc>() << "RSSMRA80A01H501"
            << "Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici."
            << "U"
            << "Il codice fiscale digitato \u00e8 VALIDO.";
        QTest::newRow("VAT number, ten digits")
            << factory<TfrmPartitaIva>() << "0015956036"
            << "Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."
            << "6"
            << "Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato rilasciato dall'Ufficio IVA del "
               "Comune di Modena.";
        // An empty box draws the prompt warning, and the whole card number is the completion.
        QTest::newRow("card, nothing typed")
            << factory<TfrmCarta>() << ""
            << "Attenzione: immettere il numero di carta di credito prima di premere il pulsante di controllo."
            << "378282246310005"
            << "Il numero di carta di credito 378282246310005 risulta valido.\r\n\r\nLa carta di credito \u00e8 del "
               "tipo American Express.";
        // 26 lower-case characters; the completion "6" makes 27, the IBAN box's maxLength.
        QTest::newRow("IBAN, 26 characters") << factory<TfrmIban>() << "it60x054281110100000012345"
                                             << "Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."
                                             << "6"
                                             << "L'IBAN digitato \u00e8 VALIDO.";
    }
    void lengthWarningKeepsWindowOpen()
    {
        QFETCH(Factory, make);
        QFETCH(QString, typed);
        QFETCH(QString, warning);
        QFETCH(QString, completion);
        QFETCH(QString, verdict);
        MessageRecorder recorder;
        std::unique_ptr<CheckWindow> window(make(nullptr));
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QLineEdit *input = inputOf(window.get());
        QTest::keyClicks(input, typed);
        checkByKeys(window.get(), input);
        // Exactly one message so far: the warning alone, with no verdict after it.
        QCOMPARE(recorder.shown().size(), 1);
        QCOMPARE(recorder.lastKind(), Messages::Kind::Warning);
        QCOMPARE(recorder.last(), warning);
        QVERIFY(window->isVisible());
        // Focus must be back in the box so the user can type the correction straight away.
        QCOMPARE(QApplication::focusWidget(), input);

        // Moves the cursor past the typed text, so the completion is appended and not inserted
        // where focus left the cursor.
        QTest::keyClick(input, Qt::Key_End);
        QTest::keyClicks(input, completion);
        checkByKeys(window.get(), input);
        // The recorder keeps every message, so after the second check it holds both the warning
        // and the verdict.
        QCOMPARE(recorder.shown().size(), 2);
        QCOMPARE(recorder.lastKind(), Messages::Kind::Information);
        QCOMPARE(recorder.last(), verdict);
        QVERIFY(!window->isVisible());
    }

    void vatNumberTakesDigitKeysOnly()
    {
        MessageRecorder recorder;
        auto window = showWindow<TfrmPartitaIva>();
        // Ctrl+V pastes, but only the digits get in.
        QApplication::clipboard()->setText(QStringLiteral("12AB"));
        // The clipboard holds "12AB"; only "12" reaches the box, so the digit rule applies to
        // pasted text as well as to typed keys.
        QTest::keyClick(window->txtPartitaIva, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(window->txtPartitaIva->text(), QStringLiteral("12"));
        // Ctrl+A selects everything and Delete clears it, starting the typing test from an empty
        // box.
        QTest::keyClick(window->txtPartitaIva, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window->txtPartitaIva, Qt::Key_Delete);
        QCOMPARE(window->txtPartitaIva->text(), QString());
        QTest::keyClicks(window->txtPartitaIva, QStringLiteral("IT 00-159.560a36x6"));
        // Only digits survive "IT 00-159.560a36x6": 0,0,1,5,9,5,6,0,3,6,6 gives the eleven-digit
        // value.
        QCOMPARE(window->txtPartitaIva->text(), QStringLiteral("00159560366"));
        // Editing keys still work: Left, Backspace, Delete.
        QTest::keyClick(window->txtPartitaIva, Qt::Key_Left);
        // The cursor starts at 11; Left moves it to 10, and Backspace removes the "6" at index 9.
        // That leaves ten digits with the cursor at 9.
        QTest::keyClick(window->txtPartitaIva, Qt::Key_Backspace);
        QCOMPARE(window->txtPartitaIva->text(), QStringLiteral("0015956036"));
        QTest::keyClick(window->txtPartitaIva, Qt::Key_Left);
        QTest::keyClick(window->txtPartitaIva, Qt::Key_Delete);
        // Left moves the cursor to 8, and Delete removes the "3" there, leaving "001595606".
        QCOMPARE(window->txtPartitaIva->text(), QStringLiteral("001595606"));
        QTest::keyClicks(window->txtPartitaIva, QStringLiteral("3"));
        QTest::keyClick(window->txtPartitaIva, Qt::Key_Right);
        QTest::keyClicks(window->txtPartitaIva, QStringLiteral("6"));
        // "3" is typed back at index 8, Right steps over the next "6", and the final "6" restores
        // the original number.
        QCOMPARE(window->txtPartitaIva->text(), QStringLiteral("00159560366"));
        checkByKeys(window.get(), window->txtPartitaIva);
        QCOMPARE(recorder.last(),
            QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato "
                           "rilasciato dall'Ufficio IVA del Comune di Modena."));
    }

    // "valid" needs the office name appended. "unknown" takes the three-digit office code, which
    // the rows take from the eighth to tenth digits: 00000001107 gives 110, and eleven zeros give
    // 000.
    void vatNumberVerdicts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Messages::Kind>("kind");
        QTest::addColumn<QString>("message");
        const QString valid = QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato "
                                             "rilasciato dall'Ufficio IVA del Comune di ");
        const QString unknown = QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nIl codice %1 "
                                               "dell'Ufficio IVA che lo ha rilasciato non corrisponde a nessun ufficio "
                                               "conosciuto.");
        QTest::newRow("eleven zeros") << "00000000000" << Messages::Kind::Information << unknown.arg("000");
        QTest::newRow("office 120") << "00000001206" << Messages::Kind::Information << valid + "Bologna 2.";
        QTest::newRow("office 110") << "00000001107" << Messages::Kind::Information << unknown.arg("110");
        // The valid Modena number with its last digit changed from 6 to 7.
        QTest::newRow("one digit wrong") << "00159560367" << Messages::Kind::Warning << kWrongVat;
    }
    void vatNumberVerdicts()
    {
        QFETCH(QString, typed);
        QFETCH(Messages::Kind, kind);
        QFETCH(QString, message);
        MessageRecorder recorder;
        auto window = showWindow<TfrmPartitaIva>();
        QTest::keyClicks(window->txtPartitaIva, typed);
        checkByKeys(window.get(), window->txtPartitaIva);
        QCOMPARE(recorder.shown().size(), 1);
        QCOMPARE(recorder.lastKind(), kind);
        QCOMPARE(recorder.last(), message);
        QVERIFY(!window->isVisible());
    }

    void cardVerdicts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Messages::Kind>("kind");
        QTest::addColumn<QString>("message");
        // Builds the expected valid-card message from the digits the box should keep and the brand
        // text.
        const auto valid = [](const char *number, const char *brand) {
            return QStringLiteral("Il numero di carta di credito %1 risulta valido.\r\n\r\nLa carta di credito \u00e8 "
                                  "del tipo %2.")
                .arg(QLatin1String(number), QLatin1String(brand));
        };
        // Blanks and dashes are keys the box swallows.
        QTest::newRow("Visa in groups") << "4111 1111-1111 1111" << Messages::Kind::Information
                                        << valid("4111111111111111", "Visa");
        QTest::newRow("MasterCard") << "5555555555554444" << Messages::Kind::Information
                                    << valid("5555555555554444", "MasterCard");
        QTest::newRow("JCB") << "3530111333300000" << Messages::Kind::Information << valid("3530111333300000", "JCB");
        QTest::newRow("Diners") << "30569309025904" << Messages::Kind::Information
                                << valid("30569309025904", "Diner's Club / Carte Blanche");
        QTest::newRow("Discover") << "6011111111111117" << Messages::Kind::Information
                                  << valid("6011111111111117", "Discover");
        // 25 digits, longer than the usual card numbers but within maxLength 30, still pass and
        // are named Visa.
        QTest::newRow("25 digits") << "4111111111111111111598765" << Messages::Kind::Information
                                   << valid("4111111111111111111598765", "Visa");
        QTest::newRow("starts with 7") << "7000000000000005" << Messages::Kind::Warning << kWrongCard;
        QTest::newRow("single 0") << "0" << Messages::Kind::Warning << kWrongCard;
        // One digit of the Visa test number 4111111111111111 is changed, so the check fails.
        QTest::newRow("Luhn fails") << "4111111111111121" << Messages::Kind::Warning << kWrongCard;
        // Passes the check but matches no brand, so the second paragraph says the card type cannot
        // be told.
        QTest::newRow("valid, no brand") << "3200000000000002" << Messages::Kind::Information
                                         << "Il numero di carta di credito 3200000000000002 risulta valido.\r\n\r\n"
                                            "Non \u00e8 per\u00f2 possibile stabilire il tipo di carta di credito.";
    }
    void cardVerdicts()
    {
        QFETCH(QString, typed);
        QFETCH(Messages::Kind, kind);
        QFETCH(QString, message);
        MessageRecorder recorder;
        auto window = showWindow<TfrmCarta>();
        QTest::keyClicks(window->txtNumero, typed);
        checkByKeys(window.get(), window->txtNumero);
        QCOMPARE(recorder.shown().size(), 1);
        QCOMPARE(recorder.lastKind(), kind);
        QCOMPARE(recorder.last(), message);
        QVERIFY(!window->isVisible());
    }

    // "tidy" is the text expected in the box after input and before the check. "paste" chooses
    // Ctrl+V over per-key typing, because the two paths treat blanks differently.
    void ibanVerdicts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("tidy");
        QTest::addColumn<Messages::Kind>("kind");
        QTest::addColumn<QString>("message");
        const QString valid = QStringLiteral("L'IBAN digitato \u00e8 VALIDO.");
        const QString wrong = QStringLiteral("Attenzione: l'IBAN digitato \u00e8 ERRATO!");
        QTest::newRow("capitals") << "IT60X0542811101000000123456" << false << "IT60X0542811101000000123456"
                                  << Messages::Kind::Information << valid;
        QTest::newRow("small letters") << "it60x0542811101000000123456" << false << "IT60X0542811101000000123456"
                                       << Messages::Kind::Information << valid;
        // Changing the check digits 60 to 61 makes the IBAN wrong.
        QTest::newRow("check digit changed") << "IT61X0542811101000000123456" << false << "IT61X0542811101000000123456"
                                             << Messages::Kind::Warning << wrong;
        // The box keeps "." without removing it; the check then rejects the IBAN.
        QTest::newRow("punctuation") << "IT60X0542811101000000123.56" << false << "IT60X0542811101000000123.56"
                                     << Messages::Kind::Warning << wrong;
        // A blank typed at either end vanishes at once; blanks pasted inside stay and count.
        QTest::newRow("blank typed") << "IT60 X0542811101000000123456" << false << "IT60X0542811101000000123456"
                                     << Messages::Kind::Information << valid;
        // Five blanks plus 22 characters make 27, exactly maxLength. The letters become capitals,
        // but the blanks stay, so the check sees a wrong IBAN.
        QTest::newRow("blanks pasted") << "it60 x054 2811 1010 0000 01" << true << "IT60 X054 2811 1010 0000 01"
                                       << Messages::Kind::Warning << wrong;
    }
    void ibanVerdicts()
    {
        QFETCH(QString, typed);
        QFETCH(bool, paste);
        QFETCH(QString, tidy);
        QFETCH(Messages::Kind, kind);
        QFETCH(QString, message);
        MessageRecorder recorder;
        auto window = showWindow<TfrmIban>();
        if (paste) {
            QApplication::clipboard()->setText(typed);
            QTest::keyClick(window->txtIban, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(window->txtIban, typed);
        }
        // Checks the box's own tidying before the check runs, apart from the verdict.
        QCOMPARE(window->txtIban->text(), tidy);
        checkByKeys(window.get(), window->txtIban);
        QCOMPARE(recorder.shown().size(), 1);
        QCOMPARE(recorder.lastKind(), kind);
        QCOMPARE(recorder.last(), message);
        QVERIFY(!window->isVisible());
    }

    // Typing "ab" at cursor 2 of "IT60X054" turns it into capitals in place. The cursor must end
    // at 4, right after the insert, not jump to the end when the text is rewritten.
    void tidyingKeepsTheCursor()
    {
        auto window = showWindow<TfrmIban>();
        QTest::keyClicks(window->txtIban, QStringLiteral("IT60X054"));
        QTest::keyClick(window->txtIban, Qt::Key_Home);
        QTest::keyClick(window->txtIban, Qt::Key_Right);
        QTest::keyClick(window->txtIban, Qt::Key_Right);
        QTest::keyClicks(window->txtIban, QStringLiteral("ab"));
        QCOMPARE(window->txtIban->text(), QStringLiteral("ITAB60X054"));
        QCOMPARE(window->txtIban->cursorPosition(), 4);
    }

    // The openers put the text into the box, then run the window modally.
    void textSetBeforeExecIsChecked_data()
    {
        // The text goes in through setText, bypassing the key filter: "0090581100A" keeps its
        // letter and draws the wrong-VAT warning, while lower-case text must already be in
        // capitals when the modal window appears.
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tidy");
        QTest::addColumn<Messages::Kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("fiscal code") << factory<TfrmCodFisc>() << "vrdgpp75c12l219z"
                                     << "VRDGPP75C12L219Z" << Messages::Kind::Information
                                     << "Il codice fiscale digitato \u00e8 VALIDO.";
        QTest::newRow("VAT number") << factory<TfrmPartitaIva>() << "00905811006"
                                    << "00905811006" << Messages::Kind::Information
                                    << "Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato rilasciato "
                                       "dall'Ufficio IVA del Comune di Roma 2.";
        QTest::newRow("VAT number with letters") << factory<TfrmPartitaIva>() << "0090581100A"
                                                 << "0090581100A" << Messages::Kind::Warning << kWrongVat;
        QTest::newRow("card") << factory<TfrmCarta>() << "371449635398431"
                              << "371449635398431" << Messages::Kind::Information
                              << "Il numero di carta di credito 371449635398431 risulta valido.\r\n\r\nLa carta di "
                                 "credito \u00e8 del tipo American Express.";
        QTest::newRow("IBAN") << factory<TfrmIban>() << "it40s0542811101000000123456"
                              << "IT40S0542811101000000123456" << Messages::Kind::Information
                              << "L'IBAN digitato \u00e8 VALIDO.";
    }
    void textSetBeforeExecIsChecked()
    {
        QFETCH(Factory, make);
        QFETCH(QString, text);
        QFETCH(QString, tidy);
        QFETCH(Messages::Kind, kind);
        QFETCH(QString, message);
        MessageRecorder recorder;
        // A shown parent for the window, standing in for the window that opens the check from the
        // program.
        QWidget opener;
        opener.show();
        // A raw pointer whose parent is opener; it is deleted explicitly below, which also
        // detaches it from opener before opener's destructor runs.
        CheckWindow *window = make(&opener);
        QLineEdit *box = inputOf(window);
        box->setText(text);
        QString seen;
        QWidget *modalSeen = nullptr;
        QWidget *focused = nullptr;
        // Runs once the modal window is up: records which widget went modal, where focus is and
        // the box text, then clicks "Controlla" to produce the verdict.
        whenModalShown([&](QWidget *modal) {
            modalSeen = modal;
            focused = QApplication::focusWidget();
            seen = box->text();
            QTest::mouseClick(window->btnControlla, Qt::LeftButton);
            if (window->isVisible())
                window->reject();  // the check failed to close it: end exec() and let the checks below tell
        });
        // Blocks until the click's verdict closes the window or the callback's reject ends the
        // modal loop.
        window->exec();
        QCOMPARE(modalSeen, static_cast<QWidget *>(window));
        QCOMPARE(focused, static_cast<QWidget *>(box));
        delete window;
        QCOMPARE(seen, tidy);
        QCOMPARE(recorder.shown().size(), 1);
        QCOMPARE(recorder.lastKind(), kind);
        QCOMPARE(recorder.last(), message);
    }
};

// Creates the application object and runs every private slot, each data slot feeding the matching
// test once per row.
QTEST_MAIN(TestIdentityWindows)
#include "tst_identitywindows.moc"
