/*
 * Drives the attach window TfrmAllegaCartella through Qt Test. Before each test, init builds a
 * fresh program folder, a separate temporary folder for the user's files, a recorder of shown
 * messages, a caller widget with six labels, and a window built on that caller. File choice and
 * file opening go through hooks installed in init: the chooser logs each request and returns
 * m_choice, and the opener logs targets in g_opened, so no dialog or outside program runs. Each
 * test sets m_choice and clicks a window button, then checks the messages, the slot's text, the
 * files in Documenti_Allegati and the caller's labels.
 */
#include "TestSupport.h"
#include "drivers/Anagrafica.h"
#include "fleet/Autoparco.h"
#include "trips/Servizi.h"
#include "framework/AllegaCartella.h"
#include "framework/Attachments.h"
#include "framework/FieldEdit.h"
#include "framework/FileDialogs.h"
#include "framework/OpenURL.h"
#include "framework/SourceFile.h"
#include "PipeWatchdog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Targets handed to the opener hook, in call order; init clears it so each test sees only its own
// opens.
QStringList g_opened;
void recordOpen(const QString &target) { g_opened.append(target); }

// Exact text of the question asked when a file of the same name already sits in the attachments
// folder; tests compare message lists against it verbatim, CRLFs included.
const QString kOverwrite
    = QStringLiteral("Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso nome.\r\n\r\n"
                     "Si vuole sovrascrivere il file esistente?");

// Stands in for an editor: the six hidden labels an attach window fills.
class FakeEditor : public QWidget {
public:
    // Creates the three file labels and the three description labels, named as the window looks
    // them up, all as children so they die with this widget.
    FakeEditor()
    {
        for (const char *name : { "lblFile01", "lblFile02", "lblFile03", "lblDesc01", "lblDesc02", "lblDesc03" }) {
            auto *label = new QLabel(this);
            label->setObjectName(QString::fromLatin1(name));
        }
    }
    // Looks a label up by object name; returns null for a name not created in the constructor.
    QLabel *label(const QString &name) const { return findChild<QLabel *>(name); }
};

// QVERIFY inside a void helper only returns from the helper, so a failed open marks the test
// failed but lets the caller carry on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// The attach window: copying into Documenti_Allegati (never a half copy, never
// outside the folder), opening, clearing, and applying into the caller's labels.
class TestAllegaCartella : public QObject {
    Q_OBJECT

private:
    // Program folder whose Documenti_Allegati subfolder is what Attachments::folder() and
    // attached() point at during the test.
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<FakeEditor> m_caller;
    std::unique_ptr<TfrmAllegaCartella> m_window;
    std::unique_ptr<QTemporaryDir> m_elsewhere; // where the user's files lie
    // Every request the chooser received, so tests can check the dialog's kind, title and filter
    // and how many times it was asked.
    QList<FileDialogs::Request> m_requests;
    // Path the chooser returns for the next request.
    QString m_choice;

    // Full path a bare name would have inside the attachments folder; it is not checked, so it
    // also builds escaping paths like "../x" for the refusal tests.
    QString attached(const QString &name) const { return m_folder->file(QStringLiteral("Documenti_Allegati/") + name); }
    // Writes a source file outside the program folder and returns its path, ready to be put in
    // m_choice.
    QString userFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_elsewhere->filePath(name);
        writeFile(path, bytes);
        return path;
    }

