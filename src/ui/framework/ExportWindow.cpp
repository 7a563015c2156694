/*
 * Shows a whole archive in a read-only grid and writes that grid to a spreadsheet file. The
 * constructor builds a framed panel with a toolbar of four buttons, a grid on a GridModel, an
 * EmptyNotice over the grid and a hint bar. On the first show, fill reads the records into the
 * model and keeps whether the scan stopped or skipped records. Both export buttons go through
 * exportGrid, which writes the model's records and then reports through exportedMessage, so a
 * partial read is never called a complete export.
 */
#include "ExportWindow.h"
#include "Toolbar.h"

#include "EmptyNotice.h"
#include "Messages.h"
#include "Pictures.h"

#include "framework/ListLine.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/Guida.h"
#include "framework/OpenURL.h"
#include "framework/XlsxExport.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How many blank rows rowCount reports while the model holds no record and design rows are on.
constexpr int kEmptyRows = 10;
// Dynamic property in which makeButton stores a button's hint; eventFilter tells a button from a
// background widget by whether this property is set.
const char *const kHintProperty = "tornevoExportHint";

} // namespace

// The grid's contents: held as the records, each cell decoded only when the
// view or the export asks for it, so even a large archive fills it at once. An
// empty archive shows ten empty rows, as the grid is designed.
class GridModel : public QAbstractTableModel {
public:
    GridModel(const QList<GridColumn> &columns, QObject *parent) : QAbstractTableModel(parent), m_columns(columns) { }

    // The reset brackets the swap so the attached view drops its old indexes before the row count
    // changes.
    void setRows(GridRecords rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Worked cases: 0 records with design rows on gives max(0, 10) = 10; 3 records gives
        // max(3, 0) = 3; 0 records with design rows off gives 0. A valid parent always gets 0
        // because the table is flat.
        return parent.isValid() ? 0
                                : std::max<int>(int(m_rows.size()), m_rows.isEmpty() && m_designRows ? kEmptyRows : 0);
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    // Changes what rowCount returns, so it needs a model reset just as setRows does.
    void setDesignRows(bool shown)
    {
        beginResetModel();
        m_designRows = shown;
        endResetModel();
    }

    QString text(int row, int column) const
    {
        return m_rows.text(row, column);
    }
    const GridRecords &records() const { return m_rows; }

    // Only the display role is answered, and the cell is decoded on every call; other roles get an
    // invalid QVariant, so the view uses its defaults.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return text(index.row(), index.column());
        return {};
    }

    // The bound check keeps a section past the column list from indexing m_columns. Vertical
    // headers and other roles go to the base class.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
            return m_columns.at(section).caption;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QList<GridColumn> m_columns;
    GridRecords m_rows;
    // Starts on, so an empty grid shows its design rows until setDesignRows turns them off.
    bool m_designRows = true;
};

// The hint bar's starting text. The first Enter on any watched widget replaces it, because
// backgrounds set an empty hint.
const QString ExportWindow::kRestingHint = QStringLiteral("Esportazione archivio in Microsoft Excel.");

