/*
 * Implements the modal date picker. pick stores the caller tag in the hidden lblMemory and runs
 * the dialog. Importa, or activating a day in the calendar, looks the tag up in kTargets, finds
 * the named window, writes the selected date into the named line edit and accepts. Annulla or
 * Escape rejects without writing.
 */
#include "Calendario.h"

#include "WindowRegistry.h"

#include "framework/Clock.h"
#include "framework/Text.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Tags are compared exactly, in this order; the first equal one wins.
constexpr TfrmCalendario::Target kTargets[] = {
    { "autoparco_lettura", "frmAutoparco", "txtLettura" },
    { "autoparco_scadrevisione", "frmAutoparco", "txtScadRevisione" },
    { "autoparco_scadtagliando", "frmAutoparco", "txtScadTagliando" },
    { "autoparco_scadassicurazione", "frmAutoparco", "txtScadAssicurazione" },
    { "autoparco_scadbollo", "frmAutoparco", "txtScadBollo" },
    { "datapartenza", "frmServizi", "txtDataPartenza" },
    { "datarientro", "frmServizi", "txtDataRientro" },
    { "datarif01", "frmServizi", "txtDataRif01" },
    { "datarif02", "frmServizi", "txtDataRif02" },
    { "datarif03", "frmServizi", "txtDataRif03" },
    { "datarif04", "frmServizi", "txtDataRif04" },
    { "datarif05", "frmServizi", "txtDataRif05" },
};

} // namespace

// Exposes the tag table read-only, in the order it is matched.
std::span<const TfrmCalendario::Target> TfrmCalendario::targets() { return kTargets; }

// These flags give a title bar without the system close, minimise and maximise buttons, so the
// dialog ends only through its own buttons or Escape.
TfrmCalendario::TfrmCalendario(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmCalendario"));
    setWindowTitle(QStringLiteral(" Importazione data"));
    setFixedSize(253, 294);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panCalendario"));
    panel->setStyleSheet(QStringLiteral("#panCalendario { background-color: #F0F8FF; }"));
    layout->addWidget(panel);

    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(8);
    lblImporta = new QLabel(QStringLiteral("Importare una data:"), panel);
    lblImporta->setObjectName(QStringLiteral("lblImporta"));
    lblImporta->setStyleSheet(QStringLiteral("QLabel { color: #1F3A5F; font-weight: bold; }"));
    column->addWidget(lblImporta);

    auto *calendarBox = new QFrame(panel);
    calendarBox->setObjectName(QStringLiteral("shpCalendario"));
    calendarBox->setStyleSheet(QStringLiteral("#shpCalendario { background-color: #4A6FA5; border-radius: 6px; }"));
    auto *boxLayout = new QHBoxLayout(calendarBox);
    boxLayout->setContentsMargins(6, 6, 6, 6);
    calAppuntamenti = new QCalendarWidget(calendarBox);
    calAppuntamenti->setObjectName(QStringLiteral("calAppuntamenti"));
    calAppuntamenti->setMinimumSize(182, 164);
    calAppuntamenti->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calAppuntamenti->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calAppuntamenti->setGridVisible(false);
    // It opens on today whatever date the target field already holds.
    calAppuntamenti->setSelectedDate(Clock::today());
    boxLayout->addWidget(calAppuntamenti);
    column->addWidget(calendarBox, 1);

    auto *buttons = new QHBoxLayout;
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), panel);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnImportaData = new QPushButton(QStringLiteral("Importa"), panel);
    btnImportaData->setObjectName(QStringLiteral("btnImportaData"));
    // As the default button, Importa is pressed by Enter when the focus is outside the calendar.
    btnImportaData->setDefault(true);
    buttons->addWidget(btnAnnulla);
    buttons->addWidget(btnImportaData);
    column->addLayout(buttons);

    // Carries the caller tag from pick to btnImportaDataClick.
    lblMemory = new QLabel(this);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();

    connect(btnImportaData, &QPushButton::clicked, this, &TfrmCalendario::btnImportaDataClick);
    // Enter on the highlighted day (or a double click on it) takes it, as Importa does.
    connect(calAppuntamenti, &QCalendarWidget::activated, this, &TfrmCalendario::btnImportaDataClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmCalendario::btnAnnullaClick);
}

void TfrmCalendario::pick(QWidget *parent, const QString &tag)
{
    TfrmCalendario picker(parent);
    picker.lblMemory->setText(tag);
    picker.exec();
}

void TfrmCalendario::showEvent(QShowEvent *event)
{
    // Centres the dialog over its owner's top-level window before the base class shows it; without
    // an owner the position is left alone. For example, an owner at 0,0 sized 1000 by 800 has
    // centre 499,399, and the 253 by 294 dialog has centre 126,146, so the dialog moves to
    // 373,253.
    if (QWidget *owner = parentWidget()) {
        const QRect area = owner->window()->geometry();
        move(area.center() - rect().center());
    }
    QDialog::showEvent(event);
}

// The first target whose tag equals the stored tag decides. An unknown tag matches none, writes
// nothing and leaves the picker open.
void TfrmCalendario::btnImportaDataClick()
{
    const QString tag = lblMemory->text();
    for (const Target &target : kTargets) {
        if (tag != QLatin1String(target.tag))
            continue;
        const QString windowName = QString::fromLatin1(target.window);
        // The registry is tried first. When it has no such window, the picker's own top-level
        // window is used if its object name matches.
        QWidget *window = WindowRegistry::find(windowName);
        if (!window && parentWidget() && parentWidget()->window()->objectName() == windowName)
            window = parentWidget()->window();
        // If neither the window nor the named field is found, nothing is written, yet the picker
        // still accepts and closes.
        if (window) {
            if (auto *field = window->findChild<QLineEdit *>(QString::fromLatin1(target.control)))
                field->setText(Text::formatDate(calAppuntamenti->selectedDate()));
        }
        accept();
        return;
    }
}

void TfrmCalendario::btnAnnullaClick() { reject(); }
