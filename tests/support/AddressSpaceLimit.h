#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace velmar::test {

// Caps the address space of the process at what it has mapped now and the given bytes more, so that mappings
// beyond that fail from then on. Meant for a child process of a death test: the cap stays for the process's life.
inline void LimitAddressSpaceTo(std::size_t moreBytes) {
    unsigned long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    const rlimit limit{pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + moreBytes, RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
}

} // namespace velmar::test
