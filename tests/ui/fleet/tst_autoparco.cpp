/*
 * Drives the vehicle editor window as a user would and checks what it shows, says and writes:
 * paging, saving into the fixed-size archive file, the byte layout of a record, plate typing
 * rules, mandatory fields, duplication, date pickers, photos and the windows the toolbar opens.
 * init builds a fresh world for every test: a temporary program folder, a message recorder that
 * answers questions, a fixed clock, a file-dialog chooser that records each request and answers
 * with m_choice, and a shown, registered editor. cleanup tears it down editor first. Tests then
 * read lblPosizione, field texts, recorded messages, the archive bytes and the photo files kept in
 * the Autoparco folder, one per record number.
 */
#include "PipeWatchdog.h"
#include "TestSupport.h"
#include "fleet/Autoparco.h"
#include "fleet/SchedaVeicolo.h"
#include "fleet/SlideshowAutomezzi.h"
#include "fleet/Zoom.h"
#include "framework/Calendario.h"
#include "framework/Clock.h"
#include "framework/FieldEdit.h"
#include "framework/FileDialogs.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/SourceFile.h"
#include "framework/WindowRegistry.h"
#include "framework/Guida.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

namespace {

// The message texts are compared exactly with what the editor shows, "\n\r\n\r" separators
// included, so any change to the editor's wording must be made here too.
const QString kEmpty = QStringLiteral("L'archivio non contiene nessuna scheda.");
const QString kInserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString kUpdated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
const QString kSaveQuestion = QStringLiteral("Salvare le modifiche alla scheda corrente?");
const QString kPhotoNotStored = QStringLiteral(
    "Attenzione: la scheda è stata salvata in archivio, ma il sistema non permette di salvare la foto del veicolo."
    "\n\r\n\rAccertarsi di possedere i privilegi di scrittura nella cartella Autoparco del programma, quindi "
    "premere di nuovo Salva.");
const QString kCopyNotSaved = QStringLiteral(
    "Attenzione: il sistema non permette di salvare la foto nel file indicato.\n\r\n\rAccertarsi di possedere i "
    "privilegi di scrittura nella cartella scelta e di indicare un file Jpeg (.jpg).");

// Builds a complete record with the four mandatory fields and one attachment (File01/Desc01) and
// returns its bytes for appending to the archive.
QByteArray vehicleBytes(const QString &tipo, const QString &targa = QStringLiteral("AA000AA"))
{
    auto vehicle = SchedaVeicolo::make();
    vehicle.put("Tipo", tipo);
    vehicle.put("Marca", QStringLiteral("Fiat"));
    vehicle.put("Modello", QStringLiteral("Panda"));
    vehicle.put("Targa", targa);
    vehicle.put("File01", QStringLiteral("libretto.pdf"));
    vehicle.put("Desc01", QStringLiteral("Libretto"));
    return vehicle.bytes();
}

// A one-colour picture in a format that saves to JPEG, BMP and PNG alike, so tests can tell photos
// apart by size and colour.
QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Types as a keyboard does, accented letters and symbols included (QTest::keyClicks
// takes ASCII only).
void type(QWidget *widget, const QString &text)
{
    // The key code comes from the upper-case letter while the event text carries the character
    // itself, so lower case and accented letters reach the box as typed.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Sum of the three channel differences must stay under 40, leaving room for JPEG loss: (20,40,220)
// against (24,38,215) gives 4 + 2 + 5 = 11, near.
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

// The vehicle editor driven as a user drives it: paging, saving, the bytes on
// disk, the plate, the mandatory fields, Duplicate, the date fields and photos.
class TestAutoparco : public QObject {
    Q_OBJECT

private:
    // Fresh for every test: init creates these and cleanup resets them.
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<TfrmAutoparco> m_editor;
    // Every request the editor sends to the file dialog, in order.
    QList<FileDialogs::Request> m_requests;
    // What the chooser answers; empty stands for a cancelled dialog.
    QString m_choice;

    // The editor names each field's box "txt" plus the field name; a name with no box gives null.
    FieldEdit *edit(const QString &field) const
    {
        return m_editor->findChild<FieldEdit *>(QStringLiteral("txt") + field);
    }
    QString archive() const { return m_folder->file(QStringLiteral("Parco_Automezzi.pro")); }
    // Photo files are numbered by record position, starting at 1.
    QString photoFile(int n) const { return m_folder->file(QStringLiteral("Autoparco/Scheda_Veicolo_%1.jpg").arg(n)); }

    // Appends one record per type; i = 2 gives the plate "AA002AA".
    void writeVehicles(const QStringList &types) const
    {
        // Each with a plate of its own, as a fleet has.
        const RecordFile file(archive(), SchedaVeicolo::kSize);
        for (qsizetype i = 0; i < types.size(); ++i)
            file.append(vehicleBytes(types.at(i), QStringLiteral("AA%1AA").arg(i, 3, 10, QLatin1Char('0'))));
    }

    // Fills the four fields Save requires; the plate typed in small letters is stored as AB123CD
    // by the typing rules.
    void fillMandatory()
    {
        QTest::keyClicks(edit(QStringLiteral("Tipo")), QStringLiteral("Autovettura"));
        QTest::keyClicks(edit(QStringLiteral("Marca")), QStringLiteral("Fiat"));
        QTest::keyClicks(edit(QStringLiteral("Modello")), QStringLiteral("Punto"));
        QTest::keyClicks(edit(QStringLiteral("Targa")), QStringLiteral("ab123cd"));
    }

    // An empty result on a failed save doubles as a cancelled dialog when put in m_choice.
    QString pictureFile(const QString &name, QSize size, QColor colour) const
    {
        const QString path = m_folder->file(name);
        if (!solid(size, colour).save(path))
            return {};
        return path;
    }

    void click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton); }

private slots:
    // The chooser is installed before the editor is built, and the clock is fixed so the date
    // picker's "today" is known.
    void init()
    {
        m_folder = std::make_unique<TempProgramFolder>();
        m_messages = std::make_unique<MessageRecorder>();
        Clock::setFixed(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        m_requests.clear();
        m_choice.clear();
        FileDialogs::setChooser([this](const FileDialogs::Request &request) {
            m_requests.append(request);
            return m_choice;
        });
        m_editor = std::make_unique<TfrmAutoparco>();
        // Registers the editor under its object name in the window registry.
        WindowRegistry::add(QStringLiteral("frmAutoparco"), m_editor.get());
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
        // Focus and key tests need the editor to be the active window.
        QApplication::setActiveWindow(m_editor.get());
    }

    // Undoes init with the editor destroyed first, before the registry, chooser, clock, recorder
    // and folder it uses go away.
    void cleanup()
    {
        m_editor.reset();
        WindowRegistry::clear();
        FileDialogs::setChooser({});
        Clock::setFixed({});
        m_messages.reset();
        m_folder.reset();
    }

    // Walks kTable: a hidden field has only an invisible "lbl" label and no box; every other field
    // has a visible box whose max length is its width, read-only exactly when it is a date, 22
    // pixels high, with its caption above it inside the same area.
    void windowAndFields()
    {
        QCOMPARE(m_editor->objectName(), QStringLiteral("frmAutoparco"));
        QCOMPARE(m_editor->windowTitle(), QStringLiteral(" Tornevo - Parco Automezzi"));
        QCOMPARE(m_editor->callerTag(), QStringLiteral("autoparco"));
        QWidget *area = edit(QStringLiteral("Tipo"))->parentWidget();
        QList<QRect> taken;
        for (const auto &f : SchedaVeicolo::kTable) {
            const QString name = QString::fromLatin1(f.def.name.data(), qsizetype(f.def.name.size()));
            if (f.def.kind == FieldKind::Hidden) {
                auto *label = m_editor->findChild<QLabel *>(QStringLiteral("lbl") + name);
                QVERIFY2(label && !label->isVisible(), qPrintable(name));
                continue;
            }
            FieldEdit *field = edit(name);
            QVERIFY2(field && field->isVisible(), qPrintable(name));
            QCOMPARE(field->maxLength(), f.def.width);
            QCOMPARE(field->isReadOnly(), f.def.kind == FieldKind::Date);
            QCOMPARE(field->height(), 22);
            // Each box has its caption right above it, and nothing overlaps on the sheet.
            auto *caption = m_editor->findChild<QLabel *>(QStringLiteral("lblTxt") + name);
            QVERIFY2(caption && caption->isVisible(), qPrintable(name));
            QCOMPARE(caption->text(), QString::fromUtf8(f.caption.data(), qsizetype(f.caption.size())));
            // bottom() < top() means the caption ends strictly above the box, with no shared pixel
            // row.
            QVERIFY(caption->geometry().bottom() < field->geometry().top());
            QVERIFY2(area->rect().contains(field->geometry()), qPrintable(name));
            // taken holds every box and caption placed so far, so each new pair is checked against
            // all earlier ones.
            for (const QRect &other : std::as_const(taken))
                QVERIFY2(
                    !other.intersects(field->geometry()) && !other.intersects(caption->geometry()), qPrintable(name));
            taken << field->geometry() << caption->geometry();
        }
        QCOMPARE(edit(QStringLiteral("Targa"))->width(), 100);
        QCOMPARE(edit(QStringLiteral("Destinazione"))->width(), 354);
        // The frame is 16 pixels larger than the picture each way, an 8-pixel margin on every
        // side.
        QCOMPARE(m_editor->imgFoto->size(), QSize(308, 173));
        QCOMPARE(m_editor->shpFoto->size(), QSize(324, 189));
        QCOMPARE(m_editor->btnCaricaFoto->text(), QStringLiteral("Carica foto"));
        QCOMPARE(m_editor->btnCaricaFoto->size(), QSize(157, 40));
        QCOMPARE(m_editor->btnZoomFoto->size(), QSize(42, 40));
        QVERIFY(m_editor->showsPlaceholder());
    }

    // Each row names a control and the hint panInfo must show while the pointer is over it.
    void ownHints_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("slideshow") << "cmdSlideshow"
                                   << "Esegui lo slide show del parco automezzi.";
        QTest::newRow("carica") << "btnCaricaFoto"
                                << "Carica una foto.";
        QTest::newRow("salva") << "btnSalvaFoto"
                               << "Salva la foto su disco.";
        QTest::newRow("cancella") << "btnCancFoto"
                                  << "Cancella la foto.";
        QTest::newRow("zoom") << "btnZoomFoto"
                              << "Visualizza la foto nelle sue dimensioni reali.";
    }

    // A caption or a field leaves the last hint in place, while the photo clears it as the
    // background does.
    void ownHints()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        pointerOver(m_editor->findChild<QWidget *>(control));
        QCOMPARE(m_editor->panInfo->text(), hint);
        // Captions and fields leave it.
        pointerOver(m_editor->findChild<QLabel *>(QStringLiteral("lblTxtMarca")));
        pointerOver(edit(QStringLiteral("Marca")));
        QCOMPARE(m_editor->panInfo->text(), hint);
        pointerOver(m_editor->imgFoto); // the photo counts as background
        QCOMPARE(m_editor->panInfo->text(), QString());
    }

