/*
 * A small dialog that prints or previews one record sheet. The constructor keeps the editor's
 * photo, or renders the sheet's fallback picture when the sheet wants a picture and none was
 * given, then lays out the printer picture and the two buttons. btnStampaClick loads the design
 * afresh, fills its memos from the editor's controls through controlText, adds the joined memos,
 * the footer and the sheet's own completion, and prints or previews the result. Any std::exception
 * on that path turns into a warning, and the window closes in either case.
 */
#include "SheetPrintWindow.h"

#include "ReportOutput.h"
#include "framework/Clock.h"
#include "framework/ListReport.h"
#include "framework/Messages.h"
#include "framework/Text.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTextEdit>
#include <QVBoxLayout>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped here; the constructor calls
// it before renderSvg reads ":/printing/stampante.svg".
static void initPrintingPictures() { Q_INIT_RESOURCE(printing); }

namespace {

const QString kPrintFailed = QStringLiteral("Attenzione: la stampa del documento non \u00e8 andata a buon fine.\n\r\n\r"
                                            "Si consiglia di ridurre le dimensioni della foto.");
const QString kPreviewFailed = QStringLiteral(
    "Attenzione: la visualizzazione dell'anteprima di stampa del documento non \u00e8 andata a buon fine.\n\r\n\r"
    "Si consiglia di ridurre le dimensioni della foto.");

// A missing or invalid resource yields a fully transparent image of the requested size, never a
// null image, so callers always get something to draw.
QImage renderSvg(const QString &resource, const QSize &size)
{
    QSvgRenderer renderer(resource);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory; the fill makes every pixel the SVG does not cover
    // transparent.
    image.fill(Qt::transparent);
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    return image;
}

} // namespace

SheetPrintWindow::SheetPrintWindow(QWidget *editor, Action action, Sheet sheet, const QImage &photo)
    : QDialog(editor), m_editor(editor), m_action(action), m_sheet(std::move(sheet)), m_photo(photo)
{
    initPrintingPictures();
    // This one flag chooses the object name, the title and the action button's label.
    const bool printing = action == Action::Print;
    setObjectName(printing ? QStringLiteral("frmStampa") : QStringLiteral("frmAnteprima"));
    setWindowTitle(printing ? QStringLiteral(" Stampa documento") : QStringLiteral(" Anteprima di stampa"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(364, 287);

    // The fallback is used only when the sheet prints a picture and the editor gave no photo; it
    // is rendered at 1880 by 870, and a bad fallback resource still leaves a non-null transparent
    // photo.
    if (m_sheet.hasPicture && m_photo.isNull())
        m_photo = renderSvg(m_sheet.fallbackPicture, QSize(1880, 870));

    imgStampante = new QLabel(this);
    imgStampante->setObjectName(QStringLiteral("imgStampante"));
    imgStampante->setAlignment(Qt::AlignCenter);
    imgStampante->setPixmap(QPixmap::fromImage(renderSvg(QStringLiteral(":/printing/stampante.svg"), QSize(300, 200))));
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    // The label only keeps the photo as it was when the window opened; printing reads m_photo, not
    // this label.
    imgLogo->setPixmap(QPixmap::fromImage(m_photo));
    imgLogo->hide();

    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnStampa = new QPushButton(printing ? QStringLiteral("Stampa") : QStringLiteral("Mostra anteprima"), this);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    // As the default button, Enter starts the print or preview.
    btnStampa->setDefault(true);
    for (QPushButton *button : { btnAnnulla, btnStampa })
        button->setMinimumSize(140, 34);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAnnulla);
    buttons->addSpacing(12);
    buttons->addWidget(btnStampa);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 18);
    layout->addWidget(imgStampante, 1);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // Annulla closes the window without loading the design.
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStampa, &QPushButton::clicked, this, &SheetPrintWindow::btnStampaClick);
}

// The kinds are tried in order; QPlainTextEdit and QTextEdit are checked separately because
// neither derives from the other. A null editor, a missing name or a widget of another kind all
// end in the throw.
QString SheetPrintWindow::controlText(const QWidget *editor, const QString &controlName)
{
    const QWidget *control = editor ? editor->findChild<QWidget *>(controlName) : nullptr;
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *box = qobject_cast<const QPlainTextEdit *>(control))
        return box->toPlainText();
    if (const auto *box = qobject_cast<const QTextEdit *>(control))
        return box->toPlainText();
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    // The spin box text includes its prefix and suffix, exactly as shown.
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(control))
        return spin->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    throw ReportError("no text control " + controlName.toStdString());
}

void SheetPrintWindow::btnStampaClick()
{
    try {
        // The design is read afresh for every print, so nothing of an earlier
        // print can remain in it.
        if (m_sheet.initResources)
            m_sheet.initResources();
        Report report = ReportOutput::loadDesign(m_sheet.design);
        report.setOrientation(QPageLayout::Portrait);
        if (m_sheet.hasPicture)
            report.picture(QStringLiteral("imgLogo")).picture = m_photo;
        // Each text is trimmed first, then, if the control has an entry in printedAs, passed
        // through that function, so the function always sees the trimmed text.
        auto printed = [this](const QString &name) {
            const QString text = Text::trimmed(controlText(m_editor, name));
            const auto as = m_sheet.printedAs.constFind(name);
            return as == m_sheet.printedAs.cend() ? text : (*as)(text);
        };
        for (const QString &name : std::as_const(m_sheet.controls))
            report.memo(name).text = printed(name);
        // Joined memos are written after the plain ones, so a joined memo named like a control
        // overwrites it. Parts "AB12" and "" with separator " - " give "AB12 - ", because empty
        // parts are kept.
        for (const JoinedMemo &joined : std::as_const(m_sheet.joined)) {
            QStringList parts;
            for (const QString &name : joined.controls)
                parts << printed(name);
            report.memo(joined.memo).text = parts.join(joined.separator);
        }
        if (!m_sheet.footerMemo.isEmpty())
            report.memo(m_sheet.footerMemo).text = ListReport::printedAt(Clock::now());
        // The completion runs after every control memo is set, so it can read or replace any of
        // them.
        if (m_sheet.complete)
            m_sheet.complete(report);
        report.prepare();
        if (m_action == Action::Print)
            ReportOutput::print(this, report);
        else
            ReportOutput::preview(this, report);
    } catch (const std::exception &) {
        // The message depends only on the action, whatever the failing step was.
        Messages::warning(this, m_action == Action::Print ? kPrintFailed : kPreviewFailed);
    }
    // Reached after a successful output and after a caught failure alike, so the window always
    // closes once the button is pressed.
    accept();
}
