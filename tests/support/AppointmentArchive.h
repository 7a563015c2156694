#pragma once

#include "framework/RecordFile.h"
#include "framework/Text.h"
#include "scheduler/SchedaScadenza.h"

#include <QMap>
#include <QString>

// Appointments for the tests of the scheduler's windows and lists: each one
// given by the fields that matter to the test; Anno, Ora and the flags follow
// from the others unless given.
using AppointmentFields = QMap<QString, QString>;

inline QByteArray appointmentBytes(const AppointmentFields &fields)
{
    auto record = SchedaScadenza::make();
    const QString data = fields.value(QStringLiteral("Data"));
    record.put("Giorno", data.left(2));
    if (data.size() == 10) {
        const int month = data.mid(3, 2).toInt();
        record.put("Mese", Text::monthNames().value(month - 1));
        record.put("Anno", data.mid(6, 4));
    }
    const QString time = fields.value(QStringLiteral("Ora"), QStringLiteral("09:00"));
    record.put("OreApp", time.left(2));
    record.put("MinutiApp", time.mid(3, 2));
    record.put("Ora", time);
    record.put("Avviso", QStringLiteral("7"));
    record.put("Costo", QStringLiteral("0,00"));
    record.put("DaConfermare", QStringLiteral("No"));
    record.put("Effettuata", QStringLiteral("No"));
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        record.put(it.key().toStdString(), it.value());
    return record.bytes();
}

// Appends the appointments to the year file at `path`.
inline void addAppointments(const QString &path, const QList<AppointmentFields> &appointments)
{
    const RecordFile file = SchedaScadenza::fileAt(path);
    for (const AppointmentFields &fields : appointments)
        file.append(appointmentBytes(fields));
}
