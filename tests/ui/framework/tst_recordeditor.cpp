/*
 * Tests the RecordEditor workflow through ProvaEditor, a subclass built on a four-field table
 * whose records are 104 bytes long. Before each test, init creates a temporary program folder, a
 * MessageRecorder that captures messages and can queue answers, and a shown editor. cleanup
 * destroys them in reverse order and clears the WindowRegistry. Tests drive the editor by clicks,
 * keys or direct cmd*Click calls. They then check the bytes read back from Prova.pro, the position
 * label, the hint bar, the hook counters and the messages. Records are written as length-prefixed
 * strings at offsets set by the field widths.
 */
#include "TestSupport.h"
#include "framework/Calendario.h"
#include "framework/Clock.h"
#include "framework/FieldEdit.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordEditor.h"
#include "framework/WindowRegistry.h"
#include "framework/Guida.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// A small archive of its own, unlike any real one, to show the workflow holds
// nothing of a particular editor: 21 + 11 + 31 + 41 = 104 bytes.
constexpr std::array<FieldDef, 4> kProva = { {
    { "Nome", 20 },
    { "Data", 10, FieldKind::Date },
    { "Note", 30 },
    { "File01", 40, FieldKind::Hidden },
} };

// Help for the test editor: a title and two paragraphs; helpButtonShowsTheTopic checks that the
// text starts with the first and ends with the second.
HelpTopic provaHelp() { return { QStringLiteral("Prova"), { QStringLiteral("Primo."), QStringLiteral("Secondo.") } }; }

// Counts each hook call so tests can tell which workflow steps ran; cmdTrovaClick is overridden to
// count instead of searching.
class ProvaEditor : public RecordEditor {
public:
    // Config gives the field table, the archive file name, the window title, the caller tag, the
    // required fields with their warnings in the order they are checked, and the help topic.
    ProvaEditor()
        : RecordEditor(Config { kProva, QStringLiteral("Prova.pro"), QStringLiteral(" Prova"), QStringLiteral("prova"),
            { { "Nome", QStringLiteral("Attenzione: manca il nome.") },
                { "Note", QStringLiteral("Attenzione: mancano le note.") } },
            provaHelp })
    {
        // Places the three visible fields at y = 10, 40 and 70; File01 is hidden and gets no
        // geometry.
        int y = 10;
        for (const char *name : { "Nome", "Data", "Note" }) {
            fieldControl(name)->setGeometry(10, y, 200, 22);
            y += 30;
        }
    }
    // Public so tests read them directly; each is raised only by the override that matches it
    // below.
    int shown = 0;
    int saved = 0;
    int fresh = 0;
    int duplicated = 0;
    int searched = 0;

    void cmdTrovaClick() override { ++searched; }

protected:
    void afterRecordShown() override { ++shown; }
    void afterRecordSaved() override { ++saved; }
    void afterNewRecord() override { ++fresh; }
    void afterDuplicate() override { ++duplicated; }
};

// Writes each field as a length byte plus text at kProva's offsets: Nome at 0, Data at 21 (left
// zero, an empty date), Note at 32, File01 at 63; e.g. "Anna" gets the notes "nota di Anna".
QByteArray provaRecord(const QString &nome, const QString &file = QString())
{
    QByteArray bytes(104, '\0');
    ShortString::put(bytes, 0, 20, nome);
    ShortString::put(bytes, 32, 30, QStringLiteral("nota di ") + nome);
    ShortString::put(bytes, 63, 40, file);
    return bytes;
}

} // namespace

// The record editor workflow on an archive of its own: saving and showing by the
// field table, hooks, the hint bar, the fields' behaviour and file failures.
class TestRecordEditor : public QObject {
    Q_OBJECT

private:
    // Rebuilt for every test by init; the editor is declared last so cleanup can free it before
    // the recorder and folder it may touch.
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<ProvaEditor> m_editor;

    // Field controls are found by object name, "txt" followed by the field name.
    FieldEdit *edit(const char *name) const { return m_editor->findChild<FieldEdit *>(QLatin1String(name)); }
    QString archive() const { return m_folder->file(QStringLiteral("Prova.pro")); }

private slots:
    // The editor is shown and exposed before each test because focus, hint-bar and pointer tests
    // need a real on-screen window.
    void init()
    {
        m_folder = std::make_unique<TempProgramFolder>();
        m_messages = std::make_unique<MessageRecorder>();
        m_editor = std::make_unique<ProvaEditor>();
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
    }

