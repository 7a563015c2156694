/*
 * Shows the deadline menu: a notice-period spin box and one tile for each deadline kind. Clicking
 * a tile's picture or its button opens a modal list of that kind, built by
 * TfrmListaScadenze::create and destroyed when it closes. The spin box saves each new value to
 * Settings through noticeChanged. Each show reads the value back with signals blocked, so reading
 * never writes. The header holds the help icon and an exit icon that closes the window.
 */
#include "MenuScadenze.h"

#include "ListaScadenze.h"

#include "deadlines/Deadlines.h"
#include "framework/Guida.h"
#include "framework/Messages.h"
#include "framework/Settings.h"
#include "framework/ShellLook.h"
#include "framework/SvgPicture.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

// Resources compiled into a static library have to be registered by hand.
static void initDeadlinePictures() { Q_INIT_RESOURCE(deadlines); }

namespace {

// Maps each kind to the picture on its tile; value() returns an empty path for a kind not listed
// here.
const QMap<Deadlines::Kind, QString> kPictures {
    { Deadlines::Kind::Revisione, QStringLiteral(":/deadlines/revisione.svg") },
    { Deadlines::Kind::Tagliando, QStringLiteral(":/deadlines/tagliando.svg") },
    { Deadlines::Kind::Assicurazione, QStringLiteral(":/deadlines/assicurazione.svg") },
    { Deadlines::Kind::Bollo, QStringLiteral(":/deadlines/bollo.svg") },
};

} // namespace

