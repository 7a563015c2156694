/*
 * Exercises the driver search window against a temporary archive: the tab order of its criterion
 * boxes, which drivers each set of criteria lists and in what order, the padded layout of a result
 * line, and what a picked line loads. Each test writes drivers with addDrivers inside a
 * TempProgramFolder, then types criteria, clicks btnCerca and reads lstRecords. A pick is made by
 * setting the current row and emitting panContainer's lineActivated. When the window is opened
 * modally, from the editor's cmdTrova or from run with a caller, the test works it through the
 * whenModalShown callback.
 */
#include "DriverArchive.h"
#include "TestSupport.h"
#include "drivers/Anagrafica.h"
#include "drivers/TrovaAnagrafica.h"
#include "framework/FieldEdit.h"
#include "framework/LineList.h"
#include "framework/ListPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using Typed = QMap<QString, QString>;

namespace {

// Stands in for the scheduler: the three boxes a driver pick fills, and one it leaves.
class FakeScheduler : public QWidget {
public:
    // Creates four line edits named after the boxes the search fills, so the window can find them
    // among the parent's children by object name; txtTarga is there only to show that a pick
    // leaves it alone.
    FakeScheduler()
    {
        for (const char *name : { "txtConducente", "txtCodFisc", "txtRecapito", "txtTarga" }) {
            auto *edit = new QLineEdit(this);
            edit->setObjectName(QString::fromLatin1(name));
        }
    }
    // Looks the box up by object name on each call, so only the four names created in the
    // constructor can be passed.
    QString text(const char *name) const { return findChild<QLineEdit *>(QString::fromLatin1(name))->text(); }
};

// Archive order matters: record numbers follow it, so the last driver is record 4, which
// pickIntoTheEditor expects to see in lblPosizione.
QList<DriverFields> drivers()
{
    return {
        { { "Conducente", "Rossi Mario" }, { "Recapito", "333 111" }, { "CodFisc", "RSSMRA80A01L219X" },
            { "Citta", "Torino" }, { "Marca", "Fiat" }, { "Modello", "Ducato" }, { "Targa", "AB123CD" },
            { "Note", "patente C" } },
        { { "Conducente", "ROSSINI Paola" }, { "Citta", "Milano" }, { "Marca", "Iveco" }, { "Targa", "XY987ZW" } },
        { { "Conducente", "Bianchi Luca" }, { "Citta", "Torino" }, { "Marca", "Fiat" }, { "Programma", "agosto" } },
        // A name of 35 characters: cut to 30 in the line.
        { { "Conducente", "Abbondanzieri Massimiliano Giusepp" }, { "Recapito", "02 999" } },
    };
}

} // namespace

// The driver search: criteria, the list, and a pick into the editor or the scheduler.
class TestTrovaAnagrafica : public QObject {
    Q_OBJECT

private:
    // Types each criterion into the box criterion() returns for its name, in the map's key order,
    // then runs the search; an empty map searches with every box blank.
    static QStringList search(TfrmTrovaAnagrafica &window, const QMap<QString, QString> &typed)
    {
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            QTest::keyClicks(window.criterion(it.key()), it.value());
        QTest::mouseClick(window.btnCerca, Qt::LeftButton);
        return window.lstRecords->lines();
    }

private slots:
    // Focus starts on txtConducente and Tab walks the ten criterion boxes in the listed order; the
    // start panel shows until a search runs.
    void criteriaBoxes()
    {
        TempProgramFolder folder;
        TfrmTrovaAnagrafica window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.objectName(), QStringLiteral("frmTrovaAnagrafica"));
        QCOMPARE(window.windowTitle(), QStringLiteral(" Trova conduttori in archivio"));
        const QStringList order { "txtConducente", "txtCodFisc", "txtPatenti", "txtCitta", "txtVeicolo", "txtTarga",
            "txtMarca", "txtModello", "txtProgramma", "txtNote" };
        // The window must be active before focusWidget can report a box; QTRY_COMPARE waits for
        // focus to arrive.
        QApplication::setActiveWindow(&window);
        QTRY_COMPARE(QApplication::focusWidget(), window.txtConducente);
        // Each box's name is checked before Tab is pressed on it, so the Tab from txtNote is sent
        // but where it lands is not checked.
        for (qsizetype i = 0; i < order.size(); ++i) {
            QCOMPARE(QApplication::focusWidget()->objectName(), order.at(i));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QVERIFY(window.panAvvio->isVisible());
        // Enter in a criterion runs the search.
        QTest::keyClick(window.txtCitta, Qt::Key_Return);
        QVERIFY(window.panContainer->isVisible());
    }

