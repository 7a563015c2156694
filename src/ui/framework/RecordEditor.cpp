/*
 * Edits one record of a file of fixed-size records, whose fields come from the Config. Each field
 * has a byte width, a control and an offset. recordFromControls and loadRecord convert between the
 * controls and a record's bytes. Unsaved changes are found by comparing the current bytes with the
 * m_loaded snapshot, plus the m_changedBeside flag. leaveSheet asks about unsaved changes before
 * anything replaces the sheet. The position label holds a 1-based position, or is empty for a new
 * sheet; file calls take that position minus one. Subclasses hook in through the after*,
 * beforeSave, checkBeforeWrite, storeBesideRecord, positionalFiles and removalSubject calls.
 */
#include "RecordEditor.h"
#include "Toolbar.h"

#include "Calendario.h"
#include "ChoiceBox.h"
#include "FieldEdit.h"
#include "Messages.h"
#include "Pictures.h"
#include "WorkProgress.h"

#include "framework/ProgramFolder.h"
#include "framework/Text.h"
#include "framework/Guida.h"
#include "framework/Backup.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Size of the small picture buttons; the wide size is used for the preview and print buttons.
constexpr QSize kButtonSize { 37, 39 };
constexpr QSize kWideButtonSize { 148, 32 };
// Property that setHint fills and eventFilter reads on Enter to show a widget's hint.
const char *const kHintProperty = "tornevoHint";

// Field names are byte views with no terminating zero, so the length is passed explicitly.
QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// An edit box claims Ctrl+Home and Ctrl+End for itself (and a read-only date
// field would open the picker on them): on the record's controls the editor's
// keys go to the editor.
class EditorKeysFirst : public QObject {
public:
    EditorKeysFirst(QList<QKeySequence> keys, QObject *parent) : QObject(parent), m_keys(std::move(keys)) { }

protected:
    // Accepting ShortcutOverride would let the focused control keep the key. Ignoring it and
    // stopping delivery leaves the key to the window's QShortcut.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
            if (m_keys.contains(pressed)) {
                event->ignore();
                return true;
            }
        }
        // All other events pass through unchanged.
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QKeySequence> m_keys;
};

} // namespace

const QString RecordEditor::kReadyHint = QStringLiteral("Pronto per registrare una nuova scheda...");
const QString RecordEditor::kEmptyArchive = QStringLiteral("L'archivio non contiene nessuna scheda.");
const QString RecordEditor::kSaveChangesQuestion = QStringLiteral("Salvare le modifiche alla scheda corrente?");
const QString RecordEditor::kNothingToRemove
    = QStringLiteral("Attenzione: la scheda corrente non \u00e8 in archivio e non pu\u00f2 essere eliminata.\n\r\n\r"
                     "Per eliminare una scheda visualizzarla prima con i pulsanti di scorrimento o con Trova.");
const QString RecordEditor::kRemovedHint = QStringLiteral("La scheda \u00e8 stata eliminata dall'archivio.");