    // label is what lblPosizione holds before the click and labelAfter what it must hold after.
    void emptyArchive_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("labelAfter");
        // On an empty archive each button reports kEmpty as information; First, Last and Back keep
        // the label, Forward empties it.
        QTest::newRow("primo") << ""
                               << "cmdPrimo" << kEmpty << "";
        QTest::newRow("ultimo") << ""
                                << "cmdUltimo" << kEmpty << "";
        QTest::newRow("indietro") << ""
                                  << "cmdIndietro" << kEmpty << "";
        QTest::newRow("avanti") << ""
                                << "cmdAvanti" << kEmpty << "";
        QTest::newRow("primo keeps label") << "5"
                                           << "cmdPrimo" << kEmpty << "5";
        QTest::newRow("ultimo keeps label") << "5"
                                            << "cmdUltimo" << kEmpty << "5";
        QTest::newRow("indietro keeps label") << "5"
                                              << "cmdIndietro" << kEmpty << "5";
        QTest::newRow("avanti empties label") << "5"
                                              << "cmdAvanti" << kEmpty << "";
        // Back from position 1 says nothing and changes nothing, before the archive is even looked
        // at.
        QTest::newRow("indietro at 1") << "1"
                                       << "cmdIndietro"
                                       << ""
                                       << "1";
    }

    // The click also leaves an archive file of zero bytes behind.
    void emptyArchive()
    {
        QFETCH(QString, label);
        QFETCH(QString, button);
        QFETCH(QString, message);
        QFETCH(QString, labelAfter);
        m_editor->lblPosizione->setText(label);
        click(m_editor->findChild<QToolButton *>(button));
        QCOMPARE(m_messages->texts(), message.isEmpty() ? QStringList() : QStringList { message });
        if (!message.isEmpty())
            QCOMPARE(m_messages->lastKind(), Messages::Kind::Information);
        QCOMPARE(m_editor->lblPosizione->text(), labelAfter);
        QVERIFY(QFile::exists(archive()));
        QCOMPARE(QFileInfo(archive()).size(), 0);
    }

    // From a new sheet both Forward and Back show record 1; Back at 1 and Forward at 3 are the
    // rows that do nothing.
    void threeRecords_data()
    {
        QTest::addColumn<int>("start"); // 0: a new sheet
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("shown"); // 0: nothing happens
        QTest::newRow("new, primo") << 0 << "cmdPrimo" << 1;
        QTest::newRow("new, ultimo") << 0 << "cmdUltimo" << 3;
        QTest::newRow("new, avanti") << 0 << "cmdAvanti" << 1;
        QTest::newRow("new, indietro") << 0 << "cmdIndietro" << 1;
        QTest::newRow("1, indietro") << 1 << "cmdIndietro" << 0;
        QTest::newRow("1, avanti") << 1 << "cmdAvanti" << 2;
        QTest::newRow("2, indietro") << 2 << "cmdIndietro" << 1;
        QTest::newRow("2, avanti") << 2 << "cmdAvanti" << 3;
        QTest::newRow("3, avanti") << 3 << "cmdAvanti" << 0;
        QTest::newRow("3, ultimo") << 3 << "cmdUltimo" << 3;
        QTest::newRow("3, primo") << 3 << "cmdPrimo" << 1;
    }

    void threeRecords()
    {
        QFETCH(int, start);
        QFETCH(QString, button);
        QFETCH(int, shown);
        writeVehicles({ QStringLiteral("Uno"), QStringLiteral("Due"), QStringLiteral("Tre") });
        const QStringList types { QString(), QStringLiteral("Uno"), QStringLiteral("Due"), QStringLiteral("Tre") };
        // RecordFile reads are zero-based, so record start is read at start - 1.
        if (start > 0)
            m_editor->showRecord(start, RecordFile(archive(), SchedaVeicolo::kSize).read(start - 1));
        // Typed and not saved: asked about when another record would replace it
        // (and lost, answered No), kept without a word when nothing happens.
        edit(QStringLiteral("Note"))->setText(QStringLiteral("non salvato"));
        // No discards the typed note, so the shown record arrives with an empty Note and its own
        // File01.
        m_messages->answerNext(Messages::No);
        click(m_editor->findChild<QToolButton *>(button));
        QCOMPARE(m_messages->texts(), shown == 0 ? QStringList() : QStringList { kSaveQuestion });
        if (shown == 0) {
            QCOMPARE(m_editor->lblPosizione->text(), QString::number(start));
            QCOMPARE(edit(QStringLiteral("Note"))->text(), QStringLiteral("non salvato"));
        } else {
            QCOMPARE(m_editor->lblPosizione->text(), QString::number(shown));
            QCOMPARE(edit(QStringLiteral("Tipo"))->text(), types.at(shown));
            QCOMPARE(edit(QStringLiteral("Note"))->text(), QString());
            QCOMPARE(m_editor->fieldText("File01"), QStringLiteral("libretto.pdf"));
        }
        // 3410 bytes per record: answering No writes nothing and the three records stay.
        QCOMPARE(QFileInfo(archive()).size(), 3 * 3410);
    }

    // The first Save on a new sheet appends record 5 and creates photo file 5 with no photo
    // loaded; the second updates record 5 in place.
    void insertThenUpdate()
    {
        writeVehicles(
            { QStringLiteral("Uno"), QStringLiteral("Due"), QStringLiteral("Tre"), QStringLiteral("Quattro") });
        const QByteArray before = readFileBytes(archive());
        fillMandatory();
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->texts(), QStringList { kInserted });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Information);
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("5"));
        QCOMPARE(QFileInfo(archive()).size(), 5 * 3410);
        QVERIFY(QFile::exists(photoFile(5)));

        QTest::keyClicks(edit(QStringLiteral("Colore")), QStringLiteral("Rosso"));
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->last(), kUpdated);
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("5"));
        const QByteArray after = readFileBytes(archive());
        QCOMPARE(after.size(), 5 * 3410);
        // The four records written before are compared byte for byte, so the update touched only
        // the fifth slot.
        QCOMPARE(after.left(4 * 3410), before); // the others byte for byte
        const auto saved = SchedaVeicolo::fromBytes(after.mid(4 * 3410));
        QCOMPARE(saved.get("Colore"), QStringLiteral("Rosso"));
        QCOMPARE(saved.get("Targa"), QStringLiteral("AB123CD"));
    }

    // Each field is stored in a fixed slot as a length byte followed by its trimmed text, one byte
    // per character.
    void fieldBytesOnDisk()
    {
        // Every edit gets a text of its own, with blanks around it.
        for (const auto &f : SchedaVeicolo::kTable) {
            const QString name = QString::fromLatin1(f.def.name.data(), qsizetype(f.def.name.size()));
            if (f.def.kind != FieldKind::Hidden)
                edit(name)->setText(QStringLiteral(" ") + name.left(f.def.width - 2) + QStringLiteral(" "));
        }
        // Set directly, so the typing rules do not apply; twelve characters fill the plate's
        // width.
        edit(QStringLiteral("Targa"))->setText(QStringLiteral("ABCDEFGHIJ12"));
        edit(QStringLiteral("Note"))->setText(QStringLiteral("Città Ж"));
        // 300 characters where the field holds 250: the record stores a length byte of 250 and the
        // first 250.
        m_editor->setFieldText("File01", QString(300, u'x')); // only the program can set such a text
        m_editor->setFieldText("Desc03", QStringLiteral("ultimo campo"));
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->texts(), QStringList { kInserted });

        const QByteArray bytes = readFileBytes(archive());
        QCOMPARE(bytes.size(), 3410);
        QCOMPARE(bytes.left(5), QByteArray("\x04Tipo"));
        QCOMPARE(bytes.mid(51, 13),
            QByteArray("\x0c"
                       "Destinazione"));
        QCOMPARE(bytes.mid(204, 13),
            QByteArray("\x0c"
                       "ABCDEFGHIJ12"));
        QCOMPARE(bytes.mid(217, 5),
            QByteArray("\x04"
                       "Anno"));
        QCOMPARE(bytes.mid(563, 8),
            QByteArray("\x07"
                       "Lettura"));
        // à is stored as one byte and Ж, which has no single-byte form here, becomes '?'.
        QCOMPARE(bytes.mid(1653, 8),
            QByteArray("\x07"
                       "Citt\xE0 ?"));
        QCOMPARE(quint8(bytes.at(1904)), quint8(250));
        QCOMPARE(bytes.mid(1905, 250), QByteArray(250, 'x'));
        QCOMPARE(bytes.mid(3159, 13),
            QByteArray("\x0c"
                       "ultimo campo"));
        const auto record = SchedaVeicolo::fromBytes(bytes);
        // Every field, hidden ones included, reads back as the editor's text trimmed, cut to its
        // width, with Ж replaced by '?'.
        for (const FieldDef &f : SchedaVeicolo::kFields)
            QCOMPARE(record.get(f.name), m_editor->fieldText(f.name).trimmed().left(f.width).replace(u'Ж', u'?'));
        // Shown again as stored.
        click(m_editor->cmdNuovo);
        click(m_editor->cmdPrimo);
        QCOMPARE(edit(QStringLiteral("Note"))->text(), QStringLiteral("Città ?"));
        QCOMPARE(edit(QStringLiteral("Tipo"))->text(), QStringLiteral("Tipo"));
        QCOMPARE(m_editor->fieldText("File01"), QString(250, u'x'));
    }

    // Letters become capitals and blanks at either end go at each keystroke: in "ab 12" the blank
    // is dropped when typed, so "12" joins "AB". Slash, ampersand, angle brackets, pound, degree
    // and accented letters are refused; dash, dot, underscore, plus and digits stay; input stops
    // at twelve.
    void plateTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("plate");
        QTest::newRow("capitals") << "ab123cd"
                                  << "AB123CD";
        QTest::newRow("blank at the end goes") << "ab12 "
                                               << "AB12";
        QTest::newRow("every keystroke strips") << "ab 12"
                                                << "AB12";
        QTest::newRow("blank at the start goes") << " ab"
                                                 << "AB";
        QTest::newRow("refused symbols") << "a/b&c<d>e£f°g"
                                         << "ABCDEFG";
        QTest::newRow("accented letters") << "aèbÀcüdÑeç"
                                          << "ABCDE";
        QTest::newRow("other characters") << "x-1.2_3+é"
                                          << "X-1.2_3+";
        QTest::newRow("twelve at most") << "abcdefghijklmnop"
                                        << "ABCDEFGHIJKL";
    }

    // type() is used instead of keyClicks so the accented letters and symbols reach the box.
    void plateTyping()
    {
        QFETCH(QString, typed);
        QFETCH(QString, plate);
        FieldEdit *targa = edit(QStringLiteral("Targa"));
        targa->setFocus();
        type(targa, typed);
        QCOMPARE(targa->text(), plate);
    }

    // A blank with text after it stays and the cursor moves past it to 3; a blank typed at
    // position 0 would lead the plate, so it is dropped and the cursor stays at 0.
    void blankTypedInsideThePlateStays()
    {
        FieldEdit *targa = edit(QStringLiteral("Targa"));
        targa->setFocus();
        QTest::keyClicks(targa, QStringLiteral("ab12"));
        targa->setCursorPosition(2);
        QTest::keyClick(targa, Qt::Key_Space);
        QCOMPARE(targa->text(), QStringLiteral("AB 12"));
        QCOMPARE(targa->cursorPosition(), 3);
        QTest::keyClick(targa, Qt::Key_Home);
        QTest::keyClick(targa, Qt::Key_Space);
        QCOMPARE(targa->text(), QStringLiteral("AB 12"));
        QCOMPARE(targa->cursorPosition(), 0);
    }

    // A plate loaded from the archive is shown as stored, small letters and inner blank included,
    // until a key is typed.
    void plateFromTheArchiveIsShownAsStored()
    {
        auto vehicle = SchedaVeicolo::make();
        vehicle.put("Targa", QStringLiteral("ab 12"));
        m_editor->showRecord(1, vehicle.bytes());
        QCOMPARE(edit(QStringLiteral("Targa"))->text(), QStringLiteral("ab 12"));
        // Typing into it applies the rules to the whole plate.
        edit(QStringLiteral("Targa"))->setCursorPosition(5);
        QTest::keyClicks(edit(QStringLiteral("Targa")), QStringLiteral("x"));
        QCOMPARE(edit(QStringLiteral("Targa"))->text(), QStringLiteral("AB 12X"));
    }

    // Save checks type, make, model and plate in that order and warns about the first one missing,
    // moving focus to its box; with type and plate both missing, the type wins.
    void mandatoryOrder_data()
    {
        QTest::addColumn<QStringList>("filled");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("focused");
        const QString tipo
            = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il tipo di veicolo.");
        const QString marca
            = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la marca del veicolo.");
        const QString modello
            = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il modello del veicolo.");
        const QString targa
            = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la targa del veicolo.");
        QTest::newRow("nothing") << QStringList {} << tipo << "txtTipo";
        QTest::newRow("type before plate") << QStringList { "Marca", "Modello" } << tipo << "txtTipo";
        QTest::newRow("type missing") << QStringList { "Marca", "Modello", "Targa" } << tipo << "txtTipo";
        QTest::newRow("make") << QStringList { "Tipo", "Modello", "Targa" } << marca << "txtMarca";
        QTest::newRow("model") << QStringList { "Tipo", "Marca", "Targa" } << modello << "txtModello";
        QTest::newRow("plate") << QStringList { "Tipo", "Marca", "Modello" } << targa << "txtTarga";
    }

    // Focus is parked on Note first, so the focus check proves Save moved it.
    void mandatoryOrder()
    {
        QFETCH(QStringList, filled);
        QFETCH(QString, warning);
        QFETCH(QString, focused);
        for (const QString &field : filled)
            edit(field)->setText(QStringLiteral("X"));
        edit(QStringLiteral("Note"))->setFocus();
        if (!filled.contains(QStringLiteral("Tipo")))
            edit(QStringLiteral("Tipo"))->setText(QStringLiteral("   ")); // blanks count as empty
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->texts(), QStringList { warning });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Warning);
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        // A refused save writes no record and no photo file; the archive may not exist at all.
        QVERIFY(!QFile::exists(archive()) || QFileInfo(archive()).size() == 0);
        QVERIFY(!QFile::exists(photoFile(1)));
    }

    // Enter moves focus to the next visible field in kTable order; the visited list must equal all
    // non-hidden fields, so the 32 presses match their count and the last one, from Note, wraps to
    // Tipo.
    void enterChainFollowsTheRecord()
    {
        QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
        QTRY_COMPARE(QApplication::focusWidget(), edit(QStringLiteral("Tipo")));
        QStringList visited;
        for (int i = 0; i < 32; ++i) {
            QWidget *focus = QApplication::focusWidget();
            visited << focus->objectName();
            QTest::keyClick(focus, Qt::Key_Return);
        }
        QStringList expected;
        for (const auto &f : SchedaVeicolo::kTable)
            if (f.def.kind != FieldKind::Hidden)
                expected << QStringLiteral("txt")
                        + QString::fromLatin1(f.def.name.data(), qsizetype(f.def.name.size()));
        QCOMPARE(visited, expected);
        QCOMPARE(QApplication::focusWidget(), edit(QStringLiteral("Tipo"))); // from Note back to Tipo
        QVERIFY(m_messages->shown().isEmpty());
    }

    // Each date field opens the calendar with the tag "autoparco_" plus the field name in small
    // letters.
    void dateFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("tag");
        QTest::newRow("lettura") << "Lettura"
                                 << "autoparco_lettura";
        QTest::newRow("revisione") << "ScadRevisione"
                                   << "autoparco_scadrevisione";
        QTest::newRow("tagliando") << "ScadTagliando"
                                   << "autoparco_scadtagliando";
        QTest::newRow("assicurazione") << "ScadAssicurazione"
                                       << "autoparco_scadassicurazione";
        QTest::newRow("bollo") << "ScadBollo"
                               << "autoparco_scadbollo";
    }

    // The box is read-only, so the M key opens the picker and Delete clears it; importing gives
    // today by the fixed clock, whatever date the box held.
    void dateFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, tag);
        FieldEdit *date = edit(field);
        date->setText(QStringLiteral("01/01/2020"));
        QString opened;
        whenModalShown([&](QWidget *modal) {
            auto *picker = qobject_cast<TfrmCalendario *>(modal);
            QVERIFY(picker);
            opened = picker->lblMemory->text();
            picker->btnImportaData->click();
        });
        QTest::keyClick(date, Qt::Key_M);
        QCOMPARE(opened, tag);
        QCOMPARE(date->text(), QStringLiteral("20/05/2026")); // today, not the stored date
        QTest::keyClick(date, Qt::Key_Delete);
        QCOMPARE(date->text(), QString());
    }

    // Duplicate is refused with a warning until the sheet is in the archive; the sheet keeps its
    // text and no archive file is created.
    void duplicateOnANewSheet()
    {
        fillMandatory();
        click(m_editor->cmdDuplica);
        QCOMPARE(m_messages->texts(),
            QStringList { QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che "
                                         "questa è stata inserita in archivio.") });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Warning);
        QCOMPARE(edit(QStringLiteral("Targa"))->text(), QStringLiteral("AB123CD"));
        QCOMPARE(m_editor->lblPosizione->text(), QString());
        QVERIFY(!QFile::exists(archive()));
    }

    // Duplicating record 2 makes an unsaved copy: position empty, fields kept except the
    // attachment File01/Desc01, placeholder instead of the photo and focus on Tipo. Saving appends
    // it as record 4.
    void duplicateARecordWithPhoto()
    {
        writeVehicles({ QStringLiteral("Uno"), QStringLiteral("Due"), QStringLiteral("Tre") });
        QDir().mkpath(m_folder->file(QStringLiteral("Autoparco")));
        QVERIFY(solid(QSize(400, 300), Qt::red).save(photoFile(2)));
        click(m_editor->cmdPrimo);
        click(m_editor->cmdAvanti);
        QCOMPARE(m_editor->photo().size(), QSize(400, 300));
        // Zero-based read: record 2, kept to prove the save leaves it untouched.
        const QByteArray second = RecordFile(archive(), SchedaVeicolo::kSize).read(1);

        click(m_editor->cmdDuplica);
        QCOMPARE(m_messages->texts(),
            QStringList { QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente."
                                         "\n\r\n\rAl termine premere Salva per inserire la scheda in archivio.") });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Information);
        QCOMPARE(m_editor->lblPosizione->text(), QString());
        QCOMPARE(edit(QStringLiteral("Tipo"))->text(), QStringLiteral("Due"));
        QCOMPARE(m_editor->fieldText("File01"), QString());
        QCOMPARE(m_editor->fieldText("Desc01"), QString());
        QVERIFY(m_editor->showsPlaceholder());
        QCOMPARE(QApplication::focusWidget(), edit(QStringLiteral("Tipo")));

        click(m_editor->cmdSalva);
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("4"));
        const RecordFile file(archive(), SchedaVeicolo::kSize);
        QCOMPARE(file.count(), 4);
        QCOMPARE(file.read(1), second);
        const auto copy = SchedaVeicolo::fromBytes(file.read(3));
        QCOMPARE(copy.get("Tipo"), QStringLiteral("Due"));
        QCOMPARE(copy.get("File01"), QString());
        // The copy's photo file holds the placeholder, the original keeps its photo.
        QCOMPARE(QImage(photoFile(4)).size(), m_editor->photo().size());
        QVERIFY(m_editor->showsPlaceholder());
        QCOMPARE(QImage(photoFile(2)).size(), QSize(400, 300));
    }

    // Load Photo sends an Open request whose filter holds pairs of description and patterns joined
    // by '|': all readable images, then JPEG, then Bitmap. The loaded photo is scaled to fit 308 x
    // 173: 800 x 400 is bound by width, 308 x 308·400/800 = 308 x 154. Nothing is written until
    // Save, which stores photo file 1 at full size.
    void loadPhotoStoreAndFetch()
    {
        m_choice = pictureFile(QStringLiteral("auto.jpg"), QSize(800, 400), QColor(20, 40, 220));
        click(m_editor->btnCaricaFoto);
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests[0].kind, FileDialogs::Request::Kind::Open);
        QCOMPARE(m_requests[0].title, QStringLiteral("Selezionare un file di immagine in formato Jpeg o Bitmap."));
        // Every format the program reads is offered first, then JPEG and Bitmap.
        const QStringList entries = m_requests[0].filter.split(u'|');
        QCOMPARE(entries.size(), 6);
        QCOMPARE(entries[0], QStringLiteral("Tutte le immagini"));
        const QStringList patterns = entries[1].split(u';');
        // Every format QImageReader reads must appear as a "*." pattern, so PNG is offered as
        // well.
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            QVERIFY2(patterns.contains(QStringLiteral("*.") + QString::fromLatin1(format)), format.constData());
        QVERIFY(QDir::match(patterns, QStringLiteral("auto.png")));
        QVERIFY(QDir::match(patterns, QStringLiteral("auto.jpg")));
        QCOMPARE(entries.mid(2).join(u'|'),
            QStringLiteral("Immagine JPEG (*.jpg; *.jpeg)|*.jpg;*.jpeg|Immagine Bitmap (*.bmp)|*.bmp"));
        QCOMPARE(m_editor->photo().size(), QSize(800, 400));
        QVERIFY(!m_editor->showsPlaceholder());
        // Scaled into 308 x 173 keeping its proportions.
        const QPixmap shown = m_editor->imgFoto->pixmap();
        QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(308, 154));
        QVERIFY(!QFile::exists(photoFile(1))); // nothing on disk before the save

        fillMandatory();
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->texts(), QStringList { kInserted });
        const QImage stored(photoFile(1));
        QCOMPARE(stored.size(), QSize(800, 400));
        QVERIFY(near(stored.pixelColor(400, 200), QColor(20, 40, 220)));

        // New shows the placeholder; Last reads the photo back from its file.
        click(m_editor->cmdNuovo);
        QVERIFY(m_editor->showsPlaceholder());
        click(m_editor->cmdUltimo);
        QCOMPARE(m_editor->photo().size(), QSize(800, 400));
        QVERIFY(!m_editor->showsPlaceholder());

        // A photo file removed by hand: the placeholder, and the next save stores it.
        QVERIFY(QFile::remove(photoFile(1)));
        // With the file gone, record 1 shows the placeholder and the update Save writes the
        // placeholder to photo file 1.
        click(m_editor->cmdPrimo);
        QVERIFY(m_editor->showsPlaceholder());
        click(m_editor->cmdSalva);
        QCOMPARE(QImage(photoFile(1)).size(), m_editor->photo().size());
        QCOMPARE(m_messages->texts(), (QStringList { kInserted, kUpdated }));
    }

    // A PNG the dialog now lists loads as well as a JPEG.
    void loadPng()
    {
        m_choice = pictureFile(QStringLiteral("auto.png"), QSize(120, 80), Qt::blue);
        click(m_editor->btnCaricaFoto);
        QCOMPARE(m_editor->photo().size(), QSize(120, 80));
        QVERIFY(!m_editor->showsPlaceholder());
    }

    // A new or cleared photo counts as a change as much as a typed field does;
    // paging through stored vehicles and their photos asks nothing.
    void unsavedChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("typed") << "typed";
        QTest::newRow("photo loaded") << "load";
        QTest::newRow("photo cleared") << "clear";
    }

    // A photo is first loaded and saved on record 1; paging and New then ask nothing, because
    // nothing changed.
    void unsavedChanges()
    {
        QFETCH(QString, change);
        writeVehicles({ QStringLiteral("Autovettura"), QStringLiteral("Furgone") });
        m_choice = pictureFile(QStringLiteral("auto.jpg"), QSize(80, 40), QColor(20, 40, 220));
        click(m_editor->cmdPrimo);
        click(m_editor->btnCaricaFoto);
        click(m_editor->cmdSalva);
        QVERIFY(QFile::exists(photoFile(1)));
        m_messages->clear();
        click(m_editor->cmdUltimo);
        click(m_editor->cmdPrimo);
        click(m_editor->cmdNuovo);
        click(m_editor->cmdPrimo);
        QVERIFY(m_messages->shown().isEmpty());
        QVERIFY(!m_editor->showsPlaceholder());

        // One change of the row's kind: a typed note, a new photo or a cleared photo.
        if (change == u"typed")
            QTest::keyClicks(edit(QStringLiteral("Note")), QStringLiteral("Gomme nuove"));
        else if (change == u"load")
            click(m_editor->btnCaricaFoto);
        else
            click(m_editor->btnCancFoto);
        // Cancel keeps record 1 on screen with its change; No then moves on to record 2 and
        // discards it.
        m_messages->answerNext(Messages::Cancel);
        click(m_editor->cmdAvanti);
        QCOMPARE(m_messages->texts(), QStringList { QStringLiteral("Salvare le modifiche alla scheda corrente?") });
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("1"));
        m_messages->answerNext(Messages::No);
        click(m_editor->cmdAvanti);
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("2"));
        // Neither Cancel nor No removes the stored photo, even after a clear.
        QVERIFY(QFile::exists(photoFile(1)));
    }

    // A plate already on another vehicle (trimmed, a-z taken as capitals) asks
    // before writing; No writes nothing. The record being updated is not "another".
    void duplicatePlate_data()
    {
        // The archive's record 2 has the plate " ab123Cd"; a question is expected exactly when the
        // typed plate matches it after trimming and upper-casing and the sheet is not record 2.
        QTest::addColumn<QString>("shown"); // the record updated, empty for a new sheet
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("question"); // empty when none is asked
        const QString asks = QStringLiteral("Esiste già un veicolo con targa AB123CD (scheda n. 2). Salvare comunque?");
        QTest::newRow("new sheet, same plate") << "" << "ab123cd" << asks;
        QTest::newRow("new sheet, other plate") << "" << "AB123CE" << "";
        // A plate that matches only in part, "AB123C", is no duplicate.
        QTest::newRow("new sheet, shorter plate") << "" << "AB123C" << "";
        QTest::newRow("record 3, same plate") << "3" << "AB123CD" << asks;
        QTest::newRow("record 2 itself") << "2" << "AB123CD" << "";
    }

    void duplicatePlate()
    {
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, question);
        const RecordFile file(archive(), SchedaVeicolo::kSize);
        file.append(vehicleBytes(QStringLiteral("Furgone"), QStringLiteral("ZZ999ZZ")));
        file.append(vehicleBytes(QStringLiteral("Autovettura"), QStringLiteral(" ab123Cd")));
        file.append(vehicleBytes(QStringLiteral("Autocarro"), QStringLiteral("CC333CC")));
        if (!shown.isEmpty()) {
            // From a new sheet the first Forward shows record 1, so n clicks land on record n.
            for (int n = shown.toInt(); n > 0; --n)
                click(m_editor->cmdAvanti);
            QCOMPARE(m_editor->lblPosizione->text(), shown);
        }
        // Stored records already have these fields; only a new sheet needs them filled.
        for (const char *field : { "Tipo", "Marca", "Modello" })
            if (edit(QLatin1String(field))->text().isEmpty())
                QTest::keyClicks(edit(QLatin1String(field)), QStringLiteral("X"));
        edit(QStringLiteral("Targa"))->clear();
        QTest::keyClicks(edit(QStringLiteral("Targa")), typed);
        const QByteArray before = readFileBytes(archive());

        // Declining writes nothing and keeps the shown position.
        m_messages->answerNext(false);
        click(m_editor->cmdSalva);
        if (question.isEmpty()) {
            QCOMPARE(m_messages->texts(), QStringList { shown.isEmpty() ? kInserted : kUpdated });
            return;
        }
        QCOMPARE(m_messages->shown(), (QList<QPair<Messages::Kind, QString>> { { Messages::Kind::Question, question } }));
        QCOMPARE(readFileBytes(archive()), before);
        QCOMPARE(m_editor->lblPosizione->text(), shown);

        m_messages->clear();
        m_messages->answerNext(true);
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->texts(), (QStringList { question, shown.isEmpty() ? kInserted : kUpdated }));
        // Accepting appends a fourth record for a new sheet and updates in place for a shown one.
        QCOMPARE(file.count(), shown.isEmpty() ? 4 : 3);
    }

    // Tab goes through the sheet as it is read, top to bottom and left to
    // right, and reaches every field on the way.
    void tabFollowsReadingOrder()
    {
        QApplication::setActiveWindow(m_editor.get());
        QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
        // tabWalk collects the focus chain from Tipo within panRecord; readingOrderBreak and
        // notVisited return empty text when the order holds and every field box is reached.
        const QList<QWidget *> walk = tabWalk(edit(QStringLiteral("Tipo")), m_editor->findChild<QWidget *>(QStringLiteral("panRecord")));
        QCOMPARE(readingOrderBreak(walk), QString());
        QList<QWidget *> controls;
        for (const FieldDef &field : SchedaVeicolo::kFields)
            if (field.kind != FieldKind::Hidden)
                controls << m_editor->fieldControl(field.name);
        QCOMPARE(notVisited(walk, controls), QString());
    }

    // A tall photo is bound by height: 100 x 300 becomes 57 x 173 inside 308 x 173.
    void loadBitmap()
    {
        m_choice = pictureFile(QStringLiteral("auto.bmp"), QSize(100, 300), Qt::green);
        click(m_editor->btnCaricaFoto);
        QCOMPARE(m_editor->photo().size(), QSize(100, 300));
        QCOMPARE(m_editor->imgFoto->pixmap().deviceIndependentSize().toSize(),
            QSize(100, 300).scaled(QSize(308, 173), Qt::KeepAspectRatio));
    }

    // A pipe or a device picked as a photo is refused unread, with a message;
    // the sheet keeps its photo and the window never waits on the pipe.
    void photoThatIsNotAFile_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("named pipe") << true;
        QTest::newRow("device") << false;
    }

    // A real photo is loaded first, so the refused second load must keep it, 200 x 100 and no
    // placeholder.
    void photoThatIsNotAFile()
    {
        QFETCH(bool, pipe);
        m_choice = pictureFile(QStringLiteral("auto.jpg"), QSize(200, 100), Qt::red);
        click(m_editor->btnCaricaFoto);
        std::unique_ptr<PipeWatchdog> fifo;
        if (pipe) {
            // PipeWatchdog makes a named pipe and reports through fired() if a reader hung on it.
            fifo = std::make_unique<PipeWatchdog>(m_folder->file(QStringLiteral("tubo.jpg")));
            QVERIFY(fifo->ok());
            m_choice = fifo->path();
        } else {
            m_choice = QStringLiteral("/dev/zero");
        }
        click(m_editor->btnCaricaFoto);
        if (fifo)
            QVERIFY2(!fifo->fired(), "the editor waited on the pipe");
        // The first load said nothing, so the single warning comes from the refused one.
        QCOMPARE(m_messages->texts(), QStringList { SourceFile::kNotAFile });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Warning);
        QVERIFY(!m_editor->showsPlaceholder());
        QCOMPARE(m_editor->photo().size(), QSize(200, 100));
    }

    // A cancelled dialog changes nothing; a file that is not a picture gives the placeholder
    // without a message.
    void photoFailures()
    {
        m_choice = pictureFile(QStringLiteral("auto.jpg"), QSize(200, 100), Qt::red);
        click(m_editor->btnCaricaFoto);
        QVERIFY(!m_editor->showsPlaceholder());

        // Cancelling the dialog changes nothing.
        m_choice.clear();
        click(m_editor->btnCaricaFoto);
        QCOMPARE(m_editor->photo().size(), QSize(200, 100));

        // A file that is no picture gives the placeholder.
        m_choice = m_folder->file(QStringLiteral("nota.jpg"));
        QFile note(m_choice);
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write("testo, non una foto");
        note.close();
        click(m_editor->btnCaricaFoto);
        QVERIFY(m_editor->showsPlaceholder());
        QVERIFY(m_messages->shown().isEmpty());

        // The store cannot make its folder. A sheet without a photo loses nothing
        // and is saved as usual.
        QFile blocker(m_folder->file(QStringLiteral("Autoparco")));
        QVERIFY(!QDir(blocker.fileName()).exists() || QDir(blocker.fileName()).removeRecursively());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        click(m_editor->cmdNuovo); // the placeholder put in place of the photo is a change
        fillMandatory();
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->texts(), (QStringList { kSaveQuestion, kInserted }));

        // A loaded photo: the sheet is saved, the photo stays on screen and the
        // user is told; the next Save stores it.
        m_messages->clear();
        // With a real photo the record is still written as record 2, the photo stays on screen and
        // kPhotoNotStored is the final warning.
        click(m_editor->cmdNuovo);
        m_choice = pictureFile(QStringLiteral("auto2.jpg"), QSize(200, 100), Qt::red);
        click(m_editor->btnCaricaFoto);
        fillMandatory();
        click(m_editor->cmdSalva); // the same plate as the first: saved all the same
        QCOMPARE(m_messages->texts(),
            (QStringList { QStringLiteral("Esiste già un veicolo con targa AB123CD (scheda n. 1). Salvare comunque?"),
                kPhotoNotStored }));
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Warning);
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("2"));
        QCOMPARE(RecordFile(archive(), SchedaVeicolo::kSize).count(), 2);
        QVERIFY(!m_editor->showsPlaceholder());
        QCOMPARE(m_editor->photo().size(), QSize(200, 100));

        // With the blocking file removed, the next Save, an update, stores photo file 2.
        QVERIFY(blocker.remove());
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->last(), kUpdated);
        QCOMPARE(QImage(photoFile(2)).size(), QSize(200, 100));
    }

    // A store that fails part-way (a full disk) keeps the stored photo whole and
    // the new one on screen.
    void storeFailingPartWayKeepsTheStoredPhoto()
    {
        writeVehicles({ QStringLiteral("Uno") });
        QDir().mkpath(m_folder->file(QStringLiteral("Autoparco")));
        QVERIFY(solid(QSize(400, 300), Qt::red).save(photoFile(1)));
        const QByteArray before = readFileBytes(photoFile(1));
        click(m_editor->cmdPrimo);

        // Pixel values change from one pixel to the next, so the encoded photo cannot fit under
        // the size limit.
        QImage noise(800, 400, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, (x ^ y) % 256));
        m_choice = m_folder->file(QStringLiteral("rumore.bmp"));
        QVERIFY(noise.save(m_choice));
        click(m_editor->btnCaricaFoto);
        {
            // FileSizeLimit holds only inside these braces, so the failure hits just this Save.
            FileSizeLimit full(8192);
            click(m_editor->cmdSalva);
        }
        QCOMPARE(m_messages->texts(), QStringList { kPhotoNotStored });
        QCOMPARE(readFileBytes(photoFile(1)), before);
        // The old photo keeps its bytes and no partial or extra file is left in the folder.
        QCOMPARE(QDir(m_folder->file(QStringLiteral("Autoparco"))).entryList(QDir::Files),
            QStringList { QStringLiteral("Scheda_Veicolo_1.jpg") });
        QCOMPARE(m_editor->photo().size(), QSize(800, 400));

        // Without the limit the next Save stores the 800 x 400 photo.
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->last(), kUpdated);
        QCOMPARE(QImage(photoFile(1)).size(), QSize(800, 400));
    }

    // Saving a sheet whose photo did not change leaves its file as it is: every
    // new encoding would lose a little of the picture.
    void unchangedPhotoIsNotEncodedAgain()
    {
        writeVehicles({ QStringLiteral("Uno"), QStringLiteral("Due") });
        QDir().mkpath(m_folder->file(QStringLiteral("Autoparco")));
        // Saved at low JPEG quality, so a new encoding would give different bytes.
        QVERIFY(solid(QSize(300, 200), Qt::blue).save(photoFile(1), "JPEG", 30));
        const QByteArray stored = readFileBytes(photoFile(1));
        click(m_editor->cmdPrimo);
        click(m_editor->cmdSalva);
        click(m_editor->cmdAvanti);
        click(m_editor->cmdIndietro);
        // Two update saves, one straight after loading and one after paging away and back, leave
        // the file's bytes identical.
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->texts(), QStringList(2, kUpdated));
        QCOMPARE(readFileBytes(photoFile(1)), stored);

        // A photo put in its place is stored.
        m_choice = pictureFile(QStringLiteral("nuova.jpg"), QSize(120, 90), Qt::green);
        click(m_editor->btnCaricaFoto);
        click(m_editor->cmdSalva);
        QCOMPARE(QImage(photoFile(1)).size(), QSize(120, 90));
    }

    // Save Photo sends a Save request proposing Foto.jpg and writes a copy encoded by the chosen
    // name's extension.
    void clearAndSaveACopy()
    {
        m_choice = pictureFile(QStringLiteral("auto.jpg"), QSize(320, 200), Qt::red);
        click(m_editor->btnCaricaFoto);

        m_choice = m_folder->file(QStringLiteral("copia.jpg"));
        click(m_editor->btnSalvaFoto);
        QCOMPARE(m_requests.last().kind, FileDialogs::Request::Kind::Save);
        QCOMPARE(m_requests.last().title,
            QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg."));
        QCOMPARE(m_requests.last().filter, QStringLiteral("File Jpeg (*.jpg)|*.jpg"));
        QCOMPARE(m_requests.last().proposedName, QStringLiteral("Foto.jpg"));
        QCOMPARE(QImage(m_choice).size(), QSize(320, 200));
        // "\xFF\xD8" opens every JPEG file and "BM" every Bitmap.
        QVERIFY(readFileBytes(m_choice).startsWith("\xFF\xD8"));

        // Encoded by the name's extension.
        m_choice = m_folder->file(QStringLiteral("copia.bmp"));
        click(m_editor->btnSalvaFoto);
        QVERIFY(readFileBytes(m_choice).startsWith("BM"));

        // A name typed without an extension gets the filter's.
        m_choice = m_folder->file(QStringLiteral("senza"));
        click(m_editor->btnSalvaFoto);
        QVERIFY(!QFile::exists(m_choice));
        QVERIFY(readFileBytes(m_folder->file(QStringLiteral("senza.jpg"))).startsWith("\xFF\xD8"));
        QVERIFY(m_messages->shown().isEmpty());

        // A copy that cannot be written is reported and leaves the photo shown.
        m_choice = m_folder->file(QStringLiteral("manca/copia.jpg"));
        click(m_editor->btnSalvaFoto);
        QVERIFY(!QFile::exists(m_choice));
        QCOMPARE(m_editor->photo().size(), QSize(320, 200));
        QCOMPARE(m_messages->texts(), QStringList { kCopyNotSaved });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Warning);

        click(m_editor->btnCancFoto);
        QVERIFY(m_editor->showsPlaceholder());
    }

    // The zoom window opens maximised; its image area is the screen less 60 pixels wide and 90
    // high, the photo is scaled into it keeping its proportions, and a click on it closes it.
    void zoomWindow()
    {
        m_choice = pictureFile(QStringLiteral("auto.jpg"), QSize(400, 100), Qt::red);
        click(m_editor->btnCaricaFoto);
        QString title;
        QSize area;
        QSize picture;
        bool maximised = false;
        whenModalShown([&](QWidget *modal) {
            auto *zoom = qobject_cast<TfrmZoom *>(modal);
            QVERIFY(zoom);
            title = zoom->windowTitle();
            maximised = zoom->windowState() & Qt::WindowMaximized;
            area = zoom->imgFoto->size();
            picture = zoom->imgFoto->pixmap().deviceIndependentSize().toSize();
            QTest::mouseClick(zoom->imgFoto, Qt::LeftButton);
        });
        click(m_editor->btnZoomFoto);
        QCOMPARE(title, QStringLiteral(" Fai clic sulla foto per chiudere questa finestra"));
        QVERIFY(maximised);
        const QSize screen = m_editor->screen()->size();
        QCOMPARE(area, QSize(screen.width() - 60, screen.height() - 90));
        QCOMPARE(picture, QSize(400, 100).scaled(area, Qt::KeepAspectRatio));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The slideshow opens modally with a timer interval of 6000 and closes on a click on its
    // picture.
    void slideshowOpensModallyAndClosesOnClick()
    {
        bool isShow = false;
        int interval = 0;
        whenModalShown([&](QWidget *modal) {
            auto *show = qobject_cast<TfrmSlideshow_Automezzi *>(modal);
            isShow = show != nullptr;
            interval = show->Timer->interval();
            QTest::mouseClick(show->imgFoto, Qt::LeftButton);
        });
        click(m_editor->cmdSlideshow);
        QVERIFY(isShow);
        QCOMPARE(interval, 6000);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void toolbarOpensItsWindows_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("search") << "cmdTrova" << "TfrmTrovaAutomezzi";
        QTest::newRow("export") << "cmdEsporta" << "TfrmExpAutoparco";
        QTest::newRow("print") << "cmdStampa" << "TfrmStampaAutomezzo";
        QTest::newRow("preview") << "cmdAnteprima" << "TfrmAnteprimaAutomezzo";
    }
    // Each toolbar button opens the named window class modally with the editor as parent; the
    // search gets "autoparco" in its lblMemory.
    void toolbarOpensItsWindows()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        QString opened;
        QString tag;
        QWidget *parent = nullptr;
        whenModalShown([&](QWidget *modal) {
            // className gives the window's C++ class name from the meta-object.
            opened = QString::fromLatin1(modal->metaObject()->className());
            parent = modal->parentWidget();
            if (auto *memory = modal->findChild<QLabel *>(QStringLiteral("lblMemory")))
                tag = memory->text();
            modal->close();
        });
        click(m_editor->findChild<QWidget *>(button));
        QCOMPARE(opened, window);
        QCOMPARE(parent, m_editor.get());
        if (button == QLatin1String("cmdTrova"))
            QCOMPARE(tag, QStringLiteral("autoparco"));
    }

    void helpTopic()
    {
        QCOMPARE(helpShownBy(m_editor->cmdGuida).title, QStringLiteral("App Parco Automezzi"));
    }

    // Pointing the program folder at a path that does not exist makes Save and First each report
    // the access message as an error; the sheet keeps its text, no position is set and the folder
    // is not created.
    void unusableProgramFolder()
    {
        ProgramFolder::set(m_folder->file(QStringLiteral("non_esiste")));
        fillMandatory();
        click(m_editor->cmdSalva);
        click(m_editor->cmdPrimo);
        QCOMPARE(m_messages->texts(), QStringList(2, RecordFile::accessMessage()));
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Error);
        QCOMPARE(m_editor->lblPosizione->text(), QString());
        QCOMPARE(edit(QStringLiteral("Targa"))->text(), QStringLiteral("AB123CD"));
        QVERIFY(!QDir(m_folder->file(QStringLiteral("non_esiste"))).exists());
    }
};

QTEST_MAIN(TestAutoparco)
#include "tst_autoparco.moc"
