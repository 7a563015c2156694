#pragma once

#include <QtGlobal>

namespace ProcessMemory {

// Keeps the memory a list, a grid or an export frees for the next one instead
// of handing it back to the system at once. A window over a large archive
// takes tens of megabytes for as long as it is open; given back when it closes,
// the next window gets fresh pages the system must clear and map one by one,
// which on a virtual machine can cost as much as the scan itself. Blocks of up
// to 32 MB come from the reused heap, and the heap is cut back only once more
// than 256 MB of it lies free. Called once, first thing in main().
void keepFreedForReuse();

// Asks the system to back the whole 2 MB pages within [data, data + bytes)
// with large pages where it keeps them. A buffer of hundreds of megabytes,
// written once from end to end, then costs a few hundred page faults instead
// of tens of thousands, each of which clears and maps one small page. Only
// memory not yet written is concerned; a system without large pages ignores it.
void preferLargePages(void *data, qsizetype bytes);

// A buffer of at least `bytes` bytes, not cleared, that a process reads into
// over and over (a scan's block). From a quarter of a large page on it is laid on
// whole large pages, so that a process that reads a large archive once pays
// one page fault for it instead of hundreds.
class ReadBlock
{
public:
    explicit ReadBlock(qsizetype bytes);
    ~ReadBlock();
    Q_DISABLE_COPY_MOVE(ReadBlock)

    char *data() const { return m_data; }

private:
    char *m_data;
};

} // namespace ProcessMemory
