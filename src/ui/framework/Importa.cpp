/*
 * Runs an import of spreadsheet rows into an archive. The user picks a file, SheetFile::read turns
 * it into a sheet, and SheetImport::check matches that sheet against the archive named by the spec
 * and against the duplicates box. showCheck then puts the check in the preview grid, the error
 * list and the summary. Each change of file or of the box runs the check again, and
 * btnImportaClick checks once more before SheetImport::write appends the rows. m_loaded, m_sheet
 * and m_check are the state these steps share; m_first stays 0 until a write succeeds, and
 * openFrom reads it once the modal loop ends.
 */
#include "Importa.h"

#include "FileDialogs.h"
#include "Messages.h"
#include "RecordEditor.h"
#include "ShellLook.h"

#include "framework/ListLine.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

const QString TfrmImporta::kHint = QStringLiteral("Importa schede in archivio da un file CSV o Excel.");
const QString TfrmImporta::kDialogTitle = QStringLiteral("Selezionare il file da importare:");
const QString TfrmImporta::kDialogFilter
    = QStringLiteral("File CSV o Excel (*.csv; *.txt; *.xlsx)|*.csv;*.txt;*.xlsx|Tutti i file (*.*)|*.*");

TfrmImporta::TfrmImporta(const SheetImport::Spec &spec, QWidget *parent) : QDialog(parent), m_spec(spec)
{
    setObjectName(QStringLiteral("frmImporta"));
    setWindowTitle(QStringLiteral(" Importazione schede da file CSV o Excel"));
    resize(960, 620);
    ShellLook::lightBackground(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);

    // Header: what the window does and the file chosen, in the program's colours.
    QFrame *header = ShellLook::headerBand(this, true);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 8, 14, 8);
    headerRow->setSpacing(12);
    auto *title = new QLabel(QStringLiteral("Importazione schede da file CSV o Excel"), header);
    title->setObjectName(QStringLiteral("lblTitolo"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    title->setFont(bold);
    headerRow->addWidget(title);
    headerRow->addStretch(1);
    layout->addWidget(header);

    auto *fileRow = new QHBoxLayout;
    btnScegli = new QPushButton(QStringLiteral("Scegli file..."), this);
    btnScegli->setObjectName(QStringLiteral("btnScegli"));
    btnScegli->setMinimumWidth(130);
    lblFile = new QLabel(QStringLiteral("Nessun file scelto."), this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setStyleSheet(QStringLiteral("color: #1F3A5F; font-weight: bold;"));
    fileRow->addWidget(btnScegli);
    fileRow->addWidget(lblFile, 1);
    layout->addLayout(fileRow);

    lblRiepilogo = new QLabel(this);
    lblRiepilogo->setObjectName(QStringLiteral("lblRiepilogo"));
    lblRiepilogo->setWordWrap(true);
    layout->addWidget(lblRiepilogo);

    // Each caption goes at the layout's current end, so it must be called just before the widget
    // it heads.
    const auto caption = [this, layout](const QString &text) {
        auto *label = new QLabel(text, this);
        label->setStyleSheet(QStringLiteral("color: #1F3A5F; font-weight: bold;"));
        layout->addWidget(label);
    };
    caption(QStringLiteral("Anteprima delle schede come saranno registrate:"));
    grdAnteprima = new QTableWidget(this);
    grdAnteprima->setObjectName(QStringLiteral("grdAnteprima"));
    grdAnteprima->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAnteprima->verticalHeader()->setVisible(false);
    // Stretch 3 against the error list's 1: extra height goes mostly to the preview.
    layout->addWidget(grdAnteprima, 3);

    caption(QStringLiteral("Errori, schede doppie e avvisi:"));
    lstErrori = new QListWidget(this);
    lstErrori->setObjectName(QStringLiteral("lstErrori"));
    layout->addWidget(lstErrori, 1);

    chkDoppi = new QCheckBox(QStringLiteral("Importa anche le schede doppie"), this);
    chkDoppi->setObjectName(QStringLiteral("chkDoppi"));
    layout->addWidget(chkDoppi);

    lblNota = new QLabel(QStringLiteral("La prima riga del file dà i nomi delle colonne. Si importano i dati delle "
                                        "schede: foto e allegati non fanno parte dell'importazione."),
        this);
    lblNota->setObjectName(QStringLiteral("lblNota"));
    lblNota->setWordWrap(true);
    lblNota->setStyleSheet(QStringLiteral("color: #1F3A5F;"));
    layout->addWidget(lblNota);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnImporta = new QPushButton(QStringLiteral("Importa"), this);
    btnImporta->setObjectName(QStringLiteral("btnImporta"));
    // Stays disabled until showCheck finds a loaded sheet that is not refused and has rows to
    // write.
    btnImporta->setEnabled(false);
    btnAnnulla = new QPushButton(QStringLiteral("Chiudi"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    for (QPushButton *button : { btnImporta, btnAnnulla }) {
        button->setMinimumWidth(130);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(btnScegli, &QPushButton::clicked, this, &TfrmImporta::btnScegliClick);
    connect(chkDoppi, &QCheckBox::toggled, this, &TfrmImporta::chkDoppiToggled);
    connect(btnImporta, &QPushButton::clicked, this, &TfrmImporta::btnImportaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmImporta::openFrom(RecordEditor *editor, const SheetImport::Spec &spec)
{
    // The window lives on the stack with the editor as parent and is destroyed when this function
    // returns; its result is read before that.
    TfrmImporta window(spec, editor);
    window.exec();
    // 0 means the window closed without a write: Chiudi, or an import that was refused, declined
    // or failed.
    if (window.firstImported() == 0)
        return;
    try {
        // m_first is 1-based and read() takes a 0-based index, so if the first record imported is
        // 121, index 120 is read and shown as number 121.
        const RecordFile file = editor->recordFile();
        editor->showRecord(window.firstImported(), file.read(window.firstImported() - 1));
    } catch (const FileError &) {
        Messages::error(editor, RecordFile::accessMessage());
    }
}

void TfrmImporta::btnScegliClick()
{
    const QString path = FileDialogs::openFile(this, kDialogTitle, kDialogFilter);
    // An empty path is a cancelled dialog, and the file and check shown so far are kept.
    if (path.isEmpty())
        return;
    // The name is shown before reading, so it stays beside the warning when the file can't be
    // read.
    lblFile->setText(QDir::toNativeSeparators(path));
    try {
        m_sheet = SheetFile::read(path);
        m_loaded = true;
    } catch (const SheetFile::ReadError &error) {
        // An unreadable file drops the previous check. showCheck, given an empty check and
        // m_loaded false, empties the grid and the list and disables Importa; the summary is
        // cleared here because showCheck doesn't touch it when nothing is loaded.
        m_loaded = false;
        m_check = {};
        showCheck();
        lblRiepilogo->clear();
        Messages::warning(this, QStringLiteral("Attenzione: il file non può essere importato: %1.").arg(error.text()));
        return;
    }
    recheck();
}

void TfrmImporta::chkDoppiToggled()
{
    // Without a loaded sheet there is nothing to check; the next recheck reads the box's state.
    if (m_loaded)
        recheck();
}

void TfrmImporta::recheck()
{
    try {
        // The archive file is opened afresh for each check, so duplicates are looked for in its
        // current contents; the box decides whether they are written too.
        m_check = SheetImport::check(m_spec, m_sheet,
            RecordFile(ProgramFolder::file(m_spec.archiveName), layoutBytes(m_spec.layout)), chkDoppi->isChecked());
    } catch (const FileError &) {
        // An unreadable archive unloads the sheet, so Importa stays disabled until a file is
        // chosen again.
        m_check = {};
        m_loaded = false;
        showCheck();
        Messages::error(this, RecordFile::accessMessage());
        return;
    }
    showCheck();
    // The tally's warning comes after the preview is on screen, so the rows it talks about are
    // visible.
    if (!m_check.tally.clean())
        Messages::warning(this, m_check.tally.message());
}

void TfrmImporta::showCheck()
{
    // Only the fields the file gives, and the ones the rules filled in.
    std::vector<std::size_t> shown;
    // Hidden fields never get a column. The others get one only when at least one checked row
    // gives them a value, counting every row and not only the previewed ones.
    for (std::size_t i = 0; i < m_spec.layout.size(); ++i) {
        if (m_spec.layout[i].kind == FieldKind::Hidden)
            continue;
        const FieldSlot slot = fieldSlot(m_spec.layout, m_spec.layout[i].name);
        const bool any = std::any_of(m_check.rows.cbegin(), m_check.rows.cend(),
            [&slot](const SheetImport::Row &row) { return !slot.read(row.record).isEmpty(); });
        if (any)
            shown.push_back(i);
    }
    grdAnteprima->clear();
    // With 2500 checked rows the grid shows 1000 (kPreviewRows), while the columns, the summary
    // and the import still cover all 2500.
    const int rows = int(std::min<qsizetype>(m_check.rows.size(), kPreviewRows));
    grdAnteprima->setRowCount(rows);
    grdAnteprima->setColumnCount(int(shown.size()) + 1);
    // Column 0 holds the row's number; the field columns follow in layout order.
    QStringList captions { QStringLiteral("Riga") };
    for (std::size_t index : shown)
        captions.append(SheetImport::fieldCaption(m_spec, m_spec.layout[index].name));
    grdAnteprima->setHorizontalHeaderLabels(captions);
    for (int r = 0; r < rows; ++r) {
        const SheetImport::Row &row = m_check.rows.at(r);
        // Duplicates that won't be written are greyed and given a tooltip rather than left out, so
        // they keep their place in the preview.
        const bool skipped = row.duplicate && !m_check.addDuplicates;
        auto put = [&](int column, const QString &text) {
            auto *item = new QTableWidgetItem(text);
            if (skipped) {
                item->setForeground(Qt::gray);
                item->setToolTip(QStringLiteral("Scheda doppia: non viene importata."));
            }
            grdAnteprima->setItem(r, column, item);
        };
        put(0, QString::number(row.number));
        for (std::size_t c = 0; c < shown.size(); ++c)
            put(int(c) + 1, fieldSlot(m_spec.layout, m_spec.layout[shown[c]].name).read(row.record));
    }

    lstErrori->clear();
    // A refused check lists its refusal one text line per item and leaves the notes out; the
    // duplicates are listed in either case.
    if (m_check.refused()) {
        lstErrori->addItems(m_check.refusalText().split(u'\n'));
    }
    lstErrori->addItems(m_check.duplicates);
    if (!m_check.refused())
        lstErrori->addItems(m_check.notes);

    // With no sheet loaded, the summary is left untouched and Importa stays off.
    if (!m_loaded) {
        btnImporta->setEnabled(false);
        return;
    }
    lblRiepilogo->setText(m_check.summaryText());
    btnImporta->setEnabled(!m_check.refused() && m_check.toWrite() > 0);
}

void TfrmImporta::btnImportaClick()
{
    // This is the same condition that enables the button, tested again because the method is
    // public.
    if (!m_loaded || m_check.refused() || m_check.toWrite() == 0)
        return;
    // A No leaves everything as it is and the window open.
    if (!Messages::question(
            this, QStringLiteral("Si vogliono importare %1 schede in archivio?").arg(m_check.toWrite())))
        return;
    // The archive may have changed since the check: the duplicates are looked for again.
    recheck();
    // The new check may have failed, been refused or left nothing to write, for instance when
    // every row is now a duplicate and the box is unchecked.
    if (!m_loaded || m_check.refused() || m_check.toWrite() == 0)
        return;
    try {
        // The returned 1-based position of the first appended record goes to m_first for openFrom.
        m_first = SheetImport::write(
            RecordFile(ProgramFolder::file(m_spec.archiveName), layoutBytes(m_spec.layout)), m_check);
    } catch (const FileError &) {
        // Messages::displayText turns each \n\r into \n, so \n\r\n\r shows as a blank line.
        Messages::error(this,
            RecordFile::accessMessage()
                + QStringLiteral("\n\r\n\rNessuna scheda è stata importata: l'archivio è "
                                 "rimasto com'era."));
        return;
    }
    Messages::information(this,
        QStringLiteral("Sono state importate %1 schede in archivio, a partire dalla scheda n. %2.")
            .arg(m_check.toWrite())
            .arg(m_first));
    // accept() ends openFrom's exec() with m_first set, so the editor goes to that record.
    accept();
}
