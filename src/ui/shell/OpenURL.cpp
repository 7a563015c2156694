/*
 * Opens a path or address, through the opener set with setOpener when there is one, otherwise
 * through QDesktopServices.
 */
#include "OpenURL.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
TMisc::Opener g_opener = nullptr;
}

void TMisc::setOpener(Opener opener) { g_opener = opener; }

void TMisc::Open(const QString &sCommand)
{
    QString target = sCommand.trimmed();
    // Strips one pair of enclosing quotes, so "a b.pdf" becomes a b.pdf; a lone quote stays.
    if (target.size() >= 2 && target.startsWith(u'"') && target.endsWith(u'"'))
        target = target.mid(1, target.size() - 2);
    if (g_opener) {
        g_opener(target);
        return;
    }
    const bool isUrl = target.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive)
                       || target.contains(QStringLiteral("://"));
    QDesktopServices::openUrl(isUrl ? QUrl(target) : QUrl::fromLocalFile(target));
}
