#include "TestSupport.h"
#include "framework/Calendario.h"
#include "framework/Clock.h"
#include "framework/WindowRegistry.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QAbstractItemView>
#include <QtTest>

// The date picker: the caller tags and the fields they fill, today as the start,
// Importa and Annulla.
class TestCalendario : public QObject {
    Q_OBJECT

private:
    // Stand-ins for the long-lived editors, each with the date fields the picker fills.
    std::unique_ptr<QWidget> m_vehicles;
    std::unique_ptr<QWidget> m_trips;
    std::unique_ptr<QWidget> m_opener;

    // Looks the window up by its registered name each time it is called, so it works only between
    // init and cleanup and only for frmAutoparco or frmServizi.
    QLineEdit *field(const QString &window, const QString &name) const
    {
        return WindowRegistry::find(window)->findChild<QLineEdit *>(name);
    }

private slots:
    void init()
    {
        // This fixed day is why looks and opensOnTodayAndImportsIt expect 14/03/2026 and why the
        // arrow keys in enterTakesTheHighlightedDate end on 22/03/2026.
        Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
        m_vehicles = std::make_unique<QWidget>();
        m_trips = std::make_unique<QWidget>();
        m_opener = std::make_unique<QWidget>();
        // Only the two editors are registered; m_opener is not, so the picker can reach a field
        // only through the tag and never through its parent.
        for (auto [window, name] :
            { std::pair { m_vehicles.get(), "frmAutoparco" }, std::pair { m_trips.get(), "frmServizi" } }) {
            window->setObjectName(QLatin1String(name));
            WindowRegistry::add(window->objectName(), window);
        }
        // The line edits are children of the editors and die with them in cleanup; their object
        // names are what field() and the picker search for.
        for (const char *name :
            { "txtLettura", "txtScadRevisione", "txtScadTagliando", "txtScadAssicurazione", "txtScadBollo" })
            (new QLineEdit(m_vehicles.get()))->setObjectName(QLatin1String(name));
        for (const char *name : { "txtDataPartenza", "txtDataRientro", "txtDataRif01", "txtDataRif02", "txtDataRif03",
                 "txtDataRif04", "txtDataRif05" })
            (new QLineEdit(m_trips.get()))->setObjectName(QLatin1String(name));
        m_opener->show();
    }

    void cleanup()
    {
        // The registry is emptied before the widgets are destroyed, so no registered name refers
        // to a deleted window between tests.
        WindowRegistry::clear();
        m_vehicles.reset();
        m_trips.reset();
        m_opener.reset();
        Clock::setFixed({});
    }

