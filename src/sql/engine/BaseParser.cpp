// The parser engine: the core matcher, the recognition and the walk of the winning path.
//
// The algorithm. The engine matches the grammar's elements in turn on a path list: every live parse path that stands
// at the current grammar point, each path being a chain of way points back to the start that holds the decisions it
// took and the index of the last token it consumed. A token keeps the paths whose next token has its kind; an option
// or repetition forks the paths that skip it (decision 0) before the paths that enter it (1, one round after the
// other); alternatives send the paths into each branch in written order (decision k) and join what comes out. So a
// list is always in the path order of the generated-parser pattern, and the first path that reaches the end token is
// the winner. Where no path reaches it, the error names the token after the furthest one any path took, or the token
// where the nesting limit stopped the text. The winner's decisions are read off its way points (LoadWinner) and
// replayed into construct records.
//
// Invariants, asserted where they are cheap to test:
// - A path list holds one path per token index: all its paths stand at the same grammar point with the same
//   continuation, so a later path at the same index can never come before the earlier one's descendants
//   (MergeSameIndexes, DropRepeatedRoundStarts).
// - A way point that has a child or stands in more than one list is closed; only a path's own open last way point
//   takes its next decisions in place.
// - A memo state of a production at a token under a flags word only moves forward: unseen, then seen, then failed or
//   with a result, which hold for the rest of the recognition. A result lists the ends of the paths the production
//   left of one path, as segments from a sentinel, and how many levels it went deeper.
// - A chain key holds the parse's number, the flags, the production and the kinds of its first three tokens; a chain
//   is kept for a key only the second time the production takes as many tokens there, and replayed only where the
//   kinds of the tokens it took and of the two after them match.
// - The furthest token only grows during a recognition.
//
// What the prunings of TacParserTuning may change: how many paths, way points and production runs a recognition takes,
// and so its time and memory. What they may not change: the winner and its decisions, the records replayed from it,
// the unexpected token of a text not recognized, and whether and where the nesting limit stops a text. Each pruning
// that drops a path or a branch counts what the dropped work would have counted: the tokens it would have taken for
// the furthest token and the levels it would have opened, so that a remembered result is not reused where matching
// again could reach the limit. The prunings that could miss the furthest token of a text that is not recognized
// (CloseUnfollowedBranches, SkipLevels) make Recognize try such a text once more without them. The tests compare the
// engine with each pruning switched off, and with all of them off, against a plain reference engine.
//
// The engine's files: ParserArena.cpp (way points, path lists and the thread's spare tables), ParserLookahead.cpp
// (the looks past the next token that leave out paths and branches), ParserMemo.cpp (the memo states and remembered
// results of productions), ParserChains.cpp (the decisions of a production replayed where the same kinds follow),
// ParserLevels.cpp (the levels of a nesting skipped where they read like a level read before) and ParserDescents.cpp
// (the productions entered one inside the other before one token, passed in one step).

#include "sql/engine/ParserInternals.h"

#include "rtl/Finally.h"
#include "rtl/Format.h"
#include "rtl/StackRoom.h"
#include "rtl/Unicode.h"
#include "sql/SQLError.h"
#include "sql/engine/KeywordText.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <utility>

