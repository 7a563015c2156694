/*
 * Supplies the driver record's captions by field name and the fields Save requires, each with the
 * warning shown when it is empty.
 */
#include "SchedaConducente.h"

namespace SchedaConducente {

QString caption(std::string_view field)
{
    // Linear search over the 34 entries. Hidden fields carry an empty caption, so they give an
    // empty string, just as unknown names do.
    for (const Field &f : kTable)
        if (f.def.name == field)
            return QString::fromUtf8(f.caption.data(), qsizetype(f.caption.size()));
    return {};
}

const QList<RequiredField> &required()
{
    // Save asks for these in this order: the name first, then make, model and plate; the list is
    // built once.
    static const QList<RequiredField> value {
        { "Conducente",
            QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome del conducente.") },
        { "Marca",
            QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la marca del veicolo abbinato "
                           "al conducente.") },
        { "Modello",
            QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il modello del veicolo "
                           "abbinato al conducente.") },
        { "Targa",
            QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la targa del veicolo abbinato "
                           "al conducente.") },
    };
    return value;
}

} // namespace SchedaConducente
