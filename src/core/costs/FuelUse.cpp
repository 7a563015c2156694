#include "FuelUse.h"

#include "CostSummary.h"

#include "framework/ProgramFolder.h"
#include "framework/RawField.h"
#include "framework/RecordFile.h"
#include "framework/Text.h"
#include "trips/SchedaViaggio.h"

#include <QHash>

#include <algorithm>

namespace FuelUse {

std::optional<double> Vehicle::litresPer100Km() const
{
    if (kilometres <= 0)
        return std::nullopt;
    return litres * 100.0 / kilometres;
}

std::optional<double> Vehicle::costPerKm() const
{
    if (kilometres <= 0)
        return std::nullopt;
    return cost / kilometres;
}

Report byVehicle(const RecordFile &trips, const QDate &from, const QDate &to)
{
    auto slot = [](std::string_view name) { return fieldSlot(SchedaViaggio::kFields, name); };
    const FieldSlot departure = slot("DataPartenza");
    const FieldSlot plate = slot("Targa");
    const FieldSlot vehicle = slot("Veicolo");
    const FieldSlot litres = slot("LitriTot");
    const FieldSlot kilometres = slot("KmPercorsi");
    const FieldSlot cost = slot("ImportoTot");
    const FieldSlot inProgress = slot("InCorso");
    const int first = RawField::dateKey(from);
    const int last = RawField::dateKey(to);

    Report report;
    QHash<QString, qsizetype> byPlate;
    report.tally = trips.scan([&](qint64, const QByteArray &bytes) {
        const char *record = bytes.constData();
        const auto departed = RawField::dateKey(RawField::text(record, departure));
        if (!departed)
            return RecordFile::Step::Unreadable;
        if (*departed < first || *departed > last)
            return RecordFile::Step::Next;
        const auto l = RawField::number(RawField::text(record, litres));
        const auto km = RawField::number(RawField::text(record, kilometres));
        const auto c = RawField::number(RawField::text(record, cost));
        if (!l || !km || !c)
            return RecordFile::Step::Unreadable;
        const QString name = plate.read(bytes);
        const QString key = Text::upperAscii(name);
        auto it = byPlate.find(key);
        if (it == byPlate.end()) {
            it = byPlate.insert(key, report.vehicles.size());
            report.vehicles.append({ name, {}, 0, 0, 0, 0 });
        }
        Vehicle &v = report.vehicles[*it];
        v.vehicle = vehicle.read(bytes);
        ++v.trips;
        // As in the cost summary: a trip under way or with a negative distance adds no kilometres.
        if (CostSummary::kmCount(RawField::text(record, inProgress), *km) == CostSummary::KmCount::Counted)
            v.kilometres += *km;
        v.litres += *l;
        v.cost += *c;
        return RecordFile::Step::Next;
    });
    std::stable_sort(report.vehicles.begin(), report.vehicles.end(),
        [](const Vehicle &a, const Vehicle &b) { return Text::compareFolded(a.plate, b.plate) < 0; });
    return report;
}

Report byVehicle(const QDate &from, const QDate &to)
{
    const RecordFile trips(ProgramFolder::file(QString::fromLatin1(SchedaViaggio::kFileName)), SchedaViaggio::kSize);
    return byVehicle(trips, from, to);
}

} // namespace FuelUse