RecordEditor::RecordEditor(Config config, QWidget *parent) : AppWindow(parent), m_config(std::move(config))
{
    setWindowTitle(m_config.title);
    setAttribute(Qt::WA_StyledBackground);
    // A check box has no field colouring: a yellow band marks it while it has the focus.
    setStyleSheet(QStringLiteral("RecordEditor { background-color: #4A6FA5; }"
                                 " QCheckBox:focus { background-color: #FFFF00; border-radius: 3px; }"));

    // Each field starts where the previous one ended. For example, fields of 31 and 11 bytes get
    // offsets 0 and 31 and a record size of 42.
    int offset = 0;
    for (const FieldDef &field : m_config.fields) {
        m_offsets.push_back(offset);
        offset += field.bytes();
    }
    m_recordSize = offset;

    // The panel, centred in the maximised window whatever the screen size.
    auto *outer = new QGridLayout(this);
    // Rows and columns 0 and 2 stretch equally around the fixed-size panel in cell (1,1), which
    // keeps it centred.
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("panScheda"));
    m_panel->setFixedSize(m_config.panelSize);
    m_panel->setStyleSheet(QStringLiteral("#panScheda { background-color: white; border: 2px solid #1F3A5F;"
                                          " border-radius: 8px; }"));
    outer->addWidget(m_panel, 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);

    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);

    // Toolbar: the groups of picture buttons on white rectangles.
    QFrame *toolbarStrip = nullptr;
    // makeStrip returns the buttons' layout, and the strip frame comes back through the
    // out-parameter.
    QHBoxLayout *toolbar = Toolbar::makeStrip(m_panel, &toolbarStrip);
    column->addWidget(toolbarStrip);

    // The layout of a group is the QHBoxLayout that makeGroup gave it.
    auto *group = makeGroup(toolbar)->layout();
    cmdNuovo = makeButton(QStringLiteral("cmdNuovo"), QStringLiteral(":/framework/nuovo.svg"),
        QStringLiteral("Prepara la schermata per l'inserimento di una nuova scheda."), kButtonSize);
    cmdDuplica = makeButton(QStringLiteral("cmdDuplica"), QStringLiteral(":/framework/duplica.svg"),
        QStringLiteral("Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti."),
        kButtonSize);
    cmdSalva = makeButton(QStringLiteral("cmdSalva"), QStringLiteral(":/framework/salva.svg"),
        QStringLiteral("Salva la scheda in archivio."), kButtonSize);
    cmdTrova = makeButton(QStringLiteral("cmdTrova"), QStringLiteral(":/framework/trova.svg"),
        QStringLiteral("Trova una scheda in archivio."), kButtonSize);
    cmdFile = makeButton(QStringLiteral("cmdFile"), QStringLiteral(":/framework/allega.svg"),
        QStringLiteral("Allega file alla scheda."), kButtonSize);
    cmdElimina = makeButton(QStringLiteral("cmdElimina"), QStringLiteral(":/framework/elimina.svg"),
        QStringLiteral("Elimina la scheda corrente dall'archivio (Ctrl+Canc)."), kButtonSize);
    for (QWidget *w : { cmdNuovo, cmdDuplica, cmdSalva, cmdTrova, cmdFile, cmdElimina })
        group->addWidget(w);

    group = makeGroup(toolbar)->layout();
    cmdAnteprima = makeButton(QStringLiteral("cmdAnteprima"), QStringLiteral(":/framework/anteprima.svg"),
        QStringLiteral("Visualizza l'anteprima di stampa della scheda."), kWideButtonSize);
    group->addWidget(cmdAnteprima);

    group = makeGroup(toolbar)->layout();
    cmdStampa = makeButton(QStringLiteral("cmdStampa"), QStringLiteral(":/framework/stampa.svg"),
        QStringLiteral("Stampa la scheda."), kWideButtonSize);
    group->addWidget(cmdStampa);

    group = makeGroup(toolbar)->layout();
    cmdPrimo = makeButton(QStringLiteral("cmdPrimo"), QStringLiteral(":/framework/primo.svg"),
        QStringLiteral("Visualizza la prima scheda in archivio."), kButtonSize);
    cmdIndietro = makeButton(QStringLiteral("cmdIndietro"), QStringLiteral(":/framework/indietro.svg"),
        QStringLiteral("Visualizza la scheda precedente in archivio."), kButtonSize);
    lblPosizione = new QLabel(m_panel);
    lblPosizione->setObjectName(QStringLiteral("lblPosizione"));
    lblPosizione->setFixedSize(50, 24);
    lblPosizione->setAlignment(Qt::AlignCenter);
    lblPosizione->setStyleSheet(QStringLiteral("QLabel { color: #1F3A5F; font-weight: bold; font-size: 14px;"
                                               " background-color: #F0F8FF; border: 1px solid #87CEEB;"
                                               " border-radius: 3px; }"));
    cmdAvanti = makeButton(QStringLiteral("cmdAvanti"), QStringLiteral(":/framework/avanti.svg"),
        QStringLiteral("Visualizza la scheda successiva in archivio."), kButtonSize);
    cmdUltimo = makeButton(QStringLiteral("cmdUltimo"), QStringLiteral(":/framework/ultimo.svg"),
        QStringLiteral("Visualizza l'ultima scheda in archivio."), kButtonSize);
    for (QWidget *w :
        { static_cast<QWidget *>(cmdPrimo), static_cast<QWidget *>(cmdIndietro), static_cast<QWidget *>(lblPosizione),
            static_cast<QWidget *>(cmdAvanti), static_cast<QWidget *>(cmdUltimo) })
        group->addWidget(w);

    // Kept so that addToolButton can later add a subclass's buttons after Esporta.
    m_exportGroup = static_cast<QHBoxLayout *>(makeGroup(toolbar)->layout());
    cmdEsporta = makeButton(QStringLiteral("cmdEsporta"), QStringLiteral(":/framework/esporta.svg"),
        QStringLiteral("Esporta archivio in Excel."), kButtonSize);
    m_exportGroup->addWidget(cmdEsporta);

    group = makeGroup(toolbar)->layout();
    cmdGuida = makeButton(QStringLiteral("cmdGuida"), QStringLiteral(":/framework/guida.svg"),
        QStringLiteral("Visualizza la guida in linea."), kButtonSize);
    cmdEsci = makeButton(QStringLiteral("cmdEsci"), QStringLiteral(":/framework/esci.svg"),
        QStringLiteral("Esci da questa schermata."), kButtonSize);
    group->addWidget(cmdGuida);
    group->addWidget(cmdEsci);
    // The stretch keeps the groups packed to the left.
    toolbar->addStretch(1);

    // The record area and the hint bar.
    m_recordArea = new QWidget(m_panel);
    m_recordArea->setObjectName(QStringLiteral("panRecord"));
    column->addWidget(m_recordArea, 1);

    panInfo = Toolbar::makeHintBar(m_panel, kReadyHint);
    column->addWidget(panInfo);

    // These widgets track the mouse, so moving over bare background clears the hint bar.
    for (QWidget *w : { static_cast<QWidget *>(this), m_panel, static_cast<QWidget *>(toolbarStrip), m_recordArea })
        setBackground(w);

    connect(cmdNuovo, &QToolButton::clicked, this, &RecordEditor::cmdNuovoClick);
    connect(cmdDuplica, &QToolButton::clicked, this, &RecordEditor::cmdDuplicaClick);
    connect(cmdSalva, &QToolButton::clicked, this, &RecordEditor::cmdSalvaClick);
    connect(cmdTrova, &QToolButton::clicked, this, [this]() { cmdTrovaClick(); });
    connect(cmdFile, &QToolButton::clicked, this, [this]() { cmdFileClick(); });
    connect(cmdElimina, &QToolButton::clicked, this, &RecordEditor::cmdEliminaClick);
    connect(cmdAnteprima, &QToolButton::clicked, this, [this]() { cmdAnteprimaClick(); });
    connect(cmdStampa, &QToolButton::clicked, this, [this]() { cmdStampaClick(); });
    connect(cmdPrimo, &QToolButton::clicked, this, &RecordEditor::cmdPrimoClick);
    connect(cmdIndietro, &QToolButton::clicked, this, &RecordEditor::cmdIndietroClick);
    connect(cmdAvanti, &QToolButton::clicked, this, &RecordEditor::cmdAvantiClick);
    connect(cmdUltimo, &QToolButton::clicked, this, &RecordEditor::cmdUltimoClick);
    connect(cmdEsporta, &QToolButton::clicked, this, [this]() { cmdEsportaClick(); });
    connect(cmdGuida, &QToolButton::clicked, this, &RecordEditor::cmdGuidaClick);
    connect(cmdEsci, &QToolButton::clicked, this, &RecordEditor::cmdEsciClick);

    // The fields must exist before buildKeys, which installs its filter on every control. The
    // snapshot taken last makes the empty sheet count as unchanged.
    buildFields();
    buildKeys();
    keepAsLoaded();
}

