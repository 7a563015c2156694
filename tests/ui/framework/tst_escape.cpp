/*
 * Opens each window in a table, one per test row, and checks that Esc hides it. The table holds
 * the password change and the list, search and export windows. Each row builds its window through
 * a factory that receives the path of a year file. Windows bound to a scheduler year get 2026.sca
 * in a temporary folder, and those bound to a day get Clock::today(), fixed at 20 May 2026. The
 * key goes to whichever widget holds focus once the window is active, or to the window itself when
 * nothing does.
 */
#include "TestSupport.h"
#include "costs/RiepCosti.h"
#include "deadlines/ListaScadenze.h"
#include "drivers/ExpAnagrafica.h"
#include "drivers/ListaConduttori.h"
#include "drivers/TrovaAnagrafica.h"
#include "fleet/ExpAutoparco.h"
#include "fleet/TrovaAutomezzi.h"
#include "framework/Clock.h"
#include "framework/WindowRegistry.h"
#include "scheduler/ExpScadenze.h"
#include "scheduler/StatusList.h"
#include "scheduler/TrovaScadenzario.h"
#include "shell/CambiaPassword.h"
#include "trips/ExpServizi.h"
#include "trips/InCorso.h"
#include "trips/TrovaServizi.h"

#include <QApplication>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Factory = std::function<std::unique_ptr<QWidget>(const QString &yearFile)>;

// Builds a factory for windows that need no year file; the path it is given is ignored.
template <typename Window> Factory plain()
{
    return [](const QString &) { return std::make_unique<Window>(); };
}

const QList<QPair<const char *, Factory>> &windows()
{
    // Built once; each name is also a QTest row name, so the names must stay distinct.
    static const QList<QPair<const char *, Factory>> all {
        { "Cambia password", plain<TfrmCambiaPassword>() },
        { "Trova veicoli", plain<TfrmTrovaAutomezzi>() },
        { "Trova conduttori", plain<TfrmTrovaAnagrafica>() },
        { "Trova viaggi", plain<TfrmTrovaServizi>() },
        { "Trova appuntamenti",
            [](const QString &year) { return std::make_unique<TfrmTrovaScadenzario>(year, nullptr); } },
        { "Viaggi in corso", plain<TfrmInCorso>() },
        { "Conduttori in ferie", plain<TfrmFerie>() },
        { "Conduttori in servizio", plain<TfrmServizio>() },
        { "Conduttori per trasferte", plain<TfrmTrasferte>() },
        { "Appuntamenti confermati",
            [](const QString &year) { return std::make_unique<TfrmConfermati>(year, nullptr); } },
        { "Appuntamenti da confermare",
            [](const QString &year) { return std::make_unique<TfrmDaConfermare>(year, nullptr); } },
        { "Appuntamenti non confermati",
            [](const QString &year) { return std::make_unique<TfrmNonConfermati>(year, nullptr); } },
        { "Scadenze revisione", plain<TfrmScadRevisione>() },
        { "Scadenze tagliando", plain<TfrmScadTagliando>() },
        { "Scadenze assicurazione", plain<TfrmScadAssicurazione>() },
        { "Scadenze bollo", plain<TfrmScadBollo>() },
        { "Riepilogo costi", plain<TfrmRiepCosti>() },
        { "Esporta veicoli", plain<TfrmExpAutoparco>() },
        { "Esporta conduttori", plain<TfrmExpAnagrafica>() },
        { "Esporta viaggi", plain<TfrmExpServizi>() },
        { "Esporta imminenti",
            [](const QString &) { return std::make_unique<TfrmExpImminenti>(Clock::today(), nullptr); } },
        { "Esporta giornaliere",
            [](const QString &) { return std::make_unique<TfrmExpGiornaliere>(Clock::today(), nullptr); } },
        { "Esporta mensili",
            [](const QString &) { return std::make_unique<TfrmExpMensili>(Clock::today(), nullptr); } },
        { "Esporta scadenzario",
            [](const QString &year) { return std::make_unique<TfrmExpScadenzario>(year, nullptr); } },
    };
    return all;
}

} // namespace

// Esc closes the password change and every list, search and export window,
// from wherever the focus is when the window opens.
class TestEscape : public QObject {
    Q_OBJECT

private slots:
    void escCloses_data()
    {
        QTest::addColumn<int>("index");
        // Each row carries an index into windows(), labelled with that window's name.
        for (qsizetype i = 0; i < windows().size(); ++i)
            QTest::newRow(windows().at(i).first) << int(i);
    }

    void escCloses()
    {
        QFETCH(int, index);
        // The folder and recorder are declared before the window, so the window is destroyed
        // before them.
        TempProgramFolder folder;
        MessageRecorder messages;
        Clock::setFixed(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        // The year file path is passed to every factory, even those that ignore it.
        const std::unique_ptr<QWidget> window = windows().at(index).second(folder.file(QStringLiteral("2026.sca")));
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QWidget *focus = QApplication::focusWidget();
        // Falls back to the window itself when no widget has focus.
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        Clock::setFixed({});
        WindowRegistry::clear();
    }
};

QTEST_MAIN(TestEscape)
#include "tst_escape.moc"
