/*
 * Reads a JSON report design into bands of memos, pictures, shapes and lines, with millimetre
 * values turned into report units, and lays those bands out into pages that any QPainter device
 * can draw. prepare() copies the design bands, grows the memos marked canGrow to fit their text,
 * and layOut() turns the copies into pages of pieces, each piece being a vertical slice of one
 * band placed at a height on the page. Lines are broken and measured once on a shared 1200 dpi
 * reference image, so paintPage only draws the pieces it is given and the layout is the same on
 * screen, printer or PDF. print() and savePdf() need prepare() to have run first. Page-number
 * placeholders in memo text are filled in only while painting.
 */
#include "Report.h"

#include <QFile>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEpsilon = 0.01; // units; absorbs the rounding of millimetre designs

// Lines are broken and measured on one fixed high-resolution device, so the page
// layout is the same whatever the output is; each device then only draws.
constexpr int kReferenceDpi = 1200;
// Pixels of the reference device per report unit; every measure taken on it is divided by this to
// come back to units, and layout widths are multiplied by it to go the other way.
constexpr double kReferencePixelsPerUnit = kReferenceDpi / ReportUnits::kPerInch;

QImage &referenceDevice()
{
    // Built once, on first use, and shared by every measurement in this file; the 1x1 image exists
    // only to carry the reference resolution.
    static QImage image = [] {
        QImage device(1, 1, QImage::Format_RGB32);
        // 1200 / 0.0254 is about 47244.09, rounded to 47244 dots per metre, which Qt reports back
        // as about 1200 dpi.
        const int dotsPerMeter = int(std::lround(kReferenceDpi / 0.0254));
        device.setDotsPerMeterX(dotsPerMeter);
        device.setDotsPerMeterY(dotsPerMeter);
        return device;
    }();
    return image;
}

QFont toQFont(const ReportFont &font)
{
    QFont out(font.family);
    out.setPointSizeF(font.pointSize);
    out.setBold(font.bold);
    out.setItalic(font.italic);
    // Hinting is turned off so glyph advances scale in proportion with resolution, and widths
    // measured at 1200 dpi match what lower-resolution devices draw.
    out.setHintingPreference(QFont::PreferNoHinting);
    return out;
}

struct FontGauge {
    double ascent, height, lineSpacing; // units
};

FontGauge gauge(const QFont &font)
{
    // Ascent, height and line spacing are measured at the reference resolution and then given in
    // units.
    const QFontMetricsF metrics(font, &referenceDevice());
    return { metrics.ascent() / kReferencePixelsPerUnit, metrics.height() / kReferencePixelsPerUnit,
        metrics.lineSpacing() / kReferencePixelsPerUnit };
}

double textWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font, &referenceDevice()).horizontalAdvance(text) / kReferencePixelsPerUnit;
}

QStringList paragraphsOf(QString text)
{
    // CRLF and LFCR are folded before lone CRs, so that "a\r\nb" becomes ["a", "b"] and not ["a",
    // "", "b"].
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}

