#pragma once

#include <QDateTime>

// The program's one source of "now". Tests fix it; the program leaves it alone.
namespace Clock {

QDateTime now();
QDate today();
QTime time();
// Fixes the clock at the given moment; an invalid moment lets it run again.
void setFixed(const QDateTime &moment);

}  // namespace Clock