void RecordEditor::buildKeys()
{
    // The usual keys press the toolbar's buttons, while they are on screen (the
    // scheduler hides them behind its start panel).
    const struct {
        QKeySequence keys;
        QToolButton *button;
    } keys[] = {
        { QKeySequence(Qt::CTRL | Qt::Key_S), cmdSalva },
        { QKeySequence(Qt::CTRL | Qt::Key_N), cmdNuovo },
        { QKeySequence(Qt::CTRL | Qt::Key_F), cmdTrova },
        { QKeySequence(Qt::CTRL | Qt::Key_Delete), cmdElimina },
        { QKeySequence(Qt::Key_PageUp), cmdIndietro },
        { QKeySequence(Qt::Key_PageDown), cmdAvanti },
        { QKeySequence(Qt::CTRL | Qt::Key_Home), cmdPrimo },
        { QKeySequence(Qt::CTRL | Qt::Key_End), cmdUltimo },
        { QKeySequence(Qt::Key_F1), cmdGuida },
    };
    // The same key sequences are passed to the filter, so controls hand them to the shortcuts.
    QList<QKeySequence> sequences;
    for (const auto &key : keys) {
        sequences.append(key.keys);
        auto *shortcut = new QShortcut(key.keys, this);
        QToolButton *button = key.button;
        // A button that is hidden or disabled ignores its key. click() runs the same slot as a
        // mouse press.
        connect(shortcut, &QShortcut::activated, button, [button]() {
            if (button->isVisible() && button->isEnabled())
                button->click();
        });
    }
    // Esc closes the window as its close box does, with the same question.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    sequences.append(QKeySequence(Qt::Key_Escape));

    // One filter serves every control. A ChoiceBox also gets it on its inner line edit, which is
    // the widget that holds the focus.
    auto *first = new EditorKeysFirst(sequences, this);
    for (QWidget *control : m_controls) {
        control->installEventFilter(first);
        if (auto *choice = qobject_cast<ChoiceBox *>(control))
            choice->lineEdit()->installEventFilter(first);
    }
}

QFrame *RecordEditor::makeGroup(QHBoxLayout *toolbar)
{
    // The frame belongs to the panel and is placed in the toolbar row. As background, it clears
    // the hint too.
    auto *group = new QFrame(m_panel);
    group->setObjectName(QStringLiteral("shpGruppo"));
    group->setStyleSheet(QStringLiteral("#shpGruppo { background-color: white; border: 2px solid #1F3A5F;"
                                        " border-radius: 6px; }"));
    auto *layout = new QHBoxLayout(group);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(1);
    toolbar->addWidget(group);
    setBackground(group);
    return group;
}

