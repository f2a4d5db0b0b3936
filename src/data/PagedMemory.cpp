#include "data/PagedMemory.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace velmar {

void FreePagedMemory::operator()(void* memory) const { std::free(memory); }

void* AllocatePaged(std::size_t bytes) {
    void* memory = nullptr;
    if (bytes >= kHugePageSize) {
        const std::size_t rounded = (bytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
        memory = std::aligned_alloc(kHugePageSize, rounded);
        if (memory) AdviseHugePages(memory, rounded);
    } else {
        memory = std::malloc(bytes);
    }
    if (!memory) throw std::bad_alloc();
    return memory;
}

void AdviseHugePages(const void* memory, std::size_t bytes) {
    if (bytes < kHugePageSize) return;
    const auto from = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = (from + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
    const std::uintptr_t end = (from + bytes) / kHugePageSize * kHugePageSize;
    // Only a hint: without huge pages the memory works the same.
    if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void ReleaseLazily(void* memory, std::size_t bytes) {
    const auto from = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = (from + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
    const std::uintptr_t end = (from + bytes) / kHugePageSize * kHugePageSize;
    // Only a hint as well: where the system cannot free lazily, the memory stays as it was.
    if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_FREE);
}

} // namespace velmar
