/*
 * Every open request goes to one of three places: a test's checked opener first, then a test's
 * plain opener, and only when neither is set, the desktop services. The test hooks receive the
 * command with its outer quotes removed. The desktop receives a QUrl built by urlFor.
 */
#include "OpenURL.h"

#include <QDesktopServices>

namespace {
TMisc::Opener g_opener = nullptr;
TMisc::CheckedOpener g_checkedOpener = nullptr;

// Quotes are removed only when both ends carry one. For example, "\"C:\\a.pdf\"" becomes C:\a.pdf,
// but a single leading quote stays.
QString unquoted(const QString &sCommand)
{
    QString target = sCommand.trimmed();
    if (target.size() >= 2 && target.startsWith(u'"') && target.endsWith(u'"'))
        target = target.mid(1, target.size() - 2);
    return target;
}
}  // namespace

const QString TMisc::kNoMailProgram = QStringLiteral(
    "Attenzione: non \u00e8 stato possibile aprire il programma di posta elettronica.\n\r\n\r"
    "Accertarsi che nel computer sia installato e configurato un programma per la posta elettronica.");

void TMisc::setOpener(Opener opener) { g_opener = opener; }

void TMisc::setCheckedOpener(CheckedOpener opener) { g_checkedOpener = opener; }

QUrl TMisc::urlFor(const QString &sCommand)
{
    const QString target = unquoted(sCommand);
    // "mailto:" is matched in any case; anything with "://" counts as an address; everything else
    // is treated as a file path.
    const bool isAddress = target.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive)
                           || target.contains(QStringLiteral("://"));
    return isAddress ? QUrl(target) : QUrl::fromLocalFile(target);
}

bool TMisc::Open(const QString &sCommand)
{
    if (g_checkedOpener)
        return g_checkedOpener(unquoted(sCommand));
    // A plain opener cannot report failure, so Open reports success whenever one is set.
    if (g_opener) {
        g_opener(unquoted(sCommand));
        return true;
    }
    return QDesktopServices::openUrl(urlFor(sCommand));
}
