#include "sql/BaseParser.h"

#include <malloc.h>

#include "rtl/Format.h"
#include "rtl/Unicode.h"
#include "sql/KeywordText.h"
#include "sql/SQLError.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include <utility>

namespace velmar {

namespace {

// A chunk of way points takes one huge page, asked for whole: the way points fill it but for a few bytes, and a
// block of just their size would be less than a huge page and get small ones.
constexpr std::size_t kChunkSize = kHugePageSize / sizeof(TacWayPoint);
constexpr std::size_t kKeptChunks = 3;

// Way-point chunks of finished parses on this thread, handed to the next parse so that its way points land
// in memory that is already mapped: up to kKeptChunks as they are, then up to kLazilyKeptChunks more released
// lazily, which a parse takes only once the others are taken.
thread_local std::vector<PagedMemory<TacWayPoint>> tFreeChunks;
thread_local std::vector<PagedMemory<TacWayPoint>> tLazyChunks;

[[maybe_unused]] bool OnePathPerTokenIndex(const std::vector<TacWayPoint*>& paths) {
    std::vector<int> indexes;
    for (const TacWayPoint* p : paths) indexes.push_back(p->TokenIndex);
    std::sort(indexes.begin(), indexes.end());
    return std::adjacent_find(indexes.begin(), indexes.end()) == indexes.end();
}

constexpr unsigned FlagBit(TacParserFlag flag) { return 1u << static_cast<unsigned>(flag); }

constexpr unsigned kMemoStateBits = 2;
constexpr unsigned kEntriesPerByte = 8 / kMemoStateBits;

// A thread keeps the tables of its last parse for the next one up to the size a statement of this many tokens
// needs (about 1 MB of text; some tens of MB of tables in all), so that ordinary statements parse in memory
// that is mapped already.
constexpr std::size_t kKeptTokens = std::size_t{1} << 18;
// The tables of statements up to this many tokens (about 16 MB of text) are kept as well, what a parse wrote past the
// kept size released lazily: the system takes those pages back only when it runs short of memory, and until then
// the same long statement parsed again does not fault its tables in afresh. Longer statements map their tables
// afresh and give them back when done.
constexpr std::size_t kLazilyKeptTokens = std::size_t{1} << 22;
constexpr std::size_t kLazilyKeptChunks = 64;

// Whether LeavesAtOnce decides for the paths before an option or repetition whose body has the guard: a lone path
// and a guard that looks at the next token's kind alone.
bool LooksAtOnce(bool leaveAtOnce, const TacGuard& guard, const std::vector<TacWayPoint*>& paths) {
    return leaveAtOnce && paths.size() == 1 && guard.NextKindOnly && guard.HasKeep;
}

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

// Folds a value into a hash of the parts of a level.
std::uint64_t Mixed(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * 0x100000001B3u + 0x9E3779B97F4A7C15u;
}

// The key of a level's part after: the part before it follows and the two kinds after the inner operand.
std::uint64_t AfterKey(std::uint64_t beforeHash, std::span<const int> kinds, int end) {
    const auto at = static_cast<std::size_t>(end);
    const std::uint64_t key =
        Mixed(Mixed(beforeHash, static_cast<std::uint32_t>(kinds[at + 1])), static_cast<std::uint32_t>(kinds[at + 2]));
    return key == 0 ? 1 : key;
}

} // namespace

thread_local std::unique_ptr<TacBaseParser::Workspace> TacBaseParser::tSpareWork;

// A path list borrowed from the parser's pool for the length of one construct.
class TacBaseParser::ListLease {
public:
    explicit ListLease(TacBaseParser& parser) : parser_(parser), list_(parser.AcquireList()) {}
    ~ListLease() { parser_.ReleaseList(list_); }
    ListLease(const ListLease&) = delete;
    ListLease& operator=(const ListLease&) = delete;
    PathList& operator*() const { return *list_; }

private:
    TacBaseParser& parser_;
    PathList* list_;
};

TacBaseParser::TacBaseParser(const TacGrammar& grammar, const TacBaseScanner& scanner)
    : grammar_(grammar), scanner_(scanner),
      ownWork_(tSpareWork ? std::move(tSpareWork) : std::make_unique<Workspace>()), work_(*ownWork_) {
    if (!grammar.Problems().empty())
        throw EInvalidOperation("The grammar " + grammar.Name() + " has faults: " + grammar.Problems().front());
    textGuarded_ = !grammar.TextListNames().empty() || !grammar.GuardTexts().empty();
    if (work_.TextLists.size() != grammar.TextListNames().size()) work_.ListFirstsFound = false;
    work_.TextLists.resize(grammar.TextListNames().size());
    work_.TextListFilled.assign(grammar.TextListNames().size(), false);
}

void TacBaseParser::SetTextList(std::string_view name, const std::vector<std::u16string>& texts) {
    const std::vector<std::string>& names = grammar_.TextListNames();
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return;
    const auto index = static_cast<std::size_t>(it - names.begin());
    // A parser is made for every statement, mostly with the lists the last one had. The texts are a few characters
    // each, where a call of memcmp per text would cost more than the loop.
    const auto same = [](const std::u16string& a, const std::u16string& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t k = 0; k < a.size(); ++k)
            if (a[k] != b[k]) return false;
        return true;
    };
    if (std::vector<std::u16string>& list = work_.TextLists[index]; !std::ranges::equal(list, texts, same)) {
        list.assign(texts.begin(), texts.end());
        work_.ListFirstsFound = false;
    }
    work_.TextListFilled[index] = true;
}

// An empty list would let every text through the guard, so a list nobody filled stops the parse instead.
void TacBaseParser::RequireTextLists() const {
    for (std::size_t i = 0; i < work_.TextListFilled.size(); ++i)
        if (!work_.TextListFilled[i])
            throw EInvalidOperation("The grammar " + grammar_.Name() + " names the token-text list " +
                                    grammar_.TextListNames()[i] + ", which the parser was not given");
}

TacBaseParser::~TacBaseParser() {
    ReleaseRecognition();
    TrimTo(work_.Decisions, 8 * kKeptTokens, 8 * kLazilyKeptTokens);
    if (!tSpareWork || work_.Kinds.capacity() >= tSpareWork->Kinds.capacity()) tSpareWork = std::move(ownWork_);
}

