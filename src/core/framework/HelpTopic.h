#pragma once

#include <QString>
#include <QStringList>

// One page of the help: a title and paragraphs. Windows show it in the help
// window (paragraphs joined by an empty line, CR LF CR LF); the build prints the
// topics into the PDF guide. The texts live in the core, next to the rules they
// explain, so the guide can be made without any window.
struct HelpTopic {
    QString title;
    QStringList paragraphs;

    QString text() const { return paragraphs.join(QStringLiteral("\r\n\r\n")); }
};
