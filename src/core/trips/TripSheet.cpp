/*
 * Builds the printed trip sheet's refuel memo names and the single line of text each refuel memo
 * shows, joining trimmed values with fixed labels.
 */
#include "TripSheet.h"

#include "framework/Text.h"

namespace TripSheet {

QString refuelMemo(int line) { return QStringLiteral("txtRifornimento%1").arg(line, 2, 10, QLatin1Char('0')); }

QString refuelText(
    const QString &date, const QString &time, const QString &station, const QString &litres, const QString &amount)
{
    return QStringLiteral("Data: ") + Text::trimmed(date) + QStringLiteral("   Ora: ") + Text::trimmed(time)
        + QStringLiteral("   Stazione: ") + Text::trimmed(station) + QStringLiteral("   Litri: ")
        + Text::trimmed(litres) + QStringLiteral("   Importo: € ") + Text::trimmed(amount);
}

} // namespace TripSheet