QToolButton *RecordEditor::makeButton(const QString &name, const QString &picture, const QString &hint, QSize size)
{
    auto *button = new QToolButton(m_panel);
    button->setObjectName(name);
    button->setFixedSize(size);
    button->setAutoRaise(true);
    // A button never takes focus, so clicking one leaves the focus in the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    // The picture is 4 pixels smaller each way than the button (37×39 gives 33×35) and is drawn at
    // the window's pixel ratio.
    button->setIcon(QIcon(Pictures::pixmap(picture, size - QSize(4, 4), devicePixelRatioF())));
    button->setIconSize(size - QSize(4, 4));
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 4px; }"
                                         " QToolButton:hover { background-color: #F0F8FF; }"
                                         " QToolButton:pressed { background-color: #87CEEB; }"));
    setHint(button, hint);
    return button;
}

QToolButton *RecordEditor::addToolButton(const QString &name, const QString &picture, const QString &hint)
{
    // Subclass buttons take the small size and sit in the export group.
    QToolButton *button = makeButton(name, picture, hint, kButtonSize);
    m_exportGroup->addWidget(button);
    return button;
}

void RecordEditor::setHint(QWidget *widget, const QString &hint)
{
    // The filter shows this text when the pointer enters the widget.
    widget->setProperty(kHintProperty, hint);
    widget->installEventFilter(this);
}

void RecordEditor::setBackground(QWidget *widget)
{
    // Tracking delivers MouseMove without a pressed button, which eventFilter needs in order to
    // clear the hint.
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

bool RecordEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Hinted widgets act only on Enter. Unhinted tracked widgets act only on a MouseMove that
    // lands on themselves and not on a child.
    if (auto *widget = qobject_cast<QWidget *>(watched)) {
        const QVariant hint = widget->property(kHintProperty);
        if (hint.isValid() && event->type() == QEvent::Enter)
            panInfo->setText(hint.toString());
        else if (!hint.isValid() && widget->hasMouseTracking() && event->type() == QEvent::MouseMove) {
            // A move that a button or a caption passed on to its parent is not
            // over the background: only the widget right under the pointer counts.
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (widget->rect().contains(at) && !widget->childAt(at))
                panInfo->setText(QString());
        }
    }
    // The event is never consumed here.
    return AppWindow::eventFilter(watched, event);
}

// Makes one control per field in Config order, so m_controls[i] always matches fields[i]. Hidden
// fields get an invisible label and flags get a check box; neither joins m_chain. Fields named in
// choices get a ChoiceBox and all others a FieldEdit. These two kinds are appended to m_chain and
// linked into the tab order in that order.
void RecordEditor::buildFields()
{
    QFont fieldFont(QStringLiteral("Verdana"));
    fieldFont.setPixelSize(12);
    fieldFont.setBold(true);
    for (std::size_t i = 0; i < m_config.fields.size(); ++i) {
        const FieldDef &field = m_config.fields[i];
        if (field.kind == FieldKind::Hidden) {
            auto *label = new QLabel(m_recordArea);
            label->setObjectName(field.controlName());
            label->hide();
            m_controls.push_back(label);
            continue;
        }
        if (field.kind == FieldKind::Flag) {
            // The subclass gives the box its caption and place.
            auto *box = new QCheckBox(m_recordArea);
            box->setObjectName(field.controlName());
            box->setFont(fieldFont);
            box->setCursor(Qt::PointingHandCursor);
            m_controls.push_back(box);
            continue;
        }
        // The first choice entry whose name matches the field is used.
        const auto choice = std::find_if(m_config.choices.cbegin(), m_config.choices.cend(),
            [&field](const ChoiceField &c) { return c.field == field.name; });
        if (choice != m_config.choices.cend()) {
            auto *box = new ChoiceBox(choice->items, m_recordArea);
            box->setObjectName(field.controlName());
            // Typing stops at the field's width, so the text fits its slot.
            box->lineEdit()->setMaxLength(field.width);
            box->setFont(fieldFont);
            box->setFixedHeight(22);
            // The index is captured, so Enter moves on from this field's place in the chain.
            connect(box, &ChoiceBox::enterPressed, this, [this, i]() { focusNextField(i); });
            if (!m_chain.empty())
                setTabOrder(m_controls[m_chain.back()], box);
            m_controls.push_back(box);
            m_chain.push_back(i);
            continue;
        }
        auto *edit = new FieldEdit(m_recordArea);
        edit->setObjectName(field.controlName());
        edit->setMaxLength(field.width);
        edit->setFont(fieldFont);
        edit->setFixedHeight(22);
        edit->setDateField(field.kind == FieldKind::Date);
        connect(edit, &FieldEdit::enterPressed, this, [this, i]() { focusNextField(i); });
        connect(edit, &FieldEdit::pickerRequested, this, [this, i]() { openDatePicker(i); });
        if (!m_chain.empty())
            setTabOrder(m_controls[m_chain.back()], edit);
        m_controls.push_back(edit);
        m_chain.push_back(i);
    }
}

