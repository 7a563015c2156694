/*
 * Exercises the report engine: loading designs from Qt resources or JSON, finding memos, pictures
 * and bands by name, filling the list report, breaking bands across pages and writing PDFs. Each
 * test loads or builds a Report and edits objects through the references that memo(), picture()
 * and band() return. It then calls prepare() to lay out the pages; printing without it throws.
 * Finally it either paints a page into an image or saves a PDF whose text and page images are read
 * back with the PdfTools helpers. Designs made by smallPage leave only 40 mm of printable height,
 * so page breaks show after a few lines.
 */
#include "PdfTools.h"

#include "fleet/SchedaVeicolo.h"
#include "framework/ListReport.h"
#include "framework/Report.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

// Q_INIT_RESOURCE must be used outside any namespace, so registering the reports resource sits in
// this global function, and initTestCase calls it before any design is loaded.
static void initReportDesigns() { Q_INIT_RESOURCE(reports); }

namespace {

// Loads a design from the ":/reports/" resource prefix; a missing file throws ReportError, as
// missingObjectsAndBadDesignsFail checks.
Report design(const char *file) { return Report::load(QStringLiteral(":/reports/") + QLatin1String(file)); }

QStringList vehicleLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("AUTOVETTURA %1  FIAT PANDA 1.2          Targa: AB%2CD  Km: %3")
                     .arg(i, 4, 10, QLatin1Char('0'))
                     .arg(i, 3, 10, QLatin1Char('0'))
                     .arg(i * 1000);
    return lines;
}

// A design whose page keeps 40 mm of room (A4 with a deep bottom margin), with
// the bands given, to watch the page breaks.
Report smallPage(const QString &bands)
{
    // The margins are in millimetres: 297 mm of A4 height minus 10 on top and 247 at the bottom
    // leaves 40 mm for the bands.
    return Report::fromJson(QStringLiteral(R"({ "name": "Prova",
        "page": { "size": "A4", "margins": [10, 10, 10, 247] },
        "bands": [ %1 ] })")
                                .arg(bands)
                                .toUtf8());
}

QString linesMemoBand(const QString &name, int lines, bool canBreak)
{
    // Converts the line height from units at 96 per inch into millimetres, the unit of the JSON
    // design. Eight lines come to about 27 mm and nine to about 30.5 mm of the 40 mm page.
    const double height = lines * ListReport::kLineHeight * 25.4 / 96;
    return QStringLiteral(R"({ "name": "%1", "type": "data", "height": %2, "canBreak": %3, "objects": [
        { "type": "memo", "name": "%1Memo", "rect": [0, 0, 190, %2], "wordWrap": false,
          "font": { "family": "Courier New", "size": 8 }, "lineHeightUnits": 12.822 } ] })")
        .arg(name)
        .arg(height, 0, 'f', 4)
        .arg(canBreak ? QStringLiteral("true") : QStringLiteral("false"));
}

// Gives prefix plus 1..count, so "RIGA " and 3 yield "RIGA 1", "RIGA 2", "RIGA 3"; the tests
// compare these against the lines read back in order.
QStringList numbered(const QString &prefix, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << prefix + QString::number(i);
    return out;
}

// Converts a point in report units to pixels by the same scale used to render, rounding to the
// nearest pixel through toPoint.
QColor pixelAt(const QImage &image, QPointF units, double pixelsPerUnit)
{
    return image.pixelColor((units * pixelsPerUnit).toPoint());
}

// Accepts colours whose channels each differ by less than 40, so antialiased edges and PDF colour
// rounding still match.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40
        && std::abs(a.blue() - b.blue()) < 40;
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT

