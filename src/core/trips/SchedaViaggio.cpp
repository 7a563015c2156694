/*
 * Holds the four fields a trip must have before Save stores it, each paired with the Italian
 * warning that names it; the list is built once and returned by reference.
 */
#include "SchedaViaggio.h"

namespace SchedaViaggio {

const QList<RequiredField> &required()
{
    // Built on the first call and shared by every later caller, so each caller sees the same list
    // in the same order.
    static const QList<RequiredField> value {
        { "DataPartenza",
            QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data di partenza.") },
        { "Veicolo",
            QStringLiteral(
                "Attenzione: per salvare la scheda è necessario indicare la marca e il modello di veicolo.") },
        { "Luogo",
            QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il luogo di destinazione.") },
        { "Targa", QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la targa del veicolo.") },
    };
    return value;
}

} // namespace SchedaViaggio
