/*
 * Drives the import window from the vehicles, drivers and trips editors end to end. The file
 * "picked" is whatever m_choice holds, because init installs a chooser that returns it, and
 * writeCsv puts the CSV bytes in the temporary folder and returns that path. whenModalShown steps
 * through the modal TfrmImporta while the editor's button click is still in progress. It copies
 * what the window shows into locals, which are compared after the window closes. Afterwards, the
 * archive file, the recorded messages and the editor's position and field show what was written.
 */
#include "TestSupport.h"
#include "VehicleArchive.h"

#include "drivers/Anagrafica.h"
#include "fleet/Autoparco.h"
#include "fleet/VehicleImport.h"
#include "framework/Clock.h"
#include "framework/FieldEdit.h"
#include "framework/FileDialogs.h"
#include "framework/Importa.h"
#include "framework/ProgramFolder.h"
#include "framework/WindowRegistry.h"
#include "trips/SchedaViaggio.h"
#include "trips/Servizi.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

// The import window opened from each editor's toolbar, driven as a user
// drives it: the file picked, the preview and the errors read, the
// duplicates box ticked, the import confirmed, and the editor then showing
// the first record imported.
class TestImporta : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> m_folder;
    // The folder and recorder are rebuilt in init for every test and released in cleanup, the
    // recorder before the folder; m_choice is what the installed chooser returns, empty until a
    // test sets it.
    std::unique_ptr<MessageRecorder> m_messages;
    QString m_choice;

    // Any name other than the two listed gives the trips editor.
    static std::unique_ptr<RecordEditor> editorFor(const QString &archive)
    {
        if (archive == u"veicoli")
            return std::make_unique<TfrmAutoparco>();
        if (archive == u"conducenti")
            return std::make_unique<TfrmAnagrafica>();
        return std::make_unique<TfrmServizi>();
    }

    // Returns an empty path if the file can't be opened or fully written, which the chooser would
    // then pass on as no choice.
    QString writeCsv(const QByteArray &bytes) const
    {
        QFile file(m_folder->file(QStringLiteral("da_importare.csv")));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return file.fileName();
    }

    // Collects the text of every row under each header equal to the caption, top to bottom; the
    // list is empty if no header matches.
    static QStringList column(const QTableWidget *grid, const QString &caption)
    {
        QStringList out;
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->horizontalHeaderItem(c)->text() == caption)
                for (int r = 0; r < grid->rowCount(); ++r)
                    out.append(grid->item(r, c)->text());
        return out;
    }

    static QStringList items(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }

