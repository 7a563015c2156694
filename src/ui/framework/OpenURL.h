#pragma once

#include <QString>
#include <QUrl>

// Hands a web address, a "mailto:" address or a file path to the program the
// desktop associates with it. Callers quote paths and mail addresses as the
// program always has; the quotes are stripped here.
class TMisc
{
public:
    // False when the desktop found nothing to hand it to (no viewer, no mail
    // program); callers that the user clicks say so.
    static bool Open(const QString &sCommand);

    // What Open hands to the desktop: web and "mailto:" addresses as they are,
    // anything else as a local file.
    static QUrl urlFor(const QString &sCommand);

    // Tests record what would be opened instead of opening it.
    using Opener = void (*)(const QString &target);
    static void setOpener(Opener opener);
    // The same, answering whether the desktop took it.
    using CheckedOpener = bool (*)(const QString &target);
    static void setCheckedOpener(CheckedOpener opener);

    // The e-mail buttons' notice when no mail program took the address.
    static const QString kNoMailProgram;
};