// m_setup is a reference member, so the ExportSetup passed in must outlive the window.
ExportWindow::ExportWindow(const ExportSetup &setup, QWidget *parent)
    : QDialog(parent), m_setup(setup), m_model(new GridModel(setup.columns, this))
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    resize(1180, 660);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("ExportWindow { background-color: #4A6FA5; }"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panEsporta"));
    panel->setStyleSheet(QStringLiteral("#panEsporta { background-color: white; border: 2px solid #1F3A5F;"
                                        " border-radius: 8px; }"));
    outer->addWidget(panel);
    auto *column = new QVBoxLayout(panel);
    // The hint bar sits on the frame's bottom edge, with no white line between.
    column->setContentsMargins(2, 2, 2, 0);
    column->setSpacing(0);

    // makeStrip returns the strip's layout and hands back the strip frame through the
    // out-parameter; the button group is a child of that frame.
    QFrame *strip = nullptr;
    QHBoxLayout *toolbar = Toolbar::makeStrip(panel, &strip);
    auto *group = new QFrame(strip);
    group->setObjectName(QStringLiteral("shpGruppo"));
    group->setStyleSheet(QStringLiteral("#shpGruppo { background-color: white; border: 2px solid #1F3A5F;"
                                        " border-radius: 6px; }"));
    auto *groupLayout = new QHBoxLayout(group);
    groupLayout->setContentsMargins(4, 2, 4, 2);
    groupLayout->setSpacing(1);
    // makeButton parents each button to the dialog; adding them to groupLayout below moves them
    // into the group frame.
    cmdEsporta = makeButton(QStringLiteral("cmdEsporta"), QStringLiteral("esporta"),
        QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
    cmdEsportaXlsx = makeButton(QStringLiteral("cmdEsportaXlsx"), QStringLiteral("esportaxlsx"),
        QStringLiteral("Esporta l'archivio in formato Microsoft Excel .xlsx, con numeri e date pronti per i calcoli."));
    cmdGuida = makeButton(QStringLiteral("cmdGuida"), QStringLiteral("guida"),
        QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    cmdEsci = makeButton(
        QStringLiteral("cmdEsci"), QStringLiteral("esci"), QStringLiteral("Esci da questo ambiente di lavoro."));
    // The buttons appear in this order, left to right.
    for (QToolButton *button : { cmdEsporta, cmdEsportaXlsx, cmdGuida, cmdEsci })
        groupLayout->addWidget(button);
    toolbar->addWidget(group);
    toolbar->addStretch(1);
    column->addWidget(strip);

    grdRecords = new QTableView(panel);
    grdRecords->setObjectName(QStringLiteral("grdRecords"));
    grdRecords->setModel(m_model);
    // The grid is read-only and selects whole rows.
    grdRecords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRecords->setAlternatingRowColors(true);
    grdRecords->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRecords->verticalHeader()->hide();
    // The vertical header is hidden but still sets the row height, fixed here at 21 pixels.
    grdRecords->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdRecords->verticalHeader()->setDefaultSectionSize(21);
    grdRecords->horizontalHeader()->setHighlightSections(false);
    grdRecords->setStyleSheet(QStringLiteral("QTableView { border: none; alternate-background-color: #F0F8FF;"
                                             " gridline-color: #87CEEB; }"
                                             "QHeaderView::section { background-color: #1F3A5F; color: white;"
                                             " font-weight: bold; border: none; border-right: 1px solid #4A6FA5;"
                                             " padding: 4px; }"
                                             // Scroll bars in the window's colours, not a grey strip.
                                             "QScrollBar { background: #F0F8FF; border: none; }"
                                             "QScrollBar:horizontal { height: 12px; }"
                                             "QScrollBar:vertical { width: 12px; }"
                                             "QScrollBar::handle { background: #87CEEB; border-radius: 4px;"
                                             " margin: 2px; }"
                                             "QScrollBar::handle:hover { background: #4A6FA5; }"
                                             "QScrollBar::handle:horizontal { min-width: 40px; }"
                                             "QScrollBar::handle:vertical { min-height: 40px; }"
                                             "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }"
                                             "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"));
    // Widths are set after setModel, once the header has a section for each column.
    for (int c = 0; c < setup.columns.size(); ++c)
        grdRecords->setColumnWidth(c, setup.columns.at(c).width);
    column->addWidget(grdRecords, 1);
    // The notice stays hidden until showEvent knows how many records were read.
    lblNessunaScheda = new EmptyNotice(grdRecords);

    // The hint bar goes last, under the grid.
    panInfo = Toolbar::makeHintBar(panel, kRestingHint);
    column->addWidget(panInfo);

    // Moving over the background or the grid empties the hint bar.
    for (QWidget *background : { static_cast<QWidget *>(this), static_cast<QWidget *>(panel),
             static_cast<QWidget *>(strip), static_cast<QWidget *>(group), grdRecords->viewport() })
        background->installEventFilter(this);

    connect(cmdEsporta, &QToolButton::clicked, this, &ExportWindow::cmdEsportaClick);
    connect(cmdEsportaXlsx, &QToolButton::clicked, this, &ExportWindow::cmdEsportaXlsxClick);
    connect(cmdGuida, &QToolButton::clicked, this, &ExportWindow::cmdGuidaClick);
    // Esci closes the dialog as rejected.
    connect(cmdEsci, &QToolButton::clicked, this, &QDialog::reject);
}

// The icon is rendered at 33×35 (37×39 minus 4 on each axis), scaled by the device pixel ratio.
// NoFocus keeps a click from taking the focus away from the grid. The hint goes both into the
// tooltip and into kHintProperty for the hint bar.
QToolButton *ExportWindow::makeButton(const QString &name, const QString &picture, const QString &hint)
{
    constexpr QSize kSize { 37, 39 };
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setFixedSize(kSize);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(
        Pictures::pixmap(QStringLiteral(":/framework/%1.svg").arg(picture), kSize - QSize(4, 4), devicePixelRatioF())));
    button->setIconSize(kSize - QSize(4, 4));
    button->setToolTip(hint);
    button->setProperty(kHintProperty, hint);
    button->installEventFilter(this);
    return button;
}

// Enter on a button shows its stored hint. Enter on a background widget has no property and sets
// an empty text. Leave clears the bar only for buttons. The event is not consumed here; the base
// class decides.
bool ExportWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A button shows its hint while the mouse is over it; the background and
    // the grid show none.
    if (event->type() == QEvent::Enter) {
        const QVariant hint = watched->property(kHintProperty);
        panInfo->setText(hint.isValid() ? hint.toString() : QString());
    } else if (event->type() == QEvent::Leave && watched->property(kHintProperty).isValid()) {
        panInfo->clear();
    }
    return QDialog::eventFilter(watched, event);
}