private slots:
    // Each test starts from a fresh folder and recorder, with the clock at 20/05/2026 10:00.
    void init()
    {
        m_folder = std::make_unique<TempProgramFolder>();
        m_messages = std::make_unique<MessageRecorder>();
        Clock::setFixed(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        FileDialogs::setChooser([this](const FileDialogs::Request &) { return m_choice; });
    }
    void cleanup()
    {
        WindowRegistry::clear();
        FileDialogs::setChooser({});
        Clock::setFixed({});
        m_messages.reset();
        m_folder.reset();
    }

    void importFromEditor_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("previewColumn");
        QTest::addColumn<QStringList>("preview");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("tickDuplicates");
        QTest::addColumn<qint64>("shown"); // the editor's position afterwards; 0: nothing imported
        QTest::addColumn<QString>("shownField");
        QTest::addColumn<QString>("shownText");
        // The archive already holds OLD1 as n. 1, so the lower-case "old1" counts as a duplicate.
        // With the box clear, only AB1 is written, as n. 2, and the unknown Extra column is
        // reported as ignored.
        QTest::newRow("vehicles: duplicate skipped, the next one shown")
            << "veicoli"
            << QByteArray("Tipo veicolo;Marca;Modello;Targa;Extra\nAuto;Fiat;Uno;old1;x\nAuto;Fiat;Panda;ab1;y\n")
            << "Targa" << QStringList { "OLD1", "AB1" }
            << QStringList { "riga 2: targa OLD1 già presente in archivio (scheda n. 1)" }
            << "File CSV: 1 scheda da importare, 1 doppia non importata. Colonne ignorate: Extra." << false << qint64(2)
            << "Targa"
            << "AB1";
        // With the box ticked, the duplicate itself becomes n. 2, shown by its model Uno.
        QTest::newRow("vehicles: duplicates added when ticked")
            << "veicoli" << QByteArray("Tipo;Marca;Modello;Targa\nAuto;Fiat;Uno;old1\n") << "Targa"
            << QStringList { "OLD1" } << QStringList { "riga 2: targa OLD1 già presente in archivio (scheda n. 1)" }
            << "File CSV: 1 scheda da importare, compresa 1 doppia." << true << qint64(2) << "Modello"
            << "Uno";
        // Row 3 has only a make in "Marca e modello" and so lacks a model. That one error disables
        // import, leaves the archive bytes unchanged and leaves the editor with no position. The
        // preview holds only the valid row, its model split off from "Fiat Panda".
        QTest::newRow("drivers: a faulty row keeps the file out")
            << "conducenti"
            << QByteArray("Cognome e nome;Marca e modello;Targa\nRossi;Fiat Panda;AB1\nBianchi;Fiat;AB2\n") << "Modello"
            << QStringList { "Panda" }
            << QStringList { "riga 3, colonna Marca e modello: per salvare la scheda è necessario indicare il "
                             "modello del veicolo abbinato al conducente." }
            << "Il file non può essere importato: 1 errore. Correggere il file e sceglierlo di nuovo; nessuna "
               "scheda viene scritta finché resta un errore."
            << false << qint64(0) << QString() << QString();
        // Totals are summed from the numbered pairs: litres 40 + 25 = 65 and amounts 60,5 + 35 =
        // 95,50; the archive starts empty, so the trip is n. 1.
        QTest::newRow("trips: totals worked out, the trip shown")
            << "viaggi"
            << QByteArray("Data partenza;Luogo;Veicolo;Targa;Litri 1;Importo 1;Litri 2;Importo 2\n"
                          "1/3/2026;Roma;Fiat Panda;ab1;40;60,5;25;35\n")
            << "Importo totale" << QStringList { "95,50" } << QStringList {} << "File CSV: 1 scheda da importare."
            << false << qint64(1) << "LitriTot"
            << "65";
    }
    void importFromEditor()
    {
        QFETCH(QString, archive);
        QFETCH(QByteArray, csv);
        QFETCH(QString, previewColumn);
        QFETCH(QStringList, preview);
        QFETCH(QStringList, listed);
        QFETCH(QString, summary);
        QFETCH(bool, tickDuplicates);
        QFETCH(qint64, shown);
        QFETCH(QString, shownField);
        QFETCH(QString, shownText);
        // Only the vehicles rows need an existing record for the duplicate check.
        if (archive == u"veicoli")
            addVehicles({ { { "Tipo", "Auto" }, { "Marca", "Fiat" }, { "Modello", "Punto" }, { "Targa", "OLD1" } } });
        const QString archivePath = ProgramFolder::file(archive == u"veicoli" ? QStringLiteral("Parco_Automezzi.pro")
                : archive == u"conducenti"                                    ? QStringLiteral("Conducenti.pro")
                                                                              : QStringLiteral("Registro_Viaggi.pro"));
        std::unique_ptr<RecordEditor> editor = editorFor(archive);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        // Archive bytes before the import, compared afterwards when nothing is expected to be
        // written.
        const QByteArray before = readFileBytes(archivePath);
        m_choice = writeCsv(csv);

        auto *button = editor->findChild<QToolButton *>(QStringLiteral("cmdImportaFile"));
        QVERIFY(button);
        QVERIFY(button->isVisible());
        // Hovering must show the button's hint in the editor's info panel.
        pointerOver(button);
        QCOMPARE(editor->panInfo->text(), QStringLiteral("Importa schede in archivio da un file CSV o Excel."));

        bool opened = false;
        QStringList gotPreview, gotListed;
        QString gotSummary;
        bool importEnabled = false;
        // Runs when the import window opens modally, while the click below is still in progress. A
        // failed QVERIFY in here returns only from this callback, which is why opened and the
        // copied values are checked afterwards.
        whenModalShown([&](QWidget *modal) {
            auto *window = qobject_cast<TfrmImporta *>(modal);
            QVERIFY(window);
            opened = true;
            QVERIFY(!window->btnImporta->isEnabled());
            QTest::mouseClick(window->btnScegli, Qt::LeftButton);
            if (tickDuplicates)
                QTest::mouseClick(window->chkDoppi, Qt::LeftButton, {}, QPoint(8, window->chkDoppi->height() / 2));
            gotPreview = column(window->grdAnteprima, previewColumn);
            gotListed = items(window->lstErrori);
            gotSummary = window->lblRiepilogo->text();
            importEnabled = window->btnImporta->isEnabled();
            // Annulla closes the window when import stays disabled, so the editor's click can
            // return.
            if (importEnabled)
                QTest::mouseClick(window->btnImporta, Qt::LeftButton);
            else
                QTest::mouseClick(window->btnAnnulla, Qt::LeftButton);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(opened);
        QCOMPARE(gotPreview, preview);
        QCOMPARE(gotListed, listed);
        QCOMPARE(gotSummary, summary);
        QCOMPARE(importEnabled, shown > 0);
        if (shown == 0) {
            QCOMPARE(readFileBytes(archivePath), before);
            QCOMPARE(editor->lblPosizione->text(), QString());
            return;
        }
        // The first message is the confirmation and the last is the report naming the first new
        // record.
        QCOMPARE(m_messages->texts().first(), QStringLiteral("Si vogliono importare 1 schede in archivio?"));
        QCOMPARE(m_messages->last(),
            QStringLiteral("Sono state importate 1 schede in archivio, a partire dalla scheda n. %1.").arg(shown));
        QCOMPARE(editor->lblPosizione->text(), QString::number(shown));
        QCOMPARE(editor->fieldText(shownField.toLatin1().toStdString()), shownText);
    }

    // A file that is no spreadsheet is named in a warning and nothing can be imported.
    void unreadableFile()
    {
        TfrmAutoparco editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QFile file(m_folder->file(QStringLiteral("rotto.xlsx")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Writes 17 bytes that start with the ZIP signature .xlsx files carry and hold nothing
        // else, so the file looks like a workbook but cannot be read.
        file.write("PK\x03\x04 nothing more", 17);
        file.close();
        m_choice = file.fileName();
        // Built directly with the vehicle import spec and the editor as parent, without the
        // toolbar button, since only the choice of file is exercised here.
        TfrmImporta window(VehicleImport::spec(), &editor);
        QTest::mouseClick(window.btnScegli, Qt::LeftButton);
        QCOMPARE(m_messages->last(),
            QStringLiteral("Attenzione: il file non può essere importato: il file non è una cartella di lavoro di "
                           "Excel (.xlsx) leggibile."));
        QVERIFY(!window.btnImporta->isEnabled());
        QCOMPARE(window.grdAnteprima->rowCount(), 0);
    }
};

QTEST_MAIN(TestImporta)
#include "tst_importa.moc"
