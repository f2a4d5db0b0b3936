#include "sql/tree/NodeChunks.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace velmar {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// A node cut from a chunk would hide a use after free from the sanitizer.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Chunks are aligned to their size, so that a node finds its chunk from its own address.
constexpr std::size_t kChunkSize = std::size_t{64} << 10;
// Larger nodes, which few classes make, come from the heap one by one.
constexpr std::size_t kLargestCut = kChunkSize / 16;

// Where chunks come from and go back to, for all threads. Chunks are carved in order from regions mapped for
// them, so that they lie side by side: the heap would align each by leaving a hole of a chunk's size beside it,
// which the system's huge pages fill. Huge pages are not asked for: the system spends more time making them for a
// long statement's tree than faulting its pages in one by one. Freed chunks are kept with their pages for the next
// trees up to kKeptChunks, so that a statement built, freed and built again, as the query builder does at every
// edit, writes into memory it has; past that their pages go back to the system, those of chunks freed one beside
// the other (a long statement's tree is freed in the order opposite to its making) in one step of up to
// kReleasedRun bytes, and their room is carved again before a new region is mapped. The regions stay mapped: nodes
// freed at exit still count off their chunks.
class ChunkPool {
public:
    void* Take() {
        const std::lock_guard lock(guard_);
        if (!kept_.empty()) return Pop(kept_);
        ReleaseRun();
        if (!released_.empty()) return Pop(released_);
        if (next_ == end_) MapRegion();
        void* chunk = next_;
        // Only a hint: without it the pages are faulted in one by one as the nodes are written.
        if ((reinterpret_cast<std::uintptr_t>(next_) & (kPopulatedSize - 1)) == 0)
            madvise(next_, kPopulatedSize, MADV_POPULATE_WRITE);
        next_ += kChunkSize;
        return chunk;
    }
    void Give(void* chunk) noexcept {
        const std::lock_guard lock(guard_);
        if (kept_.size() < kKeptChunks) {
            try {
                kept_.push_back(chunk);
                return;
            } catch (const std::bad_alloc&) {
                // Without room in the list the chunk is released like one past the bound.
            }
        }
        char* const start = static_cast<char*>(chunk);
        if (start == runEnd_) {
            runEnd_ += kChunkSize;
        } else if (start + kChunkSize == runStart_) {
            runStart_ = start;
        } else {
            ReleaseRun();
            runStart_ = start;
            runEnd_ = start + kChunkSize;
        }
        if (static_cast<std::size_t>(runEnd_ - runStart_) >= kReleasedRun) ReleaseRun();
    }

private:
    static constexpr std::size_t kKeptChunks = (std::size_t{32} << 20) / kChunkSize;
    static constexpr std::size_t kReleasedRun = std::size_t{8} << 20;
    static constexpr std::size_t kRegionSize = std::size_t{64} << 20;
    // A region's pages are asked for this many bytes at a time as its chunks are carved: faulted in one by one,
    // they cost more than the nodes written into them.
    static constexpr std::size_t kPopulatedSize = std::size_t{1} << 20;

