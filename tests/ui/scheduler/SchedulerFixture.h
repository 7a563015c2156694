/*
 * Shared setup for the scheduler window tests. The constructor fixes the clock, routes every alert
 * sound to a RecordingSound that writes into the fixture's own list and counter, builds the
 * window, and registers it under its form name. The destructor undoes those global settings, so
 * each test starts from the same state. The helpers find fields by their "txt" name, open a year
 * from the start panel, and fill a sheet that passes every save check. Tests read played, stops
 * and messages to see what the window did.
 */
#pragma once

#include "AppointmentArchive.h"
#include "TestSupport.h"

#include "framework/ChoiceBox.h"
#include "framework/Clock.h"
#include "framework/FieldEdit.h"
#include "framework/WindowRegistry.h"
#include "scheduler/AlertSound.h"
#include "scheduler/Scadenzario.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Plays nothing; remembers what the window asked to play and how often it stopped.
class RecordingSound : public AlertSound {
public:
    // Both pointers point into the fixture, which outlives every sound the factory makes for its
    // window.
    RecordingSound(QList<QUrl> *played, int *stops) : m_played(played), m_stops(stops) { }
    // Keeps each requested source in the order it came and reports success, so the window acts as
    // if the sound is playing.
    bool play(const QUrl &source) override
    {
        m_played->append(source);
        return true;
    }
    void stop() override { ++*m_stops; }

private:
    QList<QUrl> *m_played;
    int *m_stops;
};

// A fresh program folder, a fixed clock (20/05/2026 10:00), recorded messages and
// sounds, and the scheduler window, not shown yet.
class SchedulerFixture {
public:
    // The clock and sound factory are set before the window is built, so the window gets the fixed
    // time and the recording sound from the start.
    SchedulerFixture()
    {
        Clock::setFixed(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        // The lambda captures this, so every sound the window creates records into this fixture's
        // played list and stops counter.
        AlertSound::setFactory(
            [this](QObject *) { return std::make_unique<RecordingSound>(&played, &stops); });
        window = std::make_unique<TfrmScadenzario>();
        WindowRegistry::add(QStringLiteral("frmScadenzario"), window.get());
    }
    // The window is destroyed while the registry entry, factory and fixed clock it was built with
    // are still set; only then are they cleared for the next test.
    ~SchedulerFixture()
    {
        window.reset();
        WindowRegistry::clear();
        AlertSound::setFactory({});
        Clock::setFixed({});
    }

    // The file for a year is the year plus ".sca" in the temporary program folder, for example
    // "2026.sca".
    QString yearFile(const QString &year) const { return folder.file(year + QStringLiteral(".sca")); }

    void show()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Making the window active lets focus checks such as hasFocus work in the tests that
        // follow.
        QApplication::setActiveWindow(window.get());
    }
    // Shows the window and opens the year's file in the editor.
    void open(const QString &year = QStringLiteral("2026"))
    {
        show();
        window->txtAnno->setText(year);
        QTest::mouseClick(window->btnApri, Qt::LeftButton);
    }

    // Fields are looked up by "txt" plus the field name, so edit("Costo") finds the child named
    // txtCosto; findChild returns null if there is no such FieldEdit.
    FieldEdit *edit(const char *field) const
    {
        return window->findChild<FieldEdit *>(QStringLiteral("txt") + QString::fromLatin1(field));
    }
    ChoiceBox *choice(const char *field) const
    {
        return window->findChild<ChoiceBox *>(QStringLiteral("txt") + QString::fromLatin1(field));
    }
    // Fills every field a save needs: 05 Marzo 09:30, 7 days, a Fiat Panda.
    void fillValid()
    {
        window->txtGiorno->setText(QStringLiteral("05"));
        window->txtMese->setText(QStringLiteral("Marzo"));
        window->txtOreApp->setText(QStringLiteral("09"));
        window->txtMinutiApp->setText(QStringLiteral("30"));
        for (const auto &[field, text] : std::initializer_list<std::pair<const char *, const char *>> {
                 { "Avviso", "7" }, { "Veicolo", "Autovettura" }, { "Marca", "Fiat" }, { "Modello", "Panda" },
                 { "Targa", "AB123CD" }, { "Manutenzione", "Tagliando" } })
            edit(field)->setText(QString::fromLatin1(text));
    }

    TempProgramFolder folder;
    MessageRecorder messages;
    QList<QUrl> played;
    int stops = 0;
    std::unique_ptr<TfrmScadenzario> window;
};
