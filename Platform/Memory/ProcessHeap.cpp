/*
 * Sets the fixed mmap threshold on glibc builds; elsewhere install() compiles to nothing.
 */
#include "Platform/Memory/ProcessHeap.h"

#include <cstdlib> // defines __GLIBC__ with glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ProcessHeap::install()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, MmapThreshold);
#endif
}
