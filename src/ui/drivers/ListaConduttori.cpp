#include "ListaConduttori.h"

#include "drivers/SchedaConducente.h"
#include "framework/LineList.h"
#include "framework/ListPanel.h"
#include "framework/Messages.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordEditor.h"
#include "framework/RecordFile.h"
#include "framework/SearchCriteria.h"
#include "framework/ShellLook.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmListaConduttori::TfrmListaConduttori(DriverLists::Kind kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    const DriverLists::KindInfo &info = DriverLists::info(kind);
    setObjectName(info.windowName);
    // Wide enough to show a whole line up to its schedule or notes.
    ShellLook::makeFixedWindow(this, info.caption, 1180, 560);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    panContainer = new ListPanel(
        { true, false, QStringLiteral("Fare doppio clic sulla voce in elenco per richiamare la scheda") }, this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setReportTitle(info.printTitle);
    layout->addWidget(panContainer);
    lstRecords = panContainer->lstRecords;
    txtTrova = panContainer->txtTrova;
    btnTrova = panContainer->btnTrova;
    btnStampa = panContainer->btnStampa;
    btnChiudi = panContainer->btnChiudi;
    connect(panContainer, &ListPanel::closeRequested, this, &QDialog::reject);
    connect(panContainer, &ListPanel::lineActivated, this, &TfrmListaConduttori::lstRecordsDblClick);
}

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

void TfrmListaConduttori::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ShellLook::centreOnScreen(this);
    // A snapshot of the archive as it is now.
    ListScan scan = DriverLists::lines(m_kind);
    panContainer->setLines(std::move(scan.lines));
    panContainer->reset();
    txtTrova->setFocus();
    if (!scan.tally.clean())
        Messages::warning(this, scan.tally.message());
}

void TfrmListaConduttori::lstRecordsDblClick()
{
    try {
        if (lstRecords->currentRow() < 0)
            throw FileError("no line selected");
        auto *editor = qobject_cast<RecordEditor *>(parentWidget());
        RecordFile file(ProgramFolder::file(QString::fromLatin1(SchedaConducente::kFileName)), SchedaConducente::kSize);
        // Only a driver of this list can be the one picked: another driver whose
        // line happens to read the same is not loaded in its place.
        SearchPick::loadEqual(file, DriverLists::lineLayout(m_kind), lstRecords->currentLine(),
            [&](qint64 position, const QByteArray &record) {
                if (editor && DriverLists::listed(m_kind, record))
                    editor->showRecord(position, record);
            });
    } catch (const std::exception &) {
        // A failed pick closes the window; what was loaded before stays loaded.
    }
    accept();
}

void TfrmListaConduttori::done(int result)
{
    panContainer->clear();
    QDialog::done(result);
}
