#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// A small report engine for the printed pages. A page design is data (a JSON
// file in src/reports): page size and margins, bands, and in each band memos
// (text boxes), pictures, shapes and lines. The program finds the objects by
// name, puts its texts and pictures into them, prepares the pages (a band taller
// than the room left on a page goes on over the next pages) and paints them on
// any paged device: a printer, the print preview or a PDF file.
//
// Lengths are in report units of 1/96 inch, the unit the program's heights are
// given in; the JSON designs give them in millimetres.
namespace ReportUnits {
inline constexpr double kPerInch = 96.0;
constexpr double fromMm(double mm) { return mm * kPerInch / 25.4; }
constexpr double toMm(double units) { return units * 25.4 / kPerInch; }
} // namespace ReportUnits

// A design that cannot be read, an object that is not there, a device that
// refuses to print.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
};

struct ReportObject {
    enum class Kind { Memo, Picture, Shape, Line };
    enum class Fit { Center, Stretch };

    Kind kind = Kind::Memo;
    QString name; // empty for the fixed parts of a design (captions, frames)
    QRectF rect; // within the band
    QLineF line; // Line only, within the band

    // Memo
    QString text; // "\n" starts a new line; [Page#] and [TotalPages#] are replaced when painted
    ReportFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool canGrow = false; // the memo (and its band) grows to hold all its lines
    double lineHeight = 0; // distance between lines; 0 takes the font's line spacing
    QMarginsF padding;

    // Memo, Shape and Picture
    QColor fill; // invalid: transparent
    double borderWidth = 0; // 0: no border; also the pen of a Line
    QColor borderColor = Qt::black;
    double radius = 0; // rounded corners of a Shape

    // Picture
    QImage picture;
    Fit fit = Fit::Center;
};

struct ReportBand {
    enum class Type { Title, PageHeader, Data, Summary, PageFooter };

    QString name;
    Type type = Type::Data;
    double height = 0;
    bool canBreak = false; // may be split between pages at a line of its memos
    std::vector<ReportObject> objects;

    ReportObject *findObject(const QString &objectName);
    const ReportObject *findObject(const QString &objectName) const;
};

class Report {
public:
    // Reads a design; throws ReportError when it is missing or malformed.
    static Report load(const QString &fileName);
    static Report fromJson(const QByteArray &json);

    QString name() const { return m_name; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    QSizeF pageSize() const; // units, turned as the orientation says
    QRectF contentRect() const; // the page within its margins, units

    // Lookups by name: null (find...) or ReportError (memo, picture, band) when
    // there is no such object of that kind. Pointers and references stay valid
    // until a band is added or taken.
    ReportObject *findObject(const QString &objectName);
    ReportObject *findMemo(const QString &memoName);
    ReportObject *findPicture(const QString &pictureName);
    ReportBand *findBand(const QString &bandName);
    ReportObject &memo(const QString &memoName);
    ReportObject &picture(const QString &pictureName);
    ReportBand &band(const QString &bandName);

    // Bands used as a template, repeated once per item (the guide's topics).
    ReportBand takeBand(const QString &bandName);
    void appendBand(const ReportBand &band);

    // Lays the pages out from the design as it is now; earlier pages are dropped.
    void prepare();
    int pageCount() const { return int(m_pages.size()); }

    // Paints the prepared pages firstPage..lastPage (1-based, 0 = to the end).
    void print(QPagedPaintDevice *device, int firstPage = 1, int lastPage = 0) const;
    // Writes every prepared page to a PDF file, aside and then in place of the
    // old one, at `dotsPerInch` (0: the engine's own reference resolution).
    void savePdf(const QString &fileName, int dotsPerInch = 0) const;
    // One prepared page (0-based) on a painter whose origin is the paper's corner.
    void paintPage(QPainter &painter, int pageIndex, double pixelsPerUnit) const;

    // The laid-out lines of a memo as it would print (after breaking), for checks.
    static QStringList memoLines(const ReportObject &memo);

private:
    struct Piece {
        std::size_t band; // index into m_prepared
        double top; // on the page, from the top of the content area
        double from, to; // the slice of the band shown here
    };
    using Page = std::vector<Piece>;

    void grow(ReportBand &band) const;
    void layOut();

    QString m_name;
    QSizeF m_paperSize; // portrait, units
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins;
    std::vector<ReportBand> m_bands;

    std::vector<ReportBand> m_prepared; // the bands as they were when prepared
    std::vector<Page> m_pages;
};
