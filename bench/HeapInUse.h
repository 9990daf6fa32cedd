#pragma once
// The heap the process has in use now, in MiB: before and after a piece of work, what that
// work keeps.

#include <malloc.h>

inline double HeapMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}
