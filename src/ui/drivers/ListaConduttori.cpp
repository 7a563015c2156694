/*
 * Shows one driver availability list, chosen by kind, taking its window name, caption and print
 * title from DriverLists. The rows come from DriverLists as well. A picked line is matched back to
 * a record of the driver file and loaded into the editor that opened the list.
 */
#include "ListaConduttori.h"

#include "drivers/SchedaConducente.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordEditor.h"
#include "framework/RecordFile.h"
#include "framework/SearchCriteria.h"

TfrmListaConduttori::TfrmListaConduttori(DriverLists::Kind kind, QWidget *parent)
    : RecallList(DriverLists::info(kind).windowName, DriverLists::info(kind).caption, 560,
        DriverLists::info(kind).printTitle, parent),
      m_kind(kind)
{
}

// Each kind maps to its own subclass, so the window has that class's type.
std::unique_ptr<TfrmListaConduttori> TfrmListaConduttori::create(DriverLists::Kind kind, QWidget *parent)
{
    switch (kind) {
    case DriverLists::Kind::Trasferte:
        return std::make_unique<TfrmTrasferte>(parent);
    case DriverLists::Kind::Ferie:
        return std::make_unique<TfrmFerie>(parent);
    case DriverLists::Kind::Servizio:
        return std::make_unique<TfrmServizio>(parent);
    }
    return nullptr;
}

void TfrmListaConduttori::run(DriverLists::Kind kind, QWidget *editor)
{
    const std::unique_ptr<TfrmListaConduttori> window = create(kind, editor);
    window->exec();
}

void TfrmListaConduttori::collect(ListScan &scan) const { scan = DriverLists::lines(m_kind); }

// Opens the driver file with its record size. loadEqual then finds records whose line, built with
// this kind's layout, equals the picked one. Nothing loads when there is no editor.
void TfrmListaConduttori::recall(RecordEditor *editor, const QString &line) const
{
    RecordFile file(ProgramFolder::file(QString::fromLatin1(SchedaConducente::kFileName)), SchedaConducente::kSize);
    // Only a driver of this list can be the one picked: another driver whose
    // line happens to read the same is not loaded in its place.
    SearchPick::loadEqual(file, DriverLists::lineLayout(m_kind), line, [&](qint64 position, const QByteArray &record) {
        if (editor && DriverLists::listed(m_kind, record))
            editor->showRecord(position, record);
    });
}
