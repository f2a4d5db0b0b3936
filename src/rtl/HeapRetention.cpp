#include "rtl/HeapRetention.h"

#include <malloc.h>

namespace velmar {

void KeepFreedHeapPages() {
    // Only a hint: where the heap does not take it, it works as before.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

} // namespace velmar