    void cleanup()
    {
        m_editor.reset();
        m_messages.reset();
        m_folder.reset();
        // Drops windows registered during a test, such as the launcher in
        // everyShowingStartsANewSheet.
        WindowRegistry::clear();
    }

    // Field limits follow the table widths, the Date kind is read-only and the Hidden kind becomes
    // an invisible label; every toolbar button has a pointing-hand cursor and fixed sizes.
    void controlsComeFromTheTable()
    {
        QCOMPARE(edit("txtNome")->maxLength(), 20);
        QCOMPARE(edit("txtData")->maxLength(), 10);
        QVERIFY(edit("txtData")->isReadOnly());
        QVERIFY(!edit("txtNote")->isReadOnly());
        auto *hidden = m_editor->findChild<QLabel *>(QStringLiteral("lblFile01"));
        QVERIFY(hidden && !hidden->isVisible());
        QCOMPARE(m_editor->callerTag(), QStringLiteral("prova"));
        QCOMPARE(m_editor->windowTitle(), QStringLiteral(" Prova"));
        for (const char *name :
            { "cmdNuovo", "cmdDuplica", "cmdSalva", "cmdTrova", "cmdFile", "cmdAnteprima", "cmdStampa", "cmdPrimo",
                "cmdIndietro", "cmdAvanti", "cmdUltimo", "cmdEsporta", "cmdGuida", "cmdEsci" }) {
            auto *button = m_editor->findChild<QToolButton *>(QLatin1String(name));
            QVERIFY2(button, name);
            QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        }
        QCOMPARE(m_editor->cmdNuovo->size(), QSize(37, 39));
        QCOMPARE(m_editor->cmdStampa->size(), QSize(148, 32));
        QCOMPARE(m_editor->lblPosizione->size(), QSize(50, 24));
    }

    void saveThenShowThroughTheTable()
    {
        // The spaces around "  Mario " are trimmed on save, so the stored length byte is 5.
        edit("txtNome")->setText(QStringLiteral("  Mario "));
        edit("txtNote")->setText(QStringLiteral("prima"));
        m_editor->setFieldText("File01", QString(60, u'f')); // labels have no limit: cut on writing
        QTest::mouseClick(m_editor->cmdSalva, Qt::LeftButton);
        QCOMPARE(
            m_messages->texts(), QStringList { QStringLiteral("La scheda corrente è stata inserita in archivio.") });
        // The first record saved into an empty archive becomes position 1.
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("1"));
        QCOMPARE(m_editor->saved, 1);
        const QByteArray bytes = readFileBytes(archive());
        QCOMPARE(bytes.size(), 104);
        QCOMPARE(bytes.left(6), QByteArray("\x05Mario"));
        QCOMPARE(bytes.at(21), '\0'); // empty date
        QCOMPARE(bytes.mid(32, 6), QByteArray("\x05prima"));
        QCOMPARE(bytes.mid(63, 2),
            QByteArray("\x28"
                       "f")); // 40 characters kept

