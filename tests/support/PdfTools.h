#pragma once

// Reading printed reports back: the text of each page (pdftotext -layout) and a
// page as a picture (pdftoppm), both from poppler-utils.

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

// The text of every page of a PDF file, one string per page; empty when the file
// cannot be read.
inline QStringList pdfPages(const QString &pdfFile)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdfFile, QStringLiteral("-") });
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // pdftotext ends every page with a form feed
    return pages;
}

// The non-empty lines of a page's text with their runs of blanks shortened to one.
inline QStringList pdfLines(const QString &pageText)
{
    QStringList out;
    for (const QString &line : pageText.split(u'\n'))
        if (!line.trimmed().isEmpty())
            out << line.simplified();
    return out;
}

// One page (1-based) rendered at the given resolution.
inline QImage pdfPageImage(const QString &pdfFile, int page, int dpi)
{
    QProcess tool;
    const QString n = QString::number(page);
    tool.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), n, QStringLiteral("-l"), n,
            QStringLiteral("-png"), pdfFile });
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {};
    return QImage::fromData(tool.readAllStandardOutput(), "PNG");
}
