/*
 * Drives the password gate (TfrmPassword) and the change-password window (TfrmCambiaPassword) with
 * simulated keys, clicks and focus changes. It checks visibility, focus, which buttons are
 * enabled, the highlight frames, the messages recorded and the bytes of the password store file.
 * init builds a fresh ShellWindows and MessageRecorder for every test and waits for the gate to be
 * active; cleanup destroys them, recorder first, so no window, message or store content carries
 * over from one test to the next. The store is reached through storePath, writeStoreValue and
 * QSettings under "Accesso/Valore". The expected message texts are written out word for word, so
 * any change to the wording in the windows must also be made here.
 */
#include "ShellFixture.h"
#include "framework/ProgramFolder.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Crypt.h"
#include "shell/Password.h"

#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

namespace {
// Expected message texts, compared character for character with what the recorder collected.
const QString kWrongPassword = QStringLiteral("Attenzione: password errata.");
const QString kReadError = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di lettura della "
                                          "password. Si consiglia di reinstallare il software.");
const QString kWrongOld = QStringLiteral("Attenzione: vecchia password errata.");
const QString kNotConfirmed = QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. E' "
                                             "necessario reinserire entrambi i valori.");
const QString kChanged = QStringLiteral("Modifica della password completata con successo.");
const QString kChangeError = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica "
                                            "della password. Si consiglia di reinstallare il software.");

using Shown = QList<QPair<Messages::Kind, QString>>;
// Builds the list expected when exactly one message was shown, and it was a plain one.
Shown plain(const QString &text) { return {{Messages::Kind::Plain, text}}; }
}  // namespace

// The gate and the password change, driven by keys and clicks as a user would.
class TestPassword : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in every init, so each test starts from the fixture's own store and fresh windows.
    std::unique_ptr<ShellWindows> m_shell;
    std::unique_ptr<MessageRecorder> m_messages;

    // Both accessors dereference m_shell, so they are usable only between init and cleanup.
    TfrmPassword &gate() { return *m_shell->gate; }
    TfrmCambiaPassword &change() { return *m_shell->change; }

    // Clicking "Cambia password" must show the change window, and the test waits until it is
    // active so that later focus checks and key clicks land on it.
    void openChangeWindow()
    {
        QTest::mouseClick(gate().btnCambiaPassword, Qt::LeftButton);
        QVERIFY(change().isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&change()));
    }

    // Appends to whatever the fields hold; callers rely on the change window clearing its fields
    // whenever it is shown.
    void typeChange(const QString &oldText, const QString &newText, const QString &confirm)
    {
        QTest::keyClicks(change().txtPasswordOld, oldText);
        QTest::keyClicks(change().txtPasswordNew, newText);
        QTest::keyClicks(change().txtConferma, confirm);
    }