    // Each row gives the boxes typed into, by object name, and the name each listed line must
    // start with, in list order. The "all" row shows lines sorted by name without regard to case
    // ("Rossi Mario" before "ROSSINI"), not in archive order. Matching ignores case and looks
    // inside the text ("tor" finds Torino, "AGO" finds agosto). Several criteria must all match. A
    // trailing blank stays part of the text, so "rossi " misses "ROSSINI". A box holding only
    // blanks is left out of the search.
    void searching_data()
    {
        QTest::addColumn<Typed>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("all") << QMap<QString, QString> {}
                             << QStringList { "Abbondanzieri", "Bianchi", "Rossi Mario", "ROSSINI" };
        QTest::newRow("surname in small letters") << QMap<QString, QString> { { "txtConducente", "rossi" } }
                                                  << QStringList { "Rossi Mario", "ROSSINI" };
        QTest::newRow("two criteria") << QMap<QString, QString> { { "txtConducente", "rossi" }, { "txtCitta", "tor" } }
                                      << QStringList { "Rossi Mario" };
        QTest::newRow("blank typed is part of the text")
            << QMap<QString, QString> { { "txtConducente", "rossi " } } << QStringList { "Rossi Mario" };
        QTest::newRow("a box of blanks is not in use")
            << QMap<QString, QString> { { "txtConducente", " " }, { "txtCitta", "tor" } }
            << QStringList { "Bianchi", "Rossi Mario" };
        QTest::newRow("schedule") << QMap<QString, QString> { { "txtProgramma", "AGO" } }
                                  << QStringList { "Bianchi" };
        QTest::newRow("nothing") << QMap<QString, QString> { { "txtTarga", "ZZ" } } << QStringList {};
    }

    // Beyond the names, the count label and the switch from the start panel to the list are
    // checked for every row, the empty result included.
    void searching()
    {
        QFETCH(Typed, typed);
        QFETCH(QStringList, names);
        TempProgramFolder folder;
        addDrivers(drivers());
        TfrmTrovaAnagrafica window;
        window.show();
        const QStringList lines = search(window, typed);
        QCOMPARE(lines.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i)
            QVERIFY2(lines.at(i).startsWith(names.at(i)), qPrintable(lines.at(i)));
        // With no match the label reads "Il presente elenco contiene 0 schede".
        QCOMPARE(window.lblTrovate->text(), QStringLiteral("Il presente elenco contiene %1 schede").arg(names.size()));
        QVERIFY(window.panContainer->isVisible() && !window.panAvvio->isVisible());
    }

    // Only the first driver has "patente" in its notes, so a single line comes back.
    void lineLayout()
    {
        TempProgramFolder folder;
        addDrivers(drivers());
        TfrmTrovaAnagrafica window;
        window.show();
        // Each padded part fills its width after its prefix: "Rossi Mario" 11 + 19 blanks = 30,
        // "333 111" 7 + 7 = 14 after "Tel. ", "Fiat Ducato" 11 + 19 = 30, "AB123CD" 7 + 5 = 12
        // after "Targa: ", with two blanks before each part after the name.
        const QStringList lines = search(window, { { "txtNote", "patente" } });
        // Name (30), contact (14), make and model (30), plate (12), the notes not padded.
        QCOMPARE(lines,
            QStringList { QStringLiteral("Rossi Mario") + QString(19, u' ') + QStringLiteral("  Tel. 333 111")
                + QString(7, u' ') + QStringLiteral("  Fiat Ducato") + QString(19, u' ')
                + QStringLiteral("  Targa: AB123CD") + QString(5, u' ') + QStringLiteral("  Note: patente C") });
    }

