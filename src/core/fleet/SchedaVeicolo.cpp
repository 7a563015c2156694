/*
 * Looks up the caption of a vehicle field and lists the fields Save requires, both from fixed
 * tables.
 */
#include "SchedaVeicolo.h"

namespace SchedaVeicolo {

QString caption(std::string_view field)
{
    // Linear search of kTable by field name; the first match wins. A hidden field matches with an
    // empty caption, and an unknown name falls through to the empty return.
    for (const Field &f : kTable)
        if (f.def.name == field)
            return QString::fromUtf8(f.caption.data(), qsizetype(f.caption.size()));
    return {};
}

const QList<RequiredField> &required()
{
    // A function-local static, built on the first call and shared after. The order of the entries
    // is the order in which Save asks for them.
    static const QList<RequiredField> value {
        { "Tipo", QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il tipo di veicolo.") },
        { "Marca", QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la marca del veicolo.") },
        { "Modello",
            QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il modello del veicolo.") },
        { "Targa", QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la targa del veicolo.") },
    };
    return value;
}

} // namespace SchedaVeicolo
