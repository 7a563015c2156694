/*
 * Drives the driver editor as a user does, through one editor built fresh in init for each test
 * and made the active window so focus and key events reach it. Fields are reached by object name,
 * saves are checked byte by byte against Conducenti.pro, and a MessageRecorder logs each message's
 * text and kind and can answer prompts. Opening a link is routed to recordOpen, while check and
 * import windows are caught with whenModalShown, worked from inside and closed. cleanup tears
 * everything down in reverse order so no state passes to the next test.
 */
#include "DriverArchive.h"
#include "TestSupport.h"
#include "VehicleArchive.h"
#include "drivers/Anagrafica.h"
#include "drivers/AnagraficaHelp.h"
#include "drivers/SchedaConducente.h"
#include "fleet/TrovaAutomezzi.h"
#include "framework/FieldEdit.h"
#include "framework/Guida.h"
#include "framework/LineList.h"
#include "framework/ListPanel.h"
#include "framework/OpenURL.h"
#include "framework/Text.h"
#include "framework/WindowRegistry.h"
#include "validators/Carta.h"
#include "validators/CodFisc.h"
#include "validators/Iban.h"
#include "validators/PartitaIva.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

namespace {

// The two information texts after a save: the first when the card is new to the archive, the
// second when a stored card is written over.
const QString kInserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString kUpdated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");

// Every target handed to the opener hook, in order; init empties it so each test sees only its own
// opens.
QStringList g_opened;
void recordOpen(const QString &target) { g_opened.append(target); }

} // namespace

// The driver editor driven as a user drives it: the card and its bytes on disk,
// the mandatory fields, the typing rules, the check windows, e-mail and import.
class TestAnagrafica : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init can rebuild them for each test and cleanup can destroy them in
    // a chosen order.
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<TfrmAnagrafica> m_editor;

    // Finds the FieldEdit named "txt" plus the field name among the editor's children; Targa, for
    // example, gives txtTarga.
    FieldEdit *edit(const QString &field) const
    {
        return m_editor->findChild<FieldEdit *>(QStringLiteral("txt") + field);
    }
    QString archive() const { return m_folder->file(QStringLiteral("Conducenti.pro")); }
    void click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Fills the four fields a save requires, typing the plate in small letters so that it passes
    // through the typing rules and is stored as AB123CD.
    void fillMandatory()
    {
        QTest::keyClicks(edit(QStringLiteral("Conducente")), QStringLiteral("Rossi Mario"));
        QTest::keyClicks(edit(QStringLiteral("Marca")), QStringLiteral("Fiat"));
        QTest::keyClicks(edit(QStringLiteral("Modello")), QStringLiteral("Ducato"));
        QTest::keyClicks(edit(QStringLiteral("Targa")), QStringLiteral("ab123cd"));
    }