namespace velmar {

namespace {

// The stack that one production may take before the next one looks at the room left: one level of the chains of
// productions between two levels, with the sanitizers' frames, and the throw that ends a parse.
constexpr std::size_t kRecognitionStackRoom = 64 * 1024;

[[maybe_unused]] bool OnePathPerTokenIndex(const std::vector<TacWayPoint*>& paths) {
    std::vector<int> indexes;
    for (const TacWayPoint* p : paths) indexes.push_back(p->TokenIndex);
    std::sort(indexes.begin(), indexes.end());
    return std::adjacent_find(indexes.begin(), indexes.end()) == indexes.end();
}

} // namespace

TacBaseParser::TacBaseParser(const TacGrammar& grammar, const TacBaseScanner& scanner)
    : grammar_(grammar), scanner_(scanner), engine_(std::make_unique<TacParserEngine>(grammar, scanner)) {}

TacBaseParser::~TacBaseParser() = default;

void TacBaseParser::SetTextList(std::string_view name, const std::vector<std::u16string>& texts) {
    engine_->SetTextList(name, texts);
}

bool TacBaseParser::Recognize(TacParseEntry entry) { return engine_->Recognize(entry, *this); }

void TacBaseParser::RecognizeOrRaise(TacParseEntry entry, const TacQBMessage& statementMessage) {
    if (Recognize(entry)) return;
    const TacToken& token = UnexpectedToken();
    if (!NestingTooDeepAt()) throw EacSQLError(statementMessage, token);
    throw EacSQLError::AtToken(QBMessageText(statementMessage) + "\r\n" +
                                   Format(QBMessageText(acQBNestingTooDeep), {Utf16ToUtf8(token.Text)}),
                               token);
}

bool TacBaseParser::NestingTooDeepAt() const { return engine_->NestingTooDeepAt(); }
int TacBaseParser::GetUnexpectedTokenIndex() const { return engine_->GetUnexpectedTokenIndex(); }
int TacBaseParser::FurthestTokenIndex() const { return engine_->FurthestTokenIndex(); }
TacRecordView TacBaseParser::BuildRecords() { return engine_->BuildRecords(Tuning); }
std::string TacBaseParser::DecisionTrace() { return engine_->DecisionTrace(Tuning); }
const TacParseRecords& TacBaseParser::Records() const { return engine_->Records(); }
std::size_t TacBaseParser::PeakPaths() const { return engine_->PeakPaths(); }
std::size_t TacBaseParser::WayPointCount() const { return engine_->WayPointCount(); }
std::size_t TacBaseParser::ProductionRuns() const { return engine_->ProductionRuns(); }

// A path list borrowed from the parser's pool for the length of one construct.
class TacParserEngine::ListLease {
public:
    explicit ListLease(TacParserEngine& engine) : engine_(engine), list_(engine.AcquireList()) {}
    ~ListLease() { engine_.ReleaseList(list_); }
    ListLease(const ListLease&) = delete;
    ListLease& operator=(const ListLease&) = delete;
    PathList& operator*() const { return *list_; }

private:
    TacParserEngine& engine_;
    PathList* list_;
};

TacParserEngine::TacParserEngine(const TacGrammar& grammar, const TacBaseScanner& scanner)
    : grammar_(grammar), scanner_(scanner),
      ownWork_(tSpareWork ? std::move(tSpareWork) : std::make_unique<Workspace>()), work_(*ownWork_) {
    if (!grammar.Problems().empty())
        throw EInvalidOperation("The grammar " + grammar.Name() + " has faults: " + grammar.Problems().front());
    textGuarded_ = !grammar.TextListNames().empty() || !grammar.GuardTexts().empty();
    if (work_.TextLists.size() != grammar.TextListNames().size()) work_.ListFirstsFound = false;
    work_.TextLists.resize(grammar.TextListNames().size());
    work_.TextListFilled.assign(grammar.TextListNames().size(), false);
}

void TacParserEngine::SetTextList(std::string_view name, const std::vector<std::u16string>& texts) {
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
void TacParserEngine::RequireTextLists() const {
    for (std::size_t i = 0; i < work_.TextListFilled.size(); ++i)
        if (!work_.TextListFilled[i])
            throw EInvalidOperation("The grammar " + grammar_.Name() + " names the token-text list " +
                                    grammar_.TextListNames()[i] + ", which the parser was not given");
}

void TacParserEngine::Expect(PathList& paths, int kind) {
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

bool TacParserEngine::ConditionsHold(const TacGuard& guard) const {
    const bool full = (flags_ & FlagBit(TacParserFlag::FullCondition)) != 0;
    const bool leftOperand = (flags_ & FlagBit(TacParserFlag::ConditionLeftOperand)) != 0;
    if ((guard.IfNotFullCondition && full) || (guard.IfConditionLeftOperand && !leftOperand) ||
        (guard.UnlessDenyIntoClause && denyIntoClause_))
        return false;
    switch (guard.Version) {
    case TacGuard::VersionTest::None: return true;
    case TacGuard::VersionTest::Greater: return serverVersionNumber_ > guard.VersionNumber;
    case TacGuard::VersionTest::GreaterOrEqual: return serverVersionNumber_ >= guard.VersionNumber;
    case TacGuard::VersionTest::LessOrEqual: return serverVersionNumber_ <= guard.VersionNumber;
    case TacGuard::VersionTest::Less: return serverVersionNumber_ < guard.VersionNumber;
    }
    return true;
}

bool TacParserEngine::PathPasses(const TacGuard& guard, const TacWayPoint* path) const {
    int next = KindAt(path->TokenIndex + 1);
    if (guard.HasKeep && !guard.Keep.Contains(next)) return false;
    if (guard.HasDropNext && guard.DropNext.Contains(next)) return false;
    if (guard.HasDropSecond && guard.DropSecond.Contains(KindAt(path->TokenIndex + 2))) return false;
    if (guard.IfNextTouches && !scanner_.NextTouches(path->TokenIndex)) return false;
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
bool TacParserEngine::LookUpNamedText(int kind) const {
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

bool TacParserEngine::ApplyGuard(const TacGuard& guard, PathList& paths) const {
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

void TacParserEngine::RecordDecision(PathList& paths, int decision) {
    for (TacWayPoint*& p : paths) p = Extend(p, decision);
}

void TacParserEngine::ForkInto(PathList& target, const PathList& source, int decision, const TacKindSet* next) {
    for (TacWayPoint* p : source) {
        if (!next || next->Contains(KindAt(p->TokenIndex + 1))) {
            BreakWatch();
            target.push_back(Extend(NewFork(p), decision));
        } else {
            NoteDroppedExit();
        }
    }
}

void TacParserEngine::MergeSameIndexes(PathList& paths) {
    if (!tuning_.MergeSameTokenIndex || paths.size() < 2) return;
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

void TacParserEngine::MatchSequence(std::span<const TacGrammarElement> items, PathList& paths) {
    for (const TacGrammarElement& element : items) {
        if (paths.empty()) return;
        const TacGrammarElement::Type type = element.ElementType;
        if ((type == TacGrammarElement::Type::Option || type == TacGrammarElement::Type::Repetition) &&
            LeavesAtOnce(element, paths))
            continue;
        MatchElement(element, paths);
    }
}

void TacParserEngine::MatchElement(const TacGrammarElement& element, PathList& paths) {
    // Every list stands at one grammar point; merging keeps it to one path per token index.
    assert(!tuning_.MergeSameTokenIndex || paths.size() < 2 || OnePathPerTokenIndex(paths));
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

// Inlined into the element step, as MatchProduction is into this: the two calls per element cost small statements a
// few per cent of their recognition.
[[gnu::always_inline]] inline void TacParserEngine::MatchConstruct(const TacGrammarElement& element, PathList& paths) {
    switch (element.ElementType) {
    case TacGrammarElement::Type::Token: Expect(paths, element.Token); return;
    case TacGrammarElement::Type::Production: MatchProduction(element.Production, paths); return;
    case TacGrammarElement::Type::Option: MatchOption(element, paths); return;
    case TacGrammarElement::Type::Repetition: MatchRepetition(element, paths); return;
    case TacGrammarElement::Type::Alternatives: MatchAlternatives(element, paths); return;
    }
}

// What a production leaves of a single path depends only on the path's token index and the parser flags: the caller's
// path only goes in front. A production that left nothing there leaves nothing again. One that left paths is matched a
// second time from a sentinel way point, and its paths are kept for every later entry: that way the common production
// entered once at a token costs no more than before. A production that a later branch of the alternatives around would
// enter at the same token is kept from its first entry on. Several paths entering together interleave in the
// production's order, so they go through the body as they are. A remembered result is used only where matching again
// could not reach the nesting limit, so the limit ends a parse where it would without the memo.
[[gnu::always_inline]] inline void TacParserEngine::MatchProduction(int production, PathList& paths) {
    const int outerDepth = depth_;
    const int outerLevelStart = levelStart_;
    if (paths.size() == 1)
        MatchFromOnePath(production, paths);
    else
        MatchFromSeveralPaths(production, paths);
    depth_ = outerDepth;
    levelStart_ = outerLevelStart;
}

// Every entry of a production may come here, so the recursion of the deepest text the nesting limit lets through
// never overflows the caller's stack, however small. Where no thread can be started, the text counts as nested too
// deeply where the production would start.
void TacParserEngine::MatchOnNewStack(int production, PathList& paths) {
    const char* const floor = stackFloor_;
    auto step = [&] {
        stackFloor_ = StackFloor(kRecognitionStackRoom);
        if (paths.size() == 1)
            MatchFromOnePath(production, paths);
        else
            MatchFromSeveralPaths(production, paths);
    };
    int error = 0;
    Finally([&] { error = TryCallOnNewStack([](void* c) { (*static_cast<decltype(step)*>(c))(); }, &step); },
            [&] { stackFloor_ = floor; });
    if (error != 0) throw NestingTooDeep{paths.empty() ? levelStart_ : paths.front()->TokenIndex + 1};
}

// The production opens its level where the earliest path that can begin it starts. A path whose next token cannot
// begin it takes no token in it: it dies at that token or passes the production empty, entering only productions
// that start there as well. Counted, it would move the level's start before the others', and the paths after it
// would count one level fewer than where the exits left it out. Where no path can begin the production, the level
// opens where the earliest path starts, as it would for that path alone.
void TacParserEngine::MatchFromSeveralPaths(int production, PathList& paths) {
    if (StackRunsShort()) [[unlikely]] {
        MatchOnNewStack(production, paths);
        return;
    }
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
    if (tuning_.MemoizeFailures)
        KeepIf(paths, [&](TacWayPoint* p) {
            const int at = p->TokenIndex + 1;
            return !FailsAgain(production, at, depth_ + (at > start ? 1 : 0));
        });
    if (!paths.empty()) MatchBody(production, paths);
}

// Where LeavesAtOnce looked at a lone path and kept it in the construct, the path's next token passes the body's
// guard and the body goes on past it: the body's check would find that again. The repetition's first round likewise.
void TacParserEngine::MatchOption(const TacGrammarElement& element, PathList& paths) {
    const TacBranch& body = element.Branches[0];
    const bool goesPast = LooksAtOnce(tuning_.LeaveAtOnce, body.Guard, paths);
    ListLease skipped(*this);
    ForkInto(*skipped, paths, 0, SkipKinds(element));
    // A token that touches the one before belongs to the option that asks for it: where the option can take it,
    // the option is not skipped.
    if (body.Guard.IfNextTouches && ConditionsHold(body.Guard))
        KeepIf(*skipped, [&](const TacWayPoint* p) { return !PathPasses(body.Guard, p); });
    if (ApplyGuard(body.Guard, paths) && (goesPast || SomeGoPastFirstToken(body, paths))) {
        RecordDecision(paths, 1);
        MatchSequence(body.Items, paths);
    }
    paths.insert(paths.end(), (*skipped).begin(), (*skipped).end());
    MergeSameIndexes(paths);
}

void TacParserEngine::MatchRepetition(const TacGrammarElement& element, PathList& paths) {
    const TacBranch& body = element.Branches[0];
    const bool goesPast = LooksAtOnce(tuning_.LeaveAtOnce, body.Guard, paths);
    ListLease done(*this);
    ForkInto(*done, paths, 0, SkipKinds(element));
    std::vector<int> heads;
    // While each round starts from a single path no start repeats.
    auto dropRepeatedStarts = [&] {
        if (tuning_.MergeSameTokenIndex && (paths.size() > 1 || !heads.empty())) DropRepeatedRoundStarts(paths, heads);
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
void TacParserEngine::DropRepeatedRoundStarts(PathList& paths, std::vector<int>& heads) {
    KeepIf(paths, [&](TacWayPoint* p) { return !std::binary_search(heads.begin(), heads.end(), p->TokenIndex); });
    if (paths.empty()) return;
    int lowest = INT_MAX;
    for (const TacWayPoint* p : paths) lowest = std::min(lowest, p->TokenIndex);
    heads.erase(heads.begin(), std::lower_bound(heads.begin(), heads.end(), lowest));
    for (const TacWayPoint* p : paths)
        heads.insert(std::lower_bound(heads.begin(), heads.end(), p->TokenIndex), p->TokenIndex);
}

void TacParserEngine::MatchAlternatives(const TacGrammarElement& element, PathList& paths) {
    const std::size_t vouches = vouches_.size();
    const BranchChoice choice = tuning_.PickSoleBranch ? SoleBranch(element, paths) : BranchChoice{kSeveralBranches};
    const int sole = choice.Sole;
    if (sole == kNoBranch) {
        paths.clear();
        return;
    }
    if (sole >= 0) {
        RecordDecision(paths, sole);
        MatchSequence(element.Branches[static_cast<std::size_t>(sole)].Items, paths);
        if (vouches_.size() != vouches) SettleVouches(vouches);
        MergeSameIndexes(paths);
        return;
    }
    // The branches left out of a sole branch are entered.
    vouches_.resize(vouches);
    BreakWatch();
    ListLease saved(*this);
    ListLease result(*this);
    // A single path entering several branches often meets the same production at its token in each of them: a
    // branch remembers what the productions it shares with a later branch leave there on their first entry.
    const EagerStarts outerEager = eager_;
    const bool single = paths.size() == 1 && tuning_.RememberProductions;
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
                           !(tuning_.PickSoleBranch && (DiesEarly(branch, p->TokenIndex) ||
                                                        (closeUnfollowed_ && Unfollowed(branch, p->TokenIndex)))))) &&
                !(tuning_.CloseRereadingBranches && DiesAfterSharedLead(branch, p->TokenIndex)))
                paths.push_back(p);
        if (paths.empty() ||
            (single && tuning_.RuleOutBranches &&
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

bool TacParserEngine::Recognize(TacParseEntry entry, const TacBaseParser& parser) {
    tuning_ = parser.Tuning;
    denyIntoClause_ = parser.DenyIntoClause;
    serverVersionNumber_ = parser.ServerVersionNumber;
    startFlags_ = (parser.FullCondition ? FlagBit(TacParserFlag::FullCondition) : 0u) |
                  (parser.ConditionLeftOperand ? FlagBit(TacParserFlag::ConditionLeftOperand) : 0u);
    int production = grammar_.EntryProduction(entry);
    if (production < 0)
        throw EInvalidOperation("The grammar " + grammar_.Name() + " has no " + std::string(ParseEntryName(entry)) +
                                " entry");
    RequireTextLists();
    entry_ = entry;
    // The estimates of the levels a path would open go a few further than the levels it can open.
    constexpr int kLevelMargin = 8;
    closeUnfollowed_ = tuning_.CloseUnfollowedBranches && LevelsBelowLimit(kLevelMargin);
    closeBeside_ = tuning_.CloseUnfollowedBranches && !closeUnfollowed_;
    vouching_ = closeBeside_;
    skipLevels_ = tuning_.SkipLevels;
    closedUnfollowed_ = false;
    if (tuning_.CloseUnfollowedBranches) {
        work_.LastOfNeeded.assign(grammar_.NeededKinds().size(), kUnknownLast);
        work_.LastOfKinds.clear();
    }
    bool recognized = RecognizeFrom(production);
    if (unvouched_) {
        ReleaseRecognition();
        vouching_ = false;
        closedUnfollowed_ = false;
        recognized = RecognizeFrom(production);
    }
    if (recognized) return true;
    // A branch left out could have taken the furthest token, and a level skipped could have counted further or
    // reached the nesting limit elsewhere. A branch left out beside another one would not have reached the limit
    // first, so where the limit stopped the parse, no other token is to be named.
    if ((!closedUnfollowed_ || nestingTokenIndex_ >= 0) && !skippedLevels_) return false;
    ReleaseRecognition();
    closeUnfollowed_ = false;
    closeBeside_ = false;
    vouching_ = false;
    skipLevels_ = false;
    return RecognizeFrom(production);
}

bool TacParserEngine::RecognizeFrom(int production) {
    winner_ = nullptr;
    winnerLoaded_ = false;
    furthestTokenIndex_ = -1;
    nestingTokenIndex_ = -1;
    flags_ = startFlags_;
    depth_ = 1;
    levelStart_ = 0;
    peakDepth_ = 1;
    stackFloor_ = StackFloor(kRecognitionStackRoom);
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
    work_.PartEntries.clear();
    work_.WatchEntries.clear();
    watches_.clear();
    watching_ = false;
    skippedLevels_ = false;
    vouches_.clear();
    unvouched_ = false;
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

std::span<const std::uint8_t> TacParserEngine::LoadWinner() {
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

TacRecordView TacParserEngine::BuildRecords(const TacParserTuning& tuning) {
    const std::span<const std::uint8_t> decisions = LoadWinner();
    records_.Replay(grammar_, scanner_, grammar_.EntryProduction(entry_), decisions, nullptr,
                    tuning.ReuseReplays && decisions.size() >= tuning.ReuseReplaysFrom, tuning.PassThrough);
    return TacRecordView(records_);
}

std::string TacParserEngine::DecisionTrace(const TacParserTuning& tuning) {
    std::string trace;
    records_.Replay(grammar_, scanner_, grammar_.EntryProduction(entry_), LoadWinner(), &trace, false,
                    tuning.PassThrough);
    return trace;
}

} // namespace velmar