private slots:
    void init()
    {
        m_shell = std::make_unique<ShellWindows>();
        m_messages = std::make_unique<MessageRecorder>();
        gate().show();
        // Waiting for activation makes the initial focus on txtPassword something the tests can
        // assert.
        QVERIFY(QTest::qWaitForWindowActive(&gate()));
    }

    void cleanup()
    {
        // The recorder is destroyed before the windows.
        m_messages.reset();
        m_shell.reset();
    }

    void gateAtStart()
    {
        // The leading blank in the title is part of the expected text.
        QCOMPARE(gate().windowTitle(), QStringLiteral(" Tornevo - Autenticazione"));
        QCOMPARE(gate().size(), QSize(388, 405));
        // With no close button, leaving the gate is done through Esci, OK or Cambia password.
        QVERIFY(!(gate().windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!gate().cmdOK->isEnabled());
        QCOMPARE(gate().cmdEsci->text(), QStringLiteral("Esci"));
        QCOMPARE(gate().btnCambiaPassword->text(), QStringLiteral("Cambia password"));
        QCOMPARE(gate().txtPassword->echoMode(), QLineEdit::Password);
        QCOMPARE(QApplication::focusWidget(), gate().txtPassword);
        // The highlight frame shows only while txtPassword has focus, as the focus switches just
        // below check.
        QVERIFY(gate().effPassword->isVisible());
        QVERIFY(!m_shell->launcher->isVisible());
        QVERIFY(!change().isVisible());

        // The yellow rectangle follows the focus.
        gate().cmdEsci->setFocus();
        QVERIFY(!gate().effPassword->isVisible());
        gate().txtPassword->setFocus();
        QVERIFY(gate().effPassword->isVisible());

        // The mouse cursors, set once the gate has painted.
        QTRY_COMPARE(gate().cmdOK->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(gate().cmdEsci->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(gate().btnCambiaPassword->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(gate().txtPassword->cursor().shape(), Qt::IBeamCursor);
    }

    void rightPasswordOpensLauncher_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        // Case and surrounding blanks are ignored: "  ToRnEvO   " opens exactly like "tornevo";
        // rows alternate between the OK button and Return.
        QTest::newRow("small letters, OK") << "tornevo" << false;
        QTest::newRow("capitals, Enter") << "TORNEVO" << true;
        QTest::newRow("mixed case and blanks, OK") << "  ToRnEvO   " << false;
        QTest::newRow("mixed case and blanks, Enter") << " tOrNeVo " << true;
    }
    void rightPasswordOpensLauncher()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QTest::keyClicks(gate().txtPassword, typed);
        QVERIFY(gate().cmdOK->isEnabled());
        if (byEnter)
            QTest::keyClick(gate().txtPassword, Qt::Key_Return);
        else
            QTest::mouseClick(gate().cmdOK, Qt::LeftButton);
        // A right password shows no message at all; the launcher replaces the gate.
        QVERIFY(m_messages->shown().isEmpty());
        QVERIFY(m_shell->launcher->isVisible());
        QCOMPARE(m_shell->launcher->windowTitle(), QStringLiteral(" Tornevo"));
        QVERIFY(!gate().isVisible());
    }

    void wrongPassword_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("OK") << false;
        QTest::newRow("Enter") << true;
    }
    void wrongPassword()
    {
        QFETCH(bool, byEnter);
        QTest::keyClicks(gate().txtPassword, QStringLiteral("tornevo1"));
        if (byEnter)
            QTest::keyClick(gate().txtPassword, Qt::Key_Enter);
        else
            QTest::mouseClick(gate().cmdOK, Qt::LeftButton);
        // After a wrong password: one plain message, an emptied field with focus back on it, OK
        // disabled again, and the gate still showing.
        QCOMPARE(m_messages->shown(), plain(kWrongPassword));
        QCOMPARE(gate().txtPassword->text(), QString());
        QCOMPARE(QApplication::focusWidget(), gate().txtPassword);
        QVERIFY(!gate().cmdOK->isEnabled());
        QVERIFY(gate().isVisible());
        QVERIFY(!m_shell->launcher->isVisible());

        // Another try is read afresh, with no lock-out.
        QTest::keyClicks(gate().txtPassword, QStringLiteral("tornevo"));
        QTest::keyClick(gate().txtPassword, Qt::Key_Return);
        QVERIFY(m_shell->launcher->isVisible());
    }

    void blankPasswordDoesNothing()
    {
        QTest::keyClicks(gate().txtPassword, QStringLiteral("   "));
        // Blanks alone count as empty: OK stays disabled and Return shows nothing. One letter
        // enables OK, and Backspace back to the blanks disables it again.
        QVERIFY(!gate().cmdOK->isEnabled());
        QTest::keyClick(gate().txtPassword, Qt::Key_Return);
        QVERIFY(m_messages->shown().isEmpty());
        QVERIFY(gate().isVisible());
        QVERIFY(!m_shell->launcher->isVisible());

        QTest::keyClick(gate().txtPassword, Qt::Key_X);
        QVERIFY(gate().cmdOK->isEnabled());
        QTest::keyClick(gate().txtPassword, Qt::Key_Backspace);
        QVERIFY(!gate().cmdOK->isEnabled());
    }

    void unreadableStore_data()
    {
        QTest::addColumn<QString>("value");
        // One value is not hexadecimal at all; the other is a valid encrypted value with a
        // malformed pair appended. Both must give the read error, not the wrong-password message.
        QTest::newRow("not hexadecimal") << "ZZ12";
        QTest::newRow("bad last pair") << Crypt::Encrypt(QStringLiteral("TORNEVO")) + QStringLiteral("0X");
    }
    void unreadableStore()
    {
        QFETCH(QString, value);
        // Replaces the stored value before the right password is typed, so any failure comes from
        // reading the store.
        m_shell->writeStoreValue(value);
        QTest::keyClicks(gate().txtPassword, QStringLiteral("tornevo"));
        QTest::keyClick(gate().txtPassword, Qt::Key_Return);
        QCOMPARE(m_messages->shown(), plain(kReadError));
        QVERIFY(gate().isVisible());
        QVERIFY(!m_shell->launcher->isVisible());
    }

    // A store that holds no password is the store's fault, not the clerk's: the
    // gate says it cannot read it, and nothing creates or rewrites the store.
    void storeWithoutPasswordIsAReadError_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("bytes");
        // Rows: no file, an empty file, and a file with the [Accesso] section but no key.
        QTest::newRow("missing") << false << QByteArray();
        QTest::newRow("empty") << true << QByteArray();
        QTest::newRow("key missing") << true << QByteArray("[Accesso]\r\n");
    }
    void storeWithoutPasswordIsAReadError()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, bytes);
        // Removes the fixture's store first; for the present rows, the given bytes are then
        // written in its place.
        QVERIFY(QFile::remove(m_shell->storePath()));
        if (present) {
            QFile file(m_shell->storePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QTest::keyClicks(gate().txtPassword, QStringLiteral("tornevo"));
        QTest::mouseClick(gate().cmdOK, Qt::LeftButton);
        QCOMPARE(m_messages->shown(), plain(kReadError));
        QVERIFY(gate().isVisible());

        // The change window must fail the same way: change error, typed text kept, and the store
        // neither created when missing nor rewritten when present, as checked byte for byte.
        m_messages->clear();
        openChangeWindow();
        typeChange(QStringLiteral("tornevo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        QTest::mouseClick(change().cmdOK, Qt::LeftButton);
        QCOMPARE(m_messages->shown(), plain(kChangeError));
        QVERIFY(change().isVisible());
        QCOMPARE(change().txtPasswordOld->text(), QStringLiteral("tornevo"));
        QCOMPARE(QFile::exists(m_shell->storePath()), present);
        if (present)
            QCOMPARE(readFileBytes(m_shell->storePath()), bytes);
    }

    void esciEndsTheProgram()
    {
        // The click on Esci must make runUntilQuit report true, and the gate must be hidden
        // afterwards.
        QVERIFY(runUntilQuit([this]() { QTest::mouseClick(gate().cmdEsci, Qt::LeftButton); }));
        QVERIFY(!gate().isVisible());
    }

    // Enter on a button the user tabbed to presses it, as in any dialog.
    void enterOnAFocusedButtonOfTheGate_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        // Rows mix Return and Enter to show that both keys press a focused button.
        QTest::newRow("OK, Return") << "cmdOK" << int(Qt::Key_Return);
        QTest::newRow("Cambia password, Enter") << "btnCambiaPassword" << int(Qt::Key_Enter);
        QTest::newRow("Esci, Return") << "cmdEsci" << int(Qt::Key_Return);
    }
    void enterOnAFocusedButtonOfTheGate()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QTest::keyClicks(gate().txtPassword, QStringLiteral("tornevo"));
        auto *target = gate().findChild<QPushButton *>(button);
        QVERIFY(target);
        // TabFocusReason gives the button focus as the Tab key would, so Enter acts on that button
        // rather than on the field.
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);
        // Esci is handled apart because it ends the program rather than opening another window.
        if (button == QLatin1String("cmdEsci")) {
            QVERIFY(runUntilQuit([target, key]() { QTest::keyClick(target, Qt::Key(key)); }));
            QVERIFY(!gate().isVisible());
            return;
        }
        // The right password is already typed, so OK opens the launcher; Cambia password opens the
        // change window instead. Either way the gate hides and no message is recorded.
        QTest::keyClick(target, Qt::Key(key));
        QVERIFY(m_messages->shown().isEmpty());
        QVERIFY(!gate().isVisible());
        if (button == QLatin1String("cmdOK"))
            QVERIFY(m_shell->launcher->isVisible());
        else
            QVERIFY(change().isVisible());
    }

    void enterOnAFocusedButtonOfTheChange_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("OK") << "cmdOK";
        QTest::newRow("Chiudi") << "cmdEsci";
    }
    void enterOnAFocusedButtonOfTheChange()
    {
        QFETCH(QString, button);
        openChangeWindow();
        // Snapshot of the store: OK must rewrite it, while Chiudi must leave it byte for byte the
        // same.
        const QByteArray before = readFileBytes(m_shell->storePath());
        typeChange(QStringLiteral("tornevo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        auto *target = change().findChild<QPushButton *>(button);
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_Return);
        QVERIFY(!change().isVisible());
        QVERIFY(gate().isVisible());
        if (button == QLatin1String("cmdOK")) {
            QCOMPARE(m_messages->shown(), plain(kChanged));
            QVERIFY(readFileBytes(m_shell->storePath()) != before);
        } else {
            QVERIFY(m_messages->shown().isEmpty());
            QCOMPARE(readFileBytes(m_shell->storePath()), before);
        }
    }

    void changeWindowOnShow()
    {
        QTest::keyClicks(gate().txtPassword, QStringLiteral("abc"));
        openChangeWindow();
        QVERIFY(!gate().isVisible());
        QCOMPARE(change().windowTitle(), QStringLiteral(" Cambia password"));
        // Fixed size, and Chiudi in place of the gate's Esci.
        QCOMPARE(change().size(), QSize(411, 418));
        QCOMPARE(change().cmdEsci->text(), QStringLiteral("Chiudi"));
        // OK starts disabled, and only the old-password field and its frame show focus.
        QVERIFY(!change().cmdOK->isEnabled());
        QCOMPARE(QApplication::focusWidget(), change().txtPasswordOld);
        QVERIFY(change().effPasswordOld->isVisible());
        QVERIFY(!change().effPasswordNew->isVisible());
        QVERIFY(!change().effConferma->isVisible());

        // Whatever was typed before is gone when the window is shown again.
        typeChange(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        // Hiding and showing again must empty all three fields.
        change().hide();
        change().show();
        QCOMPARE(change().txtPasswordOld->text(), QString());
        QCOMPARE(change().txtPasswordNew->text(), QString());
        QCOMPARE(change().txtConferma->text(), QString());
    }

    void changeOkNeedsAllThree()
    {
        openChangeWindow();
        QTest::keyClicks(change().txtPasswordOld, QStringLiteral("tornevo"));
        QTest::keyClicks(change().txtPasswordNew, QStringLiteral("nuova"));
        QVERIFY(!change().cmdOK->isEnabled());
        // Blanks in the confirmation do not count as filled, so OK stays disabled until real text
        // is typed.
        QTest::keyClicks(change().txtConferma, QStringLiteral("  "));
        QVERIFY(!change().cmdOK->isEnabled());
        QTest::keyClicks(change().txtConferma, QStringLiteral("nuova"));
        QVERIFY(change().cmdOK->isEnabled());
        // Emptying any one of the three fields disables OK again.
        change().txtPasswordOld->clear();
        QVERIFY(!change().cmdOK->isEnabled());
    }

    void enterWalksTheRingAndNeverSubmits()
    {
        openChangeWindow();
        const QByteArray before = readFileBytes(m_shell->storePath());
        typeChange(QStringLiteral("tornevo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        QVERIFY(change().cmdOK->isEnabled());

        change().txtPasswordOld->setFocus();
        // Return in a field moves focus forward: New to Conferma to Old and back to New, wrapping
        // around. At each step the frame follows, and nothing is submitted even though OK is
        // enabled.
        const QList<QPair<QLineEdit *, QFrame *>> ring = {{change().txtPasswordNew, change().effPasswordNew},
                                                          {change().txtConferma, change().effConferma},
                                                          {change().txtPasswordOld, change().effPasswordOld},
                                                          {change().txtPasswordNew, change().effPasswordNew}};
        for (const auto &[edit, rect] : ring) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), edit);
            QVERIFY(rect->isVisible());
        }
        // Focus has ended on New, so the other two frames must be hidden.
        QVERIFY(!change().effConferma->isVisible());
        QVERIFY(!change().effPasswordOld->isVisible());
        QVERIFY(m_messages->shown().isEmpty());
        QVERIFY(change().isVisible());
        QCOMPARE(readFileBytes(m_shell->storePath()), before);
    }

    void successfulChangeBackToTheGate()
    {
        openChangeWindow();
        // The old password is accepted despite its case and blank. The new " Segreta9 " matches
        // the confirmation "Segreta9", so blanks are ignored here, while case is not.
        typeChange(QStringLiteral(" TorNevo"), QStringLiteral(" Segreta9 "), QStringLiteral("Segreta9"));
        QTest::mouseClick(change().cmdOK, Qt::LeftButton);
        QCOMPARE(m_messages->shown(), plain(kChanged));
        QVERIFY(!change().isVisible());
        QVERIFY(gate().isVisible());
        QCOMPARE(gate().txtPassword->text(), QString());
        QVERIFY(QTest::qWaitForWindowActive(&gate()));
        QCOMPARE(QApplication::focusWidget(), gate().txtPassword);

        // Read back through QSettings, the stored value must be exactly 16 uppercase hexadecimal
        // digits.
        const QString value =
            QSettings(m_shell->storePath(), QSettings::IniFormat).value(QStringLiteral("Accesso/Valore")).toString();
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{16}$")).match(value).hasMatch());

        // The old password no longer opens; the new one does, in any case.
        m_messages->clear();
        QTest::keyClicks(gate().txtPassword, QStringLiteral("tornevo"));
        QTest::keyClick(gate().txtPassword, Qt::Key_Return);
        QCOMPARE(m_messages->shown(), plain(kWrongPassword));
        // "sEGRETA9 " opens the gate: case and the trailing blank are ignored.
        QTest::keyClicks(gate().txtPassword, QStringLiteral("sEGRETA9 "));
        QTest::keyClick(gate().txtPassword, Qt::Key_Return);
        // Still one message, the earlier wrong-password one, so success added none.
        QCOMPARE(m_messages->shown().size(), 1);
        QVERIFY(m_shell->launcher->isVisible());
    }

    void confirmationDifferingInCaseIsRefused()
    {
        openChangeWindow();
        const QByteArray before = readFileBytes(m_shell->storePath());
        // "Segreta" against "segreta" is refused. New and confirmation are cleared, the old
        // password is kept, focus moves to New, and the store is untouched.
        typeChange(QStringLiteral("tornevo"), QStringLiteral("Segreta"), QStringLiteral("segreta"));
        QTest::mouseClick(change().cmdOK, Qt::LeftButton);
        QCOMPARE(m_messages->shown(), plain(kNotConfirmed));
        QCOMPARE(change().txtPasswordOld->text(), QStringLiteral("tornevo"));
        QCOMPARE(change().txtPasswordNew->text(), QString());
        QCOMPARE(change().txtConferma->text(), QString());
        QCOMPARE(QApplication::focusWidget(), change().txtPasswordNew);
        QVERIFY(change().isVisible());
        QCOMPARE(readFileBytes(m_shell->storePath()), before);
    }

    void wrongOldPassword()
    {
        openChangeWindow();
        typeChange(QStringLiteral("tornevo2"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        QTest::mouseClick(change().cmdOK, Qt::LeftButton);
        // A wrong old password empties only that field, keeps the new one and puts focus back on
        // it.
        QCOMPARE(m_messages->shown(), plain(kWrongOld));
        QCOMPARE(change().txtPasswordOld->text(), QString());
        QCOMPARE(change().txtPasswordNew->text(), QStringLiteral("nuova"));
        QCOMPARE(QApplication::focusWidget(), change().txtPasswordOld);
        QVERIFY(change().isVisible());
    }

    void changeFailsWhenTheStoreCannotBeUsed()
    {
        // The store is removed and a directory with this name is created in the program folder.
        // The change must then fail with the change error, and all three fields keep their text.
        QVERIFY(QFile::remove(m_shell->storePath()));
        QVERIFY(QDir(m_shell->folder.path()).mkdir(QStringLiteral("unins000.dll")));
        openChangeWindow();
        typeChange(QStringLiteral("tornevo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        QTest::mouseClick(change().cmdOK, Qt::LeftButton);
        QCOMPARE(m_messages->shown(), plain(kChangeError));
        QVERIFY(change().isVisible());
        QCOMPARE(change().txtPasswordOld->text(), QStringLiteral("tornevo"));
        QCOMPARE(change().txtPasswordNew->text(), QStringLiteral("nuova"));
        QCOMPARE(change().txtConferma->text(), QStringLiteral("nuova"));
    }

    void missingProgramFolderHasNoPassword()
    {
        // Points the program folder at a subfolder that does not exist; the change fails, and the
        // folder is not created.
        const QString missing = m_shell->folder.file(QStringLiteral("non/esiste"));
        ProgramFolder::set(missing);
        openChangeWindow();
        typeChange(QStringLiteral("tornevo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        QTest::mouseClick(change().cmdOK, Qt::LeftButton);
        QCOMPARE(m_messages->shown(), plain(kChangeError));
        QVERIFY(!QDir(missing).exists());
    }

    void chiudiReturnsToTheGate()
    {
        // Chiudi returns to the gate with its field emptied and active again; nothing is saved and
        // no message appears.
        QTest::keyClicks(gate().txtPassword, QStringLiteral("qualcosa"));
        openChangeWindow();
        QTest::keyClicks(change().txtPasswordOld, QStringLiteral("tornevo"));
        QTest::mouseClick(change().cmdEsci, Qt::LeftButton);
        QVERIFY(!change().isVisible());
        QVERIFY(gate().isVisible());
        QCOMPARE(gate().txtPassword->text(), QString());
        QVERIFY(QTest::qWaitForWindowActive(&gate()));
        QCOMPARE(QApplication::focusWidget(), gate().txtPassword);
        QVERIFY(m_messages->shown().isEmpty());
    }

    void newPasswordTakesOnlyStorableCharacters()
    {
        openChangeWindow();
        // Typed one key event at a time: QTest only synthesises Latin-1 keys.
        for (const QChar c : QStringLiteral("a€bè")) {
            // A raw key event carrying the character as text. "€" is refused and "è" accepted, so
            // "a€bè" gives "abè".
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(change().txtPasswordNew, &press);
        }
        QCOMPARE(change().txtPasswordNew->text(), QStringLiteral("abè"));
        // Both the new-password field and the confirmation field are capped at 255 characters.
        QCOMPARE(change().txtPasswordNew->maxLength(), 255);
        QCOMPARE(change().txtConferma->maxLength(), 255);
    }
};

QTEST_MAIN(TestPassword)
#include "tst_password.moc"