    // The editor opens the search modally from cmdTrova with the tag "anagrafica" in lblMemory,
    // and the pick loads the chosen driver's record into the editor without any message.
    void pickIntoTheEditor()
    {
        TempProgramFolder folder;
        addDrivers(drivers());
        MessageRecorder messages;
        TfrmAnagrafica editor;
        editor.show();
        // The callback is registered before the click that opens the window, because the modal
        // window is worked from inside it.
        whenModalShown([](QWidget *modal) {
            auto *window = qobject_cast<TfrmTrovaAnagrafica *>(modal);
            QVERIFY(window);
            QCOMPARE(window->lblMemory->text(), QStringLiteral("anagrafica"));
            QTest::keyClicks(window->txtConducente, QStringLiteral("abbond"));
            QTest::mouseClick(window->btnCerca, Qt::LeftButton);
            window->lstRecords->setCurrentRow(0);
            // Emitting lineActivated stands for the user choosing the highlighted line.
            emit window->panContainer->lineActivated();
        });
        QTest::mouseClick(editor.cmdTrova, Qt::LeftButton);
        QCOMPARE(editor.lblPosizione->text(), QStringLiteral("4"));
        // The full name comes from the archive record, not from the line, which cuts it to 30
        // characters.
        QCOMPARE(editor.fieldText("Conducente"), QStringLiteral("Abbondanzieri Massimiliano Giusepp"));
        QCOMPARE(editor.fieldText("Recapito"), QStringLiteral("02 999"));
        QVERIFY(messages.shown().isEmpty());
    }

    // Opened by run with a caller tagged "scadenzario", the pick copies name, tax code and contact
    // into the caller's boxes of the same names; the plate box stays empty even though the driver
    // has a plate.
    void pickIntoTheScheduler()
    {
        TempProgramFolder folder;
        addDrivers(drivers());
        FakeScheduler scheduler;
        whenModalShown([](QWidget *modal) {
            auto *window = qobject_cast<TfrmTrovaAnagrafica *>(modal);
            QTest::keyClicks(window->txtTarga, QStringLiteral("ab1"));
            QTest::mouseClick(window->btnCerca, Qt::LeftButton);
            window->lstRecords->setCurrentRow(0);
            emit window->panContainer->lineActivated();
        });
        TfrmTrovaAnagrafica::run(&scheduler, QStringLiteral("scadenzario"));
        QCOMPARE(scheduler.text("txtConducente"), QStringLiteral("Rossi Mario"));
        QCOMPARE(scheduler.text("txtCodFisc"), QStringLiteral("RSSMRA80A01L219X"));
        QCOMPARE(scheduler.text("txtRecapito"), QStringLiteral("333 111"));
        QCOMPARE(scheduler.text("txtTarga"), QString());
    }

    // Two drivers with the same name and nothing else shown give two identical lines; picking the
    // first line loads the later record (position 2, "seconda").
    void equalLinesLoadTheLater()
    {
        TempProgramFolder folder;
        addDrivers({ { { "Conducente", "Neri" }, { "Via", "prima" } }, { { "Conducente", "Neri" }, { "Via", "seconda" } } });
        TfrmAnagrafica editor;
        editor.show();
        whenModalShown([](QWidget *modal) {
            auto *window = qobject_cast<TfrmTrovaAnagrafica *>(modal);
            QTest::mouseClick(window->btnCerca, Qt::LeftButton);
            QCOMPARE(window->lstRecords->count(), 2);
            window->lstRecords->setCurrentRow(0);
            emit window->panContainer->lineActivated();
        });
        QTest::mouseClick(editor.cmdTrova, Qt::LeftButton);
        QCOMPARE(editor.lblPosizione->text(), QStringLiteral("2"));
        QCOMPARE(editor.fieldText("Via"), QStringLiteral("seconda"));
    }

    // A later driver whose line reads the same but who does not match the
    // criteria is not loaded in place of the one listed.
    void pickLoadsOnlyAListedRecord()
    {
        TempProgramFolder folder;
        addDrivers({ { { "Conducente", "Neri" }, { "CodFisc", "NREAAA" }, { "Via", "prima" } },
            { { "Conducente", "Neri" }, { "CodFisc", "NREBBB" }, { "Via", "seconda" } } });
        TfrmAnagrafica editor;
        editor.show();
        whenModalShown([](QWidget *modal) {
            auto *window = qobject_cast<TfrmTrovaAnagrafica *>(modal);
            QTest::keyClicks(window->txtCodFisc, QStringLiteral("aaa"));
            QTest::mouseClick(window->btnCerca, Qt::LeftButton);
            // Only the first driver's tax code contains "aaa" (case ignored), so the later driver
            // with the same line never reaches the list and record 1 is loaded.
            QCOMPARE(window->lstRecords->count(), 1);
            window->lstRecords->setCurrentRow(0);
            emit window->panContainer->lineActivated();
        });
        QTest::mouseClick(editor.cmdTrova, Qt::LeftButton);
        QCOMPARE(editor.lblPosizione->text(), QStringLiteral("1"));
        QCOMPARE(editor.fieldText("Via"), QStringLiteral("prima"));
    }
};

QTEST_MAIN(TestTrovaAnagrafica)
#include "tst_trovaanagrafica.moc"