        // showRecord puts the given position, here 7, in the label, though the archive holds one
        // record.
        m_editor->showRecord(7, provaRecord(QStringLiteral("Anna"), QStringLiteral("a.pdf")));
        QCOMPARE(edit("txtNome")->text(), QStringLiteral("Anna"));
        QCOMPARE(m_editor->fieldText("File01"), QStringLiteral("a.pdf"));
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("7"));
        QCOMPARE(m_editor->shown, 1);
    }

    // Rows give the typed name and notes, the expected warning and the field that must get focus;
    // a name of only spaces counts as missing, and the name is checked before the notes.
    void requiredFieldsInTheirOrder_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("focused");
        QTest::newRow("both missing") << ""
                                      << ""
                                      << "Attenzione: manca il nome."
                                      << "txtNome";
        QTest::newRow("blank name") << "   "
                                    << "x"
                                    << "Attenzione: manca il nome."
                                    << "txtNome";
        QTest::newRow("notes missing") << "Mario"
                                       << " "
                                       << "Attenzione: mancano le note."
                                       << "txtNote";
    }

    void requiredFieldsInTheirOrder()
    {
        QFETCH(QString, nome);
        QFETCH(QString, note);
        QFETCH(QString, warning);
        QFETCH(QString, focused);
        // The window is made active so focus can land; focus starts on txtData so the check proves
        // the failed save moved it.
        QApplication::setActiveWindow(m_editor.get());
        edit("txtNome")->setText(nome);
        edit("txtNote")->setText(note);
        edit("txtData")->setFocus();
        m_editor->cmdSalvaClick();
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Warning);
        QCOMPARE(m_messages->last(), warning);
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        // A failed check writes nothing and assigns no position.
        QCOMPARE(readFileBytes(archive()).size(), 0);
        QVERIFY(m_editor->lblPosizione->text().isEmpty());
    }

    // Duplicating an unsaved sheet only warns. Once record 2 is shown, duplicating keeps the
    // visible fields but empties hidden File01 and the position, so the next save appends a new
    // record.
    void duplicateEmptiesHiddenFieldsAndPosition()
    {
        m_editor->cmdDuplicaClick();
        QCOMPARE(m_messages->last(),
            QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è "
                           "stata inserita in archivio."));
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Warning);
        QCOMPARE(m_editor->duplicated, 0);

        m_editor->showRecord(2, provaRecord(QStringLiteral("Anna"), QStringLiteral("a.pdf")));
        m_messages->clear();
        m_editor->cmdDuplicaClick();
        QCOMPARE(m_messages->texts(),
            QStringList { QStringLiteral("E' ora possibile apportare le proprie modifiche "
                                         "alla scheda corrente.\n\r\n\rAl termine premere "
                                         "Salva per inserire la scheda in archivio.") });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Information);
        QCOMPARE(edit("txtNome")->text(), QStringLiteral("Anna"));
        QCOMPARE(m_editor->fieldText("File01"), QString());
        QCOMPARE(m_editor->lblPosizione->text(), QString());
        QCOMPARE(m_editor->duplicated, 1);
    }

    void hintBarStartsReady()
    {
        // A separate editor, never shown, so no pointer movement has touched its hint bar.
        const ProvaEditor fresh;
        QCOMPARE(fresh.panInfo->text(), QStringLiteral("Pronto per registrare una nuova scheda..."));
    }

    void hintBar_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("hint");
        QTest::newRow("nuovo") << "cmdNuovo"
                               << "Prepara la schermata per l'inserimento di una nuova scheda.";
        QTest::newRow("duplica") << "cmdDuplica"
                                 << "Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati "
                                    "correnti.";
        QTest::newRow("salva") << "cmdSalva"
                               << "Salva la scheda in archivio.";
        QTest::newRow("trova") << "cmdTrova"
                               << "Trova una scheda in archivio.";
        QTest::newRow("file") << "cmdFile"
                              << "Allega file alla scheda.";
        QTest::newRow("anteprima") << "cmdAnteprima"
                                   << "Visualizza l'anteprima di stampa della scheda.";
        QTest::newRow("stampa") << "cmdStampa"
                                << "Stampa la scheda.";
        QTest::newRow("primo") << "cmdPrimo"
                               << "Visualizza la prima scheda in archivio.";
        QTest::newRow("indietro") << "cmdIndietro"
                                  << "Visualizza la scheda precedente in archivio.";
        QTest::newRow("avanti") << "cmdAvanti"
                                << "Visualizza la scheda successiva in archivio.";
        QTest::newRow("ultimo") << "cmdUltimo"
                                << "Visualizza l'ultima scheda in archivio.";
        QTest::newRow("esporta") << "cmdEsporta"
                                 << "Esporta archivio in Excel.";
        QTest::newRow("guida") << "cmdGuida"
                               << "Visualizza la guida in linea.";
        QTest::newRow("esci") << "cmdEsci"
                              << "Esci da questa schermata.";
    }

    void hintBar()
    {
        QFETCH(QString, button);
        QFETCH(QString, hint);
        // The button is looked up by its object name from the data row.
        auto *target = m_editor->findChild<QToolButton *>(button);
        pointerOver(target);
        QCOMPARE(m_editor->panInfo->text(), hint);
        // Over a field nothing changes; over the window's background the bar empties.
        pointerOver(edit("txtNote"));
        // Moving from one field to another keeps the last button hint.
        pointerOver(edit("txtNome"));
        QCOMPARE(m_editor->panInfo->text(), hint);
        QWidget *area = edit("txtNome")->parentWidget();
        // The bottom-right corner of the field area lies clear of the fields, which the
        // constructor puts no further than x = 210 and y = 92.
        pointerOver(area, QPoint(area->width() - 5, area->height() - 5));
        QCOMPARE(m_editor->panInfo->text(), QString());
    }

    // The focused field turns yellow and the others take another background, with a border from
    // the style sheet; Return and Enter both move focus to the next field.
    void colouringAndEnterChain()
    {
        QApplication::setActiveWindow(m_editor.get());
        QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
        // A new sheet has the focus in the first field.
        QTRY_COMPARE(QApplication::focusWidget(), edit("txtNome"));
        QCOMPARE(edit("txtNome")->background(), QColor(0xFF, 0xFF, 0x00));
        QCOMPARE(edit("txtNote")->background(), QColor(0xF0, 0xF8, 0xFF));
        QVERIFY(edit("txtNome")->styleSheet().contains(QStringLiteral("#87ceeb")));
        QTest::keyClick(edit("txtNome"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), edit("txtData"));
        QCOMPARE(edit("txtNome")->background(), QColor(0xF0, 0xF8, 0xFF));
        QTest::keyClick(edit("txtData"), Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), edit("txtNote"));
        // The last field goes back to the first, past the hidden one; Enter never saves.
        QTest::keyClick(edit("txtNote"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), edit("txtNome"));
        QVERIFY(m_messages->shown().isEmpty());
    }

    void dateFieldKeys()
    {
        // The date field is read-only: a printable key opens the picker, and Backspace or Delete
        // clears the date.
        FieldEdit *date = edit("txtData");
        date->setText(QStringLiteral("01/02/2024"));
        // Installed before the key press so the callback catches the picker and cancels it.
        whenModalShown([](QWidget *modal) { qobject_cast<TfrmCalendario *>(modal)->btnAnnulla->click(); });
        QTest::keyClicks(date, QStringLiteral("7")); // opens the picker; Annulla leaves the field
        QCOMPARE(date->text(), QStringLiteral("01/02/2024"));
        QTest::keyClick(date, Qt::Key_Backspace);
        QCOMPARE(date->text(), QString());
        date->setText(QStringLiteral("01/02/2024"));
        QTest::keyClick(date, Qt::Key_Delete);
        QCOMPARE(date->text(), QString());
    }

    // The picker's memory label carries a tag naming the editor and the field, here prova_data.
    void otherKeysOpenThePickerWithTheFieldTag()
    {
        QString tag;
        int opened = 0;
        auto cancelPicker = [&](QWidget *modal) {
            auto *picker = qobject_cast<TfrmCalendario *>(modal);
            QVERIFY(picker);
            ++opened;
            tag = picker->lblMemory->text();
            picker->btnAnnulla->click();
        };
        FieldEdit *date = edit("txtData");
        whenModalShown(cancelPicker);
        // A letter key opens the picker once.
        QTest::keyClick(date, Qt::Key_A);
        QCOMPARE(opened, 1);
        QCOMPARE(tag, QStringLiteral("prova_data"));
        // A modifier on its own does not open it.
        QTest::keyClick(date, Qt::Key_Shift);
        QCOMPARE(opened, 1);
        // Installed again before F5 so the picker F5 opens is cancelled as well.
        whenModalShown(cancelPicker);
        QTest::keyClick(date, Qt::Key_F5);
        QCOMPARE(opened, 2);
    }

    // Ten rows: five actions, each tried with the archive name taken by a directory and with a
    // program folder that does not exist.
    void fileFailures_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("directory"); // archive name taken by a directory, else a missing folder
        for (const char *action : { "primo", "indietro", "avanti", "ultimo", "salva" }) {
            QTest::newRow(qPrintable(QStringLiteral("%1 missing folder").arg(QLatin1String(action))))
                << QString::fromLatin1(action) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 directory").arg(QLatin1String(action))))
                << QString::fromLatin1(action) << true;
        }
    }

    void fileFailures()
    {
        QFETCH(QString, action);
        QFETCH(bool, directory);
        // A directory named Prova.pro cannot be opened as the archive; otherwise the program
        // folder points at a path that was never created.
        if (directory)
            QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("Prova.pro")));
        else
            ProgramFolder::set(m_folder->file(QStringLiteral("non/esiste")));
        // Record 2 is shown first so the test can prove a failed step leaves the sheet, the
        // position and the shown count as they were.
        m_editor->showRecord(2, provaRecord(QStringLiteral("Anna")));
        const int shownBefore = m_editor->shown;
        if (action == u"primo")
            m_editor->cmdPrimoClick();
        else if (action == u"indietro")
            m_editor->cmdIndietroClick();
        else if (action == u"avanti")
            m_editor->cmdAvantiClick();
        else if (action == u"ultimo")
            m_editor->cmdUltimoClick();
        else
            m_editor->cmdSalvaClick();
        // Exactly one error message, whichever of the five actions failed.
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Error);
        QCOMPARE(m_messages->last(),
            QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di "
                           "possedere i privilegi di scrittura nella cartella di installazione del programma."));
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("2"));
        QCOMPARE(edit("txtNome")->text(), QStringLiteral("Anna"));
        QCOMPARE(m_editor->shown, shownBefore);
        QCOMPARE(m_editor->saved, 0);
    }

    // A position label that is not a number makes save, next and previous each fail with the
    // access message, and the archive keeps only Anna's bytes.
    void positionLabelThatIsNoNumber()
    {
        RecordFile(archive(), 104).append(provaRecord(QStringLiteral("Anna")));
        edit("txtNome")->setText(QStringLiteral("Mario"));
        edit("txtNote")->setText(QStringLiteral("x"));
        m_editor->lblPosizione->setText(QStringLiteral("due"));
        m_editor->cmdSalvaClick();
        m_editor->cmdAvantiClick();
        m_editor->cmdIndietroClick();
        QCOMPARE(m_messages->texts(), QStringList(3, RecordFile::accessMessage()));
        QCOMPARE(readFileBytes(archive()), provaRecord(QStringLiteral("Anna")));
    }

    void everyShowingStartsANewSheet()
    {
        // Building the editor already started one new sheet.
        QCOMPARE(m_editor->fresh, 1);
        m_editor->showRecord(3, provaRecord(QStringLiteral("Anna"), QStringLiteral("a.pdf")));
        auto *launcher = new QWidget;
        launcher->setObjectName(QStringLiteral("frmAvvio"));
        // Registered as frmAvvio so that Esci finds the window and shows it.
        WindowRegistry::add(launcher->objectName(), launcher);
        QTest::mouseClick(m_editor->cmdEsci, Qt::LeftButton);
        // Esci hides the editor and shows the launcher; showing the editor again starts a fresh
        // sheet, so fresh reaches 2 and the fields and position are empty.
        QVERIFY(!m_editor->isVisible());
        QVERIFY(launcher->isVisible());
        m_editor->show();
        QCOMPARE(m_editor->fresh, 2);
        QCOMPARE(edit("txtNome")->text(), QString());
        QCOMPARE(m_editor->fieldText("File01"), QString());
        QCOMPARE(m_editor->lblPosizione->text(), QString());
        // Deleted here; the registry entry goes in cleanup.
        delete launcher;
    }

    // Every step that would replace a sheet holding changes asks first: Sì saves
    // and goes on, No goes on, Annulla stays. Record 2 of three is shown and its
    // name retyped.
    void unsavedChangesAsk_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("position"); // after the step went on
        // Position expected after each step goes on: nuovo leaves none, indietro from 2 goes to 1,
        // avanti to 3, scelta shows record 1, and the closing steps keep 2.
        const struct {
            const char *step;
            const char *position;
        } steps[] = { { "nuovo", "" }, { "primo", "1" }, { "indietro", "1" }, { "avanti", "3" }, { "ultimo", "3" },
            { "scelta", "1" }, { "chiudi", "2" }, { "esci", "2" }, { "esc", "2" } };
        const struct {
            const char *name;
            Messages::Answer answer;
        } answers[] = { { "Sì", Messages::Yes }, { "No", Messages::No }, { "Annulla", Messages::Cancel } };
        // Nine steps times three answers give 27 rows.
        for (const auto &step : steps)
            for (const auto &answer : answers)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(step.step), QString::fromUtf8(answer.name))))
                    << QString::fromLatin1(step.step) << int(answer.answer) << QString::fromLatin1(step.position);
    }

    void unsavedChangesAsk()
    {
        QFETCH(QString, step);
        QFETCH(int, answer);
        QFETCH(QString, position);
        // Three records are appended directly; from a new sheet the first Avanti shows record 1
        // and the second shows record 2.
        RecordFile file(archive(), 104);
        for (const char *name : { "Anna", "Bruno", "Carlo" })
            file.append(provaRecord(QString::fromLatin1(name)));
        const QByteArray before = readFileBytes(archive());
        m_editor->cmdAvantiClick();
        m_editor->cmdAvantiClick();
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("2"));
        QVERIFY(m_messages->shown().isEmpty());
        // Retyping the name by keys makes the sheet differ from the record that was loaded.
        edit("txtNome")->clear();
        QTest::keyClicks(edit("txtNome"), QStringLiteral("Dario"));
        QVERIFY(m_editor->hasUnsavedChanges());

        // The queued answer is given to the next question.
        m_messages->answerNext(Messages::Answer(answer));
        if (step == u"nuovo")
            QTest::mouseClick(m_editor->cmdNuovo, Qt::LeftButton);
        else if (step == u"primo")
            QTest::mouseClick(m_editor->cmdPrimo, Qt::LeftButton);
        else if (step == u"indietro")
            QTest::mouseClick(m_editor->cmdIndietro, Qt::LeftButton);
        else if (step == u"avanti")
            QTest::mouseClick(m_editor->cmdAvanti, Qt::LeftButton);
        else if (step == u"ultimo")
            QTest::mouseClick(m_editor->cmdUltimo, Qt::LeftButton);
        else if (step == u"scelta")
            m_editor->showRecord(1, provaRecord(QStringLiteral("Anna")));
        else if (step == u"chiudi")
            m_editor->close();
        else if (step == u"esc")
            QTest::keyClick(edit("txtNome"), Qt::Key_Escape);
        else
            QTest::mouseClick(m_editor->cmdEsci, Qt::LeftButton);

        // The first message is always the save question, whatever the step.
        QCOMPARE(m_messages->shown().constFirst(),
            qMakePair(Messages::Kind::QuestionWithCancel, QStringLiteral("Salvare le modifiche alla scheda corrente?")));
        const bool closing = step == u"chiudi" || step == u"esci" || step == u"esc";
        // Annulla: no further message, the sheet keeps Dario at position 2, the window stays and
        // the archive is untouched.
        if (answer == Messages::Cancel) {
            QCOMPARE(m_messages->shown().size(), 1);
            QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("2"));
            QCOMPARE(edit("txtNome")->text(), QStringLiteral("Dario"));
            QVERIFY(m_editor->isVisible());
            QCOMPARE(readFileBytes(archive()), before);
            return;
        }
        if (answer == Messages::Yes) {
            QCOMPARE(m_messages->texts().mid(1),
                QStringList { QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.") });
            // Record 2 starts at byte 104, and its name is now Dario.
            QCOMPARE(readFileBytes(archive()).mid(104, 6), QByteArray("\x05" "Dario"));
        } else {
            QCOMPARE(m_messages->shown().size(), 1);
            QCOMPARE(readFileBytes(archive()), before);
        }
        QCOMPARE(m_editor->isVisible(), !closing);
        QCOMPARE(m_editor->lblPosizione->text(), position);
        // A window closed without saving empties its sheet on the next showing.
        QCOMPARE(m_editor->hasUnsavedChanges(), closing && answer == Messages::No);
    }

    // Loading, emptying, duplicating and saving leave a sheet with nothing to ask
    // about, and so does typing back what was loaded.
    void noQuestionWithoutChanges()
    {
        // Two records, both with an attachment.
        RecordFile file(archive(), 104);
        for (const char *name : { "Anna", "Bruno" })
            file.append(provaRecord(QString::fromLatin1(name), QStringLiteral("a.pdf")));
        m_editor->cmdUltimoClick();
        m_editor->cmdIndietroClick();
        m_editor->showRecord(2, file.read(1));
        m_editor->cmdDuplicaClick();
        m_editor->cmdNuovoClick();
        m_editor->cmdPrimoClick();
        edit("txtNome")->clear();
        // "Anna " matches the loaded name once trimmed, so this change is not one to ask about.
        QTest::keyClicks(edit("txtNome"), QStringLiteral("Anna "));
        m_editor->cmdAvantiClick();
        // Notes typed here are saved by the next Save, so the following Nuovo and close have
        // nothing to ask about.
        QTest::keyClicks(edit("txtNote"), QStringLiteral(" nuova"));
        m_editor->cmdSalvaClick();
        m_editor->cmdNuovoClick();
        m_editor->close();
        // Any save question shown during the run fails the test and reports its text.
        for (const auto &[kind, text] : m_messages->shown())
            QVERIFY2(kind != Messages::Kind::QuestionWithCancel, qPrintable(text));
        QVERIFY(!m_editor->isVisible());
    }

    // An attachment put in by the attach window and changes typed before
    // duplicating count as changes, like a typed field.
    void changesThatAreNotTyped_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("attachment") << "allegato";
        QTest::newRow("typed before duplicating") << "duplica";
    }

    // Each row makes one change that is not typed into the current fields, then Nuovo must still
    // ask.
    void changesThatAreNotTyped()
    {
        QFETCH(QString, change);
        RecordFile(archive(), 104).append(provaRecord(QStringLiteral("Anna")));
        m_editor->cmdPrimoClick();
        if (change == u"allegato") {
            // Setting the hidden attachment field through code counts as a change.
            m_editor->setFieldText("File01", QStringLiteral("fattura.pdf"));
        } else {
            // Notes typed before duplicating stay unsaved on the duplicate.
            QTest::keyClicks(edit("txtNote"), QStringLiteral(" bis"));
            m_editor->cmdDuplicaClick();
        }
        // Earlier messages, such as the duplicate notice, are cleared so that only the question
        // remains.
        m_messages->clear();
        m_messages->answerNext(Messages::Cancel);
        m_editor->cmdNuovoClick();
        QCOMPARE(m_messages->texts(), QStringList { QStringLiteral("Salvare le modifiche alla scheda corrente?") });
    }

    // Sì runs the normal save: when its checks stop it, the step does not happen.
    // A new sheet saved on the way is appended, and the step goes on from there.
    void saveOnTheWay()
    {
        RecordFile file(archive(), 104);
        file.append(provaRecord(QStringLiteral("Anna")));
        // The sheet is new, with no position, and only a name is typed.
        QTest::keyClicks(edit("txtNome"), QStringLiteral("Bruno"));
        m_messages->answerNext(Messages::Yes);
        m_editor->cmdAvantiClick();
        // Sì runs the normal save, which stops on the missing notes: Avanti does not happen, and
        // the sheet and archive stay as they were.
        QCOMPARE(m_messages->texts(),
            QStringList({ QStringLiteral("Salvare le modifiche alla scheda corrente?"),
                QStringLiteral("Attenzione: mancano le note.") }));
        QCOMPARE(edit("txtNome")->text(), QStringLiteral("Bruno"));
        QCOMPARE(m_editor->lblPosizione->text(), QString());
        QCOMPARE(file.count(), 1);

        QTest::keyClicks(edit("txtNote"), QStringLiteral("nota"));
        m_messages->clear();
        m_messages->answerNext(Messages::Yes);
        m_editor->cmdAvantiClick();
        QCOMPARE(m_messages->texts(),
            QStringList({ QStringLiteral("Salvare le modifiche alla scheda corrente?"),
                QStringLiteral("La scheda corrente è stata inserita in archivio.") }));
        // This time the save appends the sheet as record 2.
        QCOMPARE(file.count(), 2);
        // Saved as the last record: Next has nowhere to go.
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("2"));
        QCOMPARE(edit("txtNome")->text(), QStringLiteral("Bruno"));
        m_messages->clear();
        // The sheet was just saved, so Primo asks nothing.
        m_editor->cmdPrimoClick();
        QVERIFY(m_messages->shown().isEmpty());
        QCOMPARE(edit("txtNome")->text(), QStringLiteral("Anna"));
    }

    // The usual keys work from any field, the read-only date field included.
    void keys_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("outcome"); // the position shown after, or what happened
        // Each key row gives the key, its modifiers and the expected outcome.
        const struct {
            const char *name;
            int key;
            Qt::KeyboardModifiers modifiers;
            const char *outcome;
        } keys[] = {
            { "Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, "1" },
            { "Ctrl+End", Qt::Key_End, Qt::ControlModifier, "3" },
            { "PgUp", Qt::Key_PageUp, Qt::NoModifier, "1" },
            { "PgDown", Qt::Key_PageDown, Qt::NoModifier, "3" },
            { "Ctrl+N", Qt::Key_N, Qt::ControlModifier, "" },
            { "Ctrl+S", Qt::Key_S, Qt::ControlModifier, "saved" },
            { "Ctrl+F", Qt::Key_F, Qt::ControlModifier, "search" },
            { "F1", Qt::Key_F1, Qt::NoModifier, "help" },
            { "Esc", Qt::Key_Escape, Qt::NoModifier, "closed" },
        };
        // Nine keys tried from each of two fields give 18 rows.
        for (const char *field : { "txtNome", "txtData" })
            for (const auto &key : keys)
                QTest::newRow(qPrintable(QStringLiteral("%1 in %2").arg(QLatin1String(key.name), QLatin1String(field))))
                    << QString::fromLatin1(field) << key.key << int(key.modifiers) << QString::fromLatin1(key.outcome);
    }

    void keys()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, outcome);
        RecordFile file(archive(), 104);
        for (const char *name : { "Anna", "Bruno", "Carlo" })
            file.append(provaRecord(QString::fromLatin1(name)));
        // Starting from record 2 of three lets the Home, End and page keys move either way: PgUp
        // and Ctrl+Home land on 1, PgDown and Ctrl+End on 3.
        m_editor->cmdAvantiClick();
        m_editor->cmdAvantiClick();
        QApplication::setActiveWindow(m_editor.get());
        QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
        FieldEdit *target = edit(qPrintable(field));
        target->setFocus();
        QVERIFY(target->hasFocus());

        // Whatever window the key opens is closed again soon after; the help
        // window is the only one expected (no date picker).
        QString helpTitle;
        int modals = 0;
        // Fires 50 ms later, inside the event loop of any modal window the key opened, and closes
        // it; the 80 ms wait lets it fire when nothing opened.
        QTimer::singleShot(50, [&]() {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ++modals;
                if (auto *help = qobject_cast<TfrmGuida *>(modal))
                    helpTitle = help->lblTitolo->text();
                modal->close();
            }
        });
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTest::qWait(80);
        // Only F1 may open a window, the help, and its title must be the topic's.
        QCOMPARE(modals, outcome == u"help" ? 1 : 0);
        QCOMPARE(helpTitle, outcome == u"help" ? QStringLiteral("Prova") : QString());
        // Ctrl+S on the unchanged record 2 still saves and reports it.
        if (outcome == u"saved")
            QCOMPARE(m_messages->texts(),
                QStringList { QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.") });
        else
            QVERIFY(m_messages->shown().isEmpty());
        QCOMPARE(m_editor->searched, outcome == u"search" ? 1 : 0);
        QCOMPARE(m_editor->isVisible(), outcome != u"closed");
        // An empty or numeric outcome is the expected position; the other outcomes must leave
        // position 2.
        if (outcome.isEmpty() || outcome.at(0).isDigit())
            QCOMPARE(m_editor->lblPosizione->text(), outcome);
        else
            QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("2"));
    }

    void helpButtonShowsTheTopic()
    {
        // helpShownBy clicks the button and captures whether help opened, with its title and text.
        const ShownHelp help = helpShownBy(m_editor->cmdGuida);
        QVERIFY(help.shown);
        QCOMPARE(help.title, QStringLiteral("Prova"));
        QVERIFY(help.text.startsWith(QStringLiteral("Primo.")));
        QVERIFY(help.text.endsWith(QStringLiteral("Secondo.")));
    }
};

QTEST_MAIN(TestRecordEditor)
#include "tst_recordeditor.moc"
