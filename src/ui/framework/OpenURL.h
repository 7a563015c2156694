#pragma once

#include <QString>
#include <QUrl>

// Hands a web address, a "mailto:" address or a file path to the program the
// desktop associates with it. Callers quote paths and mail addresses as the
// program always has; the quotes are stripped here. The result is not examined.
class TMisc
{
public:
    static void Open(const QString &sCommand);

    // What Open hands to the desktop: web and "mailto:" addresses as they are,
    // anything else as a local file.
    static QUrl urlFor(const QString &sCommand);

    // Tests record what would be opened instead of opening it.
    using Opener = void (*)(const QString &target);
    static void setOpener(Opener opener);
};