// Linear search by name. An unknown name asserts in debug builds; otherwise the index of the first
// field comes back.
std::size_t RecordEditor::indexOf(std::string_view field) const
{
    for (std::size_t i = 0; i < m_config.fields.size(); ++i)
        if (m_config.fields[i].name == field)
            return i;
    Q_ASSERT_X(false, "RecordEditor", "unknown field");
    return 0;
}

QWidget *RecordEditor::fieldControl(std::string_view field) const { return m_controls[indexOf(field)]; }

FieldEdit *RecordEditor::fieldEdit(std::string_view field) const
{
    return qobject_cast<FieldEdit *>(fieldControl(field));
}

QString RecordEditor::controlText(std::size_t index) const
{
    QWidget *control = m_controls[index];
    if (auto *edit = qobject_cast<FieldEdit *>(control))
        return edit->text();
    if (auto *box = qobject_cast<QCheckBox *>(control))
        return Text::yesNo(box->isChecked());
    if (auto *choice = qobject_cast<ChoiceBox *>(control))
        return choice->text();
    // Only labels remain, because buildFields makes no other kind of control.
    return static_cast<QLabel *>(control)->text();
}

void RecordEditor::setControlText(std::size_t index, const QString &text)
{
    QWidget *control = m_controls[index];
    if (auto *edit = qobject_cast<FieldEdit *>(control)) {
        edit->setText(text);
        // The cursor goes back to the start, so a long text shows its beginning.
        edit->setCursorPosition(0);
    } else if (auto *box = qobject_cast<QCheckBox *>(control)) {
        // Anything but the two flag texts (an empty field) leaves the box as it is.
        const QString flag = Text::trimmed(text);
        if (flag == Text::kYes || flag == Text::kNo)
            box->setChecked(flag == Text::kYes);
    } else if (auto *choice = qobject_cast<ChoiceBox *>(control)) {
        choice->setText(text);
    } else {
        static_cast<QLabel *>(control)->setText(text);
    }
}

QString RecordEditor::fieldText(std::string_view field) const { return controlText(indexOf(field)); }

void RecordEditor::setFieldText(std::string_view field, const QString &text) { setControlText(indexOf(field), text); }

// A new RecordFile is made on each call, for the Config's file in the program folder with this
// record size.
RecordFile RecordEditor::recordFile() const { return RecordFile(ProgramFolder::file(m_config.fileName), m_recordSize); }

QByteArray RecordEditor::recordFromControls() const
{
    // Unused bytes stay zero, so two equal sheets give equal bytes for the comparison in
    // hasUnsavedChanges.
    QByteArray record(m_recordSize, '\0');
    for (std::size_t i = 0; i < m_config.fields.size(); ++i)
        ShortString::put(record, m_offsets[i], m_config.fields[i].width, controlText(i));
    return record;
}

bool RecordEditor::showRecord(qint64 position, const QByteArray &bytes)
{
    // Returns false when the user cancels or when the save that was asked for fails.
    if (!leaveSheet())
        return false;
    loadRecord(position, bytes);
    return true;
}

void RecordEditor::loadRecord(qint64 position, const QByteArray &bytes)
{
    // The record is cut or padded to exactly m_recordSize. For example, 30 bytes of a 42-byte
    // record get 12 zero bytes appended.
    QByteArray record = bytes.left(m_recordSize);
    record.append(QByteArray(m_recordSize - record.size(), '\0'));
    for (std::size_t i = 0; i < m_config.fields.size(); ++i)
        setControlText(i, ShortString::get(record, m_offsets[i], m_config.fields[i].width));
    lblPosizione->setText(QString::number(position));
    // The hook runs before the snapshot, so whatever it sets counts as loaded and not as a change.
    afterRecordShown();
    keepAsLoaded();
}

void RecordEditor::keepAsLoaded()
{
    m_loaded = recordFromControls();
    // Loading or clearing also forgets any pending change beside the record.
    m_changedBeside = false;
}

// The bytes are compared, so only the field contents count. m_changedBeside covers data kept
// outside the record.
bool RecordEditor::hasUnsavedChanges() const { return m_changedBeside || recordFromControls() != m_loaded; }