    static void* Pop(std::vector<void*>& list) {
        void* chunk = list.back();
        list.pop_back();
        return chunk;
    }
    // The pages of the chunks freed one beside the other past the bound go back to the system; without room in
    // the list a chunk's place is lost, its pages are not.
    void ReleaseRun() noexcept {
        if (runStart_ == runEnd_) return;
        madvise(runStart_, static_cast<std::size_t>(runEnd_ - runStart_), MADV_DONTNEED);
        try {
            for (char* chunk = runStart_; chunk != runEnd_; chunk += kChunkSize) released_.push_back(chunk);
        } catch (const std::bad_alloc&) {}
        runStart_ = runEnd_ = nullptr;
    }
    void MapRegion() {
        // A chunk's size more than the region, so that the region holds whole aligned chunks.
        void* region = mmap(nullptr, kRegionSize + kChunkSize, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (region == MAP_FAILED) throw std::bad_alloc();
        const auto start = (reinterpret_cast<std::uintptr_t>(region) + kChunkSize - 1) & ~(kChunkSize - 1);
        next_ = reinterpret_cast<char*>(start);
        end_ = next_ + kRegionSize;
    }

    std::mutex guard_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::vector<void*> kept_;
    std::vector<void*> released_;
    // The chunks freed past the bound whose pages are still to go back, one beside the other.
    char* runStart_ = nullptr;
    char* runEnd_ = nullptr;
};

ChunkPool& Pool() {
    static ChunkPool& pool = *new ChunkPool;
    return pool;
}

// The head of a chunk: the nodes cut from it and not yet freed, plus kFillerHold while its thread still cuts
// from it. Counting off takes an atomic step, as any thread may free a node, and such a step waits for the
// freeing's stores to land; so the thread cutting from a chunk counts its own cuts and frees apart and settles
// once, when it moves on, and a thread freeing nodes of another chunk counts them and settles when it frees one
// of a third chunk or when a tree's freeing ends.
struct ChunkHead {
    std::atomic<std::size_t> Held;
};
constexpr std::size_t kFillerHold = kChunkSize;
constexpr std::size_t kFirstCut = (sizeof(ChunkHead) + kNodeAlign - 1) / kNodeAlign * kNodeAlign;

// The chunk the thread cuts from, and the nodes cut from it less those the thread freed again. Plain data, as is
// the debt, so that cutting and freeing read them without a test for their construction; the thread's Closer
// settles both when the thread ends.
struct ChunkFill {
    ChunkHead* Chunk;
    char* Next;
    char* End;
    std::size_t Cut;
};
constinit thread_local ChunkFill tFill{};

// The nodes the thread freed lately of one chunk that it does not cut from.
struct ChunkDebt {
    ChunkHead* Chunk;
    std::size_t Freed;
    // The thread's Closer ran: nodes freed from now on are counted off at once.
    bool Gone;
};
constinit thread_local ChunkDebt tDebt{};

void FreeChunk(ChunkHead* chunk) noexcept {
    chunk->~ChunkHead();
    Pool().Give(chunk);
}

void CountOff(ChunkHead* chunk, std::size_t count) noexcept {
    if (chunk->Held.fetch_sub(count, std::memory_order_acq_rel) == count) FreeChunk(chunk);
}

// The thread stops cutting from its chunk: the chunk is freed now if all its nodes are gone, else with its last.
void LeaveChunk() noexcept {
    ChunkHead* chunk = tFill.Chunk;
    if (chunk == nullptr) return;
    const std::size_t release = kFillerHold - tFill.Cut;
    tFill = {};
    CountOff(chunk, release);
}

// A chunk a thread fills at its end (a static object making nodes at exit) is never settled: it stays, as
// such nodes are freed by the program's end.
struct ChunkCloser {
    ~ChunkCloser() {
        SettleNodeRoom();
        tDebt.Gone = true;
        LeaveChunk();
    }
};
thread_local ChunkCloser tChunkCloser;

[[gnu::noinline]] void StartChunk() {
    static_cast<void>(&tChunkCloser);
    void* room = Pool().Take();
    LeaveChunk();
    auto* chunk = ::new (room) ChunkHead{kFillerHold};
    tFill = {chunk, static_cast<char*>(room) + kFirstCut, static_cast<char*>(room) + kChunkSize, 0};
}

[[gnu::noinline]] void OweFrom(ChunkHead* chunk) noexcept {
    // A thread that only frees nodes made on others settles its debt when it ends too.
    static_cast<void>(&tChunkCloser);
    if (tDebt.Gone) {
        CountOff(chunk, 1);
        return;
    }
    SettleNodeRoom();
    tDebt.Chunk = chunk;
    tDebt.Freed = 1;
}

std::size_t Rounded(std::size_t size) { return (size + kNodeAlign - 1) & ~(kNodeAlign - 1); }

} // namespace

void* TakeNodeRoom(std::size_t size) {
    size = Rounded(size);
    if (kSanitized || size > kLargestCut) return ::operator new(size);
    if (static_cast<std::size_t>(tFill.End - tFill.Next) < size) [[unlikely]]
        StartChunk();
    void* node = tFill.Next;
    tFill.Next += size;
    ++tFill.Cut;
    return node;
}

void GiveNodeRoom(void* room, std::size_t size) noexcept {
    if (kSanitized || Rounded(size) > kLargestCut) {
        ::operator delete(room);
        return;
    }
    auto* chunk = reinterpret_cast<ChunkHead*>(reinterpret_cast<std::uintptr_t>(room) & ~(kChunkSize - 1));
    if (chunk == tFill.Chunk)
        --tFill.Cut;
    else if (chunk == tDebt.Chunk)
        ++tDebt.Freed;
    else
        OweFrom(chunk);
}

void SettleNodeRoom() noexcept {
    ChunkHead* chunk = tDebt.Chunk;
    if (chunk == nullptr) return;
    const std::size_t freed = tDebt.Freed;
    tDebt.Chunk = nullptr;
    tDebt.Freed = 0;
    CountOff(chunk, freed);
}

} // namespace velmar