// m_filled makes the archive load only on the first show, so hiding and showing the window again
// does not reread it.
void ExportWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_filled)
        return;
    m_filled = true;
    // The record container is built from the setup's columns and layout, then filled in place.
    GridRecords rows(m_setup.columns, m_setup.layout);
    try {
        // fill is virtual and may be overridden. On an exception m_fillTally keeps the value it
        // had, and rows keeps what was appended before the throw.
        m_fillTally = fill(rows);
    } catch (const std::exception &) {
        // The grid shows what was read before the failure; the export says so.
        m_fillStopped = true;
    }
    // Counts the rows actually read, including those kept from a stopped scan; exportedMessage
    // reports this number.
    m_records = rows.size();
    m_model->setRows(std::move(rows));
    // The notice depends on records read, not on rowCount, so it also shows above the ten design
    // rows.
    lblNessunaScheda->setVisible(m_records == 0);
    // Only the scan's tally raises a warning here; a stopped read is reported later by
    // exportedMessage.
    if (!m_fillTally.clean())
        Messages::warning(this, m_fillTally.message());
}

// Opens the archive named in the setup inside the program folder, using the record size derived
// from the layout, and lets collectRecords append rows and count what it skipped.
ScanTally ExportWindow::fill(GridRecords &rows)
{
    RecordFile file(ProgramFolder::file(m_setup.archiveName), layoutBytes(m_setup.layout));
    return ExcelExport::collectRecords(file, rows);
}

void ExportWindow::setDesignRows(bool shown) { m_model->setDesignRows(shown); }

// The row and column go straight to GridRecords::text with no bounds check here.
QString ExportWindow::cell(int row, int column) const { return m_model->text(row, column); }

// Includes the design rows. exportGrid passes this count to both writers, so an empty archive with
// design rows on is written as 10 rows.
int ExportWindow::rowCount() const { return m_model->rowCount(); }

void ExportWindow::cmdEsportaClick() { exportGrid(Format::Xls); }

void ExportWindow::cmdEsportaXlsxClick() { exportGrid(Format::Xlsx); }

