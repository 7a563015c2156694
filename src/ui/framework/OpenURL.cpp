#include "OpenURL.h"

#include <QDesktopServices>

namespace {
TMisc::Opener g_opener = nullptr;

QString unquoted(const QString &sCommand)
{
    QString target = sCommand.trimmed();
    if (target.size() >= 2 && target.startsWith(u'"') && target.endsWith(u'"'))
        target = target.mid(1, target.size() - 2);
    return target;
}
}  // namespace

void TMisc::setOpener(Opener opener) { g_opener = opener; }

QUrl TMisc::urlFor(const QString &sCommand)
{
    const QString target = unquoted(sCommand);
    const bool isAddress = target.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive)
                           || target.contains(QStringLiteral("://"));
    return isAddress ? QUrl(target) : QUrl::fromLocalFile(target);
}

void TMisc::Open(const QString &sCommand)
{
    if (g_opener) {
        g_opener(unquoted(sCommand));
        return;
    }
    QDesktopServices::openUrl(urlFor(sCommand));
}