bool RecordEditor::leaveSheet()
{
    if (!hasUnsavedChanges())
        return true;
    // Yes leaves only if the save succeeds; Cancel, or closing the box, stays.
    switch (Messages::questionWithCancel(this, kSaveChangesQuestion)) {
    case Messages::Yes:
        return save();
    case Messages::No:
        return true;
    case Messages::Cancel:
        break;
    }
    return false;
}

qint64 RecordEditor::shownPosition() const
{
    const QString text = Text::trimmed(lblPosizione->text());
    // An empty label gives 0, which means a new sheet not yet in the archive.
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qint64 position = text.toLongLong(&ok);
    // Thrown as a FileError, so callers report it as an access failure.
    if (!ok)
        throw FileError("position label holds no number");
    return position;
}

void RecordEditor::focusFirstField()
{
    if (!m_chain.empty())
        m_controls[m_chain.front()]->setFocus();
}

void RecordEditor::focusNextField(std::size_t index)
{
    // Wraps around with the modulo: with 5 fields in the chain, Enter on the last focuses the
    // first. An index that is not in the chain, such as a flag's, does nothing.
    for (std::size_t k = 0; k < m_chain.size(); ++k) {
        if (m_chain[k] == index) {
            m_controls[m_chain[(k + 1) % m_chain.size()]]->setFocus();
            return;
        }
    }
}

QString RecordEditor::dateTag(const FieldDef &field) const
{
    // For example, a callerTag of "Ab" and a field "NASCITA" give "Ab_nascita".
    return m_config.callerTag + u'_' + Text::lowerAscii(latin1(field.name));
}

void RecordEditor::openDatePicker(std::size_t index) { TfrmCalendario::pick(this, dateTag(m_config.fields[index])); }

void RecordEditor::newRecord()
{
    // Every control is cleared, hidden ones included. Check boxes keep their state, since empty
    // text leaves them alone.
    for (std::size_t i = 0; i < m_controls.size(); ++i)
        setControlText(i, QString());
    lblPosizione->clear();
    // The hook runs before the snapshot, so defaults it fills in do not count as changes.
    afterNewRecord();
    keepAsLoaded();
    focusFirstField();
}

void RecordEditor::showEvent(QShowEvent *event)
{
    // Every showing from the launcher starts a new sheet; a window that comes back
    // from being minimised keeps what it shows.
    if (!event->spontaneous())
        newRecord();
    AppWindow::showEvent(event);
}