private slots:
    void init()
    {
        // The folder and the message recorder exist before the editor is built. The editor is then
        // registered as frmAnagrafica, shown and made active, and the test stops if the window is
        // never exposed.
        m_folder = std::make_unique<TempProgramFolder>();
        m_messages = std::make_unique<MessageRecorder>();
        g_opened.clear();
        TMisc::setOpener(&recordOpen);
        m_editor = std::make_unique<TfrmAnagrafica>();
        WindowRegistry::add(QStringLiteral("frmAnagrafica"), m_editor.get());
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
        QApplication::setActiveWindow(m_editor.get());
    }

    void cleanup()
    {
        // Teardown reverses init: the editor goes first, then the registry and the opener hook are
        // cleared, and the folder is removed last.
        m_editor.reset();
        WindowRegistry::clear();
        TMisc::setOpener(nullptr);
        m_messages.reset();
        m_folder.reset();
    }

    void windowAndFields()
    {
        QCOMPARE(m_editor->objectName(), QStringLiteral("frmAnagrafica"));
        QCOMPARE(m_editor->windowTitle(), QStringLiteral(" Tornevo - Anagrafica Conduttori"));
        QCOMPARE(m_editor->callerTag(), QStringLiteral("anagrafica"));
        QCOMPARE(m_editor->panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
        QVERIFY(!m_editor->cmdDuplica->isVisible());
        // The area is the parent of the name box, and every visible box must lie inside it.
        QWidget *area = edit(QStringLiteral("Conducente"))->parentWidget();
        QList<QRect> taken;
        // Checks each table entry by kind. Hidden fields keep an invisible label, and Flag fields
        // show a check box captioned with the table text. Every other field shows a box whose max
        // length equals the field width, with a lblTxt label above it, and no box or label may
        // overlap an earlier one.
        for (const auto &f : SchedaConducente::kTable) {
            const QString name = QString::fromLatin1(f.def.name.data(), qsizetype(f.def.name.size()));
            const QString caption = QString::fromUtf8(f.caption.data(), qsizetype(f.caption.size()));
            if (f.def.kind == FieldKind::Hidden) {
                auto *label = m_editor->findChild<QLabel *>(QStringLiteral("lbl") + name);
                QVERIFY2(label && !label->isVisible(), qPrintable(name));
                continue;
            }
            if (f.def.kind == FieldKind::Flag) {
                auto *box = m_editor->findChild<QCheckBox *>(QStringLiteral("chk") + name);
                QVERIFY2(box && box->isVisible(), qPrintable(name));
                QCOMPARE(box->text(), caption);
                continue;
            }
            // The province is shown as the txtProv combo, yet edit still finds a FieldEdit for
            // Prov for the length check.
            QWidget *box = name == QLatin1String("Prov") ? static_cast<QWidget *>(m_editor->txtProv) : edit(name);
            QVERIFY2(box && box->isVisible(), qPrintable(name));
            QCOMPARE(edit(name)->maxLength(), f.def.width);
            auto *label = m_editor->findChild<QLabel *>(QStringLiteral("lblTxt") + name);
            QVERIFY2(label && label->isVisible(), qPrintable(name));
            QCOMPARE(label->text(), caption);
            QVERIFY(label->geometry().bottom() < box->geometry().top());
            QVERIFY2(area->rect().contains(box->geometry()), qPrintable(name));
            for (const QRect &other : std::as_const(taken))
                QVERIFY2(!other.intersects(box->geometry()) && !other.intersects(label->geometry()), qPrintable(name));
            taken << box->geometry() << label->geometry();
            // The yellow rectangle lies 4 units around the box, hidden while the box has no focus.
            QFrame *mark = m_editor->focusMark(f.def.name);
            QVERIFY2(mark, qPrintable(name));
            QCOMPARE(mark->geometry(), box->geometry().adjusted(-4, -4, 4, 4));
        }
        // The combo holds 112 provinces; spot checks pin the first, the 86th and the last entry.
        QCOMPARE(m_editor->txtProv->count(), 112);
        QCOMPARE(m_editor->txtProv->itemText(0), QStringLiteral("AG"));
        QCOMPARE(m_editor->txtProv->itemText(85), QStringLiteral("RM"));
        QCOMPARE(m_editor->txtProv->itemText(111), QStringLiteral("VV"));
        QVERIFY(m_editor->txtProv->isEditable());
        // The toolbar keeps to the panel.
        QWidget *panel = m_editor->findChild<QWidget *>(QStringLiteral("panScheda"));
        // Only visible cmd buttons are checked: each one's bottom-right corner, mapped into
        // panScheda, must fall inside that panel.
        for (QToolButton *button : m_editor->findChildren<QToolButton *>(QRegularExpression(QStringLiteral("^cmd"))))
            if (button->isVisible())
                QVERIFY2(panel->rect().contains(button->mapTo(panel, button->rect().bottomRight())),
                    qPrintable(button->objectName()));
    }

    void hints_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        // Each row pairs a control's object name with the text panInfo must show while the pointer
        // is over that control.
        const QList<QPair<const char *, const char *>> table {
            { "cmdNuovo", "Prepara la schermata per la registrazione di una nuova scheda." },
            { "cmdImporta", "Importa i dati dal Parco Automezzi." },
            { "cmdFile", "Allega file alla scheda corrente." },
            { "cmdSalva", "Salva la scheda corrente in archivio." },
            { "cmdTrova", "Trova una scheda in archivio." },
            { "cmdStampa", "Stampa la scheda corrente." },
            { "cmdEsporta", "Esporta le schede in archivio in un file di Microsoft Excel." },
            { "cmdFerie", "Visualizza l'elenco dei conduttori attualmente in ferie." },
            { "cmdServizio", "Visualizza l'elenco dei conduttori attualmente in servizio." },
            { "cmdTrasferte", "Visualizza l'elenco dei conduttori disponibili per trasferte." },
            { "cmdGuida", "Visualizza la pagina della guida sensibile al contesto." },
            { "cmdEsci", "Esci da questa schermata di lavoro." },
            { "cmdPrimo", "Visualizza la prima scheda in archivio." },
            { "cmdIndietro", "Visualizza la scheda precedente in archivio." },
            { "cmdAvanti", "Visualizza la scheda successiva in archivio." },
            { "cmdUltimo", "Visualizza l'ultima scheda in archivio." },
            { "btnCodFisc", "Controlla il codice fiscale." },
            { "btnCarta", "Controlla il numero di carta di credito." },
            { "btnPartitaIva", "Controlla il numero di partita IVA." },
            { "btnIban", "Controlla l'IBAN." },
            { "btnEmail", "Invia una e-mail all'indirizzo indicato." },
            { "chkFerie", "Spunta questa casella per annotare che il conduttore è attualmente in ferie." },
            { "chkTrasferte",
                "Spunta questa casella per annotare che il conduttore è disposto ad effettuare lunghe trasferte." },
        };
        for (const auto &[control, hint] : table)
            QTest::newRow(control) << QString::fromLatin1(control) << QString::fromUtf8(hint);
    }

    void hints()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        QWidget *widget = m_editor->findChild<QWidget *>(control);
        QVERIFY(widget && widget->isVisible());
        // The hint survives a move onto a plain field; only moving onto shpVeicolo at (500, 2)
        // clears the panel.
        pointerOver(widget);
        QCOMPARE(m_editor->panInfo->text(), hint);
        pointerOver(edit(QStringLiteral("Note"))); // a field changes nothing
        QCOMPARE(m_editor->panInfo->text(), hint);
        pointerOver(m_editor->findChild<QWidget *>(QStringLiteral("shpVeicolo")), QPoint(500, 2));
        QCOMPARE(m_editor->panInfo->text(), QString());
    }

    void mandatoryOrder_data()
    {
        QTest::addColumn<QStringList>("filled");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("focused");
        const QString nome
            = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome del conducente.");
        const QString marca = QStringLiteral(
            "Attenzione: per salvare la scheda è necessario indicare la marca del veicolo abbinato al conducente.");
        const QString modello = QStringLiteral(
            "Attenzione: per salvare la scheda è necessario indicare il modello del veicolo abbinato al conducente.");
        const QString targa = QStringLiteral(
            "Attenzione: per salvare la scheda è necessario indicare la targa del veicolo abbinato al conducente.");
        // The checks run in the order name, make, model, plate and stop at the first empty field.
        // The "name before plate" row leaves both missing and still gets the name warning.
        QTest::newRow("nothing") << QStringList {} << nome << "txtConducente";
        QTest::newRow("name before plate") << QStringList { "Marca", "Modello" } << nome << "txtConducente";
        QTest::newRow("make") << QStringList { "Conducente", "Modello", "Targa" } << marca << "txtMarca";
        QTest::newRow("model") << QStringList { "Conducente", "Marca", "Targa" } << modello << "txtModello";
        QTest::newRow("plate") << QStringList { "Conducente", "Marca", "Modello" } << targa << "txtTarga";
    }

    void mandatoryOrder()
    {
        QFETCH(QStringList, filled);
        QFETCH(QString, warning);
        QFETCH(QString, focused);
        // Filled fields get a single X; the rest stay empty.
        for (const QString &field : filled)
            edit(field)->setText(QStringLiteral("X"));
        // An unfilled plate is set to three blanks, so a plate made only of blanks must count as
        // missing.
        edit(QStringLiteral("Targa"))->setText(filled.contains(QStringLiteral("Targa")) ? "X" : "   ");
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->texts(), QStringList { warning });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Warning);
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        // A refused save writes nothing: the archive is either absent or empty.
        QVERIFY(!QFile::exists(archive()) || QFileInfo(archive()).size() == 0);
    }

    void saveInsertsThenUpdatesTheBytes()
    {
        // One card is already stored, so this save appends the new card as number 2.
        addDrivers({ { { "Conducente", "Primo" } } });
        fillMandatory();
        edit(QStringLiteral("Note"))->setText(QStringLiteral("  turno di notte  "));
        m_editor->txtProv->setFocus();
        // Typing "rm" into the combo exercises the capitals rule, and the archive must receive RM.
        QTest::keyClicks(m_editor->txtProv, QStringLiteral("rm"));
        m_editor->chkFerie->setChecked(true);
        m_editor->setFieldText("File02", QStringLiteral("patente.pdf"));
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->texts(), QStringList { kInserted });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Information);
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("2"));

        QByteArray bytes = readFileBytes(archive());
        // Each card takes 3206 bytes, so two cards make 6412.
        QCOMPARE(bytes.size(), 2 * 3206);
        const QByteArray second = bytes.mid(3206);
        // Each field is stored with a one-byte length in front, at a fixed offset in the card.
        // 0x0b counts the 11 characters of "Rossi Mario", 0x02 comes before RM, and 0x07 before
        // the seven-character plate. 0x0e counts the 14 characters left of the note once its outer
        // blanks are trimmed.
        QCOMPARE(second.left(12), QByteArray("\x0bRossi Mario"));
        QCOMPARE(second.mid(338, 3), QByteArray("\x02RM"));
        QCOMPARE(second.mid(1161, 8), QByteArray("\x07"
                                                 "AB123CD"));
        QCOMPARE(second.mid(1443, 15), QByteArray("\x0eturno di notte"));
        // The six bytes from offset 1694 cover two flag fields back to back, each a length byte of
        // 2 followed by two characters: Ferie ticked, then the next flag unticked as No.
        QCOMPARE(second.mid(1694, 6), QByteArray("\x02S\xEC\x02No"));
        QCOMPARE(second.mid(1951, 12), QByteArray("\x0bpatente.pdf"));

        m_editor->chkFerie->setChecked(false);
        // Saving the same card again writes over it in place: the file stays two cards long, the
        // position stays 2, and the Ferie bytes now read No.
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->last(), kUpdated);
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("2"));
        bytes = readFileBytes(archive());
        QCOMPARE(bytes.size(), 2 * 3206);
        QCOMPARE(bytes.mid(3206 + 1694, 3), QByteArray("\x02No"));
    }

    void firstSaveCreatesTheFile()
    {
        fillMandatory();
        click(m_editor->cmdSalva);
        QCOMPARE(m_messages->texts(), QStringList { kInserted });
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("1"));
        // With no archive, the first save creates one holding exactly a single 3206-byte card.
        QCOMPARE(QFileInfo(archive()).size(), 3206);
    }

    void showingARecord_data()
    {
        QTest::addColumn<QString>("ferie");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        // The box is set to the before value and then the card is shown. The exact yes and no
        // texts set the box. An empty value leaves a ticked box ticked, and a value such as Si
        // leaves an unticked box unticked.
        QTest::newRow("Sì ticks") << Text::kYes << false << true;
        QTest::newRow("No clears") << Text::kNo << true << false;
        QTest::newRow("empty leaves ticked") << "" << true << true;
        QTest::newRow("other leaves clear") << "Si" << false << false;
    }

    void showingARecord()
    {
        QFETCH(QString, ferie);
        QFETCH(bool, before);
        QFETCH(bool, after);
        addDrivers({ { { "Conducente", "Verdi Anna" }, { "Prov", "TO" }, { "Ferie", ferie },
            { "File01", "contratto.pdf" }, { "Desc01", "Contratto" } } });
        m_editor->chkFerie->setChecked(before);
        click(m_editor->cmdPrimo);
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("1"));
        QCOMPARE(edit(QStringLiteral("Conducente"))->text(), QStringLiteral("Verdi Anna"));
        QCOMPARE(m_editor->txtProv->currentText(), QStringLiteral("TO"));
        QCOMPARE(m_editor->chkFerie->isChecked(), after);
        QCOMPARE(m_editor->fieldText("File01"), QStringLiteral("contratto.pdf"));
        // A new card empties everything, the flags included.
        m_editor->chkTrasferte->setChecked(true);
        // cmdNuovo empties every field, both flags and the file names, blanks the position and
        // puts focus on the name.
        click(m_editor->cmdNuovo);
        QCOMPARE(m_editor->lblPosizione->text(), QString());
        QCOMPARE(m_editor->txtProv->currentText(), QString());
        QVERIFY(!m_editor->chkFerie->isChecked() && !m_editor->chkTrasferte->isChecked());
        QCOMPARE(m_editor->fieldText("File01"), QString());
        QCOMPARE(QApplication::focusWidget(), edit(QStringLiteral("Conducente")));
    }

    void typingRules_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Each row pairs the keys typed with the text the box must then hold. For example, the
        // card row keeps only the twelve digits of "4111-1111 abc1111".
        QTest::newRow("province capitals") << "Prov"
                                           << "rm"
                                           << "RM";
        QTest::newRow("fiscal code blank at the end") << "CodFisc"
                                                      << "rssmra80a01h501u "
                                                      << "RSSMRA80A01H501U";
        QTest::newRow("iban: a blank typed at the end goes at once") << "Iban"
                                                                     << "it60 x054"
                                                                     << "IT60X054";
        QTest::newRow("plate") << "Targa"
                               << " ab 12"
                               << "AB12";
        QTest::newRow("email trimmed, case kept") << "Email"
                                                  << " Mario.Rossi@Esempio.it "
                                                  << "Mario.Rossi@Esempio.it";
        QTest::newRow("pec trimmed") << "Fax"
                                     << " pec@legal.it "
                                     << "pec@legal.it";
        QTest::newRow("card digits only") << "Carta"
                                          << "4111-1111 abc1111"
                                          << "411111111111";
        QTest::newRow("vat digits only") << "PartitaIva"
                                         << "12a345.67890"
                                         << "1234567890";
        QTest::newRow("name as typed") << "Conducente"
                                       << "de luca "
                                       << "de luca ";
    }

    void typingRules()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        FieldEdit *box = edit(field);
        box->setFocus();
        // Keys for the province go to the combo, but the result is read from the FieldEdit found
        // for Prov.
        QWidget *target = field == QLatin1String("Prov") ? static_cast<QWidget *>(m_editor->txtProv) : box;
        QTest::keyClicks(target, typed);
        QCOMPARE(box->text(), shown);
    }

    // The digit-only boxes take a paste, keeping its digits, and answer the
    // keys every box answers: select all, copy, Home and End.
    void digitBoxesTakePasteAndEditingKeys_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        // The kept text is compared after cutting it to the box's max length, so the 24 digits of
        // the long card paste keep only as many as the field width allows.
        QTest::newRow("card with blanks") << "Carta" << "4111 1111 1111 1111" << "4111111111111111";
        QTest::newRow("card with dashes, cut to the field")
            << "Carta" << "4111-1111-1111-1111-0000-9999" << "411111111111111100009999";
        QTest::newRow("vat number with prefix") << "PartitaIva" << "IT 00159560366" << "00159560366";
    }

    void digitBoxesTakePasteAndEditingKeys()
    {
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        FieldEdit *box = edit(field);
        box->setFocus();
        QApplication::clipboard()->setText(pasted);
        // Ctrl+V pastes the clipboard, and the box keeps only its digits.
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), kept.left(box->maxLength()));
        // Home and End move; a digit typed there goes in there.
        QTest::keyClick(box, Qt::Key_Home);
        QCOMPARE(box->cursorPosition(), 0);
        QTest::keyClick(box, Qt::Key_End);
        QCOMPARE(box->cursorPosition(), int(box->text().size()));
        // Ctrl+A and Ctrl+C copy the whole number.
        QApplication::clipboard()->clear();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(box->selectedText(), box->text());
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), box->text());
        // A letter still never gets in.
        QTest::keyClick(box, Qt::Key_Home);
        // A letter typed at the start must leave the digits as they were.
        QTest::keyClicks(box, QStringLiteral("x"));
        QCOMPARE(box->text(), kept.left(box->maxLength()));
    }

    void pastedVatNumberIsDroppedOnLeaving()
    {
        QLineEdit *vat = edit(QStringLiteral("PartitaIva"));
        vat->setFocus();
        // insert() passes through the filter the way a paste from the context menu does, so the
        // "a" is dropped and ten digits remain.
        vat->insert(QStringLiteral("0123a456789")); // as a paste from the context menu does
        QCOMPARE(vat->text(), QStringLiteral("0123456789"));
        // Text that reaches the box unfiltered is dropped on leaving.
        vat->setText(QStringLiteral("0123a456789"));
        edit(QStringLiteral("Iban"))->setFocus();
        QCOMPARE(vat->text(), QString());
        vat->setFocus();
        vat->insert(QStringLiteral("01234567890"));
        edit(QStringLiteral("Iban"))->setFocus();
        QCOMPARE(vat->text(), QStringLiteral("01234567890"));
    }

    void provinceSelectionIsClearedOnFocus()
    {
        // Index 5 is AQ. Focusing the combo drops the selection to -1 but keeps the text, and text
        // typed into its line edit is put in capitals when focus leaves.
        m_editor->txtProv->setCurrentIndex(5);
        QCOMPARE(m_editor->txtProv->currentText(), QStringLiteral("AQ"));
        m_editor->txtProv->setFocus();
        QCOMPARE(m_editor->txtProv->currentIndex(), -1);
        QCOMPARE(m_editor->txtProv->currentText(), QStringLiteral("AQ"));
        m_editor->txtProv->lineEdit()->setText(QStringLiteral("mi"));
        edit(QStringLiteral("Compensi"))->setFocus();
        QCOMPARE(m_editor->txtProv->currentText(), QStringLiteral("MI"));
    }

    void enterChainAndFocusMarks()
    {
        // Once the window is active, focus starts on the name box; each Return then moves on
        // through the Text fields in table order.
        QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
        QTRY_COMPARE(QApplication::focusWidget(), edit(QStringLiteral("Conducente")));
        QStringList visited;
        QStringList expected;
        for (const auto &f : SchedaConducente::kTable)
            if (f.def.kind == FieldKind::Text)
                expected << QStringLiteral("txt") + QString::fromLatin1(f.def.name.data(), qsizetype(f.def.name.size()));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QWidget *focus = QApplication::focusWidget();
            visited << focus->objectName();
            // Only the focused box's rectangle shows; the boxes keep their colour.
            const QString field = focus->objectName().mid(3);
            QVERIFY2(m_editor->focusMark(field.toStdString())->isVisible(), qPrintable(field));
            const QList<QFrame *> marks = m_editor->findChildren<QFrame *>(QRegularExpression(QStringLiteral("^eff")));
            QCOMPARE(std::count_if(marks.cbegin(), marks.cend(), [](QFrame *f) { return f->isVisible(); }), std::ptrdiff_t(1));
            QCOMPARE(edit(field)->background(), FieldEdit::kBackground);
            QTest::keyClick(focus, Qt::Key_Return);
        }
        QCOMPARE(visited, expected);
        QCOMPARE(QApplication::focusWidget(), edit(QStringLiteral("Conducente"))); // from Note back to the name
        QVERIFY(m_messages->shown().isEmpty());
    }

    void checkButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("input");
        // The fiscal code button chooses its window by content. A code of digits only, even 16 of
        // them, opens the VAT window with the text whole, while letters or a blank open the fiscal
        // code window.
        QTest::newRow("fiscal code") << "btnCodFisc"
                                     << "CodFisc"
                                     << "RSSMRA80A01H501U"
                                     << "TfrmCodFisc"
                                     << "txtCodFisc";
        QTest::newRow("company code: digits") << "btnCodFisc"
                                              << "CodFisc"
                                              << "01234567890"
                                              << "TfrmPartitaIva"
                                              << "txtPartitaIva";
        QTest::newRow("company code of 16 digits: given whole") << "btnCodFisc"
                                                                << "CodFisc"
                                                                << "0123456789012345"
                                                                << "TfrmPartitaIva"
                                                                << "txtPartitaIva";
        QTest::newRow("blank fiscal code") << "btnCodFisc"
                                           << "CodFisc"
                                           << ""
                                           << "TfrmCodFisc"
                                           << "txtCodFisc";
        QTest::newRow("vat") << "btnPartitaIva"
                             << "PartitaIva"
                             << "01234567890"
                             << "TfrmPartitaIva"
                             << "txtPartitaIva";
        QTest::newRow("card") << "btnCarta"
                              << "Carta"
                              << "4111111111111111"
                              << "TfrmCarta"
                              << "txtNumero";
        QTest::newRow("iban") << "btnIban"
                              << "Iban"
                              << "IT60X0542811101000000123456"
                              << "TfrmIban"
                              << "txtIban";
    }

    // The text goes into the field and the button is clicked; the hook records the class of the
    // modal window and the text of its input box, then rejects the window.
    void checkButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, window);
        QFETCH(QString, input);
        edit(field)->setText(text);
        QString opened;
        QString given;
        whenModalShown([&](QWidget *modal) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            if (auto *box = modal->findChild<QLineEdit *>(input))
                given = box->text();
            static_cast<QDialog *>(modal)->reject();
        });
        click(m_editor->findChild<QPushButton *>(button));
        QCOMPARE(opened, window);
        QCOMPARE(given, text);
        // Closing the check window must leave the card's field unchanged.
        QCOMPARE(edit(field)->text(), text); // the card is not changed
    }

    // A digits-only fiscal code longer than a VAT number is checked as it is:
    // the length warning, never the verdict on its first eleven digits.
    void overLongDigitCodeGetsTheLengthWarning()
    {
        // Thirteen digits: the VAT window receives all of them, and its check button gives the
        // 11-digit length warning and stays open.
        edit(QStringLiteral("CodFisc"))->setText(QStringLiteral("0015956036612"));
        QString given;
        bool stayedOpen = false;
        whenModalShown([&](QWidget *modal) {
            auto *window = qobject_cast<TfrmPartitaIva *>(modal);
            QVERIFY(window);
            given = window->txtPartitaIva->text();
            QTest::mouseClick(window->btnControlla, Qt::LeftButton);
            stayedOpen = window->isVisible();
            window->reject();
        });
        click(m_editor->btnCodFisc);
        QCOMPARE(given, QStringLiteral("0015956036612"));
        QCOMPARE(m_messages->texts(),
            QStringList { "Attenzione: la partita IVA deve essere composta da 11 caratteri numerici." });
        QVERIFY(stayedOpen);
    }

    void emailButton_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened");
        // A mailto target is built even from a blank address.
        QTest::newRow("address") << "mario.rossi@esempio.it"
                                 << "mailto:mario.rossi@esempio.it";
        QTest::newRow("blank") << ""
                               << "mailto:";
    }

    void emailButton()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        edit(QStringLiteral("Email"))->setText(address);
        click(m_editor->btnEmail);
        QCOMPARE(g_opened, QStringList { opened });
        // urlFor receives the target wrapped in double quotes and must still read its scheme as
        // mailto.
        QCOMPARE(TMisc::urlFor(u'"' + opened + u'"').scheme(), QStringLiteral("mailto"));
    }

    void emailButtonWithoutAMailProgram()
    {
        // The checked opener reports failure, so the button warns that no mail program is
        // available. The hook is removed before the checks so that a failing compare cannot leave
        // it installed for later tests.
        TMisc::setCheckedOpener([](const QString &) { return false; });
        edit(QStringLiteral("Email"))->setText(QStringLiteral("rossi@example.it"));
        click(m_editor->btnEmail);
        TMisc::setCheckedOpener(nullptr);
        QCOMPARE(m_messages->texts(), QStringList { TMisc::kNoMailProgram });
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Warning);
    }

    void vehicleImportOverwritesEightBoxes()
    {
        // The vehicle's driver name is blank, and importing still writes that blank over Bianchi
        // Luca.
        addVehicles({ { { "Tipo", "Furgone" }, { "Marca", "Iveco" }, { "Modello", "Daily" }, { "Colore", "Bianco" },
            { "Alimentazione", "Diesel" }, { "Targa", "XY987ZW" }, { "Autista", "" }, { "TelAutista", "02 123" } } });
        edit(QStringLiteral("Conducente"))->setText(QStringLiteral("Bianchi Luca"));
        edit(QStringLiteral("Note"))->setText(QStringLiteral("resta"));
        QString tag;
        // The search window is modal, so the hook runs the search, selects the single line and
        // emits lineActivated to choose it.
        whenModalShown([&](QWidget *modal) {
            auto *search = qobject_cast<TfrmTrovaAutomezzi *>(modal);
            QVERIFY(search);
            tag = search->lblMemory->text();
            search->btnCerca->click();
            QCOMPARE(search->lstRecords->count(), 1);
            search->lstRecords->setCurrentRow(0);
            emit search->panContainer->lineActivated();
        });
        click(m_editor->cmdImporta);
        // The search window shows the editor's caller tag.
        QCOMPARE(tag, QStringLiteral("anagrafica"));
        // Eight boxes take vehicle data: Tipo goes into Veicolo, Autista into Conducente,
        // TelAutista into Recapito, and five boxes take the field of the same name. Note keeps its
        // text, the position stays blank and nothing is saved.
        QCOMPARE(edit(QStringLiteral("Veicolo"))->text(), QStringLiteral("Furgone"));
        QCOMPARE(edit(QStringLiteral("Marca"))->text(), QStringLiteral("Iveco"));
        QCOMPARE(edit(QStringLiteral("Modello"))->text(), QStringLiteral("Daily"));
        QCOMPARE(edit(QStringLiteral("Colore"))->text(), QStringLiteral("Bianco"));
        QCOMPARE(edit(QStringLiteral("Alimentazione"))->text(), QStringLiteral("Diesel"));
        QCOMPARE(edit(QStringLiteral("Targa"))->text(), QStringLiteral("XY987ZW"));
        QCOMPARE(edit(QStringLiteral("Conducente"))->text(), QString()); // even a blank driver overwrites
        QCOMPARE(edit(QStringLiteral("Recapito"))->text(), QStringLiteral("02 123"));
        QCOMPARE(edit(QStringLiteral("Note"))->text(), QStringLiteral("resta"));
        QCOMPARE(m_editor->lblPosizione->text(), QString());
        QVERIFY(!QFile::exists(archive()) || QFileInfo(archive()).size() == 0);
    }

    // A stored driver, province and holiday box included, is no change when
    // paged to; a typed town is, and No leaves it unsaved.
    void unsavedChanges()
    {
        addDrivers({ { { "Conducente", "Rossi Mario" }, { "Citta", "Milano" }, { "Prov", "MI" },
                         { "Ferie", "Sì" }, { "Trasferte", "No" } },
            { { "Conducente", "Bianchi Anna" }, { "Prov", "TO" } } });
        // The archive bytes are taken before any paging, so the final compare proves nothing was
        // written.
        const QByteArray before = readFileBytes(driverArchive().path());
        QTest::mouseClick(m_editor->cmdUltimo, Qt::LeftButton);
        QTest::mouseClick(m_editor->cmdPrimo, Qt::LeftButton);
        // Paging to the last card and back raises no prompt, so a stored province and a stored
        // flag shown on the card do not count as edits.
        QVERIFY(m_messages->shown().isEmpty());
        QCOMPARE(m_editor->fieldText("Prov"), QStringLiteral("MI"));
        QLineEdit *town = edit(QStringLiteral("Citta"));
        town->clear();
        QTest::keyClicks(town, QStringLiteral("Monza"));
        // The next question is answered No, so cmdNuovo asks once, discards the typed town and
        // leaves the archive untouched.
        m_messages->answerNext(Messages::No);
        QTest::mouseClick(m_editor->cmdNuovo, Qt::LeftButton);
        QCOMPARE(m_messages->texts(), QStringList { QStringLiteral("Salvare le modifiche alla scheda corrente?") });
        QCOMPARE(town->text(), QString());
        QCOMPARE(readFileBytes(driverArchive().path()), before);
    }

    // Tab goes through the sheet as it is read, top to bottom and left to
    // right, and reaches every field on the way.
    void tabFollowsReadingOrder()
    {
        QApplication::setActiveWindow(m_editor.get());
        QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
        // tabWalk collects the focus stops from the name box within panRecord; readingOrderBreak
        // returns an empty string when each stop follows reading order.
        const QList<QWidget *> walk = tabWalk(edit(QStringLiteral("Conducente")), m_editor->findChild<QWidget *>(QStringLiteral("panRecord")));
        QCOMPARE(readingOrderBreak(walk), QString());
        QList<QWidget *> controls;
        // The control of every non-hidden field must appear in the walk; notVisited names any that
        // are missing.
        for (const FieldDef &field : SchedaConducente::kFields)
            if (field.kind != FieldKind::Hidden)
                controls << m_editor->fieldControl(field.name);
        QCOMPARE(notVisited(walk, controls), QString());
    }

    void help()
    {
        const ShownHelp shown = helpShownBy(m_editor->cmdGuida);
        QVERIFY(shown.shown);
        QCOMPARE(shown.title, QStringLiteral("App Anagrafica Conduttori"));
        QVERIFY(shown.text.startsWith(QStringLiteral(
            "L'app Anagrafica Conduttori è una rubrica elettronica che consente di registrare i dati personali dei "
            "conducenti dei veicoli del proprio autoparco.")));
        // The help text must have exactly ten paragraphs.
        QCOMPARE(anagraficaHelp().paragraphs.size(), 10);
    }
};

QTEST_MAIN(TestAnagrafica)
#include "tst_anagrafica.moc"
