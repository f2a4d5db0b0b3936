// The engine's memory: way points in chunks of a huge page, the pool of path lists, and the tables of a parse that a
// thread keeps for its next parse.
#include "sql/engine/ParserInternals.h"

#include <algorithm>
#include <cstring>
#include <malloc.h>
#include <utility>

namespace velmar {

namespace {

constexpr std::size_t kKeptChunks = 3;

// Way-point chunks of finished parses on this thread, handed to the next parse so that its way points land
// in memory that is already mapped: up to kKeptChunks as they are, then, from a statement of no more than
// kLazilyKeptTokens tokens, up to kLazilyKeptChunks more released lazily, which a parse takes only once the others
// are taken.
thread_local std::vector<PagedMemory<TacWayPoint>> tFreeChunks;
thread_local std::vector<PagedMemory<TacWayPoint>> tLazyChunks;

// A thread keeps the tables of its last parse for the next one up to the size a statement of this many tokens
// needs (about 1 MB of text; some tens of MB of tables in all), so that ordinary statements parse in memory
// that is mapped already.
constexpr std::size_t kKeptTokens = std::size_t{1} << 18;
// The tables of statements up to this many tokens (about 4 MB of text) are kept as well, what a parse wrote past the
// kept size released lazily: the system takes those pages back only when it runs short of memory, and until then
// the same long statement parsed again does not fault its tables in afresh. Longer statements map their tables
// afresh and give them back when their recognition is done: pages released lazily still count as the program's
// until the system takes them, and the records and the syntax tree of such a statement come after.
constexpr std::size_t kLazilyKeptTokens = std::size_t{1} << 20;
constexpr std::size_t kLazilyKeptChunks = 64;

// Empties the vector and keeps its room, the elements past the kept ones released lazily; a vector with room for more
// than the lazily kept elements is freed. True where it was freed.
template <typename T>
bool TrimTo(std::vector<T>& v, std::size_t kept, std::size_t lazilyKept) {
    if (v.capacity() > lazilyKept) {
        std::vector<T>().swap(v);
        return true;
    }
    ReleaseLazilyPast(v, kept);
    v.clear();
    return false;
}

} // namespace

thread_local std::unique_ptr<TacParserEngine::Workspace> TacParserEngine::tSpareWork;

namespace {

struct FreeBlock {
    void operator()(void* block) const noexcept { ::operator delete(block); }
};
thread_local std::unique_ptr<void, FreeBlock> tSpareEngine;

} // namespace

void* TacParserEngine::operator new(std::size_t size) {
    assert(size == sizeof(TacParserEngine));
    if (void* block = tSpareEngine.release()) return block;
    return ::operator new(size);
}

void TacParserEngine::operator delete(void* block, std::size_t /*size*/) noexcept {
    if (tSpareEngine)
        ::operator delete(block);
    else
        tSpareEngine.reset(block);
}

TacParserEngine::~TacParserEngine() {
    ReleaseRecognition();
    TrimTo(work_.Decisions, 8 * kKeptTokens, 8 * kLazilyKeptTokens);
    if (!tSpareWork || work_.Kinds.capacity() >= tSpareWork->Kinds.capacity()) tSpareWork = std::move(ownWork_);
}

bool TacParserEngine::Workspace::Trim() {
    bool freed = TrimTo(Kinds, kKeptTokens, kLazilyKeptTokens);
    freed |= TrimTo(Stamps, kKeptTokens, kLazilyKeptTokens);
    freed |= TrimTo(RememberedAt, kKeptTokens, kLazilyKeptTokens);
    // Kept mapped for up to 64 productions, lazily for up to 128.
    for (std::vector<std::uint8_t>& table : Memo) freed |= TrimTo(table, kKeptTokens * 16, kLazilyKeptTokens * 32);
    if (Results.size() > kKeptTokens / 8) {
        Results.Release();
        freed = true;
    }
    freed |= TrimTo(Ends, kKeptTokens / 8, kLazilyKeptTokens / 8);
    return freed;
}

// The way points go back to the thread's pools, and the tables beyond the kept size are released lazily or freed.
void TacParserEngine::ReleaseRecognition() {
    bool freed = false;
    const bool longer = static_cast<std::size_t>(scanner_.GetTokenCount()) > kLazilyKeptTokens;
    for (auto& chunk : chunks_) {
        if (tFreeChunks.size() < kKeptChunks) {
            tFreeChunks.push_back(std::move(chunk));
        } else if (!longer && tLazyChunks.size() < kLazilyKeptChunks) {
            ReleaseLazily(chunk.get(), kHugePageSize);
            tLazyChunks.push_back(std::move(chunk));
        } else {
            freed = true;
        }
    }
    chunks_.clear();
    chunkUsed_ = 0;
    kinds_ = {};
    freed |= work_.Trim();
    // The chunks and the memo's results lie in the heap among other blocks, where the pages of freed ones
    // stay mapped until the heap is trimmed.
    if (freed) malloc_trim(0);
}

void TacParserEngine::StartChunk() {
    std::vector<PagedMemory<TacWayPoint>>& pool = tFreeChunks.empty() ? tLazyChunks : tFreeChunks;
    if (pool.empty()) {
        chunks_.emplace_back(static_cast<TacWayPoint*>(AllocatePaged(kHugePageSize)));
    } else {
        chunks_.push_back(std::move(pool.back()));
        pool.pop_back();
    }
    chunkUsed_ = 0;
}

TacWayPoint* TacParserEngine::NewMarker(TacWayPoint* parent, int marker) {
    TacWayPoint* point = NewWayPoint(parent);
    ++wayPointCount_;
    point->Marked = true;
    point->End = TacWayPoint::kMarkerBytes;
    static_assert(sizeof marker == TacWayPoint::kMarkerBytes);
    std::memcpy(point->Bytes, &marker, sizeof marker);
    return point;
}

// A decision too large for a byte becomes a marker; one after a full or closed way point starts a new one.
TacWayPoint* TacParserEngine::ExtendElsewhere(TacWayPoint* path, int decision) {
    if (decision > UINT8_MAX) return NewMarker(path, decision);
    ++wayPointCount_;
    TacWayPoint* point = NewWayPoint(path);
    point->Bytes[point->End++] = static_cast<std::uint8_t>(decision);
    return point;
}

TacWayPoint* TacParserEngine::NewSplice(TacWayPoint* caller, std::size_t end) {
    TacWayPoint* point = NewMarker(caller, kFirstSplice - static_cast<int>(end));
    point->TokenIndex = work_.Ends[end]->TokenIndex;
    return point;
}

} // namespace velmar