bool TacBaseParser::Workspace::Trim() {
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
void TacBaseParser::ReleaseRecognition() {
    bool freed = false;
    for (auto& chunk : chunks_) {
        if (tFreeChunks.size() < kKeptChunks) {
            tFreeChunks.push_back(std::move(chunk));
        } else if (tLazyChunks.size() < kLazilyKeptChunks) {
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

void TacBaseParser::StartChunk() {
    std::vector<PagedMemory<TacWayPoint>>& pool = tFreeChunks.empty() ? tLazyChunks : tFreeChunks;
    if (pool.empty()) {
        chunks_.emplace_back(static_cast<TacWayPoint*>(AllocatePaged(kHugePageSize)));
    } else {
        chunks_.push_back(std::move(pool.back()));
        pool.pop_back();
    }
    chunkUsed_ = 0;
}

TacWayPoint* TacBaseParser::NewSlot() {
    if (chunks_.empty() || chunkUsed_ == kChunkSize) StartChunk();
    return &chunks_.back()[chunkUsed_++];
}

TacWayPoint* TacBaseParser::NewWayPoint(TacWayPoint* parent) {
    TacWayPoint* point = NewSlot();
    point->Parent = parent;
    point->TokenIndex = parent ? parent->TokenIndex : -1;
    point->Marked = false;
    point->End = 0;
    if (parent) parent->End |= TacWayPoint::kClosed;
    return point;
}

TacWayPoint* TacBaseParser::NewMarker(TacWayPoint* parent, int marker) {
    TacWayPoint* point = NewWayPoint(parent);
    ++wayPointCount_;
    point->Marked = true;
    point->End = TacWayPoint::kMarkerBytes;
    static_assert(sizeof marker == TacWayPoint::kMarkerBytes);
    std::memcpy(point->Bytes, &marker, sizeof marker);
    return point;
}

int TacBaseParser::MarkerOf(const TacWayPoint* point) {
    int marker = 0;
    std::memcpy(&marker, point->Bytes, sizeof marker);
    return marker;
}

// A decision too large for a byte becomes a marker; one after a full or closed way point starts a new one.
TacWayPoint* TacBaseParser::ExtendElsewhere(TacWayPoint* path, int decision) {
    if (decision > UINT8_MAX) return NewMarker(path, decision);
    ++wayPointCount_;
    TacWayPoint* point = NewWayPoint(path);
    point->Bytes[point->End++] = static_cast<std::uint8_t>(decision);
    return point;
}

TacWayPoint* TacBaseParser::ExtendWith(TacWayPoint* path, std::span<const std::uint8_t> decisions) {
    const std::size_t count = decisions.size();
    for (std::size_t d = 0; d < count;) {
        if (path->End >= TacWayPoint::kBytes) path = NewWayPoint(path);
        const std::size_t room = std::min<std::size_t>(count - d, TacWayPoint::kBytes - path->End);
        std::memcpy(path->Bytes + path->End, decisions.data() + d, room);
        path->End = static_cast<std::uint8_t>(path->End + room);
        d += room;
    }
    wayPointCount_ += count;
    return path;
}

// A copy of the path's last way point continues as the path did so far and leaves the path open to the next
// decisions in place; a full way point takes no more decisions, so its fork is a child.
TacWayPoint* TacBaseParser::NewFork(TacWayPoint* path) {
    if (RunEnd(path) == TacWayPoint::kBytes) return NewWayPoint(path);
    TacWayPoint* point = NewSlot();
    *point = *path;
    point->End = static_cast<std::uint8_t>(RunEnd(path));
    return point;
}

TacWayPoint* TacBaseParser::NewSplice(TacWayPoint* caller, std::size_t end) {
    TacWayPoint* point = NewMarker(caller, kFirstSplice - static_cast<int>(end));
    point->TokenIndex = work_.Ends[end]->TokenIndex;
    return point;
}

// Leases end in the reverse order of their start, so the lists form a stack.
TacBaseParser::PathList* TacBaseParser::AcquireList() {
    if (listsLent_ == work_.Lists.size()) work_.Lists.push_back(std::make_unique<PathList>());
    return work_.Lists[listsLent_++].get();
}

void TacBaseParser::ReleaseList(PathList* list) {
    list->clear();
    --listsLent_;
}

// A plain compaction: the lists hold one path most of the time, where the unrolled search of
// std::remove_if costs more than the test itself.
void TacBaseParser::KeepIf(PathList& paths, auto predicate) {
    auto kept = paths.begin();
    for (TacWayPoint* p : paths)
        if (predicate(p)) *kept++ = p;
    paths.erase(kept, paths.end());
}

void TacBaseParser::Expect(PathList& paths, int kind) {
    const auto takes = [&](TacWayPoint* p) {
        int index = ++p->TokenIndex;
        if (KindAt(index) != kind) return false;
        furthestTokenIndex_ = std::max(furthestTokenIndex_, index);
        return true;
    };
    // Most tokens are taken by a single path.
    if (paths.size() == 1) {
        peakPaths_ = std::max<std::size_t>(peakPaths_, 1);
        if (!takes(paths.front())) paths.clear();
        return;
    }
    if (paths.empty()) return;
    peakPaths_ = std::max(peakPaths_, paths.size());
    KeepIf(paths, takes);
}

bool TacBaseParser::ConditionsHold(const TacGuard& guard) const {
    const bool full = (flags_ & FlagBit(TacParserFlag::FullCondition)) != 0;
    const bool leftOperand = (flags_ & FlagBit(TacParserFlag::ConditionLeftOperand)) != 0;
    if ((guard.IfNotFullCondition && full) || (guard.IfConditionLeftOperand && !leftOperand) ||
        (guard.UnlessDenyIntoClause && DenyIntoClause))
        return false;
    switch (guard.Version) {
    case TacGuard::VersionTest::None: return true;
    case TacGuard::VersionTest::Greater: return ServerVersionNumber > guard.VersionNumber;
    case TacGuard::VersionTest::GreaterOrEqual: return ServerVersionNumber >= guard.VersionNumber;
    case TacGuard::VersionTest::LessOrEqual: return ServerVersionNumber <= guard.VersionNumber;
    case TacGuard::VersionTest::Less: return ServerVersionNumber < guard.VersionNumber;
    }
    return true;
}

bool TacBaseParser::PathPasses(const TacGuard& guard, const TacWayPoint* path) const {
    int next = KindAt(path->TokenIndex + 1);
    if (guard.HasKeep && !guard.Keep.Contains(next)) return false;
    if (guard.HasDropNext && guard.DropNext.Contains(next)) return false;
    if (guard.HasDropSecond && guard.DropSecond.Contains(KindAt(path->TokenIndex + 2))) return false;
    if (guard.DropNextText.empty() && guard.DropNextTextLists.empty()) return true;
    if (!KindCarriesNamedText(next)) return true;
    ++unkeyedLooks_;
    const std::u16string_view text = scanner_.GetToken(path->TokenIndex + 1).Text;
    const auto named = [&](const std::u16string& t) { return KeywordSameText(text, t); };
    if (std::ranges::any_of(guard.DropNextText, named)) return false;
    return std::ranges::none_of(guard.DropNextTextLists, [&](int list) {
        return std::ranges::any_of(work_.TextLists[static_cast<std::size_t>(list)], named);
    });
}

// The first look of a parse marks every kind in one pass over the tokens: 2 where a token of the kind carries a
// named text, else 1. A text whose first character begins no named text is not compared further. A token past the
// end of the list is the end token, whose kind KindAt gives as 0.
bool TacBaseParser::LookUpNamedText(int kind) const {
    if (work_.NamedTextKinds.empty()) {
        const auto note = [](std::array<std::uint64_t, 2>& into, bool& other) {
            return [&](const std::u16string& t) {
                const char16_t first = t.empty() ? u'\0' : KeywordLowerChar(t.front());
                if (first < 128)
                    into[first >> 6] |= std::uint64_t{1} << (first & 63);
                else
                    other = true;
            };
        };
        if (!work_.ListFirstsFound) {
            work_.ListFirsts = {};
            work_.OtherListFirsts = false;
            for (const std::vector<std::u16string>& list : work_.TextLists)
                std::ranges::for_each(list, note(work_.ListFirsts, work_.OtherListFirsts));
            work_.ListFirstsFound = true;
        }
        // The first characters of the named texts below 128, and whether one begins otherwise.
        std::array<std::uint64_t, 2> firsts = work_.ListFirsts;
        bool otherFirsts = work_.OtherListFirsts;
        std::ranges::for_each(grammar_.GuardTexts(), note(firsts, otherFirsts));
        const auto named = [&](std::u16string_view text) {
            const char16_t first = text.empty() ? u'\0' : KeywordLowerChar(text.front());
            if (first < 128 ? (firsts[first >> 6] >> (first & 63) & 1) == 0 : !otherFirsts) return false;
            const auto same = [&](const std::u16string& t) { return KeywordSameText(text, t); };
            return std::ranges::any_of(grammar_.GuardTexts(), same) ||
                   std::ranges::any_of(work_.TextLists,
                                       [&](const auto& list) { return std::ranges::any_of(list, same); });
        };
        const std::vector<TacToken>& tokens = scanner_.Tokens();
        int last = 0;
        for (const TacToken& token : tokens) last = std::max(last, token.Kind);
        work_.NamedTextKinds.assign(static_cast<std::size_t>(last) + 1, 1);
        for (const TacToken& token : tokens) {
            std::uint8_t& state = work_.NamedTextKinds[static_cast<std::size_t>(token.Kind)];
            if (state == 1 && named(token.Text)) state = 2;
        }
        if (named(scanner_.GetToken(static_cast<int>(tokens.size())).Text)) work_.NamedTextKinds[0] = 2;
    }
    const auto at = static_cast<std::size_t>(kind);
    return at < work_.NamedTextKinds.size() && work_.NamedTextKinds[at] == 2;
}

bool TacBaseParser::ApplyGuard(const TacGuard& guard, PathList& paths) const {
    if (guard.NextKindOnly) {
        if (guard.HasKeep)
            KeepIf(paths, [&](TacWayPoint* p) { return guard.Keep.Contains(KindAt(p->TokenIndex + 1)); });
        return !paths.empty();
    }
    if (!ConditionsHold(guard)) {
        paths.clear();
        return false;
    }
    KeepIf(paths, [&](TacWayPoint* p) { return PathPasses(guard, p); });
    return !paths.empty();
}

void TacBaseParser::RecordDecision(PathList& paths, int decision) {
    for (TacWayPoint*& p : paths) p = Extend(p, decision);
}

void TacBaseParser::ForkInto(PathList& target, const PathList& source, int decision, const TacKindSet* next) {
    for (TacWayPoint* p : source) {
        if (!next || next->Contains(KindAt(p->TokenIndex + 1))) {
            BreakWatch();
            target.push_back(Extend(NewFork(p), decision));
        } else {
            NoteDroppedExit();
        }
    }
}

// A path left out after an option or repetition, as its next token cannot follow, would have died at that token;
// on its way it could still have entered productions there and opened one more level. So at the nesting limit no
// path is left out, and away from it that level counts as reached, so that a remembered production is not reused
// where the path would have reached the limit.
bool TacBaseParser::PrunesExits() const { return PruneExits && depth_ < NestingLimit; }

void TacBaseParser::NoteDroppedExit() { peakDepth_ = std::max(peakDepth_, depth_ + 1); }

// The written (empty if next: ...) set is part of the language and holds without pruning.
const TacKindSet* TacBaseParser::SkipKinds(const TacGrammarElement& element) const {
    if (PrunesExits()) return element.HasSkip ? &element.Skip : &element.Exit;
    return element.HasWrittenSkip ? &element.WrittenSkip : nullptr;
}

const TacKindSet* TacBaseParser::ExitKinds(const TacGrammarElement& element) const {
    return PrunesExits() ? &element.Exit : nullptr;
}

// The branches listed for the next token's kind have passed their look-ahead set already.
inline TacBaseParser::BranchChoice TacBaseParser::OpenTo(const TacGrammarElement& element, const TacWayPoint* p) {
    int open = kNoBranch;
    // Whether the open branch goes on past its first token, once a later branch asked.
    enum { kUnasked, kDies, kLives } openGoesOn = kUnasked;
    for (std::uint16_t k : element.BranchesAdmitting(KindAt(p->TokenIndex + 1))) {
        const TacBranch& branch = element.Branches[k];
        const TacGuard& guard = branch.Guard;
        if (!guard.NextKindOnly && (!ConditionsHold(guard) || !PathPasses(guard, p))) continue;
        if (open != kNoBranch) {
            // Two branches fit the next token: the token after it may still rule out one of them.
            if (DiesEarly(branch, p->TokenIndex)) continue;
            if (openGoesOn == kUnasked)
                openGoesOn =
                    DiesEarly(element.Branches[static_cast<std::size_t>(open)], p->TokenIndex) ? kDies : kLives;
            if (openGoesOn == kLives) {
                if (closeUnfollowed_
                        ? Unfollowed(branch, p->TokenIndex)
                        : closeBeside_ &&
                              UnfollowedBeside(branch, element.Branches[static_cast<std::size_t>(open)], p->TokenIndex))
                    continue;
                return {kSeveralBranches, static_cast<std::uint16_t>(open), k};
            }
        }
        open = k;
        openGoesOn = kUnasked;
    }
    return {open};
}

// Most alternatives are open to one branch at a time; then the paths go through it as they are.
TacBaseParser::BranchChoice TacBaseParser::SoleBranch(const TacGrammarElement& element, const PathList& paths) {
    if (paths.size() == 1) return OpenTo(element, paths.front());
    int sole = kNoBranch;
    bool someClosed = false;
    for (const TacWayPoint* p : paths) {
        const int open = OpenTo(element, p).Sole;
        if (open == kSeveralBranches) return {kSeveralBranches};
        if (open == kNoBranch)
            someClosed = true;
        else if (sole == kNoBranch)
            sole = open;
        else if (sole != open)
            return {kSeveralBranches};
    }
    return {sole != kNoBranch && someClosed ? kSeveralBranches : sole};
}

// A path entering the branch would take its first token and die before the next one. The token it took
// counts for the furthest-token error all the same. Taking one token, the branch can open a nesting level at
// the token after it, and one more at its first token where a production of the branch may start there and
// no production around has started there yet; so away from the nesting limit leaving the branch out cannot
// hide that error. A remembered production counts those levels as reached, so that it is not reused where
// the branch would have been entered.
bool TacBaseParser::DiesAfterFirstToken(const TacBranch& branch, int tokenIndex) {
    const TacKindSet* after = branch.Second.After(KindAt(tokenIndex + 1));
    if (!after) return branch.SecondWithoutNamedText && DiesAfterFirstTokenWithoutNamedText(branch, tokenIndex);
    return DiesBeforeSecondToken(branch, *after, tokenIndex);
}

// Where both list the kind, they list the same kinds after it.
bool TacBaseParser::DiesAfterFirstTokenWithoutNamedText(const TacBranch& branch, int tokenIndex) {
    const int first = KindAt(tokenIndex + 1);
    const TacKindSet* after = branch.SecondWithoutNamedText->After(first);
    return after && !KindCarriesNamedText(first) && DiesBeforeSecondToken(branch, *after, tokenIndex);
}

inline bool TacBaseParser::DiesBeforeSecondToken(const TacBranch& branch, const TacKindSet& after, int tokenIndex) {
    if (after.Contains(KindAt(tokenIndex + 2)) ||
        (!LookPastFirstItem && branch.Items.front().ElementType != TacGrammarElement::Type::Token))
        return false;
    const int reached = depth_ + 1 + (branch.Second.CallsBeforeFirstToken && tokenIndex + 1 > levelStart_ ? 1 : 0);
    if (reached > NestingLimit) return false;
    peakDepth_ = std::max(peakDepth_, reached);
    furthestTokenIndex_ = std::max(furthestTokenIndex_, tokenIndex + 1);
    return true;
}

// The branch would take its first token, enter AfterFirstToken at the next one, take it and enter the production that
// takes the rest of the run, opening a level at each token after the first up to the one after the run, where it would
// die without taking it. Only the tokens it would take count for the furthest-token error; entering it at the nesting
// limit would end the parse, so there it is entered.
bool TacBaseParser::DiesAfterRunFrom(const TacBranch& branch, int tokenIndex) {
    const int first = tokenIndex + 1;
    const int end = EndOfRun(first + 1);
    const bool after = branch.AfterRun.Contains(KindAt(end));
    const int reached = depth_ + end - first;
    if (after || reached > NestingLimit) {
        NoteLook(branch, tokenIndex, false, false);
        return false;
    }
    NoteLook(branch, tokenIndex, false, true);
    peakDepth_ = std::max(peakDepth_, reached);
    furthestTokenIndex_ = std::max(furthestTokenIndex_, end - 1);
    return true;
}

// A look from a token of the run found last, or from before it in a run that reaches it, takes its end as found: every
// level of nested brackets looks past the rest of the same run, which would make the parse quadratic in their depth.
int TacBaseParser::EndOfRun(int index) {
    if (index >= runFrom_ && index < runEnd_) return runEnd_;
    const int kind = KindAt(index);
    const auto count = static_cast<int>(kinds_.size());
    int end = index;
    while (end < count && KindAt(end) == kind) {
        if (end == runFrom_ && runFrom_ < runEnd_) {
            end = runEnd_;
            break;
        }
        ++end;
    }
    runFrom_ = index;
    runEnd_ = end;
    return end;
}

// The production after the first token has no memo state there yet: the path would enter its descent, take the next
// token and enter the production after it, opening a level at each of the two tokens; every production of that descent
// would fail at its token, having gone as deep.
bool TacBaseParser::DiesAtRememberedFailureOf(const TacBranch& branch, int tokenIndex, int then, bool textGuardsPass) {
    const int entered = tokenIndex + 2;
    const int kind = KindAt(entered);
    if (GetMemoState(branch.AfterFirstToken, entered) != kUnseen) return false;
    int reached = depth_ + 2;
    if (const MemoState thenState = GetMemoState(then, entered + 1); thenState == kWithResult) {
        const MemoResult& result = work_.Results.at(MemoKey(then, entered + 1));
        if (result.Count != 0) return false;
        reached += result.ExtraLevels;
    } else if (thenState != kFailed) {
        return false;
    }
    if (reached > NestingLimit) return false;
    ++unkeyedLooks_;
    peakDepth_ = std::max(peakDepth_, reached);
    furthestTokenIndex_ = std::max(furthestTokenIndex_, entered);
    // The same look one bracket further out reads the failure of the production that the descent enters right after
    // this branch's first token. The other productions the branch would leave failed here are matched where a path
    // enters them, to the same end.
    const int first = KindAt(tokenIndex + 1);
    const int outerThen = grammar_.ProductionAfterToken(flags_, branch.AfterFirstToken, first,
                                                        textGuarded_ && !KindCarriesNamedText(first));
    const int extraLevels = reached - depth_ - 1;
    if (outerThen == branch.AfterFirstToken) {
        RecordFailure(outerThen, entered, extraLevels);
        return true;
    }
    for (const TacDescentStep& step : grammar_.DescentRun(flags_, branch.AfterFirstToken, kind, textGuardsPass))
        if (step.Production == outerThen) RecordFailure(outerThen, entered, extraLevels);
    return true;
}

inline bool TacBaseParser::NoneFrom(int set, int from) {
    const int last = work_.LastOfNeeded[static_cast<std::size_t>(set)];
    return (last == kUnknownLast ? FindLastNeeded(set) : last) < from;
}

// The branch's paths would take no token past the production, so that leaving it out changes no winner; what it would
// count for the furthest-token error is settled by Recognize. Without a branch beside, the text is too short for the
// branch to reach the nesting limit. Beside an earlier branch that enters the production at the same token on every
// way, the branch would reach inside the production the levels the earlier one reaches there first, at the same depth,
// so the nesting limit would stop the parse there first.
[[gnu::always_inline]] inline bool TacBaseParser::ClosesUnfollowed(const TacBranch& branch, int tokenIndex,
                                                                   const TacBranch* beside) {
    const int start = tokenIndex + 1;
    const TacBranchNeed* need = branch.Needs.At(KindAt(start));
    if (!need) return false;
    for (std::size_t k = 0; k < TacBranchNeed::kMaxSets && need->Sets[k] >= 0; ++k) {
        if (NoneFrom(need->Sets[k], start + need->After) &&
            (beside == nullptr || EnteredBeside(*beside, need->Follows[k], start))) {
            closedUnfollowed_ = true;
            NoteLook(branch, tokenIndex, true, true, beside);
            return true;
        }
    }
    NoteLook(branch, tokenIndex, true, false, beside);
    return false;
}

bool TacBaseParser::Unfollowed(const TacBranch& branch, int tokenIndex) {
    return ClosesUnfollowed(branch, tokenIndex, nullptr);
}

bool TacBaseParser::UnfollowedBeside(const TacBranch& branch, const TacBranch& beside, int tokenIndex) {
    return ClosesUnfollowed(branch, tokenIndex, &beside);
}

// Past the production, a path of the branch left out would enter productions at the token after it and die there,
// having opened one level more at most. Those levels count as reached, so that a remembered result the branch is part
// of is not reused where the path would reach the limit.
bool TacBaseParser::EnteredBeside(const TacBranch& beside, int production, int start) {
    constexpr int kLevelsPast = 3;
    if (production < 0 || depth_ + kLevelsPast > NestingLimit) return false;
    const std::vector<int>* entered = beside.EnteredAtToken.At(KindAt(start));
    if (!entered || std::ranges::find(*entered, production) == entered->end()) return false;
    peakDepth_ = std::max(peakDepth_, depth_ + kLevelsPast);
    return true;
}

// The texts it is asked for are short, and hold fewer kinds still: a look at each kind the text holds, the last one
// first, finds the set's last token.
int TacBaseParser::FindLastNeeded(int set) {
    if (work_.LastOfKinds.empty()) NoteLastOfKinds();
    const TacKindSet& kinds = grammar_.NeededKinds()[static_cast<std::size_t>(set)];
    int last = -1;
    for (const auto& [kind, at] : work_.LastOfKinds) {
        if (kinds.Contains(kind)) {
            last = at;
            break;
        }
    }
    work_.LastOfNeeded[static_cast<std::size_t>(set)] = last;
    return last;
}

void TacBaseParser::NoteLastOfKinds() {
    std::vector<std::uint8_t>& noted = work_.KindsNoted;
    noted.assign(static_cast<std::size_t>(grammar_.Vocabulary().KindCount()), 0);
    // The kinds list holds the end token's kind after the tokens.
    for (auto at = static_cast<int>(scanner_.GetTokenCount()); at >= 0; --at) {
        const int kind = kinds_[static_cast<std::size_t>(at)];
        if (kind < 0) continue;
        const auto k = static_cast<std::size_t>(kind);
        if (k >= noted.size()) noted.resize(k + 1, 0);
        if (noted[k] != 0) continue;
        noted[k] = 1;
        work_.LastOfKinds.emplace_back(kind, at);
    }
}

inline bool TacBaseParser::SomeEndBefore(const MemoResult& result, const TacKindSet& kinds) const {
    for (std::uint32_t k = 0; k < result.Count; ++k)
        if (kinds.Contains(KindAt(work_.Ends[result.First + k]->TokenIndex + 1))) return true;
    return false;
}

// Entering the branch opens a level at its token where no production around started there; past the levels the
// remembered production went deeper, a production entered right after it can open one more. Away from the
// nesting limit leaving the branch out hides no error: the tokens the production took count already.
bool TacBaseParser::DiesAfterRemembered(const TacSharedLead& lead, int start) {
    if (GetMemoState(lead.Production, start) != kWithResult) return false;
    const MemoResult& result = work_.Results.at(MemoKey(lead.Production, start));
    const int reached = depth_ + (start > levelStart_ ? 1 : 0) + std::max(result.ExtraLevels, 1);
    if (result.Count == 0 || reached > NestingLimit || SomeEndBefore(result, lead.Next)) return false;
    peakDepth_ = std::max(peakDepth_, reached);
    if (result.MadeAtRun < chainRunsFrom_) ++unkeyedLooks_;
    return true;
}

// Most bodies are entered by a single path.
bool TacBaseParser::SomeGoPastFirstToken(const TacBranch& body, PathList& paths) {
    if (!CloseBodies) return true;
    if (paths.size() == 1) {
        if (DiesAfterFirstToken(body, paths.front()->TokenIndex)) paths.clear();
        return !paths.empty();
    }
    KeepIf(paths, [&](TacWayPoint* p) { return !DiesAfterFirstToken(body, p->TokenIndex); });
    return !paths.empty();
}

void TacBaseParser::MergeSameIndexes(PathList& paths) {
    if (!MergeSameTokenIndex || paths.size() < 2) return;
    if (++stamp_ == 0) {
        std::fill(work_.Stamps.begin(), work_.Stamps.end(), 0u);
        stamp_ = 1;
    }
    KeepIf(paths, [&](TacWayPoint* p) {
        assert(static_cast<std::size_t>(p->TokenIndex + 1) < work_.Stamps.size());
        unsigned& stamp = work_.Stamps[static_cast<std::size_t>(p->TokenIndex + 1)];
        if (stamp == stamp_) return false;
        stamp = stamp_;
        return true;
    });
}

// Most rounds of an expression chain end here: one path whose next token the body cannot take, or whose body
// would die right after taking it (a name read as the qualifier of a dotted name before a '('). It leaves the
// option or repetition with decision 0 if the next token may follow, else it dies. The body's check counts what
// entering it would count, as in SomeGoPastFirstToken.
inline bool TacBaseParser::LeavesAtOnce(const TacGrammarElement& element, PathList& paths) {
    const TacBranch& body = element.Branches[0];
    const TacGuard& guard = body.Guard;
    if (!LooksAtOnce(LeaveAtOnce, guard, paths)) return false;
    TacWayPoint* path = paths.front();
    const int next = KindAt(path->TokenIndex + 1);
    if (guard.Keep.Contains(next) && !(CloseBodies && DiesAfterFirstToken(body, path->TokenIndex))) return false;
    if (const TacKindSet* leave = SkipKinds(element); !leave || leave->Contains(next)) {
        paths.front() = Extend(path, 0);
    } else {
        paths.clear();
        NoteDroppedExit();
    }
    return true;
}

void TacBaseParser::MatchSequence(std::span<const TacGrammarElement> items, PathList& paths) {
    for (const TacGrammarElement& element : items) {
        if (paths.empty()) return;
        const TacGrammarElement::Type type = element.ElementType;
        if ((type == TacGrammarElement::Type::Option || type == TacGrammarElement::Type::Repetition) &&
            LeavesAtOnce(element, paths))
            continue;
        MatchElement(element, paths);
    }
}

void TacBaseParser::MatchElement(const TacGrammarElement& element, PathList& paths) {
    // Every list stands at one grammar point; merging keeps it to one path per token index.
    assert(!MergeSameTokenIndex || paths.size() < 2 || OnePathPerTokenIndex(paths));
    if (element.SetsFlag) {
        // The memo keys hold every flag that kParserFlagCount counts.
        assert(static_cast<unsigned>(element.Flag) < kParserFlagCount);
        const unsigned saved = flags_;
        flags_ = element.FlagValue ? flags_ | FlagBit(element.Flag) : flags_ & ~FlagBit(element.Flag);
        MatchConstruct(element, paths);
        flags_ = saved;
        return;
    }
    MatchConstruct(element, paths);
}

void TacBaseParser::MatchConstruct(const TacGrammarElement& element, PathList& paths) {
    switch (element.ElementType) {
    case TacGrammarElement::Type::Token: Expect(paths, element.Token); return;
    case TacGrammarElement::Type::Production: MatchProduction(element.Production, paths); return;
    case TacGrammarElement::Type::Option: MatchOption(element, paths); return;
    case TacGrammarElement::Type::Repetition: MatchRepetition(element, paths); return;
    case TacGrammarElement::Type::Alternatives: MatchAlternatives(element, paths); return;
    }
}

// The memo key holds every flag a grammar element can set; the state fixed for a whole parse (server
// version, DenyIntoClause, token-text lists) needs none, as the memo lives for one parse.
std::uint64_t TacBaseParser::MemoKey(int production, int tokenIndex) const {
    return (static_cast<std::uint64_t>(flags_) << 48) | (static_cast<std::uint64_t>(production) << 32) |
           static_cast<std::uint32_t>(tokenIndex);
}

TacBaseParser::MemoState TacBaseParser::GetMemoState(int production, int tokenIndex) const {
    const std::vector<std::uint8_t>& table = work_.Memo[flags_];
    if (table.empty()) return kUnseen;
    const std::size_t at = static_cast<std::size_t>(tokenIndex) * memoStride_ + static_cast<std::size_t>(production);
    return static_cast<MemoState>((table[at / kEntriesPerByte] >> (kMemoStateBits * (at % kEntriesPerByte))) &
                                  kWithResult);
}

inline void TacBaseParser::SetMemoState(int production, int tokenIndex, MemoState state) {
    std::vector<std::uint8_t>& table = work_.Memo[flags_];
    if (table.empty()) MakeMemoTable(table);
    const std::size_t at = static_cast<std::size_t>(tokenIndex) * memoStride_ + static_cast<std::size_t>(production);
    const unsigned shift = kMemoStateBits * (at % kEntriesPerByte);
    std::uint8_t& bits = table[at / kEntriesPerByte];
    bits = static_cast<std::uint8_t>((bits & ~(kWithResult << shift)) | (static_cast<unsigned>(state) << shift));
}

void TacBaseParser::MakeMemoTable(std::vector<std::uint8_t>& table) const {
    ReserveInHugePages(table, memoBytes_);
    table.assign(memoBytes_, 0);
}

// Most productions fail before they open a level of their own; the others keep how deep they went.
void TacBaseParser::RecordFailure(int production, int tokenIndex, int extraLevels) {
    if (extraLevels == 0) {
        SetMemoState(production, tokenIndex, kFailed);
        return;
    }
    SetMemoState(production, tokenIndex, kWithResult);
    work_.Results[MemoKey(production, tokenIndex)] = {0, 0, extraLevels};
}

// Matched again, the production would go as deep as it went before: that counts for the productions around
// it that are remembered.
bool TacBaseParser::FailsAgain(int production, int tokenIndex, int entryDepth) {
    const MemoState state = GetMemoState(production, tokenIndex);
    if (state != kFailed && state != kWithResult) return false;
    int reached = entryDepth;
    if (state == kWithResult) {
        const MemoResult& result = work_.Results.at(MemoKey(production, tokenIndex));
        if (result.Count != 0) return false;
        reached += result.ExtraLevels;
    }
    if (reached > NestingLimit) return false;
    peakDepth_ = std::max(peakDepth_, reached);
    ++unkeyedLooks_;
    return true;
}

void TacBaseParser::EnterLevel(int start) {
    if (start <= levelStart_) return;
    levelStart_ = start;
    if (++depth_ > NestingLimit) throw NestingTooDeep{start};
    peakDepth_ = std::max(peakDepth_, depth_);
}

inline int TacBaseParser::MatchBody(int production, PathList& paths, bool descend) {
    ++productionRuns_;
    const int outerPeak = peakDepth_;
    peakDepth_ = depth_;
    // A production that takes no step before any kind goes through its body as a run without steps would.
    if (descend && grammar_.Descends(flags_, production))
        MatchDescending(production, paths);
    else
        MatchSequence(grammar_.Productions()[static_cast<std::size_t>(production)].Body, paths);
    const int extraLevels = peakDepth_ - depth_;
    peakDepth_ = std::max(outerPeak, peakDepth_);
    return extraLevels;
}

// A watched level's first production entered at a later token than the level's own is its inner operand.
inline void TacBaseParser::MatchFromOnePath(int production, PathList& paths) {
    const int start = paths.front()->TokenIndex + 1;
    if (!watching_ || watches_.back().At != LevelWatch::Phase::Before || start <= watches_.back().Start) {
        MatchLone(production, paths);
        return;
    }
    EnterInner(production, start, paths.front());
    MatchLone(production, paths);
    LeaveInner(paths);
}

// What a production leaves of a single path depends only on the path's token index and the parser flags: the caller's
// path only goes in front. A production that left nothing there leaves nothing again. One that left paths is matched a
// second time from a sentinel way point, and its paths are kept for every later entry: that way the common production
// entered once at a token costs no more than before. A production that a later branch of the alternatives around would
// enter at the same token is kept from its first entry on. Several paths entering together interleave in the
// production's order, so they go through the body as they are. A remembered result is used only where matching again
// could not reach the nesting limit, so the limit ends a parse where it would without the memo.
void TacBaseParser::MatchProduction(int production, PathList& paths) {
    const int outerDepth = depth_;
    const int outerLevelStart = levelStart_;
    if (paths.size() == 1)
        MatchFromOnePath(production, paths);
    else
        MatchFromSeveralPaths(production, paths);
    depth_ = outerDepth;
    levelStart_ = outerLevelStart;
}

void TacBaseParser::MatchLone(int production, PathList& paths) {
    const int start = paths.front()->TokenIndex + 1;
    // Only the outermost production starting at a token keeps or replays a chain: the productions inside it
    // that start there too come into one only where it took too many tokens or left several paths.
    const bool outermost = start > levelStart_;
    EnterLevel(start);
    // The table is made at the first entry rather than the first result: this entry records one when it
    // ends, and the entry stays where it is, as no table of the parse grows once made.
    std::vector<std::uint8_t>& table = work_.Memo[flags_];
    if (table.empty()) MakeMemoTable(table);
    const std::size_t at = static_cast<std::size_t>(start) * memoStride_ + static_cast<std::size_t>(production);
    std::uint8_t& bits = table[at / kEntriesPerByte];
    const unsigned shift = kMemoStateBits * (at % kEntriesPerByte);
    const auto state = static_cast<MemoState>((bits >> shift) & kWithResult);
    switch (state) {
    case kUnseen:
        // The productions it enters there are entered through it again.
        if (const int k = eager_.Marking(start, production); k >= 0) {
            eager_.At[k] = -1;
            RememberProduction(production, paths, DescendAtOnce && PickSoleBranch);
            eager_.At[k] = start;
            return;
        }
        break;
    case kFailed:
        if (!MemoizeFailures) break;
        ++unkeyedLooks_;
        paths.clear();
        return;
    case kSeen:
        if (RememberProductions) {
            RememberProduction(production, paths);
            return;
        }
        break;
    case kWithResult: {
        const MemoResult& result = work_.Results.at(MemoKey(production, start));
        if (result.Count == 0) {
            if (MemoizeFailures && FailsAgain(production, start, depth_)) {
                paths.clear();
                return;
            }
            break;
        }
        if (depth_ + result.ExtraLevels <= NestingLimit) {
            SpliceRemembered(result, paths);
            return;
        }
        break;
    }
    }
    const std::uint64_t chainKey = state == kUnseen && outermost && CollapseChains ? ChainKey(production, start) : 0;
    const Chain* chain = chainKey ? &ChainSlot(chainKey) : nullptr;
    const bool recorded = chain && chain->Key == chainKey && chain->First != Chain::kUnrecorded;
    if (recorded && ReplaysChain(*chain, start)) {
        ReplayChain(*chain, start, paths);
        bits = static_cast<std::uint8_t>((bits & ~(kWithResult << shift)) | (kSeen << shift));
        return;
    }
    const TacWayPoint* caller = paths.front();
    const int callerEnd = RunEnd(caller);
    const std::size_t looksBefore = unkeyedLooks_;
    const std::size_t outerChainRuns = chainRunsFrom_;
    if (chainKey && !recorded) chainRunsFrom_ = productionRuns_;
    // A level seen once is watched the next time, to keep its parts; a level whose part before is kept is skipped
    // where its parts hold, else watched to keep its part after.
    int extraLevels = -1;
    bool watched = false;
    if (const std::uint64_t levelKey = state == kUnseen && outermost && skipLevels_ && !watching_
                                           ? (chainKey ? chainKey : ChainKey(production, start))
                                           : 0) {
        LevelPart& before = PartSlot(work_.Befores, levelKey);
        if (before.Key != levelKey) {
            before.Key = levelKey;
            before.At = LevelPart::State::Seen;
        } else if (before.At != LevelPart::State::Broken) {
            const bool kept = before.At == LevelPart::State::Kept;
            if (kept) extraLevels = SkipLevel(paths, before);
            if (extraLevels < 0) {
                watches_.push_back({.Start = start,
                                    .Depth = depth_,
                                    .Caller = caller,
                                    .CallerEnd = callerEnd,
                                    .Key = levelKey,
                                    .Before = &before,
                                    .KeepsBefore = !kept,
                                    .BeforeHash = kept ? before.Hash : 0,
                                    .Looks = unkeyedLooks_,
                                    .FirstLook = work_.WatchLooks.size()});
                watching_ = true;
                watched = true;
            }
        }
    }
    if (extraLevels < 0) extraLevels = MatchBody(production, paths, DescendAtOnce && PickSoleBranch);
    if (watched) EndWatch(paths);
    chainRunsFrom_ = outerChainRuns;
    if (state != kUnseen) return;
    if (paths.empty()) {
        RecordFailure(production, start, extraLevels);
        return;
    }
    bits = static_cast<std::uint8_t>((bits & ~(kWithResult << shift)) | (kSeen << shift));
    if (!chainKey || recorded || paths.size() > Chain::kMaxPaths || unkeyedLooks_ != looksBefore ||
        depth_ + extraLevels + 2 > NestingLimit)
        return;
    // With no path past the token where its furthest path ends, looking at nothing but kinds, the production
    // looked at no token past the two after that one; at a depth where neither the limit nor the look past a
    // first token could stop it, it would do the same again wherever the same kinds stand there.
    int furthestEnd = start - 1;
    for (const TacWayPoint* p : paths) furthestEnd = std::max(furthestEnd, p->TokenIndex);
    if (furthestTokenIndex_ <= furthestEnd && furthestEnd - start < Chain::kMaxTaken)
        RememberChain(chainKey, start, caller, callerEnd, paths, furthestEnd, extraLevels);
}

// A level that forks or reads the memo before its inner operand is not watched again in the parse: the levels inside
// it that read alike would do the same.
void TacBaseParser::StopWatch() {
    LevelWatch& watch = watches_.back();
    watch.Broken = true;
    watching_ = false;
    if (watch.At == LevelWatch::Phase::Before && watch.KeepsBefore && watch.Before->Key == watch.Key)
        watch.Before->At = LevelPart::State::Broken;
}

void TacBaseParser::NoteLook(const TacBranch& branch, int tokenIndex, bool unfollowed, bool answer,
                             const TacBranch* beside) {
    if (watching_) work_.WatchLooks.push_back({&branch, beside, tokenIndex, unfollowed, answer});
}

bool TacBaseParser::DecisionsBetween(const TacWayPoint* caller, int callerEnd, const TacWayPoint* end, int endEnd,
                                     std::vector<std::uint8_t>& decisions) const {
    // A part keeps no more decisions than this; a walk that finds no caller within them stops there.
    constexpr std::size_t kMaxDecisions = 1024;
    decisions.clear();
    std::size_t points = 0;
    for (const TacWayPoint* p = end;; p = p->Parent) {
        if (p == nullptr || ++points > kMaxDecisions / TacWayPoint::kBytes) return false;
        const bool top = p == caller;
        if (p->Marked && !top) return false;
        const int to = p == end ? endEnd : RunEnd(p);
        const int from = top ? callerEnd : RunStart(p);
        if (to < from) return false;
        for (int k = to; k-- > from;) decisions.push_back(p->Bytes[k]);
        if (top) break;
    }
    std::reverse(decisions.begin(), decisions.end());
    return true;
}

bool TacBaseParser::KeepPart(LevelPart& part, const std::vector<std::uint8_t>& decisions, int first, int last,
                             std::size_t firstLook) {
    constexpr std::size_t kMaxLooks = 16;
    const std::size_t looks = work_.WatchLooks.size() - firstLook;
    if (last - first + 1 > kMaxPartTokens || looks > kMaxLooks) return false;
    part.At = LevelPart::State::Kept;
    part.Tokens = static_cast<std::uint16_t>(last - first + 1);
    part.FirstDecision = static_cast<std::uint32_t>(work_.PartDecisions.size());
    part.Decisions = static_cast<std::uint32_t>(decisions.size());
    work_.PartDecisions.insert(work_.PartDecisions.end(), decisions.begin(), decisions.end());
    // The kinds of the tokens it took and of the two after them, which it may have looked at.
    part.FirstKind = static_cast<std::uint32_t>(work_.PartKinds.size());
    part.Kinds = static_cast<std::uint32_t>(last + 2 - first + 1);
    work_.PartKinds.insert(work_.PartKinds.end(), kinds_.begin() + first, kinds_.begin() + last + 3);
    part.FirstLook = static_cast<std::uint32_t>(work_.PartLooks.size());
    part.Looks = static_cast<std::uint32_t>(looks);
    for (std::size_t k = firstLook; k < work_.WatchLooks.size(); ++k) {
        PartLook look = work_.WatchLooks[k];
        look.Offset -= first;
        work_.PartLooks.push_back(look);
    }
    return true;
}

// The parts are a few tokens long, for which a call of the block compare costs more than the compare.
bool TacBaseParser::PartHolds(const LevelPart& part, int first) {
    if (static_cast<std::size_t>(first) + part.Kinds > kinds_.size()) return false;
    const int* kinds = kinds_.data() + first;
    const int* kept = work_.PartKinds.data() + part.FirstKind;
    for (std::uint32_t k = 0; k < part.Kinds; ++k)
        if (kinds[k] != kept[k]) return false;
    for (std::uint32_t k = 0; k < part.Looks; ++k) {
        const PartLook& look = work_.PartLooks[part.FirstLook + k];
        const int at = first + look.Offset;
        const bool answer = !look.Unfollowed ? DiesAfterRunFrom(*look.Branch, at)
                            : look.Beside    ? closeBeside_ && UnfollowedBeside(*look.Branch, *look.Beside, at)
                                             : closeUnfollowed_ && Unfollowed(*look.Branch, at);
        if (answer != look.Answer) return false;
    }
    return true;
}

// The part before is kept at the first watch of the level, with the state the inner operand starts in.
void TacBaseParser::EnterInner(int production, int start, const TacWayPoint* caller) {
    LevelWatch& watch = watches_.back();
    watch.At = LevelWatch::Phase::Inside;
    watching_ = false;
    if (unkeyedLooks_ != watch.Looks) watch.Broken = true;
    if (!watch.Broken && watch.KeepsBefore) {
        LevelPart& before = *watch.Before;
        std::vector<std::uint8_t>& decisions = work_.Scratch;
        if (before.Key == watch.Key && before.At == LevelPart::State::Seen && start - watch.Start <= kMaxPartTokens &&
            DecisionsBetween(watch.Caller, watch.CallerEnd, caller, RunEnd(caller), decisions) &&
            KeepPart(before, decisions, watch.Start, start - 1, watch.FirstLook)) {
            std::uint64_t hash = Mixed(watch.Key, static_cast<std::uint64_t>(production));
            hash = Mixed(hash, before.Tokens);
            for (const std::uint8_t decision : decisions) hash = Mixed(hash, decision);
            before.Hash = hash;
            before.Inner = production;
            before.InnerDepth = depth_ - watch.Depth;
            before.InnerLevelStart = levelStart_ - watch.Start;
            before.InnerFlags = flags_;
            watch.BeforeHash = hash;
        } else {
            watch.Broken = true;
            if (before.Key == watch.Key) before.At = LevelPart::State::Broken;
        }
    }
    work_.WatchLooks.resize(watch.FirstLook);
}

void TacBaseParser::LeaveInner(const PathList& paths) {
    LevelWatch& watch = watches_.back();
    watch.At = LevelWatch::Phase::After;
    if (paths.size() == 1) {
        watch.InnerEnd = paths.front();
        watch.InnerEndEnd = RunEnd(paths.front());
        watch.InnerEndIndex = paths.front()->TokenIndex;
    } else {
        watch.Broken = true;
    }
    watch.Looks = unkeyedLooks_;
    watching_ = !watch.Broken;
}

// The part after is kept where the lone path came out of the level, having come out of the inner operand alone.
void TacBaseParser::EndWatch(const PathList& paths) {
    const LevelWatch watch = watches_.back();
    watches_.pop_back();
    bool keptAfter = false;
    if (!watch.Broken && watch.At == LevelWatch::Phase::After && watch.BeforeHash != 0 && paths.size() == 1 &&
        unkeyedLooks_ == watch.Looks) {
        const int end = watch.InnerEndIndex;
        const std::uint64_t key = AfterKey(watch.BeforeHash, kinds_, end);
        LevelPart& after = PartSlot(work_.Afters, key);
        std::vector<std::uint8_t>& decisions = work_.Scratch;
        if ((after.Key != key || after.At != LevelPart::State::Kept) &&
            paths.front()->TokenIndex - end <= kMaxPartTokens &&
            DecisionsBetween(watch.InnerEnd, watch.InnerEndEnd, paths.front(), RunEnd(paths.front()), decisions)) {
            LevelPart made;
            made.Key = key;
            made.Hash = watch.BeforeHash;
            if (KeepPart(made, decisions, end + 1, paths.front()->TokenIndex, watch.FirstLook)) after = made;
        }
        keptAfter = after.Key == key && after.At == LevelPart::State::Kept;
    }
    // A level whose part before was kept and whose part after could not be kept would only be matched twice.
    if (!keptAfter && watch.Before->Key == watch.Key &&
        (watch.Before->At == LevelPart::State::Seen ? watch.Broken : !watch.KeepsBefore))
        watch.Before->At = LevelPart::State::Broken;
    work_.WatchLooks.resize(watch.FirstLook);
    watching_ = !watches_.empty() && watches_.back().At != LevelWatch::Phase::Inside && !watches_.back().Broken;
}

// Away from the nesting limit by more than a part can go deeper, the parts do what matching the level would do, the
// inner operand aside: they take the same decisions and tokens, fork nothing and reach no level the limit stops.
// They count a bound of the levels they could reach.
int TacBaseParser::SkipLevel(PathList& paths, const LevelPart& before) {
    const int start = paths.front()->TokenIndex + 1;
    if (before.Inner < 0 || depth_ + 2 * kMaxPartTokens + 4 > NestingLimit || !PartHolds(before, start)) return -1;
    TacWayPoint* caller = paths.front();
    const std::uint8_t callerEnd = caller->End;
    const int callerIndex = caller->TokenIndex;
    TacWayPoint* path =
        ExtendWith(caller, std::span(work_.PartDecisions).subspan(before.FirstDecision, before.Decisions));
    path->TokenIndex = start + before.Tokens - 1;
    ++productionRuns_;
    const int outerPeak = peakDepth_;
    const int outerDepth = depth_;
    const int outerLevelStart = levelStart_;
    const unsigned outerFlags = flags_;
    depth_ = outerDepth + before.InnerDepth;
    levelStart_ = start + before.InnerLevelStart;
    flags_ = before.InnerFlags;
    // The inner operand is matched from a sentinel, as its second entry would be, so that where no part after holds it
    // is remembered, and matching the level in full reads it from the memo.
    const int innerStart = start + before.Tokens;
    TacWayPoint* sentinel = NewMarker(nullptr, kSentinel);
    sentinel->TokenIndex = innerStart - 1;
    paths.front() = sentinel;
    const std::size_t madeAtRun = productionRuns_;
    peakDepth_ = depth_;
    MatchFromOnePath(before.Inner, paths);
    const MemoResult result{static_cast<std::uint32_t>(work_.Ends.size()), static_cast<std::uint32_t>(paths.size()),
                            peakDepth_ - depth_, madeAtRun};
    work_.Ends.insert(work_.Ends.end(), paths.begin(), paths.end());
    depth_ = outerDepth;
    levelStart_ = outerLevelStart;
    flags_ = outerFlags;
    peakDepth_ = std::max(peakDepth_, depth_);
    if (paths.size() == 1) {
        TacWayPoint* inner = ContinueWith(path, result, 0);
        paths.front() = inner;
        const int end = inner->TokenIndex;
        const std::uint64_t key = AfterKey(before.Hash, kinds_, end);
        const LevelPart& after = PartSlot(work_.Afters, key);
        if (after.Key == key && after.At == LevelPart::State::Kept && after.Hash == before.Hash &&
            PartHolds(after, end + 1)) {
            path = ExtendWith(inner, std::span(work_.PartDecisions).subspan(after.FirstDecision, after.Decisions));
            path->TokenIndex = end + after.Tokens;
            paths.front() = path;
            peakDepth_ = std::max(peakDepth_, outerDepth + before.Tokens + after.Tokens + 3);
            const int extraLevels = peakDepth_ - outerDepth;
            peakDepth_ = std::max(outerPeak, peakDepth_);
            skippedLevels_ = true;
            return extraLevels;
        }
    }
    // The path is as it was, and the memo holds what the inner operand left.
    flags_ = before.InnerFlags;
    if (paths.empty())
        RecordFailure(before.Inner, innerStart, result.ExtraLevels);
    else
        KeepResult(before.Inner, innerStart, result);
    flags_ = outerFlags;
    caller->End = callerEnd;
    caller->TokenIndex = callerIndex;
    paths.clear();
    paths.push_back(caller);
    peakDepth_ = std::max(outerPeak, peakDepth_);
    return -1;
}

// Entering the productions of the descent one inside the other would open no level, as they start where the
// production does, and would record nothing but the decisions of the descent; each of them that has no memo
// state at the token yet would match its body and leave its state there as it ends. Their entries and the
// choices of their branches happen here at once; the innermost one matches its body, and the rest of each
// production (and of its branch) follows in turn, each production leaving its memo state as it ends.
void TacBaseParser::MatchDescending(int production, PathList& paths) {
    const int start = paths.front()->TokenIndex + 1;
    const bool memoHops = !MemoOnlyDescentTops;
    // A run that passes a look at the token's text may pass productions that another branch of alternatives
    // around enters at the token as well: it stops before them, where they are remembered for that branch or
    // that branch remembered them.
    bool textGuardsPass = false;
    bool eagerHere = false;
    bool stopAtRemembered = memoHops;
    if (textGuarded_ && !KindCarriesNamedText(KindAt(start))) {
        textGuardsPass = true;
        eagerHere = start == eager_.At[0] || start == eager_.At[1];
        stopAtRemembered = stopAtRemembered || work_.RememberedAt[static_cast<std::size_t>(start)] != 0;
    }
    const std::span<const TacDescentStep> run = grammar_.DescentRun(flags_, production, KindAt(start), textGuardsPass);
    TacWayPoint* path = paths.front();
    // The entry of the production made the memo table of the flags word; the productions of the descent share
    // their token's row of it.
    std::uint8_t* row = work_.Memo[flags_].data();
    const std::size_t rowStart = static_cast<std::size_t>(start) * memoStride_;
    const auto stateBits = [&](int p) -> std::pair<std::uint8_t&, unsigned> {
        const std::size_t at = rowStart + static_cast<std::size_t>(p);
        return {row[at / kEntriesPerByte], kMemoStateBits * (at % kEntriesPerByte)};
    };
    const bool stops = eagerHere || stopAtRemembered;
    std::size_t count = 0;
    for (; count < run.size(); ++count) {
        const TacDescentStep& step = run[count];
        if (stops) {
            if (eagerHere && eager_.Marking(start, step.Production) >= 0) break;
            if (const auto [bits, shift] = stateBits(step.Production);
                stopAtRemembered && ((bits >> shift) & kWithResult) != kUnseen)
                break;
        }
        if (step.Decision != TacDescentStep::kNone) path = Extend(path, step.Decision);
    }
    paths.front() = path;
    productionRuns_ += count;
    const std::vector<TacProduction>& productions = grammar_.Productions();
    int inner = count > 0 ? run[count - 1].Production : production;
    MatchSequence(productions[static_cast<std::size_t>(inner)].Body, paths);
    const bool leaveRests = LeaveAtOnce && PrunesExits();
    // The kind after a lone path's token, looked at once for the rests it leaves one after the other.
    int next = -1;
    while (count > 0) {
        // Without memo states to set, a lone path leaves the rests that hold nothing but the repetition or option
        // it leaves one after the other in place; a rest or branch it enters goes the general way below.
        if (!memoHops && leaveRests && paths.size() == 1) {
            TacWayPoint* lone = paths.front();
            if (next < 0) next = KindAt(lone->TokenIndex + 1);
            // Most often it leaves all of them: one look at the rows of the steps left.
            if (const TacDescentStep& top = run[count - 1];
                ClimbAtOnce && grammar_.RestOutcomeIn(top.ClimbRow, next) == TacRestOutcome::Leave) {
                for (int k = 0; k < top.ClimbLeaves; ++k) lone = Extend(lone, 0);
                paths.front() = lone;
                break;
            }
            for (; count > 0; --count) {
                const TacDescentStep& step = run[count - 1];
                if (step.Leaves != 0) {
                    if (grammar_.RestOutcomeIn(step.LeaveRow, next) != TacRestOutcome::Leave) break;
                    lone = Extend(lone, 0);
                    if (step.Leaves == 2) lone = Extend(lone, 0);
                }
            }
            inner = count > 0 ? run[count - 1].Production : production;
            paths.front() = lone;
            if (count == 0) break;
        }
        if (paths.empty()) {
            // Nothing is left of the path: the productions of the descent left down to here failed at its token.
            for (; count > 0; --count) {
                RecordFailure(inner, start, peakDepth_ - depth_);
                inner = count > 1 ? run[count - 2].Production : production;
            }
            break;
        }
        if (memoHops) {
            const auto [bits, shift] = stateBits(inner);
            bits = static_cast<std::uint8_t>((bits & ~(kWithResult << shift)) | (kSeen << shift));
        }
        // The production that took the step; the first step is the descent's own production's.
        const TacDescentStep& step = run[--count];
        inner = count > 0 ? run[count - 1].Production : production;
        const std::span<const TacGrammarElement> body = productions[static_cast<std::size_t>(inner)].Body;
        // Most branches of a descent hold nothing after the production they begin with.
        if (step.Decision != TacDescentStep::kNone) {
            const std::vector<TacGrammarElement>& items = body.front().Branches[step.Decision].Items;
            if (items.size() > 1) {
                MatchSequence(std::span(items).subspan(1), paths);
                next = -1;
            }
            MergeSameIndexes(paths);
        }
        if (body.size() == 1) continue;
        // As LeavesAtOnce would decide in the rest's sequence.
        TacRestOutcome rest = TacRestOutcome::Match;
        if (leaveRests && paths.size() == 1) {
            if (next < 0) next = KindAt(paths.front()->TokenIndex + 1);
            rest = grammar_.RestOutcome(inner, next);
        }
        if (rest == TacRestOutcome::Leave) {
            paths.front() = Extend(paths.front(), 0);
        } else if (rest == TacRestOutcome::Die) {
            paths.clear();
            NoteDroppedExit();
        } else {
            MatchSequence(body.subspan(1), paths);
            next = -1;
        }
    }
}

bool TacBaseParser::ReplaysChain(const Chain& chain, int start) const {
    if (depth_ + chain.ExtraLevels + 2 > NestingLimit) return false;
    // The key holds the kinds of the first three tokens.
    const auto further = static_cast<std::size_t>(start) + 3;
    const std::size_t count = chain.Taken > 1 ? chain.Taken - 1u : 0;
    if (further + count > work_.Kinds.size()) return false;
    return std::equal(work_.Kinds.begin() + static_cast<std::ptrdiff_t>(further),
                      work_.Kinds.begin() + static_cast<std::ptrdiff_t>(further + count),
                      work_.ChainKinds.begin() + chain.FirstKind);
}

// Every path but the last continues a copy of the caller's way point, made before the last one takes its
// decisions in place.
void TacBaseParser::ReplayChain(const Chain& chain, int start, PathList& paths) {
    if (chain.Paths > 1) BreakWatch();
    peakDepth_ = std::max(peakDepth_, depth_ + chain.ExtraLevels);
    furthestTokenIndex_ = std::max(furthestTokenIndex_, start + chain.Taken - 1);
    TacWayPoint* caller = paths.front();
    paths.clear();
    const std::uint8_t* next = work_.ChainDecisions.data() + chain.First;
    for (std::uint16_t k = 0; k < chain.Paths; ++k) {
        const int taken = next[0];
        const int count = next[1] | next[2] << 8;
        next += 3;
        TacWayPoint* path = ExtendWith(k + 1 < chain.Paths ? NewFork(caller) : caller,
                                       std::span(next, static_cast<std::size_t>(count)));
        next += count;
        path->TokenIndex = start + taken - 1;
        paths.push_back(path);
    }
}

// The path's way points since the entry: way points made below the caller's, then the caller's own or a copy
// of it, the first to hang where the caller hangs. A splice among them is followed through its remembered
// segment back to the segment's sentinel, as the walk of the winner does; a long decision leaves the chain
// unremembered.
void TacBaseParser::RememberChain(std::uint64_t key, int start, const TacWayPoint* caller, int callerEnd,
                                  const PathList& ends, int furthestEnd, int extraLevels) {
    Chain& chain = ChainSlot(key);
    const auto taken = static_cast<std::uint16_t>(furthestEnd - start + 1);
    // Most productions take their tokens before kinds that come together once, or take as many tokens again
    // only now and then (an operand in brackets nested deeper and deeper): the decisions are kept from the
    // second time on that the production takes as many tokens.
    if (chain.Key != key) {
        chain = Chain();
        chain.Key = key;
        chain.Taken = taken;
        return;
    }
    if (chain.First != Chain::kUnrecorded) return;
    if (chain.Taken != taken) {
        chain.Taken = taken;
        return;
    }
    if (extraLevels > UINT16_MAX) return;
    std::vector<std::uint8_t>& decisions = work_.ChainDecisions;
    const std::size_t first = decisions.size();
    std::vector<const TacWayPoint*> callers;
    for (const TacWayPoint* end : ends) {
        const std::size_t head = decisions.size();
        decisions.resize(head + 3);
        for (const TacWayPoint* p = end;;) {
            const bool top = callers.empty() && p->Parent == caller->Parent;
            const int marker = p->Marked && !top ? MarkerOf(p) : 0;
            const int from = top ? callerEnd : RunStart(p);
            if (marker > 0 || (marker == kSentinel && callers.empty()) || RunEnd(p) < from ||
                decisions.size() - head > UINT16_MAX - TacWayPoint::kBytes) {
                decisions.resize(first);
                return;
            }
            for (int k = RunEnd(p); k-- > from;) decisions.push_back(p->Bytes[k]);
            if (top) break;
            if (marker == kSentinel) {
                p = callers.back();
                callers.pop_back();
            } else if (marker <= kFirstSplice) {
                callers.push_back(p->Parent);
                p = work_.Ends[static_cast<std::size_t>(kFirstSplice - marker)];
            } else {
                p = p->Parent;
            }
        }
        std::reverse(decisions.begin() + static_cast<std::ptrdiff_t>(head + 3), decisions.end());
        const std::size_t count = decisions.size() - head - 3;
        decisions[head] = static_cast<std::uint8_t>(end->TokenIndex - start + 1);
        decisions[head + 1] = static_cast<std::uint8_t>(count);
        decisions[head + 2] = static_cast<std::uint8_t>(count >> 8);
    }
    chain.First = static_cast<std::uint32_t>(first);
    chain.Paths = static_cast<std::uint16_t>(ends.size());
    chain.ExtraLevels = static_cast<std::uint16_t>(extraLevels);
    chain.FirstKind = static_cast<std::uint32_t>(work_.ChainKinds.size());
    const auto further = work_.Kinds.begin() + start + 3;
    work_.ChainKinds.insert(work_.ChainKinds.end(), further, further + std::max(chain.Taken - 1, 0));
}

// The production opens its level where the earliest path that can begin it starts. A path whose next token cannot
// begin it takes no token in it: it dies at that token or passes the production empty, entering only productions
// that start there as well. Counted, it would move the level's start before the others', and the paths after it
// would count one level fewer than where the exits left it out. Where no path can begin the production, the level
// opens where the earliest path starts, as it would for that path alone.
void TacBaseParser::MatchFromSeveralPaths(int production, PathList& paths) {
    BreakWatch();
    const TacKindSet& first = grammar_.Productions()[static_cast<std::size_t>(production)].First;
    int start = INT_MAX;
    int beginning = INT_MAX;
    for (const TacWayPoint* p : paths) {
        const int at = p->TokenIndex + 1;
        start = std::min(start, at);
        if (first.Contains(KindAt(at))) beginning = std::min(beginning, at);
    }
    if (beginning != INT_MAX) start = beginning;
    EnterLevel(start);
    // A path that starts after the level's start may open one more level there.
    if (MemoizeFailures)
        KeepIf(paths, [&](TacWayPoint* p) {
            const int at = p->TokenIndex + 1;
            return !FailsAgain(production, at, depth_ + (at > start ? 1 : 0));
        });
    if (!paths.empty()) MatchBody(production, paths);
}

void TacBaseParser::RememberProduction(int production, PathList& paths, bool descend) {
    BreakWatch();
    TacWayPoint* caller = paths.front();
    const int start = caller->TokenIndex + 1;
    TacWayPoint* sentinel = NewMarker(nullptr, kSentinel);
    sentinel->TokenIndex = caller->TokenIndex;
    paths.front() = sentinel;
    const std::size_t madeAtRun = productionRuns_;
    const int extraLevels = MatchBody(production, paths, descend);
    const MemoResult result{static_cast<std::uint32_t>(work_.Ends.size()), static_cast<std::uint32_t>(paths.size()),
                            extraLevels, madeAtRun};
    if (paths.empty()) {
        RecordFailure(production, start, result.ExtraLevels);
        return;
    }
    KeepResult(production, start, result);
    work_.Ends.insert(work_.Ends.end(), paths.begin(), paths.end());
    // The segment ends stay out of every path list: a token advances the last way point of a path in place.
    for (std::size_t k = 0; k < paths.size(); ++k) paths[k] = ContinueWith(caller, result, k);
}

void TacBaseParser::KeepResult(int production, int start, const MemoResult& result) {
    SetMemoState(production, start, kWithResult);
    work_.Results[MemoKey(production, start)] = result;
    if (textGuarded_) work_.RememberedAt[static_cast<std::size_t>(start)] = 1;
}

// A segment that lies in its sentinel alone is a few decisions, which the caller's last way point takes in place
// where it is the only end: a name read from several readings of one operand would take a splice for each.
TacWayPoint* TacBaseParser::ContinueWith(TacWayPoint* caller, const MemoResult& result, std::size_t k) {
    const std::size_t end = result.First + k;
    const TacWayPoint* segment = work_.Ends[end];
    const int count = RunEnd(segment) - RunStart(segment);
    if (result.Count != 1 || segment->Parent || caller->End + count > TacWayPoint::kBytes)
        return NewSplice(caller, end);
    std::memcpy(caller->Bytes + caller->End, segment->Bytes + RunStart(segment), static_cast<std::size_t>(count));
    caller->End = static_cast<std::uint8_t>(caller->End + count);
    caller->TokenIndex = segment->TokenIndex;
    wayPointCount_ += static_cast<std::size_t>(count);
    return caller;
}

void TacBaseParser::SpliceRemembered(const MemoResult& result, PathList& paths) {
    BreakWatch();
    if (result.MadeAtRun < chainRunsFrom_) ++unkeyedLooks_;
    TacWayPoint* caller = paths.front();
    peakDepth_ = std::max(peakDepth_, depth_ + result.ExtraLevels);
    paths.clear();
    for (std::uint32_t k = 0; k < result.Count; ++k) paths.push_back(ContinueWith(caller, result, k));
}

// Where LeavesAtOnce looked at a lone path and kept it in the construct, the path's next token passes the body's
// guard and the body goes on past it: the body's check would find that again. The repetition's first round likewise.
void TacBaseParser::MatchOption(const TacGrammarElement& element, PathList& paths) {
    const TacBranch& body = element.Branches[0];
    const bool goesPast = LooksAtOnce(LeaveAtOnce, body.Guard, paths);
    ListLease skipped(*this);
    ForkInto(*skipped, paths, 0, SkipKinds(element));
    if (ApplyGuard(body.Guard, paths) && (goesPast || SomeGoPastFirstToken(body, paths))) {
        RecordDecision(paths, 1);
        MatchSequence(body.Items, paths);
    }
    paths.insert(paths.end(), (*skipped).begin(), (*skipped).end());
    MergeSameIndexes(paths);
}

void TacBaseParser::MatchRepetition(const TacGrammarElement& element, PathList& paths) {
    const TacBranch& body = element.Branches[0];
    const bool goesPast = LooksAtOnce(LeaveAtOnce, body.Guard, paths);
    ListLease done(*this);
    ForkInto(*done, paths, 0, SkipKinds(element));
    std::vector<int> heads;
    // While each round starts from a single path no start repeats.
    auto dropRepeatedStarts = [&] {
        if (MergeSameTokenIndex && (paths.size() > 1 || !heads.empty())) DropRepeatedRoundStarts(paths, heads);
    };
    dropRepeatedStarts();
    // A list's later rounds take the way its first one took: the check would only cost there.
    bool firstRound = true;
    while (!paths.empty() && ApplyGuard(body.Guard, paths) &&
           (!firstRound || goesPast || SomeGoPastFirstToken(body, paths))) {
        firstRound = false;
        RecordDecision(paths, 1);
        MatchSequence(body.Items, paths);
        dropRepeatedStarts();
        ForkInto(*done, paths, 0, ExitKinds(element));
    }
    paths.swap(*done);
    MergeSameIndexes(paths);
}

// A path that starts a round at a token index where a path of this repetition started a round before stands
// at the same grammar point with the same continuation, after as many rounds or more: whatever it leads to,
// the earlier one leads to first, at the same token. Rounds that read one stretch of text in two ways (an
// operator that is also a name) would otherwise keep one path per way through every later round. A round
// takes a token at least, so once the lowest start has passed a token index no later round can start there:
// the starts kept stay few.
void TacBaseParser::DropRepeatedRoundStarts(PathList& paths, std::vector<int>& heads) {
    KeepIf(paths, [&](TacWayPoint* p) { return !std::binary_search(heads.begin(), heads.end(), p->TokenIndex); });
    if (paths.empty()) return;
    int lowest = INT_MAX;
    for (const TacWayPoint* p : paths) lowest = std::min(lowest, p->TokenIndex);
    heads.erase(heads.begin(), std::lower_bound(heads.begin(), heads.end(), lowest));
    for (const TacWayPoint* p : paths)
        heads.insert(std::lower_bound(heads.begin(), heads.end(), p->TokenIndex), p->TokenIndex);
}

// The branch would enter RuledBy and find it remembered there, or failed, at a depth where the nesting limit
// does not stop it: the levels it would open count as reached, and its first token as taken.
bool TacBaseParser::RuledOut(const TacBranch& branch, int tokenIndex) {
    if (branch.RuledIfFullCondition && (flags_ & FlagBit(TacParserFlag::FullCondition)) == 0) return false;
    const int start = tokenIndex + 1;
    int at = start;
    int levels = (branch.RuledToken < 0 || branch.RuledCallsBefore) && start > levelStart_ ? 1 : 0;
    if (branch.RuledToken >= 0) {
        if (KindAt(start) != branch.RuledToken) return false;
        ++at;
        ++levels;
    }
    const MemoState state = GetMemoState(branch.RuledBy, at);
    if (state != kFailed && state != kWithResult) return false;
    const MemoResult* result = state == kWithResult ? &work_.Results.at(MemoKey(branch.RuledBy, at)) : nullptr;
    const int reached = depth_ + levels + (result ? result->ExtraLevels : 0);
    if (reached > NestingLimit) return false;
    if (result && SomeEndBefore(*result, branch.RuledAfter)) return false;
    if (!result || result->Count == 0 || result->MadeAtRun < chainRunsFrom_) ++unkeyedLooks_;
    peakDepth_ = std::max(peakDepth_, reached);
    if (branch.RuledToken >= 0) furthestTokenIndex_ = std::max(furthestTokenIndex_, start);
    return true;
}

void TacBaseParser::MatchAlternatives(const TacGrammarElement& element, PathList& paths) {
    const BranchChoice choice = PickSoleBranch ? SoleBranch(element, paths) : BranchChoice{kSeveralBranches};
    const int sole = choice.Sole;
    if (sole == kNoBranch) {
        paths.clear();
        return;
    }
    if (sole >= 0) {
        RecordDecision(paths, sole);
        MatchSequence(element.Branches[static_cast<std::size_t>(sole)].Items, paths);
        MergeSameIndexes(paths);
        return;
    }
    BreakWatch();
    ListLease saved(*this);
    ListLease result(*this);
    // A single path entering several branches often meets the same production at its token in each of them: a
    // branch remembers what the productions it shares with a later branch leave there on their first entry.
    const EagerStarts outerEager = eager_;
    const bool single = paths.size() == 1 && RememberProductions;
    (*saved).swap(paths);
    // Every branch starts from the same way points.
    for (TacWayPoint* p : *saved) p->End |= TacWayPoint::kClosed;
    const bool lone = (*saved).size() == 1;
    const auto enter = [&](std::size_t k) {
        const TacBranch& branch = element.Branches[k];
        paths.clear();
        // What SoleBranch found for a lone path holds still: it depends on the kinds and the depth alone. A lone path
        // enters only the branches listed for its next token's kind, past their look-ahead already.
        const bool opens = choice.Opens(k);
        const bool passed = opens || (lone && branch.Guard.NextKindOnly);
        if (!passed && !ConditionsHold(branch.Guard)) return;
        for (TacWayPoint* p : *saved)
            if ((opens || ((passed || PathPasses(branch.Guard, p)) &&
                           !(PickSoleBranch && (DiesEarly(branch, p->TokenIndex) ||
                                                (closeUnfollowed_ && Unfollowed(branch, p->TokenIndex)))))) &&
                !(CloseRereadingBranches && DiesAfterSharedLead(branch, p->TokenIndex)))
                paths.push_back(p);
        if (paths.empty() ||
            (single && RuleOutBranches &&
             ((branch.RuledBy >= 0 && RuledOut(branch, paths.front()->TokenIndex)) ||
              (branch.AfterFirstToken >= 0 && DiesAtRememberedFailure(branch, paths.front()->TokenIndex)))))
            return;
        RecordDecision(paths, static_cast<int>(k));
        if (single) {
            eager_ = outerEager;
            const int start = paths.front()->TokenIndex + 1;
            if (!branch.SharedStarts.empty()) eager_.Mark(0, start, branch.SharedStarts);
            if (!branch.SharedSecondStarts.empty()) eager_.Mark(1, start + 1, branch.SharedSecondStarts);
        }
        MatchSequence(branch.Items, paths);
        (*result).insert((*result).end(), paths.begin(), paths.end());
    };
    // A lone path passes the look-ahead of the branches listed for its next token's kind alone.
    if (lone)
        for (const std::uint16_t k : element.BranchesAdmitting(KindAt((*saved).front()->TokenIndex + 1))) enter(k);
    else
        for (std::size_t k = 0; k < element.Branches.size(); ++k) enter(k);
    eager_ = outerEager;
    paths.swap(*result);
    MergeSameIndexes(paths);
}

bool TacBaseParser::Recognize(TacParseEntry entry) {
    int production = grammar_.EntryProduction(entry);
    if (production < 0)
        throw EInvalidOperation("The grammar " + grammar_.Name() + " has no " + std::string(ParseEntryName(entry)) +
                                " entry");
    RequireTextLists();
    entry_ = entry;
    // Every level opens at a token after the one the level around it opened at, and the estimates of the levels a
    // path would open go a few further.
    constexpr int kLevelMargin = 8;
    closeUnfollowed_ = CloseUnfollowedBranches && scanner_.GetTokenCount() + kLevelMargin <= NestingLimit;
    closeBeside_ = CloseUnfollowedBranches && !closeUnfollowed_;
    skipLevels_ = SkipLevels;
    closedUnfollowed_ = false;
    if (CloseUnfollowedBranches) {
        work_.LastOfNeeded.assign(grammar_.NeededKinds().size(), kUnknownLast);
        work_.LastOfKinds.clear();
    }
    if (RecognizeFrom(production)) return true;
    // A branch left out could have taken the furthest token, and a level skipped could have counted further or
    // reached the nesting limit elsewhere. A branch left out beside another one would not have reached the limit
    // first, so where the limit stopped the parse, no other token is to be named.
    if ((!closedUnfollowed_ || nestingTokenIndex_ >= 0) && !skippedLevels_) return false;
    ReleaseRecognition();
    closeUnfollowed_ = false;
    closeBeside_ = false;
    skipLevels_ = false;
    return RecognizeFrom(production);
}

bool TacBaseParser::RecognizeFrom(int production) {
    winner_ = nullptr;
    winnerLoaded_ = false;
    furthestTokenIndex_ = -1;
    nestingTokenIndex_ = -1;
    flags_ = (FullCondition ? FlagBit(TacParserFlag::FullCondition) : 0u) |
             (ConditionLeftOperand ? FlagBit(TacParserFlag::ConditionLeftOperand) : 0u);
    depth_ = 1;
    levelStart_ = 0;
    peakDepth_ = 1;
    productionRuns_ = 0;
    work_.NamedTextKinds.clear();
    const auto tokens = static_cast<std::size_t>(scanner_.GetTokenCount()) + 2;
    work_.Kinds.clear();
    ReserveInHugePages(work_.Kinds, tokens);
    for (const TacToken& token : scanner_.Tokens()) work_.Kinds.push_back(token.Kind);
    // The end token's kind twice more, for the look of ChainKey past a production's first token.
    work_.Kinds.insert(work_.Kinds.end(), 2, 0);
    kinds_ = work_.Kinds;
    ReserveInHugePages(work_.Stamps, tokens);
    work_.Stamps.assign(tokens, 0u);
    if (textGuarded_) {
        ReserveInHugePages(work_.RememberedAt, tokens);
        work_.RememberedAt.assign(tokens, 0);
    }
    memoStride_ = grammar_.Productions().size();
    memoBytes_ = (tokens * memoStride_ + kEntriesPerByte - 1) / kEntriesPerByte;
    for (std::vector<std::uint8_t>& table : work_.Memo) table.clear();
    work_.Results.clear();
    work_.Ends.clear();
    if (++work_.ChainParse == 0 || work_.Chains.empty()) {
        work_.Chains.assign(kChainSlots, Chain());
        work_.Befores.assign(kPartSlots, LevelPart());
        work_.Afters.assign(kPartSlots, LevelPart());
        work_.ChainParse = 1;
    }
    work_.ChainDecisions.clear();
    work_.ChainKinds.clear();
    work_.PartDecisions.clear();
    work_.PartKinds.clear();
    work_.PartLooks.clear();
    work_.WatchLooks.clear();
    watches_.clear();
    watching_ = false;
    skippedLevels_ = false;
    stamp_ = 0;
    eager_ = EagerStarts();
    runFrom_ = 0;
    runEnd_ = 0;
    chainRunsFrom_ = 0;
    ListLease paths(*this);
    (*paths).push_back(NewWayPoint(nullptr));
    try {
        MatchSequence(grammar_.Productions()[static_cast<std::size_t>(production)].Body, *paths);
        Expect(*paths, 0);
    } catch (const NestingTooDeep& overflow) {
        nestingTokenIndex_ = overflow.TokenIndex;
        return false;
    }
    if ((*paths).empty()) return false;
    winner_ = (*paths).front();
    return true;
}

void TacBaseParser::RecognizeOrRaise(TacParseEntry entry, const TacQBMessage& statementMessage) {
    if (Recognize(entry)) return;
    const TacToken& token = UnexpectedToken();
    if (!NestingTooDeepAt()) throw EacSQLError(statementMessage, token);
    throw EacSQLError::AtToken(QBMessageText(statementMessage) + "\r\n" +
                                   Format(QBMessageText(acQBNestingTooDeep), {Utf16ToUtf8(token.Text)}),
                               token);
}

int TacBaseParser::GetUnexpectedTokenIndex() const {
    return nestingTokenIndex_ >= 0 ? nestingTokenIndex_ : furthestTokenIndex_ + 1;
}

std::span<const std::uint8_t> TacBaseParser::LoadWinner() {
    if (winnerLoaded_) return decisions_;
    if (!winner_) throw EInvalidOperation("No complete parse to replay");
    decisions_.clear();
    // Every decision recorded on any path bounds the winner's; pages reserved and not reached cost nothing,
    // while growing would copy the list.
    ReserveInHugePages(decisions_, wayPointCount_);
    // Walked from the end, the decisions come last first. A splice continues with its remembered segment back
    // to the sentinel, then with its caller's path.
    std::vector<const TacWayPoint*> callers;
    const auto push = [&](int decision) {
        if (decision < TacParseRecords::kLongDecision) {
            decisions_.push_back(static_cast<std::uint8_t>(decision));
            return;
        }
        decisions_.push_back(static_cast<std::uint8_t>(decision >> 8));
        decisions_.push_back(static_cast<std::uint8_t>(decision));
        decisions_.push_back(TacParseRecords::kLongDecision);
    };
    for (const TacWayPoint* p = winner_; p;) {
        for (int k = RunEnd(p); k-- > RunStart(p);) push(p->Bytes[k]);
        const int marker = p->Marked ? MarkerOf(p) : 0;
        if (marker == kSentinel) {
            p = callers.back();
            callers.pop_back();
            continue;
        }
        if (marker <= kFirstSplice) {
            callers.push_back(p->Parent);
            p = work_.Ends[static_cast<std::size_t>(kFirstSplice - marker)];
            continue;
        }
        if (marker > 0) push(marker);
        p = p->Parent;
    }
    std::reverse(decisions_.begin(), decisions_.end());
    winnerLoaded_ = true;
    ReleaseRecognition();
    return decisions_;
}

TacRecordView TacBaseParser::BuildRecords() {
    const std::span<const std::uint8_t> decisions = LoadWinner();
    records_.Replay(grammar_, scanner_, grammar_.EntryProduction(entry_), decisions, nullptr,
                    ReuseReplays && decisions.size() >= ReuseReplaysFrom, PassThrough);
    return TacRecordView(records_);
}

std::string TacBaseParser::DecisionTrace() {
    std::string trace;
    records_.Replay(grammar_, scanner_, grammar_.EntryProduction(entry_), LoadWinner(), &trace, false, PassThrough);
    return trace;
}

} // namespace velmar