    void looks()
    {
        TfrmCalendario picker(m_opener.get());
        QCOMPARE(picker.windowTitle(), QStringLiteral(" Importazione data"));
        QCOMPARE(picker.size(), QSize(253, 294));
        // The title bar must offer no close button.
        QVERIFY(!(picker.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(picker.lblImporta->text(), QStringLiteral("Importare una data:"));
        QCOMPARE(picker.btnAnnulla->text(), QStringLiteral("Annulla"));
        QCOMPARE(picker.btnImportaData->text(), QStringLiteral("Importa"));
        // isVisibleTo checks that the tag label stays hidden inside the dialog even though the
        // picker itself has not been shown.
        QVERIFY(!picker.lblMemory->isVisibleTo(&picker));
        // Today comes from the Clock that init fixed.
        QCOMPARE(picker.calAppuntamenti->selectedDate(), QDate(2026, 3, 14));
    }

    void tagFillsItsField_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::newRow("lettura") << "autoparco_lettura"
                                 << "frmAutoparco"
                                 << "txtLettura";
        QTest::newRow("revisione") << "autoparco_scadrevisione"
                                   << "frmAutoparco"
                                   << "txtScadRevisione";
        QTest::newRow("tagliando") << "autoparco_scadtagliando"
                                   << "frmAutoparco"
                                   << "txtScadTagliando";
        QTest::newRow("assicurazione") << "autoparco_scadassicurazione"
                                       << "frmAutoparco"
                                       << "txtScadAssicurazione";
        QTest::newRow("bollo") << "autoparco_scadbollo"
                               << "frmAutoparco"
                               << "txtScadBollo";
        QTest::newRow("partenza") << "datapartenza"
                                  << "frmServizi"
                                  << "txtDataPartenza";
        QTest::newRow("rientro") << "datarientro"
                                 << "frmServizi"
                                 << "txtDataRientro";
        for (int i = 1; i <= 5; ++i) {
            // Zero-pads to two digits, so i = 3 gives "03", the tag "datarif03", the field
            // "txtDataRif03" and the row "rif03".
            const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            QTest::newRow(qPrintable(QStringLiteral("rif") + n))
                << QStringLiteral("datarif") + n << "frmServizi" << QStringLiteral("txtDataRif") + n;
        }
    }

    void tagFillsItsField()
    {
        QFETCH(QString, tag);
        QFETCH(QString, window);
        QFETCH(QString, control);
        // The opener does not matter: the tag names the window.
        TfrmCalendario picker(m_opener.get());
        picker.lblMemory->setText(tag);
        picker.show();
        // 7 January 2025 must come out day first with two-digit day and month: "07/01/2025".
        picker.calAppuntamenti->setSelectedDate(QDate(2025, 1, 7));
        picker.btnImportaData->click();
        QCOMPARE(field(window, control)->text(), QStringLiteral("07/01/2025"));
        // Importa closes the picker and accepts it.
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        // No other field was touched.
        for (QWidget *editor : { m_vehicles.get(), m_trips.get() })
            for (QLineEdit *other : editor->findChildren<QLineEdit *>())
                if (other->objectName() != control)
                    QVERIFY2(other->text().isEmpty(), qPrintable(other->objectName()));
    }

    // Enter takes the day the arrows moved to, as Importa does.
    void enterTakesTheHighlightedDate()
    {
        TfrmCalendario picker(m_opener.get());
        picker.lblMemory->setText(QStringLiteral("datarientro"));
        picker.show();
        QApplication::setActiveWindow(&picker);
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        // The day grid inside QCalendarWidget is a QAbstractItemView, and the key presses must go
        // to it rather than to the calendar.
        QWidget *days = picker.calAppuntamenti->findChild<QAbstractItemView *>();
        QVERIFY(days);
        days->setFocus();
        // From 14/03/2026, Right moves to the 15th and Down moves a week on to the 22nd, so Return
        // must import 22/03/2026.
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Down);
        QTest::keyClick(days, Qt::Key_Return);
        QCOMPARE(field(QStringLiteral("frmServizi"), QStringLiteral("txtDataRientro"))->text(),
            QStringLiteral("22/03/2026"));
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.result(), int(QDialog::Accepted));
    }

    void unknownTagWritesNothingAndStaysOpen_data()
    {
        QTest::addColumn<QString>("tag");
        // Tags are matched exactly: an empty tag, an unrelated one, capitals and a leading space
        // all count as unknown.
        QTest::newRow("empty") << "";
        QTest::newRow("other") << "scadenzario";
        QTest::newRow("capitals") << "AUTOPARCO_SCADBOLLO";
        QTest::newRow("blank") << " autoparco_scadbollo";
    }

    void unknownTagWritesNothingAndStaysOpen()
    {
        QFETCH(QString, tag);
        TfrmCalendario picker(m_opener.get());
        picker.lblMemory->setText(tag);
        picker.show();
        picker.btnImportaData->click();
        // With an unknown tag, Importa leaves the dialog open instead of closing it.
        QVERIFY(picker.isVisible());
        QCOMPARE(field(QStringLiteral("frmAutoparco"), QStringLiteral("txtScadBollo"))->text(), QString());
    }

    void opensOnTodayAndImportsIt()
    {
        QLineEdit *bollo = field(QStringLiteral("frmAutoparco"), QStringLiteral("txtScadBollo"));
        // The field already holds a date, so the check shows that the import overwrites it.
        bollo->setText(QStringLiteral("31/12/2030"));
        QDate opened;
        // The callback is set before pick is called because the dialog is modal; the callback
        // records the date the calendar opened on and then clicks Importa.
        whenModalShown([&](QWidget *modal) {
            auto *picker = qobject_cast<TfrmCalendario *>(modal);
            opened = picker->calAppuntamenti->selectedDate();
            picker->btnImportaData->click();
        });
        TfrmCalendario::pick(m_opener.get(), QStringLiteral("autoparco_scadbollo"));
        QCOMPARE(opened, QDate(2026, 3, 14));
        QCOMPARE(bollo->text(), QStringLiteral("14/03/2026"));
    }

    void annullaLeavesTheField_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("empty") << "";
        QTest::newRow("date") << "05/05/2025";
    }

    void annullaLeavesTheField()
    {
        QFETCH(QString, before);
        QLineEdit *lettura = field(QStringLiteral("frmAutoparco"), QStringLiteral("txtLettura"));
        lettura->setText(before);
        whenModalShown([](QWidget *modal) { qobject_cast<TfrmCalendario *>(modal)->btnAnnulla->click(); });
        TfrmCalendario::pick(m_opener.get(), QStringLiteral("autoparco_lettura"));
        // Annulla must leave both an empty field and an existing date exactly as they were.
        QCOMPARE(lettura->text(), before);
    }
};

QTEST_MAIN(TestCalendario)
#include "tst_calendario.moc"