TfrmMenuScadenze::TfrmMenuScadenze(QWidget *parent) : AppWindow(parent)
{
    // Runs before any ":/deadlines/" path is used, including the menu panel's picture just below.
    initDeadlinePictures();
    setWindowTitle(QStringLiteral(" Tornevo - Scadenze Imminenti"));
    // Lets the style sheet's background colour be painted for this widget class.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("TfrmMenuScadenze { background-color: #4A6FA5; }"));

    const ShellLook::MenuPanel menu = ShellLook::menuPanel(
        this, QSize(940, 500), QStringLiteral(":/deadlines/scadenze.svg"), QStringLiteral("SCADENZE IMMINENTI"));
    QFrame *panel = menu.panel;
    QVBoxLayout *column = menu.column;
    QFrame *header = menu.header;
    imgGuida = new SvgPicture(QStringLiteral(":/shell/guide.svg"), QStringLiteral("imgGuida"), header);
    imgGuida->setFixedSize(29, 28);
    imgGuida->setToolTip(QStringLiteral("Guida all'utilizzo dell'app"));
    imgEsci = new SvgPicture(QStringLiteral(":/shell/exit.svg"), QStringLiteral("imgEsci"), header);
    imgEsci->setFixedSize(28, 28);
    imgEsci->setToolTip(QStringLiteral("Torna al menu principale"));
    for (SvgPicture *icon : { imgGuida, imgEsci })
        icon->setClickable(true);
    menu.headerRow->addWidget(imgGuida);
    menu.headerRow->addWidget(imgEsci);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 22, 24, 24);
    body->setSpacing(22);
    lblIstruzioni
        = new QLabel(QStringLiteral("Premi il pulsante relativo al tipo di scadenze imminenti da riepilogare."), panel);
    lblIstruzioni->setObjectName(QStringLiteral("lblIstruzioni"));
    lblIstruzioni->setFont(ShellLook::pixelFont(QStringLiteral("Tahoma"), 17, false));
    lblIstruzioni->setStyleSheet(QStringLiteral("color: #1F3A5F;"));
    lblIstruzioni->setAlignment(Qt::AlignCenter);
    body->addWidget(lblIstruzioni);

    // The notice period: how many days ahead a deadline starts to be listed.
    auto *noticeRow = new QHBoxLayout;
    noticeRow->setSpacing(10);
    auto *noticeLabel = new QLabel(QStringLiteral("Giorni di preavviso:"), panel);
    noticeLabel->setObjectName(QStringLiteral("lblPreavviso"));
    noticeLabel->setFont(ShellLook::pixelFont(QStringLiteral("Tahoma"), 15, false));
    noticeLabel->setStyleSheet(QStringLiteral("color: #1F3A5F;"));
    spnPreavviso = new QSpinBox(panel);
    spnPreavviso->setObjectName(QStringLiteral("spnPreavviso"));
    // Allowed range is 1 to 365 days. The 7 shown here stays only until showEvent reads the stored
    // value.
    spnPreavviso->setRange(1, 365);
    spnPreavviso->setValue(7);
    // valueChanged fires on Enter, on focus loss or on the arrows, not on each digit. Typing "30"
    // therefore saves 30 and never 3.
    spnPreavviso->setKeyboardTracking(false);
    spnPreavviso->setFixedWidth(80);
    spnPreavviso->setFont(ShellLook::pixelFont(QStringLiteral("Tahoma"), 15, false));
    spnPreavviso->setToolTip(
        QStringLiteral("Quanti giorni prima della scadenza un veicolo compare negli elenchi e nell'avviso della "
                       "schermata iniziale (da 1 a 365; 7 se non indicato)"));
    noticeLabel->setBuddy(spnPreavviso);
    noticeRow->addStretch(1);
    noticeRow->addWidget(noticeLabel);
    noticeRow->addWidget(spnPreavviso);
    noticeRow->addStretch(1);
    body->addLayout(noticeRow);
    connect(spnPreavviso, &QSpinBox::valueChanged, this, &TfrmMenuScadenze::noticeChanged);

    // One tile per kind: its picture and its button, both open the list.
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(18);
    for (const Deadlines::KindInfo &info : Deadlines::kinds()) {
        auto *tile = new QFrame(panel);
        // The id selector applies the border and fill to the tile frame alone, not to the picture,
        // label and button inside it.
        tile->setObjectName(QStringLiteral("shp") + info.buttonText);
        tile->setStyleSheet(QStringLiteral("#shp%1 { background-color: #F0F8FF; border: 2px solid #B0C4DE;"
                                           " border-radius: 10px; }")
                                .arg(info.buttonText));
        auto *tileColumn = new QVBoxLayout(tile);
        tileColumn->setContentsMargins(12, 16, 12, 14);
        tileColumn->setSpacing(14);
        auto *picture = new SvgPicture(kPictures.value(info.kind), QStringLiteral("img") + info.buttonText, tile);
        picture->setFixedSize(160, 140);
        picture->setClickable(true);
        // Captions as on the launcher's tiles: bold capitals on navy, an orange rule below.
        auto *button = new QPushButton(info.buttonText.toUpper(), tile);
        // The findChild calls after the loop look the buttons up by this name.
        button->setObjectName(info.button);
        button->setMinimumHeight(44);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(ShellLook::pixelFont(QStringLiteral("DejaVu Sans"), 15, true));
        button->setStyleSheet(QStringLiteral(
            "QPushButton { color: white; background-color: #1F3A5F; border: none; border-bottom: 3px solid #F28C28;"
            " border-radius: 6px; }"
            "QPushButton:hover { background-color: #4A6FA5; }"
            "QPushButton:pressed, QPushButton:focus { background-color: #F28C28; }"));
        auto *description = new QLabel(info.caption.trimmed(), tile);
        description->setWordWrap(true);
        description->setAlignment(Qt::AlignCenter);
        description->setFont(ShellLook::pixelFont(QStringLiteral("Tahoma"), 14, false));
        description->setStyleSheet(QStringLiteral("color: #1F3A5F; border: none; background: transparent;"));
        tileColumn->addStretch(1);
        tileColumn->addWidget(picture, 0, Qt::AlignHCenter);
        tileColumn->addWidget(description);
        tileColumn->addStretch(1);
        tileColumn->addWidget(button);
        tiles->addWidget(tile);
        // The kind is captured by value as an int; openList converts it back to Deadlines::Kind.
        const int kind = int(info.kind);
        connect(button, &QPushButton::clicked, this, [this, kind]() { openList(kind); });
        connect(picture, &SvgPicture::clicked, this, [this, kind]() { openList(kind); });
    }
    body->addLayout(tiles, 1);
    column->addLayout(body, 1);

    // Each lookup is null if no kind's button carries that name.
    btnRevisione = findChild<QPushButton *>(QStringLiteral("btnRevisione"));
    btnTagliando = findChild<QPushButton *>(QStringLiteral("btnTagliando"));
    btnAssicurazione = findChild<QPushButton *>(QStringLiteral("btnAssicurazione"));
    btnBollo = findChild<QPushButton *>(QStringLiteral("btnBollo"));

    connect(imgGuida, &SvgPicture::clicked, this, &TfrmMenuScadenze::imgGuidaClick);
    connect(imgEsci, &SvgPicture::clicked, this, &QWidget::close);
}

void TfrmMenuScadenze::openList(int kind)
{
    // A new window is made for each opening. exec blocks until it closes, and the unique_ptr
    // destroys it when openList returns.
    const auto window = TfrmListaScadenze::create(Deadlines::Kind(kind), this);
    window->exec();
}

void TfrmMenuScadenze::showEvent(QShowEvent *event)
{
    AppWindow::showEvent(event);
    // Read afresh: another copy of the program may have changed it.
    const QSignalBlocker quiet(spnPreavviso);
    spnPreavviso->setValue(Settings().noticeDays());
}

void TfrmMenuScadenze::noticeChanged(int days)
{
    QString error;
    // Saves under kNoticeDays; if saving fails, the error text is shown and the spin box keeps the
    // new value.
    if (!Settings().setValue(QString::fromLatin1(Settings::kNoticeDays), QString::number(days), &error))
        Messages::error(this, error);
}

// Opens the help topic for deadlines over this window.
void TfrmMenuScadenze::imgGuidaClick() { TfrmGuida::showTopic(this, Deadlines::help()); }