QString withoutTrailingBlanks(const QString &text)
{
    // Trailing blanks are dropped so the space left at a wrap point does not count when a
    // right-aligned or centred line is measured.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// Where a memo's lines fall: line i covers [top + i * pitch, top + (i + 1) * pitch)
// in band coordinates.
struct MemoGeometry {
    QStringList lines;
    double pitch = 0;
    double top = 0;
    FontGauge font {};

    double lineTop(qsizetype i) const { return top + double(i) * pitch; }
};

QStringList breakLines(const ReportObject &memo, const QFont &font)
{
    // Empty text gives no lines at all, so the memo takes no line height.
    if (memo.text.isEmpty())
        return {};
    const QStringList paragraphs = paragraphsOf(memo.text);
    // Without word wrap each paragraph is one line, whatever its length; anything past the box is
    // clipped when painting.
    if (!memo.wordWrap)
        return paragraphs;

    // The wrap width is the memo's inner width, never negative when the padding is wider than the
    // box; the anywhere fallback splits a word longer than that width.
    const double width = std::max(0.0, memo.rect.width() - memo.padding.left() - memo.padding.right());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString &paragraph : paragraphs) {
        // A blank paragraph is kept as an empty line so it still takes a line's height.
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font, &referenceDevice());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width * kReferencePixelsPerUnit);
            // The layout positions index into the paragraph, so each broken line is cut straight
            // out of the paragraph text.
            lines << withoutTrailingBlanks(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

MemoGeometry geometryOf(const ReportObject &memo)
{
    MemoGeometry g;
    const QFont font = toQFont(memo.font);
    g.font = gauge(font);
    g.lines = breakLines(memo, font);
    // A positive lineHeight overrides the font's own line spacing as the distance between lines.
    g.pitch = memo.lineHeight > 0 ? memo.lineHeight : g.font.lineSpacing;
    const double inner = memo.rect.height() - memo.padding.top() - memo.padding.bottom();
    const double block = double(g.lines.size()) * g.pitch;
    double offset = 0;
    // Example: inner height 40 and three lines of pitch 10 give a block of 30, so bottom alignment
    // starts 10 lower and centring 5 lower; six lines give a block of 60 and a negative offset,
    // which is clamped to 0.
    if (memo.alignment & Qt::AlignBottom)
        offset = inner - block;
    else if (memo.alignment & Qt::AlignVCenter)
        offset = (inner - block) / 2;
    // Text that does not fit shows its first lines and is cut at the bottom.
    g.top = memo.rect.top() + memo.padding.top() + std::max(0.0, offset);
    return g;
}

// Only whole lines are drawn: a line belongs to the piece of the band that holds
// it entirely, and a line below the memo's box is cut away (the first one always shows).
bool lineVisible(const ReportObject &memo, const MemoGeometry &g, qsizetype i, double from, double to)
{
    const double top = g.lineTop(i);
    const double bottom = top + g.pitch;
    // from and to are the piece's bounds in band coordinates; a line that crosses either bound
    // belongs to the other piece.
    if (top < from - kEpsilon || bottom > to + kEpsilon)
        return false;
    // The first line is exempt from the box test, so a memo shorter than one line still shows its
    // first line.
    return i == 0 || bottom <= memo.rect.bottom() - memo.padding.bottom() + kEpsilon;
}

// --- Reading designs ---------------------------------------------------------

[[noreturn]] void fail(const QString &what) { throw ReportError(what.toStdString()); }

// A missing value reads as 0, so absent sizes, widths and radii become 0 units.
double mm(const QJsonValue &value) { return ReportUnits::fromMm(value.toDouble()); }

QRectF rectOf(const QJsonValue &value)
{
    // A missing key gives an empty array, so an absent rect fails the same way as a malformed one.
    const QJsonArray a = value.toArray();
    if (a.size() != 4)
        fail(QStringLiteral("a rect needs [x, y, width, height]"));
    return { mm(a[0]), mm(a[1]), mm(a[2]), mm(a[3]) };
}

QPointF pointOf(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    if (a.size() != 2)
        fail(QStringLiteral("a point needs [x, y]"));
    return { mm(a[0]), mm(a[1]) };
}

QMarginsF marginsOf(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    if (a.size() != 4)
        fail(QStringLiteral("margins need [left, top, right, bottom]"));
    return { mm(a[0]), mm(a[1]), mm(a[2]), mm(a[3]) };
}

QColor colorOf(const QJsonValue &value, const QColor &fallback)
{
    // Only an absent key falls back; a value that is present but is not a valid colour fails the
    // load.
    if (value.isUndefined())
        return fallback;
    const QColor color = QColor::fromString(value.toString());
    if (!color.isValid())
        fail(QStringLiteral("bad colour ") + value.toString());
    return color;
}

ReportFont fontOf(const QJsonValue &value, ReportFont font)
{
    const QJsonObject o = value.toObject();
    // Each key overrides only when it is present with the right type, so an object's font takes
    // its missing fields from the font it is given.
    font.family = o.value(QStringLiteral("family")).toString(font.family);
    font.pointSize = o.value(QStringLiteral("size")).toDouble(font.pointSize);
    font.bold = o.value(QStringLiteral("bold")).toBool(font.bold);
    font.italic = o.value(QStringLiteral("italic")).toBool(font.italic);
    return font;
}

template <typename T>
T choice(const QJsonValue &value, std::initializer_list<std::pair<const char *, T>> options, T fallback)
{
    // An absent key gives the fallback; a present value must equal one of the listed words
    // exactly, otherwise the load fails.
    if (value.isUndefined())
        return fallback;
    for (const auto &[word, result] : options)
        if (value.toString() == QLatin1String(word))
            return result;
    fail(QStringLiteral("unknown value ") + value.toString());
}

ReportObject objectOf(const QJsonObject &o, const ReportFont &designFont)
{
    using Kind = ReportObject::Kind;
    ReportObject obj;
    // Objects without a type are memos.
    obj.kind = choice(o.value(QStringLiteral("type")),
        { { "memo", Kind::Memo }, { "picture", Kind::Picture }, { "shape", Kind::Shape }, { "line", Kind::Line } },
        Kind::Memo);
    obj.name = o.value(QStringLiteral("name")).toString();
    if (obj.kind == Kind::Line) {
        obj.line = QLineF(pointOf(o.value(QStringLiteral("from"))), pointOf(o.value(QStringLiteral("to"))));
        // A line also gets the box bounding its two ends, so layout and the page-break checks
        // treat it like any other object.
        obj.rect = QRectF(obj.line.p1(), obj.line.p2()).normalized();
    } else {
        obj.rect = rectOf(o.value(QStringLiteral("rect")));
    }

    obj.text = o.value(QStringLiteral("text")).toString();
    obj.font = fontOf(o.value(QStringLiteral("font")), designFont);
    obj.color = colorOf(o.value(QStringLiteral("color")), Qt::black);
    // An invalid colour means no fill; paintBox and paintPicture test for it.
    obj.fill = colorOf(o.value(QStringLiteral("fill")), QColor());
    const Qt::Alignment h = choice<Qt::Alignment>(o.value(QStringLiteral("align")),
        { { "left", Qt::AlignLeft }, { "center", Qt::AlignHCenter }, { "right", Qt::AlignRight } }, Qt::AlignLeft);
    const Qt::Alignment v = choice<Qt::Alignment>(o.value(QStringLiteral("valign")),
        { { "top", Qt::AlignTop }, { "center", Qt::AlignVCenter }, { "bottom", Qt::AlignBottom } }, Qt::AlignTop);
    obj.alignment = h | v;
    // Memos wrap by default and keep their designed height unless canGrow is set.
    obj.wordWrap = o.value(QStringLiteral("wordWrap")).toBool(true);
    obj.canGrow = o.value(QStringLiteral("canGrow")).toBool(false);
    // Line heights are given in report units: the program computes band heights
    // from them ("lines x 12.822").
    obj.lineHeight = o.value(QStringLiteral("lineHeightUnits")).toDouble(0);
    // A memo keeps 2 units off its left and right sides unless told otherwise.
    obj.padding
        = o.contains(QStringLiteral("padding")) ? marginsOf(o.value(QStringLiteral("padding"))) : QMarginsF(2, 0, 2, 0);

    const QJsonObject border = o.value(QStringLiteral("border")).toObject();
    obj.borderWidth = mm(border.value(QStringLiteral("width")));
    obj.borderColor = colorOf(border.value(QStringLiteral("color")), Qt::black);
    // A line takes its width and colour from its own top-level keys, 0.26 mm wide by default, in
    // place of the border settings read just above.
    if (obj.kind == Kind::Line) {
        obj.borderWidth = mm(o.value(QStringLiteral("width")).toDouble(0.26));
        obj.borderColor = colorOf(o.value(QStringLiteral("color")), Qt::black);
    }
    obj.radius = mm(o.value(QStringLiteral("radius")));
    obj.fit = choice(o.value(QStringLiteral("fit")),
        { { "center", ReportObject::Fit::Center }, { "stretch", ReportObject::Fit::Stretch } },
        ReportObject::Fit::Center);
    return obj;
}

ReportBand bandOf(const QJsonObject &o, const ReportFont &designFont)
{
    using Type = ReportBand::Type;
    ReportBand band;
    band.name = o.value(QStringLiteral("name")).toString();
    // Bands without a type are data bands; a missing height reads as 0.
    band.type = choice(o.value(QStringLiteral("type")),
        { { "title", Type::Title }, { "pageHeader", Type::PageHeader }, { "data", Type::Data },
            { "summary", Type::Summary }, { "pageFooter", Type::PageFooter } },
        Type::Data);
    band.height = mm(o.value(QStringLiteral("height")));
    band.canBreak = o.value(QStringLiteral("canBreak")).toBool(false);
    for (const QJsonValue &value : o.value(QStringLiteral("objects")).toArray())
        band.objects.push_back(objectOf(value.toObject(), designFont));
    return band;
}

// --- Painting ----------------------------------------------------------------

struct Canvas {
    // Maps band coordinates in units to device pixels: shift by origin, then scale.
    QPainter &painter;
    double pixelsPerUnit;
    QPointF origin; // where band coordinate (0, 0) lies on the paper, units

    // Example: origin (10, 50) and 2 pixels per unit map the band point (5, 5) to the device point
    // (30, 110).
    QPointF at(QPointF p) const { return (p + origin) * pixelsPerUnit; }
    QRectF at(const QRectF &r) const { return { at(r.topLeft()), r.size() * pixelsPerUnit }; }
};

QPen borderPen(const ReportObject &obj, const Canvas &canvas)
{
    QPen pen(obj.borderColor);
    pen.setWidthF(obj.borderWidth * canvas.pixelsPerUnit);
    // Miter joins keep the corners of rectangles square.
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Fill and border of a box; the border is drawn inside the box.
void paintBox(const ReportObject &obj, const Canvas &canvas)
{
    QPainter &p = canvas.painter;
    const QRectF box = canvas.at(obj.rect);
    // A pen straddles its path, so the box is inset by half the pen width to keep the whole stroke
    // inside; a 2-pixel border insets 1 pixel on each side.
    const double half = obj.borderWidth * canvas.pixelsPerUnit / 2;
    const QRectF inside = obj.borderWidth > 0 ? box.adjusted(half, half, -half, -half) : box;
    const double radius = obj.radius * canvas.pixelsPerUnit;
    p.setPen(obj.borderWidth > 0 ? borderPen(obj, canvas) : QPen(Qt::NoPen));
    p.setBrush(obj.fill.isValid() ? QBrush(obj.fill) : QBrush(Qt::NoBrush));
    // With neither fill nor border nothing is drawn, so plain memos leave no mark.
    if (obj.fill.isValid() || obj.borderWidth > 0) {
        if (radius > 0)
            p.drawRoundedRect(inside, radius, radius);
        else
            p.drawRect(inside);
    }
}

QString withPageNumbers(QString text, int page, int pages)
{
    // Placeholders are replaced after line breaking, so a page number never re-wraps the text; the
    // line was broken with the placeholder in it.
    text.replace(QStringLiteral("[Page#]"), QString::number(page));
    text.replace(QStringLiteral("[TotalPages#]"), QString::number(pages));
    return text;
}

void paintMemo(const ReportObject &memo, const Canvas &canvas, double from, double to, int page, int pages)
{
    QPainter &p = canvas.painter;
    paintBox(memo, canvas);
    const MemoGeometry g = geometryOf(memo);
    if (g.lines.isEmpty())
        return;

    QFont font = toQFont(memo.font);
    // The painter sizes point fonts by the device's resolution; scale so that the
    // text matches the units whatever that resolution is.
    const double deviceDpi = p.device()->logicalDpiY();
    // Example: a canvas at 600 pixels per inch on a device reporting 300 dpi sets a 10 pt font to
    // 20 pt, so the glyphs cover the pixels the layout expects.
    font.setPointSizeF(memo.font.pointSize * canvas.pixelsPerUnit * ReportUnits::kPerInch / deviceDpi);
    p.setFont(font);
    p.setPen(memo.color);
    // Intersects with the piece's slice clip set by paintPage, so text is cut at both the memo's
    // box and the piece's bounds.
    p.setClipRect(canvas.at(memo.rect), Qt::IntersectClip);

    // Widths are measured with the unscaled font on the reference device, the same way the lines
    // were broken, and not with the device-sized font set above.
    const QFont measured = toQFont(memo.font);
    const double left = memo.rect.left() + memo.padding.left();
    const double right = memo.rect.right() - memo.padding.right();
    for (qsizetype i = 0; i < g.lines.size(); ++i) {
        if (!lineVisible(memo, g, i, from, to))
            continue;
        const QString line = withPageNumbers(g.lines.at(i), page, pages);
        // An empty line draws nothing but still takes its place in the pitch.
        if (line.isEmpty())
            continue;
        double x = left;
        if (memo.alignment & Qt::AlignRight)
            x = right - textWidth(measured, line);
        else if (memo.alignment & Qt::AlignHCenter)
            x = (left + right - textWidth(measured, line)) / 2;
        // The font's height is centred in the line's pitch before the ascent is added: a pitch of
        // 12, a height of 10 and an ascent of 8 put the baseline 9 units below the line's top.
        const double baseline = g.lineTop(i) + (g.pitch - g.font.height) / 2 + g.font.ascent;
        p.drawText(canvas.at(QPointF(x, baseline)), line);
    }
}

void paintPicture(const ReportObject &picture, const Canvas &canvas)
{
    QPainter &p = canvas.painter;
    if (picture.fill.isValid()) {
        p.fillRect(canvas.at(picture.rect), picture.fill);
    }
    if (!picture.picture.isNull() && !picture.rect.isEmpty()) {
        QSizeF size = picture.rect.size();
        // Center scales the image to fit inside the box with its aspect ratio kept and centres it;
        // Stretch fills the whole box.
        if (picture.fit == ReportObject::Fit::Center)
            size = QSizeF(picture.picture.size()).scaled(size, Qt::KeepAspectRatio);
        const QRectF target(picture.rect.center() - QPointF(size.width(), size.height()) / 2, size);
        // Photos are kept at print quality (300 dpi) at most, so a large photo does
        // not make a huge file.
        QImage image = picture.picture;
        // The largest pixel size worth keeping is the target size at 300 dpi: a target one inch
        // wide allows 300 pixels, so a 1200-pixel photo is scaled down to 300.
        const QSize largest = (size * 300.0 / ReportUnits::kPerInch).toSize();
        if (image.width() > largest.width() || image.height() > largest.height())
            image = image.scaled(largest, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(canvas.at(target), image);
    }
    // The frame is drawn after the image with its fill cleared, so it lies over the picture
    // without painting the background across it.
    if (picture.borderWidth > 0) {
        ReportObject frame = picture;
        frame.fill = QColor();
        paintBox(frame, canvas);
    }
}

void paintLine(const ReportObject &line, const Canvas &canvas)
{
    canvas.painter.setPen(borderPen(line, canvas));
    canvas.painter.drawLine(canvas.at(line.line.p1()), canvas.at(line.line.p2()));
}

} // namespace

// --- ReportBand ----------------------------------------------------------------

ReportObject *ReportBand::findObject(const QString &objectName)
{
    // Shares the lookup of the const overload and only removes const from its result.
    return const_cast<ReportObject *>(std::as_const(*this).findObject(objectName));
}

const ReportObject *ReportBand::findObject(const QString &objectName) const
{
    // An empty name never matches, so unnamed objects cannot be found by name.
    if (objectName.isEmpty())
        return nullptr;
    for (const ReportObject &obj : objects)
        if (obj.name == objectName)
            return &obj;
    return nullptr;
}

// --- Report --------------------------------------------------------------------

Report Report::load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read the design ") + fileName);
    // Parse errors of the content are raised by fromJson as ReportError.
    return fromJson(file.readAll());
}

Report Report::fromJson(const QByteArray &json)
{
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Both broken JSON and a valid document whose root is not an object fail here.
    if (doc.isNull() || !doc.isObject())
        fail(QStringLiteral("malformed design: ") + error.errorString());
    const QJsonObject root = doc.object();

    Report report;
    report.m_name = root.value(QStringLiteral("name")).toString();
    const QJsonObject page = root.value(QStringLiteral("page")).toObject();
    const QString size = page.value(QStringLiteral("size")).toString(QStringLiteral("A4"));
    // A4 is the only paper accepted, stored in portrait; orientation is applied later by
    // pageSize().
    if (size == QLatin1String("A4"))
        report.m_paperSize = QSizeF(ReportUnits::fromMm(210), ReportUnits::fromMm(297));
    else
        fail(QStringLiteral("unknown paper ") + size);
    report.m_orientation = choice(page.value(QStringLiteral("orientation")),
        { { "portrait", QPageLayout::Portrait }, { "landscape", QPageLayout::Landscape } }, QPageLayout::Portrait);
    // Without margins the content covers the whole sheet.
    report.m_margins
        = page.contains(QStringLiteral("margins")) ? marginsOf(page.value(QStringLiteral("margins"))) : QMarginsF();

    // The design font starts from ReportFont's defaults and is the base for every object's font.
    const ReportFont designFont = fontOf(root.value(QStringLiteral("font")), ReportFont());
    for (const QJsonValue &value : root.value(QStringLiteral("bands")).toArray())
        report.m_bands.push_back(bandOf(value.toObject(), designFont));
    return report;
}

QSizeF Report::pageSize() const
{
    // Landscape swaps the sides: 210 x 297 mm becomes 297 x 210.
    return m_orientation == QPageLayout::Landscape ? m_paperSize.transposed() : m_paperSize;
}

QRectF Report::contentRect() const { return QRectF(QPointF(0, 0), pageSize()).marginsRemoved(m_margins); }

ReportObject *Report::findObject(const QString &objectName)
{
    // Returns the first match in band order; the pointer points into m_bands, which appendBand and
    // takeBand change, so it should not be kept across those calls.
    for (ReportBand &b : m_bands)
        if (ReportObject *obj = b.findObject(objectName))
            return obj;
    return nullptr;
}

ReportObject *Report::findMemo(const QString &memoName)
{
    ReportObject *obj = findObject(memoName);
    return obj && obj->kind == ReportObject::Kind::Memo ? obj : nullptr;
}

ReportObject *Report::findPicture(const QString &pictureName)
{
    ReportObject *obj = findObject(pictureName);
    return obj && obj->kind == ReportObject::Kind::Picture ? obj : nullptr;
}

ReportBand *Report::findBand(const QString &bandName)
{
    for (ReportBand &b : m_bands)
        if (!bandName.isEmpty() && b.name == bandName)
            return &b;
    return nullptr;
}

ReportObject &Report::memo(const QString &memoName)
{
    // Unlike findMemo, a missing or non-memo object throws instead of giving null.
    if (ReportObject *obj = findMemo(memoName))
        return *obj;
    fail(QStringLiteral("no memo ") + memoName + QStringLiteral(" in ") + m_name);
}

ReportObject &Report::picture(const QString &pictureName)
{
    if (ReportObject *obj = findPicture(pictureName))
        return *obj;
    fail(QStringLiteral("no picture ") + pictureName + QStringLiteral(" in ") + m_name);
}

ReportBand &Report::band(const QString &bandName)
{
    if (ReportBand *b = findBand(bandName))
        return *b;
    fail(QStringLiteral("no band ") + bandName + QStringLiteral(" in ") + m_name);
}

ReportBand Report::takeBand(const QString &bandName)
{
    ReportBand &found = band(bandName);
    // The band is moved out before erasing, because erase shifts the later bands into its slot;
    // its index comes from its address in the vector.
    ReportBand taken = std::move(found);
    m_bands.erase(m_bands.begin() + (&found - m_bands.data()));
    return taken;
}

void Report::appendBand(const ReportBand &band) { m_bands.push_back(band); }

// The lines come from the reference device before page numbers are filled in; their count times
// the pitch is the text's height.
QStringList Report::memoLines(const ReportObject &memo) { return geometryOf(memo).lines; }

void Report::grow(ReportBand &band) const
{
    // Only memos marked canGrow grow; every other object keeps its rect and does not move.
    for (ReportObject &obj : band.objects) {
        if (obj.kind != ReportObject::Kind::Memo || !obj.canGrow)
            continue;
        const MemoGeometry g = geometryOf(obj);
        const double needed = obj.padding.top() + obj.padding.bottom() + double(g.lines.size()) * g.pitch;
        if (needed <= obj.rect.height())
            continue;
        // The gap under the memo is kept: a band 50 high with a memo from 10 to 30 leaves 20
        // below, so a memo needing 35 ends at 45 and the band becomes 65; bands never shrink.
        const double below = band.height - obj.rect.bottom();
        obj.rect.setHeight(needed);
        band.height = std::max(band.height, obj.rect.bottom() + below);
    }
}

void Report::prepare()
{
    // Growth works on a copy, so repeated prepare() calls start from the design each time, and
    // changes made to the design bands show only after the next prepare().
    m_prepared = m_bands;
    for (ReportBand &b : m_prepared)
        grow(b);
    layOut();
}

void Report::layOut()
{
    using Type = ReportBand::Type;
    // A page is a list of pieces: the band's index, its top within the content area, and the range
    // [from, to) of band coordinates it shows.
    m_pages.clear();

    const double pageHeight = contentRect().height();
    std::size_t header = m_prepared.size(), footer = m_prepared.size();
    std::vector<std::size_t> body;
    for (std::size_t i = 0; i < m_prepared.size(); ++i) {
        const Type type = m_prepared[i].type;
        // Only the first page header and the first page footer are used; later header or footer
        // bands are placed nowhere.
        if (type == Type::PageHeader && header == m_prepared.size())
            header = i;
        else if (type == Type::PageFooter && footer == m_prepared.size())
            footer = i;
        else if (type != Type::PageHeader && type != Type::PageFooter)
            body.push_back(i);
    }
    // Title bands first and summaries last, otherwise in design order.
    auto rank = [this](std::size_t i) {
        const Type type = m_prepared[i].type;
        return type == Type::Title ? 0 : type == Type::Summary ? 2 : 1;
    };
    // The stable sort keeps design order within each rank.
    std::stable_sort(body.begin(), body.end(), [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });

    const double bodyTop = header < m_prepared.size() ? m_prepared[header].height : 0;
    const double bodyBottom = pageHeight - (footer < m_prepared.size() ? m_prepared[footer].height : 0);
    // The body is the space between the header's bottom and the footer's top, and must be taller
    // than the tolerance.
    if (bodyBottom - bodyTop <= kEpsilon)
        fail(QStringLiteral("page header and footer leave no room in ") + m_name);

    double y = bodyTop;
    // Every page opens with the header piece at the top of the content area and the body cursor
    // under it.
    auto newPage = [&] {
        m_pages.emplace_back();
        if (header < m_prepared.size())
            m_pages.back().push_back({ header, 0, 0, m_prepared[header].height });
        y = bodyTop;
    };
    newPage();

    for (std::size_t index : body) {
        const ReportBand &b = m_prepared[index];

        // The lines of every memo of the band, to break the band between lines.
        std::vector<MemoGeometry> memos;
        for (const ReportObject &obj : b.objects)
            if (obj.kind == ReportObject::Kind::Memo)
                memos.push_back(geometryOf(obj));
        auto lineCrossing = [&](double cut) {
            for (const MemoGeometry &g : memos) {
                if (g.lines.isEmpty() || g.pitch <= 0)
                    continue;
                const double i = std::floor((cut - g.top) / g.pitch);
                if (i < 0 || i >= double(g.lines.size()))
                    continue;
                const double top = g.lineTop(qsizetype(i));
                if (top < cut - kEpsilon && top + g.pitch > cut + kEpsilon)
                    return top;
            }
            return cut;
        };
        // True when the piece [from, cut) holds at least one line of a memo that
        // goes on below the cut: a heading is never left alone at a page's foot.
        auto carriesText = [&](double from, double cut) {
            bool continues = false;
            for (const MemoGeometry &g : memos) {
                // Memos that end above the cut do not count; if none goes on below it, the piece
                // is accepted.
                if (g.lines.isEmpty() || g.pitch <= 0 || g.lineTop(g.lines.size() - 1) < cut - kEpsilon)
                    continue;
                continues = true;
                // first is the index of the first line starting at or below from, that is the
                // first line this piece can hold.
                const double first = std::max(0.0, std::ceil((from - kEpsilon - g.top) / g.pitch));
                if (g.lineTop(qsizetype(first)) + g.pitch <= cut + kEpsilon)
                    return true;
            }
            return !continues;
        };

        // Whether anything is left to show below a cut; blank space at the foot of
        // a band never opens a page of its own.
        auto showsBelow = [&](double from) {
            for (const ReportObject &obj : b.objects) {
                // A memo without fill or border counts only through its text lines; any other
                // object counts by its box.
                const bool box = obj.kind != ReportObject::Kind::Memo || obj.fill.isValid() || obj.borderWidth > 0;
                if (box && obj.rect.bottom() > from + kEpsilon)
                    return true;
            }
            for (const MemoGeometry &g : memos)
                if (!g.lines.isEmpty() && g.lineTop(g.lines.size() - 1) >= from - kEpsilon)
                    return true;
            return false;
        };

        double from = 0;
        // from is where the band's next piece starts, in band coordinates.
        while (b.height - from > kEpsilon) {
            if (from > 0 && !showsBelow(from))
                break;
            const double room = bodyBottom - y;
            // The rest of the band fits in the room left, so it is placed whole and the band is
            // done.
            if (b.height - from <= room + kEpsilon) {
                m_pages.back().push_back({ index, y, from, b.height });
                y += b.height - from;
                break;
            }
            // At the top of the body a new page would not give more room, so the band is cut here
            // instead of opening pages without end.
            const bool atTop = y <= bodyTop + kEpsilon;
            double cut = from + room;
            if (b.canBreak) {
                // Lowering the cut for one memo can make another memo's line straddle it, so the
                // search repeats until no line crosses the cut.
                for (double lowered = lineCrossing(cut); lowered < cut; lowered = lineCrossing(cut))
                    cut = lowered;
                // When no whole line fits, or the piece would hold only text that ends above the
                // cut, the band moves to a new page.
                if ((cut <= from + kEpsilon || !carriesText(from, cut)) && !atTop) {
                    newPage();
                    continue;
                }
                if (cut <= from + kEpsilon)
                    cut = from + room; // a single line taller than a page: cut it
            } else if (!atTop) {
                newPage(); // a band that must stay whole starts on a new page
                continue;
            }
            // Reached also by a band that cannot break when it starts at the top of a page and is
            // taller than the body: it is cut at the page's foot.
            m_pages.back().push_back({ index, y, from, cut });
            from = cut;
            // With no room left, the next piece, or the next band, opens a new page on its next
            // pass.
            y = bodyBottom; // the page is full; the next piece opens a new one
        }
    }

    // Footers are added after layout, when every page exists, each at the foot of the body.
    if (footer < m_prepared.size())
        for (Page &page : m_pages)
            page.push_back({ footer, bodyBottom, 0, m_prepared[footer].height });
}

void Report::paintPage(QPainter &painter, int pageIndex, double pixelsPerUnit) const
{
    // An index out of range draws nothing.
    if (pageIndex < 0 || pageIndex >= pageCount())
        return;
    const QRectF content = contentRect();
    for (const Piece &piece : m_pages[std::size_t(pageIndex)]) {
        const ReportBand &b = m_prepared[piece.band];
        // The origin places band coordinate piece.from at the piece's top: with a content top of
        // 10, a piece top of 40 and from 100, band y 100 lands at page y 50.
        const Canvas canvas { painter, pixelsPerUnit, QPointF(content.left(), content.top() + piece.top - piece.from) };
        // The slice of the band on this page, across the whole paper width.
        const QRectF slice(-content.left(), piece.from, pageSize().width(), piece.to - piece.from);
        for (const ReportObject &obj : b.objects) {
            // Each object gets its own save and restore, so its clip, pen, brush and font do not
            // carry over to the next.
            painter.save();
            painter.setClipRect(canvas.at(slice));
            switch (obj.kind) {
            case ReportObject::Kind::Memo:
                // Page numbers shown in memos are 1-based.
                paintMemo(obj, canvas, piece.from, piece.to, pageIndex + 1, pageCount());
                break;
            case ReportObject::Kind::Picture:
                paintPicture(obj, canvas);
                break;
            case ReportObject::Kind::Shape:
                paintBox(obj, canvas);
                break;
            case ReportObject::Kind::Line:
                paintLine(obj, canvas);
                break;
            }
            painter.restore();
        }
    }
}

void Report::print(QPagedPaintDevice *device, int firstPage, int lastPage) const
{
    if (m_pages.empty())
        fail(QStringLiteral("the report is not prepared"));
    // A lastPage of 0 or less means the last page; a firstPage below 1 means the first, and an
    // empty range prints nothing and leaves the device untouched.
    const int last = lastPage <= 0 ? pageCount() : std::min(lastPage, pageCount());
    const int first = std::max(1, firstPage);
    if (first > last)
        return;

    const QSizeF paperMm(ReportUnits::toMm(m_paperSize.width()), ReportUnits::toMm(m_paperSize.height()));
    // The portrait paper size is passed in millimetres with the orientation set apart; FuzzyMatch
    // lets it snap to a standard size.
    QPageLayout layout(
        QPageSize(paperMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch), m_orientation, QMarginsF());
    // The whole sheet is ours to paint: the design's margins are in the design.
    layout.setMode(QPageLayout::FullPageMode);
    if (!device->setPageLayout(layout))
        fail(QStringLiteral("the device refuses the page layout"));

    QPainter painter;
    if (!painter.begin(device))
        fail(QStringLiteral("the device cannot be opened for printing"));
    // Pixels per unit come from the device's horizontal logical resolution.
    const double pixelsPerUnit = device->logicalDpiX() / ReportUnits::kPerInch;
    for (int page = first; page <= last; ++page) {
        // The begun painter already has a first page, so a new page is asked for only before each
        // later one; on refusal the painter is ended before throwing.
        if (page > first && !device->newPage()) {
            painter.end();
            fail(QStringLiteral("the device refused a new page"));
        }
        paintPage(painter, page - 1, pixelsPerUnit);
    }
    if (!painter.end())
        fail(QStringLiteral("the device failed to finish the document"));
}

void Report::savePdf(const QString &fileName, int dotsPerInch) const
{
    // A failure on the way leaves the previous file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Tornevo"));
        writer.setTitle(m_name);
        // A resolution of 0 or less falls back to the reference 1200 dpi.
        writer.setResolution(dotsPerInch > 0 ? dotsPerInch : kReferenceDpi);
        // The writer lives in its own block, so it is destroyed before the file is committed.
        print(&writer);
    }
    if (!file.commit())
        fail(QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString()));
}
