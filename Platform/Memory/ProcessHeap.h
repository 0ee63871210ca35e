#pragma once

/// How this process's heap hands memory back to the system (glibc's allocator; elsewhere these
/// do nothing).
///
/// By default glibc raises its mmap threshold, up to 32 MB, each time a large mapped block is
/// freed, so after the first photo every buffer below that (previews, crops, encoded files,
/// OpenCV's work) comes from the heap's arenas, whose free pages it keeps. install() fixes the
/// threshold at 256 KB instead: every photo-sized buffer is a mapping of its own, back with the
/// system as it is freed, and the arenas only hold small blocks. Not lower: Mesa's software
/// OpenGL driver takes and frees some 130 blocks of 143 KB for each context it makes, each then a
/// mapping made, zeroed page by page and dropped (60 ms more to the first frame at 128 KB).
namespace ProcessHeap {

/// The fixed mmap threshold, in bytes.
constexpr int MmapThreshold = 256 * 1024;

/// Fixes the mmap threshold at MmapThreshold. Call once at start-up, before any thread starts.
void install();

} // namespace ProcessHeap
