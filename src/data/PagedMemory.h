#pragma once

#include <cstddef>
#include <memory>

namespace velmar {

// Memory for the large arrays a dataset keeps, not zeroed. A piece of kHugePageSize bytes or more starts
// on a huge-page boundary and asks for huge pages: faulting in a large store page by page costs more
// than filling it.
constexpr std::size_t kHugePageSize = 2 * 1024 * 1024;

struct FreePagedMemory {
    void operator()(void* memory) const;
};
template <class T>
using PagedMemory = std::unique_ptr<T[], FreePagedMemory>;

// Raises std::bad_alloc when there is no memory.
void* AllocatePaged(std::size_t bytes);

// Asks for huge pages for the whole huge pages within the bytes at memory, before they are first written: a hint
// that changes nothing of the memory's use.
void AdviseHugePages(const void* memory, std::size_t bytes);

// Gives the whole pages within the bytes at memory back to the system lazily: their contents are lost, but they stay
// mapped until the system runs short of memory, so that memory written again soon is not faulted in afresh.
void ReleaseLazily(void* memory, std::size_t bytes);

// The elements of a vector or string past the first kept ones, released lazily. Its room past its end is left alone:
// a container that is filled from the start and released so after each use released that room when it was last
// written.
template <class Container>
void ReleaseLazilyPast(Container& container, std::size_t kept) {
    if (container.size() > kept)
        ReleaseLazily(container.data() + kept, (container.size() - kept) * sizeof(*container.data()));
}

// Room for count elements in a vector or string, asked for in huge pages where it is large: a long array faulted in
// page by page can cost more than the work that fills it. Room the container has was asked for when it was made.
template <class Container>
void ReserveInHugePages(Container& container, std::size_t count) {
    if (count <= container.capacity()) return;
    container.reserve(count);
    AdviseHugePages(container.data(), container.capacity() * sizeof(*container.data()));
}

template <class T>
PagedMemory<T> MakePaged(std::size_t count) {
    return PagedMemory<T>(static_cast<T*>(AllocatePaged(count * sizeof(T))));
}

} // namespace velmar
