#include "SchedaConducente.h"

namespace SchedaConducente {

QString caption(std::string_view field)
{
    for (const Field &f : kTable)
        if (f.def.name == field)
            return QString::fromUtf8(f.caption.data(), qsizetype(f.caption.size()));
    return {};
}

} // namespace SchedaConducente
