#include "rtl/HeapRetention.h"
#include "support/MinorFaults.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace velmar {
namespace {

// Blocks of 64 KiB, some 8 MiB in all, written through and freed again; the pages faulted in while doing so.
long FaultsOfBlocksMadeAndFreed() {
    const long before = test::MinorFaultsOfThisThread();
    std::vector<char*> blocks;
    blocks.reserve(128);
    for (int i = 0; i < 128; ++i) {
        auto* block = static_cast<char*>(std::malloc(64 << 10));
        if (block == nullptr) std::_Exit(3);
        for (int at = 0; at < (64 << 10); at += 4096) static_cast<volatile char*>(block)[at] = 1;
        blocks.push_back(block);
    }
    for (char* block : blocks) std::free(block);
    return test::MinorFaultsOfThisThread() - before;
}

// The faults of the second of two rounds, in a child process, as the setting is the whole process's: the heap set
// back to its defaults (which it changes by itself as blocks come and go), then told to keep its freed pages or not.
long FaultsOfSecondRound(bool keep) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        mallopt(M_MMAP_THRESHOLD, 128 << 10);
        mallopt(M_TRIM_THRESHOLD, 128 << 10);
        if (keep) KeepFreedHeapPages();
        FaultsOfBlocksMadeAndFreed();
        const long faults = FaultsOfBlocksMadeAndFreed();
        const bool written = write(pipeEnds[1], &faults, sizeof faults) == sizeof faults;
        _exit(written ? 0 : 1);
    }
    long faults = -1;
    if (read(pipeEnds[0], &faults, sizeof faults) != sizeof faults) faults = -1;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    int status = 0;
    waitpid(child, &status, 0);
    return faults;
}

// Blocks made and freed again, as the syntax trees and statistics of the query builder are at every edit, find the
// heap's pages still there the next time: some 8 MiB freed at the top of the heap would otherwise go back to the
// system and be faulted in again.
TEST(HeapRetentionTest, FreedBlocksLeaveTheirPagesForTheNext) {
    const long pages = (128L * (64 << 10)) / 4096;
    const long kept = FaultsOfSecondRound(true);
    ASSERT_GE(kept, 0);
    EXPECT_LT(kept, pages / 10) << "of " << pages << " pages";
    // Without it the heap hands them back: the check above can tell the two apart.
    EXPECT_GT(FaultsOfSecondRound(false), pages / 2);
}

} // namespace
} // namespace velmar