private:
    // Temporary folder that holds every PDF the tests write; it lives as long as the test object.
    QTemporaryDir m_dir;
    QString pdf(const QString &name) const { return m_dir.filePath(name + QStringLiteral(".pdf")); }

    // The page painted at 2 pixels per unit on white paper.
    static QImage render(const Report &report, int page = 0)
    {
        const double scale = 2;
        // Format_RGB32 leaves the pixels uninitialised, so the image is filled white before
        // painting to stand for the paper.
        QImage image((report.pageSize() * scale).toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        report.paintPage(painter, page, scale);
        return image;
    }

private slots:
    void initTestCase()
    {
        initReportDesigns();
        QVERIFY(m_dir.isValid());
    }

    void designsHoldTheirNamedObjects()
    {
        Report sheet = design("SchedaVeicolo.json");
        QCOMPARE(sheet.name(), QStringLiteral("Scheda Veicolo"));
        QCOMPARE(sheet.orientation(), QPageLayout::Portrait);
        QVERIFY(sheet.findPicture(QStringLiteral("imgLogo")));
        int printed = 0;
        // Every non-hidden field of the sheet must have a memo named after its control, and hidden
        // ones must have none; 32 fields are printed.
        for (const FieldDef &field : SchedaVeicolo::kFields) {
            const bool inSheet = sheet.findMemo(field.controlName()) != nullptr;
            QCOMPARE(inSheet, field.kind != FieldKind::Hidden);
            printed += inSheet;
        }
        QCOMPARE(printed, 32);
        // Every box lies within the page's margins.
        const QRectF content = sheet.contentRect();
        // Object rectangles are relative to the content area, so a right edge beyond its width,
        // with 0.01 allowed for rounding, would spill into the margin.
        for (const char *band : { "ReportTitle1", "MasterData1" })
            for (const ReportObject &obj : sheet.band(QLatin1String(band)).objects)
                QVERIFY2(obj.rect.right() <= content.width() + 0.01, qPrintable(obj.name + obj.text));

        Report list = design(ListReport::kDesign);
        QCOMPARE(list.name(), QStringLiteral("Riepilogo dati"));
        QCOMPARE(list.orientation(), QPageLayout::Landscape);
        QVERIFY(list.pageSize().width() > list.pageSize().height());
        for (const char *memo : { "txtTitolo", "txtRiepilogo", "txtPagina" })
            QVERIFY(list.findMemo(QLatin1String(memo)));
        QVERIFY(list.findBand(QStringLiteral("MasterData")));
        QCOMPARE(list.memo(QStringLiteral("txtRiepilogo")).font.family, QStringLiteral("Courier New"));
        QVERIFY(!list.memo(QStringLiteral("txtRiepilogo")).wordWrap);
    }

    void missingObjectsAndBadDesignsFail()
    {
        Report sheet = design("SchedaVeicolo.json");
        QVERIFY(!sheet.findMemo(QStringLiteral("txtInesistente")));
        QVERIFY(!sheet.findMemo(QStringLiteral("imgLogo"))); // a picture is not a memo
        QVERIFY(!sheet.findPicture(QStringLiteral("txtTarga"))); // nor a memo a picture
        QVERIFY(!sheet.findMemo(QString())); // unnamed captions are never found
        QVERIFY_THROWS_EXCEPTION(ReportError, sheet.memo(QStringLiteral("txtInesistente")));
        QVERIFY_THROWS_EXCEPTION(ReportError, sheet.picture(QStringLiteral("txtTarga")));
        QVERIFY_THROWS_EXCEPTION(ReportError, sheet.band(QStringLiteral("Nessuna")));

        QVERIFY_THROWS_EXCEPTION(ReportError, Report::load(QStringLiteral(":/reports/Inesistente.json")));
        QVERIFY_THROWS_EXCEPTION(ReportError, Report::fromJson("{ \"bands\": ["));
        QVERIFY_THROWS_EXCEPTION(ReportError, smallPage(QStringLiteral(R"({ "type": "sidebar" })")));
        QVERIFY_THROWS_EXCEPTION(
            ReportError, smallPage(QStringLiteral(R"({ "objects": [ { "type": "memo", "rect": [0, 0, 10] } ] })")));
        // print before prepare has no laid-out pages and must throw.
        QVERIFY_THROWS_EXCEPTION(ReportError, sheet.print(nullptr)); // not prepared
    }

    void listReportFillsTitleFooterAndHeights()
    {
        Report list = design(ListReport::kDesign);
        const QStringList lines = vehicleLines(7);
        ListReport::fill(list, QStringLiteral("Riepilogo schede veicoli in archivio"), lines,
            QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
        QCOMPARE(list.memo(QStringLiteral("txtTitolo")).text, QStringLiteral("Riepilogo schede veicoli in archivio"));
        QCOMPARE(list.memo(QStringLiteral("txtPagina")).text,
            QStringLiteral("Stampa eseguita in data 05/03/2026 alle ore 09:07:03"));
        // The memo grows to one line of 12.822 units per list line: 7 lines give 89.754.
        QCOMPARE(list.memo(QStringLiteral("txtRiepilogo")).rect.height(), 7 * 12.822);
        // The band keeps 10 units beyond the memo, so with 7 lines its height is 99.754.
        QCOMPARE(list.band(QStringLiteral("MasterData")).height, 7 * 12.822 + 10);
        QCOMPARE(Report::memoLines(list.memo(QStringLiteral("txtRiepilogo"))), lines);

        // A design with no bands lacks the memos and band that fill writes to, so fill throws
        // instead of doing nothing.
        Report broken = Report::fromJson(R"({ "name": "x", "bands": [] })");
        QVERIFY_THROWS_EXCEPTION(ReportError, ListReport::fill(broken, QString(), lines, QDateTime()));
    }

    // The rows imply 50 lines on the first page, which also holds the title, and 53 on each later
    // page. So 51 needs a second page, 103 = 50 + 53 fills two exactly without a blank third, and
    // 500 needs 50 + 9 × 53 = 527 of room, or 10 pages.
    void listReportSpansPages_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        QTest::newRow("empty list") << 0 << 1;
        QTest::newRow("one line") << 1 << 1;
        QTest::newRow("first page full") << 50 << 1;
        QTest::newRow("one line over") << 51 << 2;
        QTest::newRow("two pages exactly") << 103 << 2; // no blank third page
        QTest::newRow("three pages") << 130 << 3;
        QTest::newRow("long list") << 500 << 10;
    }

    void listReportSpansPages()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        Report list = design(ListReport::kDesign);
        const QStringList input = vehicleLines(lines);
        ListReport::fill(list, QStringLiteral("Riepilogo schede veicoli in archivio"), input,
            QDateTime(QDate(2026, 3, 5), QTime(18, 30, 0)));
        list.prepare();
        // The page count from prepare must agree with the pages of the saved PDF below.
        QCOMPARE(list.pageCount(), pages);
        list.savePdf(pdf(QStringLiteral("list")));

        const QStringList text = pdfPages(pdf(QStringLiteral("list")));
        QCOMPARE(text.size(), pages);
        QStringList printed;
        for (int p = 0; p < pages; ++p) {
            const QStringList pageLines = pdfLines(text.at(p));
            // The title prints only on the first page, while the footer with the print date is the
            // last line of every page.
            QCOMPARE(pageLines.count(QStringLiteral("Riepilogo schede veicoli in archivio")), p == 0 ? 1 : 0);
            QCOMPARE(pageLines.last(), QStringLiteral("Stampa eseguita in data 05/03/2026 alle ore 18:30:00"));
            for (const QString &line : pageLines)
                if (line.startsWith(QStringLiteral("AUTOVETTURA")))
                    printed << line;
        }
        // Every line once, in order, none cut between pages.
        QStringList expected;
        // The input holds runs of blanks, so each line is simplified before being compared with
        // the lines read back from the PDF.
        for (const QString &line : input)
            expected << line.simplified();
        QCOMPARE(printed, expected);
        if (pages > 1) {
            QVERIFY(pdfLines(text.at(1)).first().startsWith(QStringLiteral("AUTOVETTURA 0051")));
            QVERIFY(pdfLines(text.at(pages - 1)).contains(expected.last()));
        }
    }

    void printingTwiceGivesTheSamePages()
    {
        Report sheet = design("SchedaVeicolo.json");
        sheet.memo(QStringLiteral("txtTarga")).text = QStringLiteral("AB123CD");
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(QColor(200, 40, 40));
        sheet.picture(QStringLiteral("imgLogo")).picture = photo;
        sheet.prepare();
        sheet.savePdf(pdf(QStringLiteral("first")));
        // Preparing a second time must rebuild the same layout, not add pages to the first one;
        // the text and a rendered first page must match.
        sheet.prepare();
        sheet.savePdf(pdf(QStringLiteral("second")));

        QCOMPARE(pdfPages(pdf(QStringLiteral("second"))), pdfPages(pdf(QStringLiteral("first"))));
        const QImage first = pdfPageImage(pdf(QStringLiteral("first")), 1, 40);
        QVERIFY(!first.isNull());
        QCOMPARE(pdfPageImage(pdf(QStringLiteral("second")), 1, 40), first);
    }

    void emptyFieldsPrintEmptyBoxesUnderTheirCaptions()
    {
        Report sheet = design("SchedaVeicolo.json");
        sheet.prepare();
        QCOMPARE(sheet.pageCount(), 1);
        const QImage page = render(sheet);

        const double top = sheet.band(QStringLiteral("ReportTitle1")).height;
        // Memo rectangles are relative to their band, and the data band starts below the title
        // band, so the offset is the content corner plus the title height.
        const QPointF origin = sheet.contentRect().topLeft() + QPointF(0, top);
        const QColor royalBlue(0x41, 0x69, 0xE1);
        for (const FieldDef &field : SchedaVeicolo::kFields) {
            if (field.kind == FieldKind::Hidden)
                continue;
            const QRectF box = sheet.memo(field.controlName()).rect.translated(origin);
            // An empty box is white inside, with its border in royal blue: 0.4 units in from the
            // left edge at mid-height.
            QVERIFY2(near(pixelAt(page, box.center(), 2), Qt::white), field.name.data());
            QVERIFY2(near(pixelAt(page, QPointF(box.left() + 0.4, box.center().y()), 2), royalBlue), field.name.data());
            // The caption strip just above the box.
            QVERIFY2(near(pixelAt(page, QPointF(box.right() - 2, box.top() - 3), 2), royalBlue), field.name.data());
        }

        // Nothing but the title and the captions is printed.
        sheet.savePdf(pdf(QStringLiteral("empty")));
        // Each caption is found and then removed; if nothing is left, the empty fields printed no
        // text at all.
        QString text = pdfPages(pdf(QStringLiteral("empty"))).value(0);
        for (const char *caption :
            { "SCHEDA VEICOLO", "TIPO VEICOLO", "DESTINAZIONE ED USO", "MARCA", "MODELLO", "TARGA", "IMMATRICOLAZIONE",
                "COLORE", "TELAIO", "STATO VEICOLO", "CHILOMETRI PERCORSI", "DATA LETTURA", "PNEUMATICI",
                "ALIMENTAZIONE", "CILINDRATA", "kW", "PORTATA MASSIMA", "COMPATIBILITA' AMBIENTALE", "NUMERO POSTI",
                "COMPAGNIA ASSICURATIVA", "TEL. ASSICURATORE", "IMPORTO POLIZZA", "TEL. AUTISTA", "AUTISTA",
                "TEL. MECCANICO", "MECCANICO", "SCADENZA REVISIONE", "SCADENZA TAGLIANDO", "SCAD. ASSICURAZIONE",
                "SCADENZA BOLLO", "PROPRIETARIO", "INCIDENTI SUBITI", "NOTE" }) {
            QVERIFY2(text.contains(QLatin1String(caption)), caption);
            text.replace(QLatin1String(caption), QString());
        }
        QCOMPARE(text.trimmed(), QString());
    }

    void photoIsScaledAndCentredInItsBox()
    {
        Report sheet = design("SchedaVeicolo.json");
        // A 200×100 photo is scaled up to the box height with its 2:1 ratio kept, so it shows 2 ×
        // height wide and leaves white on both sides.
        QImage photo(200, 100, QImage::Format_RGB32); // wider than tall, less than the box
        photo.fill(Qt::red);
        ReportObject &view = sheet.picture(QStringLiteral("imgLogo"));
        view.picture = photo;
        sheet.prepare();
        const QImage page = render(sheet);

        const QRectF box = view.rect.translated(
            sheet.contentRect().topLeft() + QPointF(0, sheet.band(QStringLiteral("ReportTitle1")).height));
        const double shown = box.height() * 2; // full height, twice as wide
        QVERIFY(near(pixelAt(page, box.center(), 2), Qt::red));
        // Points 3 units inside the scaled photo's corner are red, and points 3 units beyond its
        // left and right edges are white, which proves both the scaling and the centring.
        QVERIFY(near(pixelAt(page, box.center() + QPointF(shown / 2 - 3, box.height() / 2 - 3), 2), Qt::red));
        QVERIFY(near(pixelAt(page, box.center() + QPointF(shown / 2 + 3, 0), 2), Qt::white));
        QVERIFY(near(pixelAt(page, box.center() - QPointF(shown / 2 + 3, 0), 2), Qt::white));
    }

    void longTextIsWrappedAndCutByTheBox()
    {
        Report sheet = design("SchedaVeicolo.json");
        ReportObject &note = sheet.memo(QStringLiteral("txtNote"));
        // With single blanks between words and none at the ends, wrapping only drops the blank at
        // each break, so joining the lines with blanks gives back the text.
        note.text = QStringLiteral("parola ").repeated(60).trimmed(); // ~ 420 characters
        const QStringList lines = Report::memoLines(note);
        QVERIFY(lines.size() > 1);
        QCOMPARE(lines.join(u' '), note.text);

        ReportObject &tipo = sheet.memo(QStringLiteral("txtTipo"));
        // A word with no break point is cut into pieces, so memoLines returns more than one line
        // even without blanks.
        tipo.text = QStringLiteral("X").repeated(50); // one unbreakable word wider than the box
        QVERIFY(Report::memoLines(tipo).size() > 1);
        sheet.prepare();
        sheet.savePdf(pdf(QStringLiteral("cut")));
        // The one-line box shows its first line only.
        const QString text = pdfPages(pdf(QStringLiteral("cut"))).value(0);
        // The one-line box prints only its first wrapped line, so the number of X characters in
        // the PDF equals that line's length.
        QCOMPARE(text.count(QLatin1Char('X')), Report::memoLines(tipo).first().size());
    }

    void breakableBandSplitsBetweenLines()
    {
        const QStringList lines = numbered(QStringLiteral("RIGA "), 30);
        // Thirty 8-point lines in a breakable band cannot fit the 40 mm page, so the band must
        // split between lines rather than through one.
        Report report = smallPage(linesMemoBand(QStringLiteral("Lista"), 30, true));
        report.memo(QStringLiteral("ListaMemo")).text = lines.join(u'\n');
        report.prepare();
        const int perPage = int(ReportUnits::fromMm(40) / ListReport::kLineHeight); // 11
        // Ceiling division: with 11 lines per page, (30 + 10) / 11 = 3 pages.
        QCOMPARE(report.pageCount(), (30 + perPage - 1) / perPage);
        report.savePdf(pdf(QStringLiteral("split")));
        QStringList printed;
        const QStringList pages = pdfPages(pdf(QStringLiteral("split")));
        QCOMPARE(pages.size(), report.pageCount());
        for (const QString &page : pages) {
            // Full pages hold 11 lines; the last holds 30 % 11 = 8.
            QCOMPARE(pdfLines(page).size(), printed.size() + perPage <= 30 ? perPage : 30 % perPage);
            printed << pdfLines(page);
        }
        QCOMPARE(printed, lines);
    }

    void wholeBandMovesToTheNextPage()
    {
        // 8 lines (27 mm) fill most of the page; a band that may not break goes on.
        Report report = smallPage(linesMemoBand(QStringLiteral("Prima"), 8, false) + QLatin1Char(',')
            + linesMemoBand(QStringLiteral("Seconda"), 6, false));
        report.memo(QStringLiteral("PrimaMemo")).text = numbered(QStringLiteral("PRIMA "), 8).join(u'\n');
        report.memo(QStringLiteral("SecondaMemo")).text = numbered(QStringLiteral("SECONDA "), 6).join(u'\n');
        report.prepare();
        // 27 mm plus the 6-line band's roughly 20 mm exceeds 40 mm. Since the second band may not
        // break, it moves whole to page two and page one keeps only the first band.
        QCOMPARE(report.pageCount(), 2);
        report.savePdf(pdf(QStringLiteral("whole")));
        const QStringList pages = pdfPages(pdf(QStringLiteral("whole")));
        QCOMPARE(pdfLines(pages.value(0)), numbered(QStringLiteral("PRIMA "), 8));
        QCOMPARE(pdfLines(pages.value(1)), numbered(QStringLiteral("SECONDA "), 6));
    }

    void headingStaysWithItsText()
    {
        // A topic band: heading, then a growing text. With room for the heading but
        // not for a line of text under it, the whole topic starts on the next page.
        Report report = smallPage(linesMemoBand(QStringLiteral("Prima"), 9, false) + QStringLiteral(R"(,
            { "name": "Argomento", "type": "data", "height": 12, "canBreak": true, "objects": [
              { "type": "memo", "name": "txtArgomento", "rect": [0, 0, 190, 5], "font": { "size": 10, "bold": true } },
              { "type": "memo", "name": "txtTesto", "rect": [0, 6, 60, 5], "canGrow": true,
                "font": { "family": "Arial", "size": 10 } } ] })"));
        // Nine lines use about 30.5 mm, leaving about 9.5 mm. The heading fits in that room, but
        // the text starting at 6 mm and 5 mm tall does not, so the topic band starts on page two.
        report.memo(QStringLiteral("PrimaMemo")).text = numbered(QStringLiteral("PRIMA "), 9).join(u'\n');
        report.memo(QStringLiteral("txtArgomento")).text = QStringLiteral("TITOLO DEL PARAGRAFO");
        const QString words = QStringLiteral("testo ").repeated(80).trimmed();
        report.memo(QStringLiteral("txtTesto")).text = words;
        report.prepare();
        // Eighty words wrapped in a 60 mm box grow beyond one 40 mm page, so the topic runs over
        // at least two pages after the first.
        QVERIFY(report.pageCount() >= 3);
        report.savePdf(pdf(QStringLiteral("topic")));
        const QStringList pages = pdfPages(pdf(QStringLiteral("topic")));
        QCOMPARE(pdfLines(pages.value(0)), numbered(QStringLiteral("PRIMA "), 9));
        QCOMPARE(pdfLines(pages.value(1)).first(), QStringLiteral("TITOLO DEL PARAGRAFO"));
        // The grown text goes on over the pages, every word once.
        QStringList printed;
        for (const QString &page : pages)
            for (const QString &line : pdfLines(page))
                if (line.startsWith(QStringLiteral("testo")))
                    printed << line;
        QCOMPARE(printed.join(u' '), words);
    }

    void bandsCanBeRepeatedFromATemplate()
    {
        Report report = smallPage(QStringLiteral(R"({ "name": "Voce", "type": "data", "height": 6, "objects": [
            { "type": "memo", "name": "txtVoce", "rect": [0, 0, 190, 6] } ] })"));
        // takeBand removes the band from the design, so the template itself never prints. Each
        // appended copy is edited separately and prints in the order appended.
        const ReportBand voce = report.takeBand(QStringLiteral("Voce"));
        QVERIFY(!report.findBand(QStringLiteral("Voce")));
        for (const QString &text : { QStringLiteral("UNO"), QStringLiteral("DUE"), QStringLiteral("TRE") }) {
            ReportBand copy = voce;
            copy.findObject(QStringLiteral("txtVoce"))->text = text;
            report.appendBand(copy);
        }
        report.prepare();
        report.savePdf(pdf(QStringLiteral("repeat")));
        QCOMPARE(pdfLines(pdfPages(pdf(QStringLiteral("repeat"))).value(0)),
            QStringList({ QStringLiteral("UNO"), QStringLiteral("DUE"), QStringLiteral("TRE") }));
    }

    void unwritablePdfFails()
    {
        Report list = design(ListReport::kDesign);
        list.prepare();
        // The subfolder "manca" is never created, so writing the PDF fails and must surface as
        // ReportError.
        QVERIFY_THROWS_EXCEPTION(ReportError, list.savePdf(m_dir.filePath(QStringLiteral("manca/lista.pdf"))));
    }
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"
