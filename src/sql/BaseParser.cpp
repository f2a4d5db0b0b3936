#include "sql/BaseParser.h"

#include "rtl/Unicode.h"
#include "sql/KeywordText.h"
#include "sql/SQLError.h"

#include <algorithm>
#include <cassert>

namespace velmar {

namespace {

constexpr std::size_t kChunkSize = 8192;
constexpr std::size_t kKeptChunks = 64;

// Way-point chunks of finished parses on this thread, handed to the next parse so that its way points land
// in memory that is already mapped. At most kKeptChunks are kept.
thread_local std::vector<std::unique_ptr<TacWayPoint[]>> tFreeChunks;

[[maybe_unused]] bool OnePathPerTokenIndex(const std::vector<TacWayPoint*>& paths) {
    std::vector<int> indexes;
    for (const TacWayPoint* p : paths) indexes.push_back(p->TokenIndex);
    std::sort(indexes.begin(), indexes.end());
    return std::adjacent_find(indexes.begin(), indexes.end()) == indexes.end();
}

} // namespace

thread_local TacBaseParser::Workspace TacBaseParser::tSpareWork;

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
    : grammar_(grammar), scanner_(scanner) {
    if (!grammar.Problems().empty())
        throw EInvalidOperation("The grammar " + grammar.Name() + " has faults: " + grammar.Problems().front());
    std::swap(work_, tSpareWork);
    textLists_.resize(grammar.TextListNames().size());
    textListFilled_.resize(grammar.TextListNames().size());
}

void TacBaseParser::SetTextList(std::string_view name, std::vector<std::u16string> texts) {
    const std::vector<std::string>& names = grammar_.TextListNames();
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return;
    const auto index = static_cast<std::size_t>(it - names.begin());
    textLists_[index] = std::move(texts);
    textListFilled_[index] = true;
}

// An empty list would let every text through the guard, so a list nobody filled stops the parse instead.
void TacBaseParser::RequireTextLists() const {
    for (std::size_t i = 0; i < textListFilled_.size(); ++i)
        if (!textListFilled_[i])
            throw EInvalidOperation("The grammar " + grammar_.Name() + " names the token-text list " +
                                    grammar_.TextListNames()[i] + ", which the parser was not given");
}

TacBaseParser::~TacBaseParser() {
    if (work_.Failed.capacity() >= tSpareWork.Failed.capacity()) std::swap(work_, tSpareWork);
    for (auto& chunk : chunks_)
        if (tFreeChunks.size() < kKeptChunks) tFreeChunks.push_back(std::move(chunk));
}

void TacBaseParser::StartChunk() {
    if (tFreeChunks.empty()) {
        chunks_.push_back(std::make_unique_for_overwrite<TacWayPoint[]>(kChunkSize));
    } else {
        chunks_.push_back(std::move(tFreeChunks.back()));
        tFreeChunks.pop_back();
    }
    chunkUsed_ = 0;
}

TacWayPoint* TacBaseParser::NewWayPoint(const TacWayPoint* parent, int decision) {
    if (chunks_.empty() || chunkUsed_ == kChunkSize) StartChunk();
    TacWayPoint* point = &chunks_.back()[chunkUsed_++];
    point->Parent = parent;
    point->TokenIndex = parent ? parent->TokenIndex : -1;
    point->Decision = decision;
    ++wayPointCount_;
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
    if (paths.empty()) return;
    peakPaths_ = std::max(peakPaths_, paths.size());
    KeepIf(paths, [&](TacWayPoint* p) {
        int index = ++p->TokenIndex;
        if (KindAt(index) != kind) return false;
        furthestTokenIndex_ = std::max(furthestTokenIndex_, index);
        return true;
    });
}

bool TacBaseParser::ConditionsHold(const TacGuard& guard) const {
    if ((guard.IfNotFullCondition && FullCondition) || (guard.IfConditionLeftOperand && !ConditionLeftOperand) ||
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
    const std::u16string& text = scanner_.GetToken(path->TokenIndex + 1).Text;
    const auto named = [&](const std::u16string& t) { return KeywordSameText(text, t); };
    if (std::ranges::any_of(guard.DropNextText, named)) return false;
    return std::ranges::none_of(guard.DropNextTextLists, [&](int list) {
        return std::ranges::any_of(textLists_[static_cast<std::size_t>(list)], named);
    });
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
    for (TacWayPoint*& p : paths) p = NewWayPoint(p, decision);
}

void TacBaseParser::ForkInto(PathList& target, const PathList& source, int decision, const TacKindSet* next) {
    for (TacWayPoint* p : source)
        if (!next || next->Contains(KindAt(p->TokenIndex + 1))) target.push_back(NewWayPoint(p, decision));
}

// The written (empty if next: ...) set is part of the language and holds without pruning.
const TacKindSet* TacBaseParser::SkipKinds(const TacGrammarElement& element) const {
    if (PruneExits) return element.HasSkip ? &element.Skip : &element.Exit;
    return element.HasWrittenSkip ? &element.WrittenSkip : nullptr;
}

const TacKindSet* TacBaseParser::ExitKinds(const TacGrammarElement& element) const {
    return PruneExits ? &element.Exit : nullptr;
}

// Most alternatives are open to one branch at a time; then the paths go through it as they are. The
// branches listed for the next token's kind have passed their look-ahead set already.
int TacBaseParser::SoleBranch(const TacGrammarElement& element, const PathList& paths) {
    int sole = kNoBranch;
    bool someClosed = false;
    for (const TacWayPoint* p : paths) {
        int open = kNoBranch;
        for (std::uint16_t k : element.BranchesAdmitting(KindAt(p->TokenIndex + 1))) {
            const TacBranch& branch = element.Branches[k];
            const TacGuard& guard = branch.Guard;
            if (!guard.NextKindOnly && (!ConditionsHold(guard) || !PathPasses(guard, p))) continue;
            if (open != kNoBranch) {
                // Two branches fit the next token: the token after it may still rule out one of them.
                if (DiesAfterFirstToken(branch, p->TokenIndex)) continue;
                if (!DiesAfterFirstToken(element.Branches[static_cast<std::size_t>(open)], p->TokenIndex))
                    return kSeveralBranches;
            }
            open = k;
        }
        if (open == kNoBranch)
            someClosed = true;
        else if (sole == kNoBranch)
            sole = open;
        else if (sole != open)
            return kSeveralBranches;
    }
    return sole != kNoBranch && someClosed ? kSeveralBranches : sole;
}

// A path entering the branch would take its first token and die before the next one. The token it took
// counts for the furthest-token error all the same. Without consuming, a path cannot nest deeper than the
// grammar has productions, so away from the nesting limit leaving the branch out cannot hide that error.
bool TacBaseParser::DiesAfterFirstToken(const TacBranch& branch, int tokenIndex) {
    if (!branch.HasSecond || KindAt(tokenIndex + 1) != branch.Items.front().Token) return false;
    if (branch.Second.Contains(KindAt(tokenIndex + 2)) ||
        depth_ + static_cast<int>(grammar_.Productions().size()) > NestingLimit)
        return false;
    furthestTokenIndex_ = std::max(furthestTokenIndex_, tokenIndex + 1);
    return true;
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

void TacBaseParser::MatchSequence(const std::vector<TacGrammarElement>& items, PathList& paths) {
    for (const TacGrammarElement& element : items) {
        if (paths.empty()) return;
        MatchElement(element, paths);
    }
}

void TacBaseParser::MatchElement(const TacGrammarElement& element, PathList& paths) {
    // Every list stands at one grammar point; merging keeps it to one path per token index.
    assert(!MergeSameTokenIndex || paths.size() < 2 || OnePathPerTokenIndex(paths));
    if (element.SetsFlag) {
        bool& flag = element.Flag == TacParserFlag::FullCondition ? FullCondition : ConditionLeftOperand;
        struct Restore {
            bool& Flag;
            bool Saved;
            ~Restore() { Flag = Saved; }
        } restore{flag, flag};
        flag = element.FlagValue;
        MatchConstruct(element, paths);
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

// What a production leaves of a path depends only on the path's token index and the parser flags, so a
// production that once left nothing of a path at an index will leave nothing there again.
void TacBaseParser::MatchProduction(int production, PathList& paths) {
    const auto flags = static_cast<std::uint8_t>(1u << ((FullCondition ? 2 : 0) + (ConditionLeftOperand ? 1 : 0)));
    auto memo = [&](int tokenIndex) -> std::uint8_t& {
        return work_.Failed[static_cast<std::size_t>(tokenIndex) * memoStride_ + static_cast<std::size_t>(production)];
    };
    if (MemoizeFailures) {
        if (paths.size() == 1) {
            if ((memo(paths.front()->TokenIndex + 1) & flags) != 0) {
                paths.clear();
                return;
            }
        } else {
            KeepIf(paths, [&](TacWayPoint* p) { return (memo(p->TokenIndex + 1) & flags) == 0; });
            if (paths.empty()) return;
        }
    }
    if (++depth_ > NestingLimit) throw NestingTooDeep{paths.front()->TokenIndex + 1};
    const bool single = paths.size() == 1;
    const int start = paths.front()->TokenIndex + 1;
    MatchSequence(grammar_.Productions()[static_cast<std::size_t>(production)].Body, paths);
    --depth_;
    if (MemoizeFailures && single && paths.empty()) memo(start) |= flags;
}

// Most rounds of an expression chain end here: one path whose next token the body cannot take. It leaves
// the option or repetition with decision 0 if the next token may follow, else it dies.
bool TacBaseParser::LeavesAtOnce(const TacGrammarElement& element, PathList& paths) {
    const TacGuard& guard = element.Branches[0].Guard;
    if (!LeaveAtOnce || paths.size() != 1 || !guard.NextKindOnly || !guard.HasKeep) return false;
    TacWayPoint* path = paths.front();
    const int next = KindAt(path->TokenIndex + 1);
    if (guard.Keep.Contains(next)) return false;
    if (const TacKindSet* leave = SkipKinds(element); !leave || leave->Contains(next))
        paths.front() = NewWayPoint(path, 0);
    else
        paths.clear();
    return true;
}

void TacBaseParser::MatchOption(const TacGrammarElement& element, PathList& paths) {
    if (LeavesAtOnce(element, paths)) return;
    const TacBranch& body = element.Branches[0];
    ListLease skipped(*this);
    ForkInto(*skipped, paths, 0, SkipKinds(element));
    if (ApplyGuard(body.Guard, paths)) {
        RecordDecision(paths, 1);
        MatchSequence(body.Items, paths);
    }
    paths.insert(paths.end(), (*skipped).begin(), (*skipped).end());
    MergeSameIndexes(paths);
}

void TacBaseParser::MatchRepetition(const TacGrammarElement& element, PathList& paths) {
    if (LeavesAtOnce(element, paths)) return;
    const TacBranch& body = element.Branches[0];
    ListLease done(*this);
    ForkInto(*done, paths, 0, SkipKinds(element));
    while (!paths.empty() && ApplyGuard(body.Guard, paths)) {
        RecordDecision(paths, 1);
        MatchSequence(body.Items, paths);
        ForkInto(*done, paths, 0, ExitKinds(element));
    }
    paths.swap(*done);
    MergeSameIndexes(paths);
}

void TacBaseParser::MatchAlternatives(const TacGrammarElement& element, PathList& paths) {
    const int sole = PickSoleBranch ? SoleBranch(element, paths) : kSeveralBranches;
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
    ListLease saved(*this);
    ListLease result(*this);
    (*saved).swap(paths);
    for (std::size_t k = 0; k < element.Branches.size(); ++k) {
        const TacBranch& branch = element.Branches[k];
        paths.clear();
        if (!ConditionsHold(branch.Guard)) continue;
        for (TacWayPoint* p : *saved)
            if (PathPasses(branch.Guard, p)) paths.push_back(p);
        if (paths.empty()) continue;
        RecordDecision(paths, static_cast<int>(k));
        MatchSequence(branch.Items, paths);
        (*result).insert((*result).end(), paths.begin(), paths.end());
    }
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
    winner_ = nullptr;
    furthestTokenIndex_ = -1;
    nestingTokenIndex_ = -1;
    depth_ = 0;
    work_.Kinds.clear();
    for (const TacToken& token : scanner_.Tokens()) work_.Kinds.push_back(token.Kind);
    work_.Stamps.assign(static_cast<std::size_t>(scanner_.GetTokenCount()) + 2, 0u);
    memoStride_ = grammar_.Productions().size();
    work_.Failed.assign((static_cast<std::size_t>(scanner_.GetTokenCount()) + 2) * memoStride_, 0);
    stamp_ = 0;
    ListLease paths(*this);
    (*paths).push_back(NewWayPoint(nullptr, 0));
    try {
        ++depth_;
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
    if (!Recognize(entry)) throw EacSQLError(statementMessage, UnexpectedToken());
}

int TacBaseParser::GetUnexpectedTokenIndex() const {
    return nestingTokenIndex_ >= 0 ? nestingTokenIndex_ : furthestTokenIndex_ + 1;
}

void TacBaseParser::LoadWinner() {
    if (!winner_) throw EInvalidOperation("No complete parse to replay");
    decisions_.clear();
    for (const TacWayPoint* p = winner_; p; p = p->Parent) decisions_.push_back(p);
    std::reverse(decisions_.begin(), decisions_.end());
    decisionIndex_ = 1; // the root
    tokenIndex_ = -1;
}

int TacBaseParser::NextDecision() {
    if (decisionIndex_ >= decisions_.size())
        throw EListError("The replay asks for more decisions than the path recorded");
    return decisions_[decisionIndex_++]->Decision;
}

void TacBaseParser::Replay(const std::vector<TacGrammarElement>& items, TacConcreteNode& node, std::string* trace) {
    auto note = [&](const TacGrammarElement& element, int decision) {
        node.Choices.push_back({element.ConstructNumber, decision});
        if (trace) {
            if (!trace->empty()) *trace += ' ';
            *trace += element.ConstructName + "=" + std::to_string(decision);
        }
    };
    for (const TacGrammarElement& element : items) {
        switch (element.ElementType) {
        case TacGrammarElement::Type::Token: node.Items.push_back({++tokenIndex_, nullptr}); break;
        case TacGrammarElement::Type::Production:
            node.Items.push_back({-1, ReplayProduction(element.Production, trace)});
            break;
        case TacGrammarElement::Type::Option: {
            int decision = NextDecision();
            note(element, decision);
            if (decision == 1) Replay(element.Branches[0].Items, node, trace);
            break;
        }
        case TacGrammarElement::Type::Repetition:
            for (;;) {
                int decision = NextDecision();
                note(element, decision);
                if (decision != 1) break;
                Replay(element.Branches[0].Items, node, trace);
            }
            break;
        case TacGrammarElement::Type::Alternatives: {
            int decision = NextDecision();
            note(element, decision);
            Replay(element.Branches[static_cast<std::size_t>(decision)].Items, node, trace);
            break;
        }
        }
    }
}

std::unique_ptr<TacConcreteNode> TacBaseParser::ReplayProduction(int production, std::string* trace) {
    auto node = std::make_unique<TacConcreteNode>();
    node->Production = production;
    node->Rule = &grammar_.Productions()[static_cast<std::size_t>(production)];
    Replay(node->Rule->Body, *node, trace);
    return node;
}

std::unique_ptr<TacConcreteNode> TacBaseParser::BuildConcreteTree() {
    LoadWinner();
    return ReplayProduction(grammar_.EntryProduction(entry_), nullptr);
}

std::string TacBaseParser::DecisionTrace() {
    LoadWinner();
    std::string trace;
    ReplayProduction(grammar_.EntryProduction(entry_), &trace);
    return trace;
}

} // namespace velmar
