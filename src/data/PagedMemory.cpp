#include "data/PagedMemory.h"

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
        // Only a hint: without huge pages the memory works the same.
        if (memory) madvise(memory, rounded, MADV_HUGEPAGE);
    } else {
        memory = std::malloc(bytes);
    }
    if (!memory) throw std::bad_alloc();
    return memory;
}

} // namespace velmar