private slots:
    // The window is built after both hooks are in place, so nothing it does at construction can
    // reach a real dialog or opener.
    void init()
    {
        m_folder = std::make_unique<TempProgramFolder>();
        m_elsewhere = std::make_unique<QTemporaryDir>();
        m_messages = std::make_unique<MessageRecorder>();
        g_opened.clear();
        TMisc::setOpener(&recordOpen);
        m_requests.clear();
        m_choice.clear();
        FileDialogs::setChooser([this](const FileDialogs::Request &request) {
            m_requests.append(request);
            return m_choice;
        });
        m_caller = std::make_unique<FakeEditor>();
        m_window = std::make_unique<TfrmAllegaCartella>(m_caller.get());
        // Starts each test with a tag that apply accepts, so only tests that change the tag see a
        // refused apply.
        m_window->lblMemory->setText(QStringLiteral("anagrafica"));
    }

    // The window is destroyed before the caller it was constructed with, so it never outlives that
    // widget; the hooks are then removed so no later test sees a lambda that captures this test
    // object.
    void cleanup()
    {
        m_window.reset();
        m_caller.reset();
        FileDialogs::setChooser({});
        TMisc::setOpener(nullptr);
        m_messages.reset();
        m_folder.reset();
    }

    // The open button tracks the slot's text after trimming: two blanks leave it disabled, "a.pdf"
    // enables it, and the clear button empties the text and disables it again.
    void windowAndOpenButtons()
    {
        QCOMPARE(m_window->objectName(), QStringLiteral("frmAllegaCartella"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral(" Allega file"));
        QCOMPARE(m_window->btnApplica->text(), QStringLiteral("Applica e chiudi"));
        QCOMPARE(m_window->btnAnnulla->text(), QStringLiteral("Annulla"));
        QCOMPARE(m_window->btnSfoglia02->text(), QStringLiteral("Sfoglia..."));
        QVERIFY(m_window->txtFile01->isReadOnly());
        QVERIFY(!m_window->btnApri01->isEnabled());
        m_window->txtFile01->setText(QStringLiteral("  "));
        QVERIFY(!m_window->btnApri01->isEnabled());
        m_window->txtFile01->setText(QStringLiteral("a.pdf"));
        QVERIFY(m_window->btnApri01->isEnabled());
        QVERIFY(!m_window->btnApri02->isEnabled());
        m_window->imgCancella01->click();
        QCOMPARE(m_window->txtFile01->text(), QString());
        QVERIFY(!m_window->btnApri01->isEnabled());
    }

    // run() opens the window modally; whenModalShown reads what it shows and cancels so run
    // returns. The caller's "  patente.pdf " and " Patente " arrive trimmed, the empty slot 1
    // stays empty, and the tag passed to run lands in lblMemory.
    void runFillsTheSlotsFromTheCaller()
    {
        m_caller->label(QStringLiteral("lblFile02"))->setText(QStringLiteral("  patente.pdf "));
        m_caller->label(QStringLiteral("lblDesc02"))->setText(QStringLiteral(" Patente "));
        QString tag;
        QStringList shown;
        whenModalShown([&](QWidget *modal) {
            auto *window = qobject_cast<TfrmAllegaCartella *>(modal);
            QVERIFY(window);
            tag = window->lblMemory->text();
            shown << window->txtFile01->text() << window->txtFile02->text() << window->txtDesc02->text();
            QVERIFY(window->btnApri02->isEnabled() && !window->btnApri01->isEnabled());
            window->btnAnnulla->click();
        });
        TfrmAllegaCartella::run(m_caller.get(), QStringLiteral("servizi"));
        QCOMPARE(tag, QStringLiteral("servizi"));
        QCOMPARE(shown, (QStringList { QString(), QStringLiteral("patente.pdf"), QStringLiteral("Patente") }));
    }

    // The name keeps its blank and digits. The folder does not exist beforehand, so the copy must
    // create it, and afterwards it must hold only the copied file.
    void browseCopiesIntoANewFolder()
    {
        m_choice = userFile(QStringLiteral("Contratto 2026.pdf"), "contratto");
        m_window->btnSfoglia03->click();
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests[0].kind, FileDialogs::Request::Kind::Open);
        QCOMPARE(m_requests[0].title, QStringLiteral("Selezionare il file da allegare:"));
        QCOMPARE(m_requests[0].filter, QStringLiteral("Tutti i file (*.*)|*.*"));
        QCOMPARE(m_window->txtFile03->text(), QStringLiteral("Contratto 2026.pdf"));
        QCOMPARE(readFileBytes(attached(QStringLiteral("Contratto 2026.pdf"))), QByteArray("contratto"));
        QVERIFY(m_messages->shown().isEmpty());
        // No temporary file is left beside it.
        QCOMPARE(QDir(Attachments::folder()).entryList(QDir::Files), QStringList { QStringLiteral("Contratto 2026.pdf") });
    }

    // With m_choice as init left it, no file is chosen: the slot keeps its old name and the
    // attachments folder is not even created.
    void cancelledDialogChangesNothing()
    {
        m_window->txtFile01->setText(QStringLiteral("vecchio.pdf"));
        m_window->btnSfoglia01->click();
        QCOMPARE(m_window->txtFile01->text(), QStringLiteral("vecchio.pdf"));
        QVERIFY(!QDir(Attachments::folder()).exists());
    }

    // Both rows ask the same question. Only the answer decides whether the folder ends up with the
    // new bytes or keeps the old ones.
    void sameNameAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QByteArray>("inFolder");
        QTest::newRow("yes replaces") << true << QByteArray("nuovo");
        QTest::newRow("no keeps and names the old") << false << QByteArray("vecchio");
    }

    // Either way the slot shows doc.pdf, because after a refusal the file already in the folder
    // goes by that name.
    void sameNameAsks()
    {
        QFETCH(bool, yes);
        QFETCH(QByteArray, inFolder);
        QDir().mkpath(Attachments::folder());
        writeFile(attached(QStringLiteral("doc.pdf")), "vecchio");
        m_choice = userFile(QStringLiteral("doc.pdf"), "nuovo");
        m_messages->answerNext(yes);
        m_window->btnSfoglia01->click();
        QCOMPARE(m_messages->texts(), QStringList { kOverwrite });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Question);
        QCOMPARE(m_window->txtFile01->text(), QStringLiteral("doc.pdf"));
        QCOMPARE(readFileBytes(attached(QStringLiteral("doc.pdf"))), inFolder);
    }

    // A copy that fails says so, keeps the slot's old name and leaves the file
    // already in the folder as it was.
    void failedCopy_data()
    {
        // Three ways to fail: the chosen file is missing; a plain file occupies the folder's path,
        // so it cannot be made; a folder occupies the target file's path.
        QTest::addColumn<QString>("how");
        QTest::newRow("source unreadable") << "source";
        QTest::newRow("folder cannot be made") << "folder";
        QTest::newRow("destination cannot be written") << "destination";
    }

    void failedCopy()
    {
        QFETCH(QString, how);
        const QString name = QStringLiteral("doc.pdf");
        if (how == QLatin1String("source")) {
            QDir().mkpath(Attachments::folder());
            writeFile(attached(name), "buono");
            // The file already in the folder has the same name, so the overwrite question comes
            // first; that is why this row expects two messages.
            m_choice = m_elsewhere->filePath(name); // gone since it was chosen
        } else if (how == QLatin1String("folder")) {
            writeFile(Attachments::folder(), "un file al posto della cartella");
            m_choice = userFile(name, "nuovo");
        } else {
            QDir().mkpath(attached(name)); // a folder where the file should go
            m_choice = userFile(name, "nuovo");
        }
        m_window->txtFile02->setText(QStringLiteral("precedente.pdf"));
        m_window->btnSfoglia02->click();
        // Whatever else was shown, the last message must be the copy-failed warning.
        QCOMPARE(m_messages->texts().size(), how == QLatin1String("source") ? 2 : 1);
        QCOMPARE(m_messages->last(), Attachments::kCopyFailed);
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Warning);
        QCOMPARE(m_window->txtFile02->text(), QStringLiteral("precedente.pdf"));
        // Nothing half-written is left in the folder.
        if (how == QLatin1String("source")) {
            // The good file already there must survive a failed replacement, and no leftover file
            // may sit beside it.
            QCOMPARE(readFileBytes(attached(name)), QByteArray("buono"));
            QCOMPARE(QDir(Attachments::folder()).entryList(QDir::Files), QStringList { name });
        } else if (how == QLatin1String("destination")) {
            // The blocking entry is a folder, so a files-only listing must find nothing written
            // next to it.
            QCOMPARE(QDir(Attachments::folder()).entryList(QDir::Files), QStringList());
        }
    }

    // What is not a file on disk is refused unread, with a message, and the
    // window never waits on it: a pipe would hold it until some program wrote.
    void sourcesThatAreNotFiles_data()
    {
        // Three sources that exist but are not regular files: a FIFO, a directory with a .pdf
        // name, and a character device.
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("folder") << "folder";
        QTest::newRow("device") << "device";
    }

    void sourcesThatAreNotFiles()
    {
        QFETCH(QString, kind);
        // Kept in scope until after the click, so fired() can be checked once the window has
        // returned.
        std::unique_ptr<PipeWatchdog> pipe;
        if (kind == QLatin1String("pipe")) {
            pipe = std::make_unique<PipeWatchdog>(m_elsewhere->filePath(QStringLiteral("tubo.pdf")));
            QVERIFY(pipe->ok());
            m_choice = pipe->path();
        } else if (kind == QLatin1String("folder")) {
            m_choice = m_elsewhere->filePath(QStringLiteral("cartella.pdf"));
            QVERIFY(QDir().mkpath(m_choice));
        } else {
            // Reading /dev/zero never ends, so the test would hang if the window read it instead
            // of refusing it first.
            m_choice = QStringLiteral("/dev/zero");
        }
        m_window->txtFile01->setText(QStringLiteral("precedente.pdf"));
        m_window->btnSfoglia01->click();
        if (pipe)
            QVERIFY2(!pipe->fired(), "the window waited on the pipe");
        // Exactly one warning, with no overwrite question before it, and the slot's old name stays
        // in place.
        QCOMPARE(m_messages->texts(), QStringList { SourceFile::kNotAFile });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Warning);
        QCOMPARE(m_window->txtFile01->text(), QStringLiteral("precedente.pdf"));
        QVERIFY(QDir(Attachments::folder()).entryList(QDir::Files).isEmpty());
    }

    // A file is read until it gives nothing more, whatever size it claims; one
    // that gives less than its size is reported, not stored cut short.
    void copyReadsToTheEnd()
    {
        // The files of /proc claim a size of 0 but are not empty.
        m_choice = QStringLiteral("/proc/self/status");
        // A copy that stopped at the claimed size of 0 would store an empty file. The content must
        // start with "Name:", and no message may appear.
        m_window->btnSfoglia01->click();
        QCOMPARE(m_messages->texts(), QStringList());
        QCOMPARE(m_window->txtFile01->text(), QStringLiteral("status"));
        QVERIFY(readFileBytes(attached(QStringLiteral("status"))).startsWith("Name:"));
    }

    // Skipped when the path is missing or when its claimed size is not larger than what a read
    // returns, since there would be no short file to test with.
    void shortCopyIsReported()
    {
        // sysfs files claim a page (4096 bytes) and hold a line.
        const QString source = QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled");
        const QFileInfo info(source);
        if (!info.isFile() || info.size() <= readFileBytes(source).size())
            QSKIP("no file here that holds less than its size");
        QDir().mkpath(Attachments::folder());
        writeFile(attached(QStringLiteral("enabled")), "vecchio");
        m_choice = source;
        m_window->txtFile01->setText(QStringLiteral("precedente.pdf"));
        m_window->btnSfoglia01->click();
        // The question comes first because "enabled" is already in the folder. The short read is
        // then reported, the old bytes and slot name are kept, and no other file is left behind.
        QCOMPARE(m_messages->texts(), QStringList({ kOverwrite, Attachments::kShortCopy }));
        QCOMPARE(m_window->txtFile01->text(), QStringLiteral("precedente.pdf"));
        QCOMPARE(readFileBytes(attached(QStringLiteral("enabled"))), QByteArray("vecchio"));
        QCOMPARE(QDir(Attachments::folder()).entryList(QDir::Files), QStringList { QStringLiteral("enabled") });
    }

    void namesTheCardCannotHold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // 247 letters plus ".pdf" make 251 characters, one past the limit; the row with 246
        // letters makes 250 and is accepted.
        QTest::newRow("251 characters") << QString(247, u'a') + QStringLiteral(".pdf") << Attachments::kNameTooLong;
        // Cyrillic letters have no Windows-1252 code, while the accented letters and € in the last
        // row do, so that name is stored.
        QTest::newRow("not in Windows-1252") << QStringLiteral("Договор.pdf") << Attachments::kNameNotStorable;
        QTest::newRow("blank at the end") << QStringLiteral("doc.pdf ") << Attachments::kNameNotStorable;
        QTest::newRow("colon") << QStringLiteral("a:b.pdf") << Attachments::kNameNotStorable;
        QTest::newRow("250 characters fit") << QString(246, u'a') + QStringLiteral(".pdf") << QString();
        QTest::newRow("accents fit") << QStringLiteral("Città € perché.pdf") << QString();
    }

    // An empty message column means the name is accepted. Refused names must never create the
    // attachments folder, so the check runs before any copy.
    void namesTheCardCannotHold()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        m_choice = userFile(name, "x");
        m_window->txtFile01->setText(QStringLiteral("precedente.pdf"));
        m_window->btnSfoglia01->click();
        if (message.isEmpty()) {
            QCOMPARE(m_messages->texts(), QStringList());
            QCOMPARE(m_window->txtFile01->text(), name);
            QVERIFY(QFile::exists(attached(name)));
        } else {
            QCOMPARE(m_messages->texts(), QStringList { message });
            QCOMPARE(m_window->txtFile01->text(), QStringLiteral("precedente.pdf"));
            QVERIFY(!QDir(Attachments::folder()).exists());
        }
    }

    void openAnAttachment_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message");
        // Only a bare name that exists in the folder reaches the opener. A missing one gets a
        // message naming it, and anything with a separator or "..", either slash included, is
        // refused before the file is looked up.
        QTest::newRow("present") << "libretto.pdf" << true << QString();
        QTest::newRow("missing") << "sparito.pdf" << false << Attachments::kMissingFile.arg("sparito.pdf");
        QTest::newRow("path outside") << "../Conducenti.pro" << false << Attachments::kNotABareName;
        QTest::newRow("absolute path") << "/etc/passwd" << false << Attachments::kNotABareName;
        QTest::newRow("backslash") << "..\\unins000.dll" << false << Attachments::kNotABareName;
        QTest::newRow("dot dot") << ".." << false << Attachments::kNotABareName;
    }

    void openAnAttachment()
    {
        QFETCH(QString, name);
        QFETCH(bool, opens);
        QFETCH(QString, message);
        QDir().mkpath(Attachments::folder());
        writeFile(attached(QStringLiteral("libretto.pdf")), "pdf");
        // A real file one level above the attachments folder, so "../Conducenti.pro" would resolve
        // to something existing; it must still be refused.
        writeFile(m_folder->file(QStringLiteral("Conducenti.pro")), "");
        // The leading blank is trimmed before the name is checked, otherwise the present row would
        // not open.
        m_window->txtFile02->setText(QStringLiteral(" ") + name);
        m_window->btnApri02->click();
        QCOMPARE(g_opened, opens ? QStringList { attached(name) } : QStringList());
        QCOMPARE(m_messages->texts(), message.isEmpty() ? QStringList() : QStringList { message });
    }

    void apply_data()
    {
        // The tag is trimmed but compared case-sensitively: " anagrafica " applies, "Anagrafica"
        // and unknown tags do not.
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("applied");
        QTest::newRow("autoparco") << "autoparco" << true;
        QTest::newRow("servizi") << "servizi" << true;
        QTest::newRow("anagrafica, blanks around") << " anagrafica " << true;
        QTest::newRow("unknown tag") << "scadenzario" << false;
        QTest::newRow("other case") << "Anagrafica" << false;
    }

    // Applying copies all six slots into the caller, blanks included: a cleared slot empties
    // lblFile01, an untouched one leaves lblFile02 empty, and texts arrive trimmed. A refused tag
    // keeps the window open and the labels untouched.
    void apply()
    {
        QFETCH(QString, tag);
        QFETCH(bool, applied);
        m_caller->label(QStringLiteral("lblFile01"))->setText(QStringLiteral("vecchio.pdf"));
        m_caller->label(QStringLiteral("lblDesc03"))->setText(QStringLiteral("vecchia"));
        m_window->lblMemory->setText(tag);
        m_window->txtFile01->setText(QString()); // cleared
        m_window->txtFile02->setText(QStringLiteral("nuovo.pdf "));
        m_window->txtDesc03->setText(QStringLiteral(" Descrizione "));
        m_window->show();
        m_window->btnApplica->click();
        // Only a successful apply hides the window.
        QCOMPARE(m_window->isVisible(), !applied);
        QCOMPARE(m_caller->label(QStringLiteral("lblFile01"))->text(), applied ? QString() : "vecchio.pdf");
        QCOMPARE(m_caller->label(QStringLiteral("lblFile02"))->text(), applied ? "nuovo.pdf" : QString());
        QCOMPARE(m_caller->label(QStringLiteral("lblDesc03"))->text(), applied ? "Descrizione" : "vecchia");
    }

    // Cancel hides the window without writing its edited slots back to the caller.
    void cancelKeepsTheCaller()
    {
        m_caller->label(QStringLiteral("lblFile01"))->setText(QStringLiteral("vecchio.pdf"));
        m_window->txtFile01->setText(QStringLiteral("nuovo.pdf"));
        m_window->show();
        m_window->btnAnnulla->click();
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_caller->label(QStringLiteral("lblFile01"))->text(), QStringLiteral("vecchio.pdf"));
    }

    // Both editors carry attachments: their attach button opens the window with
    // their tag, and the names reach the archive with the next save.
    void editorsCarryAttachments_data()
    {
        QTest::addColumn<QString>("editorTag");
        QTest::addColumn<QStringList>("required");
        // Where File02 begins in each editor's saved record; the test reads 15 bytes from there.
        QTest::addColumn<int>("offset"); // of File02 in the record
        QTest::newRow("vehicle editor") << "autoparco" << QStringList { "Tipo", "Marca", "Modello", "Targa" } << 2155;
        QTest::newRow("driver editor") << "anagrafica" << QStringList { "Conducente", "Marca", "Modello", "Targa" }
                                       << 1951;
        QTest::newRow("trip editor") << "servizi" << QStringList { "Luogo", "Veicolo", "Targa" } << 2123;
    }

    void editorsCarryAttachments()
    {
        QFETCH(QString, editorTag);
        QFETCH(QStringList, required);
        QFETCH(int, offset);
        // Each editor opens its own attach window, so the one from init is discarded first.
        m_window.reset();
        std::unique_ptr<RecordEditor> editor;
        if (editorTag == QLatin1String("autoparco"))
            editor = std::make_unique<TfrmAutoparco>();
        else if (editorTag == QLatin1String("anagrafica"))
            editor = std::make_unique<TfrmAnagrafica>();
        else
            editor = std::make_unique<TfrmServizi>();
        editor->show();
        // The fields listed as required get a value so the later save goes through.
        for (const QString &field : required)
            editor->fieldEdit(field.toStdString())->setText(QStringLiteral("X"));
        m_choice = userFile(QStringLiteral("foto carta.jpg"), "jpg");
        QString tag;
        // Inside the modal window: browse slot 2, which copies via the chooser, give it a
        // description, then apply back into the editor.
        whenModalShown([&](QWidget *modal) {
            auto *window = qobject_cast<TfrmAllegaCartella *>(modal);
            QVERIFY(window);
            tag = window->lblMemory->text();
            window->btnSfoglia02->click();
            window->txtDesc02->setText(QStringLiteral("Carta di circolazione"));
            window->btnApplica->click();
        });
        // The attach button must open the window with the editor's own tag, and applying must fill
        // that editor's File02 and Desc02.
        QTest::mouseClick(editor->cmdFile, Qt::LeftButton);
        QCOMPARE(tag, editorTag);
        QCOMPARE(editor->fieldText("File02"), QStringLiteral("foto carta.jpg"));
        QCOMPARE(editor->fieldText("Desc02"), QStringLiteral("Carta di circolazione"));
        QTest::mouseClick(editor->cmdSalva, Qt::LeftButton);
        const QByteArray record = editor->recordFile().read(0);
        // The leading byte 0x0e is 14, the length of "foto carta.jpg", so the record stores the
        // name behind a one-byte length.
        QCOMPARE(record.mid(offset, 15), QByteArray("\x0e"
                                                    "foto carta.jpg"));
        QVERIFY(QFile::exists(attached(QStringLiteral("foto carta.jpg"))));
    }
};

QTEST_MAIN(TestAllegaCartella)
#include "tst_allegacartella.moc"