std::vector<QWidget *> RecordEditor::readingOrder() const
{
    // The record area as the eye reads it: row by row from the top, left to
    // right within a row, whatever order the controls were made in. Controls
    // whose tops lie within a few pixels of each other share a row; the parts of
    // a composite control (the box of a drop-down) go with it.
    constexpr int kRowTolerance = 10;
    // A tab stop and its top-left corner in window coordinates.
    struct Stop {
        QWidget *widget;
        QPoint at;
    };
    const auto takesTab = [](const QWidget *widget) { return (widget->focusPolicy() & Qt::TabFocus) != 0; };
    std::vector<Stop> stops;
    for (QWidget *widget : m_recordArea->findChildren<QWidget *>()) {
        if (!takesTab(widget))
            continue;
        // A widget with a tab-taking ancestor inside the record area, such as the edit inside a
        // drop-down, is left to that ancestor.
        bool part = false;
        for (QWidget *up = widget->parentWidget(); up && up != m_recordArea; up = up->parentWidget())
            part = part || takesTab(up);
        if (!part)
            stops.push_back({ widget, widget->mapTo(this, QPoint(0, 0)) });
    }
    // Sorts by top first, so that rows can be grouped in order.
    std::sort(stops.begin(), stops.end(), [](const Stop &a, const Stop &b) { return a.at.y() < b.at.y(); });
    int rowTop = 0;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        // Each stop is compared with its row's first top and not with the previous stop. Tops 100,
        // 105 and 108 share row 100, while tops 100, 108 and 116 give rows 100, 100 and 116.
        if (i == 0 || stops[i].at.y() - rowTop > kRowTolerance)
            rowTop = stops[i].at.y();
        stops[i].at.setY(rowTop);
    }
    // The stable sort puts row order first and then order by x within a row.
    std::stable_sort(stops.begin(), stops.end(), [](const Stop &a, const Stop &b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    std::vector<QWidget *> order;
    order.reserve(stops.size());
    for (const Stop &stop : stops)
        order.push_back(stop.widget);
    return order;
}

bool RecordEditor::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab go round the record area in reading order; elsewhere
    // (the scheduler's start panel) the usual chain holds.
    QWidget *focus = QApplication::focusWidget();
    const std::vector<QWidget *> order = readingOrder();
    // A stop matches when it holds the focus or contains it, as with a drop-down's inner edit.
    const auto at = std::find_if(order.cbegin(), order.cend(),
        [focus](const QWidget *stop) { return focus && (stop == focus || stop->isAncestorOf(focus)); });
    if (at == order.cend())
        return AppWindow::focusNextPrevChild(next);
    const std::size_t count = order.size();
    std::size_t index = std::size_t(at - order.cbegin());
    // Each other stop is tried once in turn. If all of them are hidden or disabled, the focus
    // stays where it is and the key is still consumed.
    for (std::size_t step = 1; step < count; ++step) {
        index = next ? (index + 1) % count : (index + count - 1) % count;
        QWidget *candidate = order[index];
        if (candidate->isVisible() && candidate->isEnabled()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

void RecordEditor::closeEvent(QCloseEvent *event)
{
    if (!leaveSheet()) {
        // Ignoring the event keeps the window open with the sheet as it is.
        event->ignore();
        return;
    }
    AppWindow::closeEvent(event);
}

void RecordEditor::cmdNuovoClick()
{
    if (leaveSheet())
        newRecord();
}

void RecordEditor::cmdDuplicaClick()
{
    // Only a sheet with a position, that is a stored record, can be duplicated.
    if (Text::trimmed(lblPosizione->text()).isEmpty()) {
        Messages::warning(this,
            QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo "
                           "che questa è stata inserita in archivio."));
        return;
    }
    // The copy of a stored record holds nothing new; what was typed before
    // duplicating still counts as a change.
    const bool changed = hasUnsavedChanges();
    for (std::size_t i = 0; i < m_config.fields.size(); ++i)
        if (m_config.fields[i].kind == FieldKind::Hidden)
            setControlText(i, QString());
    // With no position, the next save appends the copy as a new record.
    lblPosizione->clear();
    afterDuplicate();
    keepAsLoaded();
    // Set after keepAsLoaded, which resets it.
    m_changedBeside = changed;
    focusFirstField();
    Messages::information(this,
        QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda "
                       "corrente.\n\r\n\rAl termine premere Salva per inserire la scheda in "
                       "archivio."));
}

void RecordEditor::cmdSalvaClick() { save(); }

// Runs in order: the subclass check, the required fields in Config order, the write check, then
// the write. Returns true only when the record and anything stored beside it were saved.
bool RecordEditor::save()
{
    if (!beforeSave())
        return false;
    for (const RequiredField &required : m_config.required) {
        const std::size_t index = indexOf(required.field);
        if (Text::trimmed(controlText(index)).isEmpty()) {
            // The first empty required field shows its own warning and gets the focus.
            Messages::warning(this, required.warning);
            m_controls[index]->setFocus();
            return false;
        }
    }
    if (!checkBeforeWrite())
        return false;
    try {
        const RecordFile file = recordFile();
        // Read before anything is written, so a broken label fails before the file changes.
        const qint64 shown = shownPosition();
        const QByteArray record = recordFromControls();
        const bool update = !Text::trimmed(lblPosizione->text()).isEmpty();
        if (update) {
            // The file is indexed from 0, so shown position 3 is written at index 2.
            file.write(shown - 1, record);
            lblPosizione->setText(QString::number(shown));
        } else {
            // A new record is appended, and the label takes the number that append returns.
            lblPosizione->setText(QString::number(file.append(record)));
        }
        // What is on disk is now what the sheet is measured against; a photo
        // that could not be stored still counts as a change.
        m_loaded = record;
        afterRecordSaved();
        if (!storeBesideRecord()) {
            // The sheet stays changed, so leaving it asks again. The false return also stops any
            // leaveSheet that called save.
            m_changedBeside = true;
            return false;
        }
        m_changedBeside = false;
        Messages::information(this,
            update ? QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.")
                   : m_config.insertedMessage);
        return true;
    } catch (const FileError &) {
        Messages::error(this, RecordFile::accessMessage());
        return false;
    }
}

// Returns empty when the record is shorter than a full record.
QString RecordEditor::storedText(const QByteArray &record, std::string_view field) const
{
    const std::size_t index = indexOf(field);
    if (record.size() < m_recordSize)
        return {};
    return ShortString::get(record, m_offsets[index], m_config.fields[index].width);
}

QString RecordEditor::removalSubject(qint64 position, const QByteArray &) const
{
    // The default wording; subclasses can name the record by its contents instead.
    return QStringLiteral("la scheda n. %1").arg(position);
}

void RecordEditor::cmdEliminaClick()
{
    // The question names the record as the archive holds it, which is what goes.
    qint64 position = 0;
    QByteArray stored;
    try {
        position = shownPosition();
        const RecordFile file = recordFile();
        // Positions outside 1..count, including 0 for a new sheet, read nothing and so reach the
        // warning below.
        if (position > 0 && position <= file.count())
            stored = file.read(position - 1);
    } catch (const FileError &) {
        Messages::error(this, RecordFile::accessMessage());
        return;
    }
    if (stored.isEmpty()) {
        Messages::warning(this, kNothingToRemove);
        return;
    }
    if (!Messages::question(this,
            QStringLiteral("Eliminare definitivamente dall'archivio %1 (scheda n. %2)?\n\r\n\rLe schede successive "
                           "scaleranno di una posizione.")
                .arg(removalSubject(position, stored))
                .arg(position)))
        return;

    // The first removal of a day is preceded by a backup, so a restore can
    // bring the record back.
    QString error;
    bool backedUp = false;
    {
        // The block ends the progress object before the result is looked at.
        WorkProgress progress(this, QStringLiteral("Copia di sicurezza prima dell'eliminazione in corso..."));
        backedUp = Backup::beforeRemoval(&error, progress.callback());
    }
    if (!backedUp) {
        Messages::error(this, error);
        return;
    }

    const RecordFile file = recordFile();
    const std::optional<RecordRemoval::PositionalFiles> files = positionalFiles();
    try {
        // A null pointer is passed when the subclass has no positional files.
        RecordRemoval::remove(file, position - 1, files ? &*files : nullptr);
    } catch (const FileError &) {
        // Once decided, a removal is finished by the next opening of the archive.
        if (!RecordRemoval::pending(file.path())) {
            Messages::error(this,
                QStringLiteral("Attenzione: non \u00e8 stato possibile eliminare la scheda dall'archivio.\n\r\n\r"
                               "L'archivio \u00e8 rimasto com'era. Verificare che non sia in uso da un'altra copia "
                               "del programma e di possedere i privilegi di scrittura nella cartella del "
                               "programma."));
            return;
        }
    }
    // The hook runs whether the removal finished now or is still pending.
    afterRecordRemoved();
    try {
        const qint64 count = file.count();
        // A removal still pending here is reported through the catch below, which clears the
        // sheet.
        if (RecordRemoval::pending(file.path()))
            throw FileError("removal not finished");
        if (count == 0) {
            newRecord();
        } else {
            // Shows the record that moved into the removed position, or the new last one. Removing
            // 2 of 5 shows the old third record at position 2; removing 5 of 5 shows position 4.
            const qint64 shown = std::min(position, count);
            loadRecord(shown, file.read(shown - 1));
        }
        panInfo->setText(kRemovedHint);
    } catch (const FileError &) {
        newRecord();
        Messages::error(this, RecordFile::accessMessage());
    }
}

// Clears without asking, because the sheet no longer matches the archive.
void RecordEditor::archivesReplaced() { newRecord(); }

void RecordEditor::cmdPrimoClick() { page(Step::First); }

void RecordEditor::cmdIndietroClick() { page(Step::Previous); }

void RecordEditor::cmdAvantiClick() { page(Step::Next); }

void RecordEditor::cmdUltimoClick() { page(Step::Last); }

// Moves to the first, previous, next or last record. Unsaved changes are asked about only when a
// record would actually replace the sheet.
void RecordEditor::page(Step step)
{
    // The question comes only when a record would replace the sheet; after a
    // save the step is worked out again from the new position.
    bool asked = false;
    try {
        for (;;) {
            const RecordFile file = recordFile();
            const qint64 count = file.count();
            const qint64 shown = shownPosition();
            // Previous from the first record does nothing and asks nothing.
            if (step == Step::Previous && shown == 1)
                return;
            if (count == 0) {
                // Next on an empty archive also clears the position label.
                if (step == Step::Next)
                    lblPosizione->clear();
                Messages::information(this, kEmptyArchive);
                return;
            }
            qint64 target = 0;
            switch (step) {
            case Step::First:
                target = 1;
                break;
            case Step::Last:
                target = count;
                break;
            case Step::Next:
                // Next from the last record gives 0 and stays put. Next from a new sheet (0) goes
                // to 1.
                target = shown < count ? shown + 1 : 0;
                break;
            case Step::Previous:
                // Previous from a new sheet goes to the first record.
                target = shown == 0 ? 1 : shown - 1;
                break;
            }
            if (target == 0)
                return;
            // After Yes the save may have given the sheet a position, so the target is worked out
            // again. For example, a new sheet saved as 7 then goes to 6 on Previous, not to 1.
            // After No the loop repeats with asked set and loads directly.
            if (!asked && hasUnsavedChanges()) {
                asked = true;
                if (!leaveSheet())
                    return;
                continue;
            }
            // The file is indexed from 0, so position 4 is read at index 3.
            loadRecord(target, file.read(target - 1));
            return;
        }
    } catch (const FileError &) {
        Messages::error(this, RecordFile::accessMessage());
    }
}

void RecordEditor::cmdGuidaClick()
{
    // Subclasses without a help topic leave the button inert.
    if (m_config.help)
        TfrmGuida::showTopic(this, m_config.help());
}

void RecordEditor::cmdEsciClick() { close(); }