// Nothing is written unless the user says yes to the question.
void ExportWindow::exportGrid(Format format)
{
    if (!Messages::question(this,
            QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a "
                           "seconda del numero di schede presenti in archivio.\r\n\r\nSi vuole "
                           "esportare i dati adesso?")))
        return;
    // The .xlsx name comes from XlsxExport::fileName, the .xls name from the setup. Both are
    // resolved in the program folder and made absolute for the message and for opening.
    const QString path
        = QFileInfo(ProgramFolder::file(format == Format::Xlsx ? XlsxExport::fileName(m_setup) : m_setup.fileName))
              .absoluteFilePath();
    // The grid is written as shown, without its row-number column.
    try {
        // A FileError from either writer and TooManyRows from the .xlsx writer each end the export
        // with a message. Any other exception is not caught here.
        if (format == Format::Xlsx)
            XlsxExport::write(path, m_setup.sheetName, XlsxExport::columns(m_setup), rowCount(), m_model->records(), 1);
        else
            ExcelExport::write(path, m_setup.sheetName, m_setup.header, rowCount(), m_model->records(), 1);
    } catch (const FileError &) {
        Messages::plain(this,
            QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                           "Accertarsi che il file di Excel non sia già aperto."));
        return;
    } catch (const XlsxExport::TooManyRows &) {
        Messages::plain(this,
            QStringLiteral("Attenzione: un foglio di Excel contiene al massimo 1.048.575 schede oltre "
                           "all'intestazione e l'archivio ne ha di più: i dati non sono stati esportati in formato "
                           ".xlsx."));
        return;
    }
    // Each of the three answers is handled, and Nothing does nothing.
    switch (Messages::questionWithFolder(this, exportedMessage(path))) {
    case Messages::FileAnswer::OpenFile:
        // The path is quoted so that spaces in it reach Open intact.
        TMisc::Open(u'"' + path + u'"');
        break;
    case Messages::FileAnswer::OpenFolder:
        TMisc::Open(u'"' + QFileInfo(path).absolutePath() + u'"');
        break;
    case Messages::FileAnswer::Nothing:
        break;
    }
}

// Stopped outranks skipped. For example, a stopped read with 1 record gives the "interrotta" text
// with "soltanto 1 scheda". A full read with 3 unreadable records and 120 read gives "3 schede …
// danneggiate …; … soltanto 120 schede".
QString ExportWindow::exportedMessage(const QString &path) const
{
    // Every version of the message ends with this path and the question about opening the file.
    const QString open = QStringLiteral("\r\n\r\nIl file è stato salvato in:\r\n") + QDir::toNativeSeparators(path)
        + QStringLiteral("\r\n\r\nSi vuole aprire il file di Excel?");
    // The export counts as complete only when the read did not stop and the scan skipped nothing.
    if (!m_fillStopped && m_fillTally.clean())
        return QStringLiteral("Le schede in archivio sono state esportate con successo.") + open;
    const QString exported = m_records == 0 ? QStringLiteral("nel file di Excel non è stata esportata nessuna scheda")
        : m_records == 1 ? QStringLiteral("nel file di Excel è stata esportata soltanto 1 scheda")
                         : QStringLiteral("nel file di Excel sono state esportate soltanto %1 schede").arg(m_records);
    if (m_fillStopped)
        return QStringLiteral("Attenzione: l'esportazione non è completa, perché la lettura dell'archivio si è "
                              "interrotta per un errore: ")
            + exported + u'.' + open;
    const QString skipped = m_fillTally.unreadable() == 1
        ? QStringLiteral("una scheda dell'archivio non è stata letta perché danneggiata e non è stata esportata")
        : QStringLiteral("%1 schede dell'archivio non sono state lette perché danneggiate e non sono state esportate")
              .arg(m_fillTally.unreadable());
    return QStringLiteral("Attenzione: l'esportazione non è completa: ") + skipped + QStringLiteral("; ") + exported
        + u'.' + open;
}

// Opens the modal guide window on the archive's help topic.
void ExportWindow::cmdGuidaClick() { TfrmGuida::showTopic(this, m_setup.help); }
