#include "ProcessMemory.h"

#include <malloc.h>

namespace ProcessMemory {

void keepFreedForReuse()
{
    // 32 MB is the largest threshold the C library accepts; setting both also
    // stops it from moving them on its own as blocks are freed.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

} // namespace ProcessMemory
