#include "ProcessMemory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace ProcessMemory {

void keepFreedForReuse()
{
    // 32 MB is the largest threshold the C library accepts; setting both also
    // stops it from moving them on its own as blocks are freed.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

namespace {

constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;

} // namespace

void preferLargePages(void *data, qsizetype bytes)
{
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (start + std::uintptr_t(std::max<qsizetype>(bytes, 0))) & ~(kLargePage - 1);
    // Advice only: where it is refused the pages are small, as before.
    if (end > first)
        (void)madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
}

ReadBlock::ReadBlock(qsizetype bytes)
{
    const auto size = std::uintptr_t(std::max<qsizetype>(bytes, 1));
    if (size < kLargePage / 4) {
        m_data = static_cast<char *>(std::malloc(size));
    } else {
        const std::uintptr_t whole = (size + kLargePage - 1) & ~(kLargePage - 1);
        m_data = static_cast<char *>(std::aligned_alloc(kLargePage, whole));
        if (m_data)
            preferLargePages(m_data, qsizetype(whole));
    }
    if (!m_data)
        throw std::bad_alloc();
}

ReadBlock::~ReadBlock() { std::free(m_data); }

} // namespace ProcessMemory
