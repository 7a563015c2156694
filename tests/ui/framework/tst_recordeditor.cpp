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

HelpTopic provaHelp() { return { QStringLiteral("Prova"), { QStringLiteral("Primo."), QStringLiteral("Secondo.") } }; }

class ProvaEditor : public RecordEditor {
public:
    ProvaEditor()
        : RecordEditor(Config { kProva, QStringLiteral("Prova.pro"), QStringLiteral(" Prova"), QStringLiteral("prova"),
            { { "Nome", QStringLiteral("Attenzione: manca il nome.") },
                { "Note", QStringLiteral("Attenzione: mancano le note.") } },
            provaHelp })
    {
        int y = 10;
        for (const char *name : { "Nome", "Data", "Note" }) {
            fieldControl(name)->setGeometry(10, y, 200, 22);
            y += 30;
        }
    }
    int shown = 0;
    int saved = 0;
    int fresh = 0;
    int duplicated = 0;

protected:
    void afterRecordShown() override { ++shown; }
    void afterRecordSaved() override { ++saved; }
    void afterNewRecord() override { ++fresh; }
    void afterDuplicate() override { ++duplicated; }
};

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
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<ProvaEditor> m_editor;

    FieldEdit *edit(const char *name) const { return m_editor->findChild<FieldEdit *>(QLatin1String(name)); }
    QString archive() const { return m_folder->file(QStringLiteral("Prova.pro")); }

private slots:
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
        WindowRegistry::clear();
    }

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
        edit("txtNome")->setText(QStringLiteral("  Mario "));
        edit("txtNote")->setText(QStringLiteral("prima"));
        m_editor->setFieldText("File01", QString(60, u'f')); // labels have no limit: cut on writing
        QTest::mouseClick(m_editor->cmdSalva, Qt::LeftButton);
        QCOMPARE(
            m_messages->texts(), QStringList { QStringLiteral("La scheda corrente è stata inserita in archivio.") });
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

        m_editor->showRecord(7, provaRecord(QStringLiteral("Anna"), QStringLiteral("a.pdf")));
        QCOMPARE(edit("txtNome")->text(), QStringLiteral("Anna"));
        QCOMPARE(m_editor->fieldText("File01"), QStringLiteral("a.pdf"));
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("7"));
        QCOMPARE(m_editor->shown, 1);
    }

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
        QApplication::setActiveWindow(m_editor.get());
        edit("txtNome")->setText(nome);
        edit("txtNote")->setText(note);
        edit("txtData")->setFocus();
        m_editor->cmdSalvaClick();
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Warning);
        QCOMPARE(m_messages->last(), warning);
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        QCOMPARE(readFileBytes(archive()).size(), 0);
        QVERIFY(m_editor->lblPosizione->text().isEmpty());
    }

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
        auto *target = m_editor->findChild<QToolButton *>(button);
        pointerOver(target);
        QCOMPARE(m_editor->panInfo->text(), hint);
        // Over a field nothing changes; over the window's background the bar empties.
        pointerOver(edit("txtNote"));
        pointerOver(edit("txtNome"));
        QCOMPARE(m_editor->panInfo->text(), hint);
        QWidget *area = edit("txtNome")->parentWidget();
        pointerOver(area, QPoint(area->width() - 5, area->height() - 5));
        QCOMPARE(m_editor->panInfo->text(), QString());
    }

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
        FieldEdit *date = edit("txtData");
        date->setText(QStringLiteral("01/02/2024"));
        whenModalShown([](QWidget *modal) { qobject_cast<TfrmCalendario *>(modal)->btnAnnulla->click(); });
        QTest::keyClicks(date, QStringLiteral("7")); // opens the picker; Annulla leaves the field
        QCOMPARE(date->text(), QStringLiteral("01/02/2024"));
        QTest::keyClick(date, Qt::Key_Backspace);
        QCOMPARE(date->text(), QString());
        date->setText(QStringLiteral("01/02/2024"));
        QTest::keyClick(date, Qt::Key_Delete);
        QCOMPARE(date->text(), QString());
    }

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
        QTest::keyClick(date, Qt::Key_A);
        QCOMPARE(opened, 1);
        QCOMPARE(tag, QStringLiteral("prova_data"));
        // A modifier on its own does not open it.
        QTest::keyClick(date, Qt::Key_Shift);
        QCOMPARE(opened, 1);
        whenModalShown(cancelPicker);
        QTest::keyClick(date, Qt::Key_F5);
        QCOMPARE(opened, 2);
    }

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
        if (directory)
            QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("Prova.pro")));
        else
            ProgramFolder::set(m_folder->file(QStringLiteral("non/esiste")));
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
        QCOMPARE(m_editor->fresh, 1);
        m_editor->showRecord(3, provaRecord(QStringLiteral("Anna"), QStringLiteral("a.pdf")));
        auto *launcher = new QWidget;
        launcher->setObjectName(QStringLiteral("frmAvvio"));
        WindowRegistry::add(launcher->objectName(), launcher);
        QTest::mouseClick(m_editor->cmdEsci, Qt::LeftButton);
        QVERIFY(!m_editor->isVisible());
        QVERIFY(launcher->isVisible());
        m_editor->show();
        QCOMPARE(m_editor->fresh, 2);
        QCOMPARE(edit("txtNome")->text(), QString());
        QCOMPARE(m_editor->fieldText("File01"), QString());
        QCOMPARE(m_editor->lblPosizione->text(), QString());
        delete launcher;
    }

    void helpButtonShowsTheTopic()
    {
        const ShownHelp help = helpShownBy(m_editor->cmdGuida);
        QVERIFY(help.shown);
        QCOMPARE(help.title, QStringLiteral("Prova"));
        QVERIFY(help.text.startsWith(QStringLiteral("Primo.")));
        QVERIFY(help.text.endsWith(QStringLiteral("Secondo.")));
    }
};

QTEST_MAIN(TestRecordEditor)
#include "tst_recordeditor.moc"
