/*
 * Serves the current date and time from the system clock, unless setFixed() has stored a valid
 * moment, which every call then returns.
 */
#include "Clock.h"

namespace Clock {

namespace {
QDateTime &fixedMoment()
{
    static QDateTime moment;
    return moment;
}
}  // namespace

QDateTime now()
{
    const QDateTime &fixed = fixedMoment();
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

QDate today() { return now().date(); }
QTime time() { return now().time(); }
void setFixed(const QDateTime &moment) { fixedMoment() = moment; }

}  // namespace Clock
