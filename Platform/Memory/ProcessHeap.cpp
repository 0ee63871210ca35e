#include "Platform/Memory/ProcessHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ProcessHeap::install()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, MmapThreshold);
#endif
}

void ProcessHeap::releaseFreePages()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
