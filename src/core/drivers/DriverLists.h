#pragma once

#include "framework/ListLine.h"
#include "framework/ScanTally.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <string_view>

// The three availability lists of the drivers: available for long trips, on
// holiday, in service (not on holiday).
namespace DriverLists {

enum class Kind { Trasferte, Ferie, Servizio };

struct KindInfo {
    Kind kind;
    QString windowName; // "frmTrasferte"
    QString caption;
    std::string_view flag; // the record's flag field
    QString value; // the flag's text, exactly, that lists a driver
    QString printTitle;
};

const QList<KindInfo> &kinds();
const KindInfo &info(Kind kind);

// The list line of a listed driver, in the window's own format.
const LineLayout &lineLayout(Kind kind);

// Whether the driver belongs to the list: its flag, trimmed, is exactly the
// list's value ("Sì" or "No"); anything else is in neither holiday list.
bool listed(Kind kind, const QByteArray &record);

// The lines of the listed drivers of Conducenti.pro (created empty when
// missing), in the lists' order. A file that cannot be opened gives an empty list.
ListScan lines(Kind kind);

} // namespace DriverLists
