#pragma once

namespace ProcessMemory {

// Keeps the memory a list, a grid or an export frees for the next one instead
// of handing it back to the system at once. A window over a large archive
// takes tens of megabytes for as long as it is open; given back when it closes,
// the next window gets fresh pages the system must clear and map one by one,
// which on a virtual machine can cost as much as the scan itself. Blocks of up
// to 32 MB come from the reused heap, and the heap is cut back only once more
// than 256 MB of it lies free. Called once, first thing in main().
void keepFreedForReuse();

} // namespace ProcessMemory
