#pragma once

#include <sys/resource.h>

namespace velmar::test {

// The pages this thread has faulted in without reading a file: memory handed back to the system and written again
// is faulted in afresh, memory kept is not.
inline long MinorFaultsOfThisThread() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

} // namespace velmar::test
