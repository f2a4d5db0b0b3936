#pragma once

#include "rtl/Exception.h"
#include "sql/engine/KindSet.h"
#include "sql/engine/KindTable.h"
#include "sql/engine/ReplayProgram.h"
#include "sql/engine/TokenVocabulary.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// A grammar file that cannot be read: the message names the line.
VELMAR_EXCEPTION_CLASS(EacGrammarError, Exception);

// Guards of one branch (the taken side of an option, an iteration of a repetition, an alternative), in the
// order they are applied: parser conditions, negative look-ahead, then the kinds the next token may have.
struct TacGuard {
    bool IfNotFullCondition = false;
    bool IfConditionLeftOperand = false;
    bool UnlessDenyIntoClause = false;
    enum class VersionTest { None, Greater, GreaterOrEqual, LessOrEqual, Less } Version = VersionTest::None;
    int VersionNumber = 0;
    bool HasDropNext = false;
    TacKindSet DropNext;
    bool HasDropSecond = false;
    TacKindSet DropSecond;
    // (if next touches): the next token begins right where the last one taken ends, with no blank or comment
    // between them. An option so guarded is not skipped where it can be taken.
    bool IfNextTouches = false;
    std::vector<std::u16string> DropNextText;
    // (unless next text: list Name): the grammar's text lists, by index, that the parser is given at run time.
    std::vector<int> DropNextTextLists;
    bool HasWrittenKeep = false; // (if next: ...) as the grammar writes it
    bool KeepChangesLanguage = false; // written as (only if next: ...): meant to differ from the computed set
    TacKindSet WrittenKeep;
    int WrittenKeepLine = 0;
    bool HasKeep = false; // what the engine applies: the written set, else the computed one
    TacKindSet Keep;
    bool NextKindOnly = false; // tests nothing but the kind of the next token
};

// The parser conditions a grammar element can set while it runs (<FullCondition := True>).
enum class TacParserFlag { FullCondition, ConditionLeftOperand };
inline constexpr unsigned kParserFlagCount = 2; // the flags above

struct TacGrammarElement;

// What may come right after the first token a branch takes, by the kind of that token, looking past the end of
// the branch into what follows its construct. A path whose next token has a listed kind and whose next-but-one
// token is not among the kinds listed for it dies inside the branch or right after it, having taken no more
// than its next token. Listed are only the first tokens that a path entering the branch takes whatever the
// parser's state, by their kind alone, and, for a branch that can match nothing, that cannot follow the
// construct: such a path would take its next token, and that token counts for the furthest-token error.
class TacSecondKinds {
public:
    // nullptr where the kind is not listed.
    const TacKindSet* After(int firstKind) const { return sets_.At(firstKind); }
    void Add(int firstKind, const TacKindSet& after) {
        sets_.Add(firstKind, after, [](const TacKindSet& a, const TacKindSet& b) { return a.SameKinds(b); });
    }
    // A production may start at the first token, so that entering the branch may open a nesting level there
    // before the one opened at the token after it.
    bool CallsBeforeFirstToken = false;
    bool operator==(const TacSecondKinds& other) const = default;

private:
    TacKindTable<TacKindSet> sets_;
};

// Of a branch of alternatives, by the kind of a path's next token: the production that the branch enters at that
// token on every way it can take it, where an earlier branch can enter it there as well, and every kind that may
// come next once that production has ended, looking past the end of the branch. Where the production is remembered
// at the token and none of the paths it left stands before such a kind, a path entering the branch would take no
// token beyond those the production took and die.
struct TacSharedLead {
    int Production = -1;
    TacKindSet Next;
    bool operator==(const TacSharedLead& other) const = default;
};
using TacSharedLeads = TacKindTable<TacSharedLead>;

// Of a branch of alternatives, by the kind of a path's next token: productions that the branch enters on every way it
// can take that token, at it or right after it, and for each the kinds of which a token must come right after it for
// the path to go on (looking past the end of the branch). A text that holds no token of one of those sets from there
// on leaves the path no way past the production.
struct TacBranchNeed {
    static constexpr std::size_t kMaxSets = 3;
    // The sets as indexes in the grammar's NeededKinds, the fewest kinds first; -1 past the last.
    std::array<int, kMaxSets> Sets = {-1, -1, -1};
    // Of each set, the production that must be followed by one of its kinds, where the branch enters it at the token
    // itself; else -1.
    std::array<int, kMaxSets> Follows = {-1, -1, -1};
    // As Follows, where the branch enters the production right after it took its first token.
    std::array<int, kMaxSets> FollowsNext = {-1, -1, -1};
    int After = 0; // the tokens the branch takes before it enters the productions: 0 or 1
    bool operator==(const TacBranchNeed& other) const = default;
};
using TacBranchNeeds = TacKindTable<TacBranchNeed>;

struct TacBranch {
    std::vector<TacGrammarElement> Items;
    TacGuard Guard;
    TacSecondKinds Second;
    // As Second, for a first token of a kind that carries no text a guard names in the parsed text: a guard's look
    // at the text lets such a token through. Only where it lists more than Second.
    std::optional<TacSecondKinds> SecondWithoutNamedText;
    // Of alternatives, by production: those the branch can enter before its first token that a later branch can
    // enter there as well. Empty where there are none.
    std::vector<bool> SharedStarts;
    // As SharedStarts, for the token after a first token that the branch takes alone before it enters them (the
    // bracket that opens an operand): empty where there are none.
    std::vector<bool> SharedSecondStarts;
    // The production the branch enters right after its first token where it begins with a token and a production
    // (no parser flag set around either) and that production enters another one right after a token of some kind
    // (ProductionAfterToken), else -1.
    int AfterFirstToken = -1;
    // Where AfterFirstToken, entered before a token of the kind the branch begins with, takes it and enters a
    // production right after it that does the same again and again (a bracket before a query, which may stand in
    // brackets once more), whatever the parser flags: the kind of that token, else -1. A path entering the branch
    // before a run of two tokens of the kind or more takes them all, opening a level right after each but the last,
    // and at the token after the run goes on only where its kind is one of AfterRun.
    int RunToken = -1;
    TacKindSet AfterRun;
    TacSharedLeads SharedLeads;
    // A production that every path through the branch enters at the token where an earlier branch can enter it as
    // well, right after which the path dies before a token of any kind but RuledAfter without entering a production:
    // what the earlier branch left there rules the branch out before it is entered. -1 where there is none.
    int RuledBy = -1;
    // The first token the branch takes before it enters RuledBy at the token after it; -1 where it enters RuledBy
    // at its first token.
    int RuledToken = -1;
    // The branch enters a production at its first token on the way to RuledBy at the token after it.
    bool RuledCallsBefore = false;
    // Only while FullCondition holds, which closes the other ways to RuledBy.
    bool RuledIfFullCondition = false;
    TacKindSet RuledAfter;
    TacBranchNeeds Needs;
    // By the kind of a path's next token: the productions that every way of the branch enters at that token, before it
    // takes it, where no guard could stop the path on its way there. A later branch that could not go past one of them
    // is left out beside this one (UnfollowedBeside).
    TacKindTable<std::vector<int>> EnteredAtToken;
};

// The kinds a stretch of rules can begin with, and whether it can match nothing.
struct TacFirstInfo {
    TacKindSet Kinds;
    bool Nullable = true;
};

struct TacGrammarElement {
    enum class Type { Token, Production, Option, Repetition, Alternatives } ElementType = Type::Token;
    int Token = 0;
    int Production = -1;
    std::string ProductionName; // as written, for the check of undefined productions
    std::vector<TacBranch> Branches; // one for an option or a repetition
    int ConstructNumber = 0; // 1-based within its production
    std::string ConstructName; // <Prod><Opt|Rep|Alt><n>
    int Line = 0;
    // (empty if next: ...) after an option or repetition: the copies that skip it or make no round.
    bool HasWrittenSkip = false;
    TacKindSet WrittenSkip;
    bool HasSkip = false;
    TacKindSet Skip;
    // Every kind that can come next once the construct is left, looking past the end of its production.
    // A path leaving it before another token dies at its next token, so the engine drops it at once.
    TacKindSet Exit;
    // The start of its sequence from this element on, kept once the productions' first sets are final: the
    // later steps ask for it for every kind a branch can begin with, and each rest of a walk down the rules.
    std::optional<TacFirstInfo> Start;
    // Alternatives: the branches whose look-ahead guard admits a next token of the kind, in order; the
    // branches without one for every kind.
    std::span<const std::uint16_t> BranchesAdmitting(int kind) const {
        const auto row = static_cast<std::size_t>(kind >= 0 && kind < kindRows_ ? kind : kindRows_);
        const std::uint32_t from = admittingStart_[row];
        return std::span(admittingBranches_).subspan(from, admittingStart_[row + 1] - from);
    }
    void IndexBranchesByKind(int kindCount);
    // <FullCondition := True> before the element: the flag holds while the element runs, then is restored.
    bool SetsFlag = false;
    TacParserFlag Flag = TacParserFlag::FullCondition;
    bool FlagValue = false;

private:
    int kindRows_ = 0;
    std::vector<std::uint32_t> admittingStart_ = {0, 0};
    std::vector<std::uint16_t> admittingBranches_;
};

// A name the grammar gives within a production (see GrammarLabel.h): its construct number, its element's position
// in the record that holds it, or its branch's decision.
struct TacGrammarLabel {
    enum class Kind { Construct, Item, Branch } LabelKind;
    std::string Name;
    int Value;
};

struct TacProduction {
    std::string Name;
    std::vector<TacGrammarElement> Body;
    std::vector<TacGrammarLabel> Labels;
    int Line = 0;
    int ConstructCount = 0;
    bool Nullable = false;
    // Marked by %passthrough: where its record would hold one sub-production and nothing else, the replay
    // leaves the record out and the sub-production's record stands in its place.
    bool PassThrough = false;
    TacKindSet First;
    TacKindSet Follow; // what can come after the production anywhere, the end of the text included
};

// Where a single path entering a production goes before it takes a token, by the kind of that token: into the
// production that the production's body begins with, or into the one that the one branch open to the kind
// begins with, recording that branch as the decision. None where the body begins otherwise, sets a parser
// flag, or where which branch is open depends on more than the kind and the parser flags.
struct TacDescentStep {
    static constexpr std::uint16_t kNone = UINT16_MAX;
    std::uint16_t Production = kNone;
    std::uint16_t Decision = kNone; // kNone where the production's body begins with the production
    // In a run of steps, of the production that takes the step: how many rests follow what the step enters (of
    // the branch recorded, what it holds after the production it begins with; of the production's body, what it
    // holds after its first item), and where the row of rest outcomes starts that says Leave where a lone path
    // leaves each of them at once (-1 where a rest is of another shape).
    std::uint8_t Leaves = 0;
    // Of the steps of the run up to this one, the decisions a lone path records where it leaves all their rests at
    // once (every option or repetition of them with 0), and where the row of rest outcomes starts that says Leave
    // where it does so before a next token of the kind (-1 where one of those rests is of another shape).
    std::uint8_t ClimbLeaves = 0;
    std::int32_t LeaveRow = -1;
    std::int32_t ClimbRow = -1;
};

// What a single path does with the rest of a production after its first item where that rest is one option or
// repetition whose body tests only the next token's kind, by that kind, with the exits of the construct pruned:
// leaves it with decision 0, dies, or enters it (Match, also where the rest is of another shape).
enum class TacRestOutcome : std::uint8_t { Match, Leave, Die };

// The eight entry pairs of every dialect parser.
enum class TacParseEntry {
    SelectStatement,
    SubSelectStatement,
    DatabaseObject,
    Expression,
    SelectItem,
    SearchCondition,
    FromObject,
    Identifier
};
constexpr int kParseEntryCount = 8;
std::string_view ParseEntryName(TacParseEntry entry);

// A dialect grammar read from its grammar file, with the look-ahead sets computed from its rules.
class TacGrammar {
public:
    TacGrammar(std::string_view text, const TacTokenVocabulary& vocabulary);
    // The productions as written, with their labels, for the build's tools that read a grammar before its
    // dialect's tokens exist: the tokens the rules name are not looked up, and nothing is computed or checked.
    static std::vector<TacProduction> RulesOf(std::string_view text);

    // Everything wrong with the grammar: undefined productions, the end of the text named in a rule,
    // productions no entry pair reaches, left recursion, repetitions that can match nothing, counts that
    // differ from the stated ones, named sets or written look-ahead sets that differ from the computed
    // ones, keywords no rule uses where the grammar states that all are used (or all but those it names, which no
    // rule may use), productions marked to pass one
    // sub-production through whose rule never holds one alone. Empty when it is sound.
    const std::vector<std::string>& Problems() const { return problems_; }

    const std::string& Name() const { return name_; }
    const std::vector<TacProduction>& Productions() const { return productions_; }
    // The kinds some production can begin with: every level of a parse but the innermost opens at one of them.
    const TacKindSet& ProductionBeginnings() const { return productionBeginnings_; }
    int FindProduction(std::string_view name) const;
    int EntryProduction(TacParseEntry entry) const { return entries_[static_cast<int>(entry)]; }
    int ConstructCount() const;
    const TacTokenVocabulary& Vocabulary() const { return vocabulary_; }
    const TacReplayProgram& ReplayProgram() const { return replayProgram_; }
    // The token-text lists the guards name, filled per parser by the dialect's parser configuration.
    const std::vector<std::string>& TextListNames() const { return textListNames_; }
    // The texts the guards name themselves, beside the lists: (unless next text: 'text').
    const std::vector<std::u16string>& GuardTexts() const { return guardTexts_; }
    // The steps a single path takes from the production one after the other before the kind under the parser
    // flags (one bit per TacParserFlag), each from the production the one before entered; empty where the
    // production has no step before the kind. Where no token of the kind in the text carries a text that a guard
    // names (textGuardsPass), a branch whose guard looks at the next token's text is open to it as to any kind.
    std::span<const TacDescentStep> DescentRun(unsigned flags, int production, int kind, bool textGuardsPass) const {
        const std::int32_t row =
            descentRows_[(static_cast<std::size_t>(production) << 1 | (textGuardsPass ? 1u : 0u)) << kParserFlagCount |
                         flags];
        if (row < 0) return {};
        const DescentRunPlace place = descentRuns_[static_cast<std::size_t>(row + kind)];
        return std::span(descentRunSteps_).subspan(place.First, place.Count);
    }
    // The production that a single path entering the production before a token of the kind enters right after taking
    // that token, through the steps of its descent and the one branch the kind opens at its end; -1 where there is
    // none or where that depends on more. Known only for the productions a branch enters right after its first token.
    int ProductionAfterToken(unsigned flags, int production, int kind, bool textGuardsPass) const {
        const std::int32_t row =
            afterTokenRows_[(static_cast<std::size_t>(production) << 1 | (textGuardsPass ? 1u : 0u))
                                << kParserFlagCount |
                            flags];
        return row < 0 ? -1 : afterTokenProductions_[static_cast<std::size_t>(row + kind)];
    }
    // Whether a single path entering the production under the parser flags takes a step before some kind.
    bool Descends(unsigned flags, int production) const {
        const std::size_t at = static_cast<std::size_t>(production) << 1 << kParserFlagCount | flags;
        return descentRows_[at] >= 0 || descentRows_[at | 1u << kParserFlagCount] >= 0;
    }
    // The sets of kinds that the branches' Needs name, each set once.
    const std::vector<TacKindSet>& NeededKinds() const { return neededKinds_; }
    TacRestOutcome RestOutcome(int production, int kind) const {
        return RestOutcomeIn(restRows_[static_cast<std::size_t>(production)], kind);
    }
    // By the row of a step of a descent run.
    TacRestOutcome RestOutcomeIn(std::int32_t row, int kind) const {
        if (row < 0) return TacRestOutcome::Match;
        return restOutcomes_[static_cast<std::size_t>(row + kind)];
    }

private:
    friend class TacGrammarReader;
    explicit TacGrammar(const TacTokenVocabulary& vocabulary) : vocabulary_(vocabulary) {}
    enum class Tokens { Looked, Unread };
    void Read(std::string_view text, Tokens tokens = Tokens::Looked);
    void Resolve();
    void ComputeFirstSets();
    void ComputeFollowSets();
    void ComputeGuards();
    void ComputeSecondKinds();
    void ComputeDescents();
    // Fills the branch's RunToken and AfterRun once its AfterFirstToken is known.
    void FindRun(TacBranch& branch) const;
    void ComputeSharedStarts();
    void ComputeSharedLeads();
    void ComputeRuledBranches();
    void ComputeNeeds();
    void Check();
    void CheckReachable();
    void CheckLeftRecursion();
    void CheckKeywordUse();

    const TacTokenVocabulary& vocabulary_;
    std::string name_;
    std::vector<TacProduction> productions_;
    TacKindSet productionBeginnings_;
    std::map<std::string, int, std::less<>> productionIndex_;
    int entries_[kParseEntryCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<std::string> entryNames_ = std::vector<std::string>(kParseEntryCount);
    int statedProductions_ = -1;
    int statedConstructs_ = -1;
    struct StatedCount {
        std::string Production;
        int Count;
        int Line;
    };
    std::vector<StatedCount> statedProductionConstructs_;
    struct PassThroughMark {
        std::string Production;
        int Line;
    };
    std::vector<PassThroughMark> passThroughMarks_;
    // %keywords used all, or the number of keyword kinds the rules use; -1 when the grammar states nothing.
    static constexpr int kAllKeywordsUsed = -2;
    int statedKeywordsUsed_ = -1;
    // %keywords used all but these: the keywords that no rule may use.
    TacKindSet statedUnusedKeywords_;
    int keywordsLine_ = 0;
    struct NamedSet {
        std::string Name;
        int StatedCount;
        TacKindSet Kinds;
        int Line;
        std::string FirstOf; // the production whose first set the set is, if the grammar says so
    };
    std::vector<NamedSet> sets_;
    std::vector<std::string> textListNames_;
    std::vector<std::u16string> guardTexts_;
    std::vector<std::string> problems_;
    TacReplayProgram replayProgram_;
    // Per production, whether text guards pass, and parser flags word where its row of descent runs (one per
    // kind) starts, or -1 where the production has no step for any kind; the runs' steps one after the other.
    struct DescentRunPlace {
        std::uint32_t First = 0;
        std::uint32_t Count = 0;
    };
    std::vector<std::int32_t> descentRows_;
    // As descentRows_, for ProductionAfterToken: rows of one production index (or -1) per kind.
    std::vector<std::int32_t> afterTokenRows_;
    std::vector<std::int32_t> afterTokenProductions_;
    std::vector<DescentRunPlace> descentRuns_;
    std::vector<TacDescentStep> descentRunSteps_;
    // Per production where the row of restOutcomes_ (one outcome per kind) starts, or -1 where the rest is of
    // another shape.
    std::vector<std::int32_t> restRows_;
    std::vector<TacRestOutcome> restOutcomes_;
    std::vector<TacKindSet> neededKinds_;
};

} // namespace velmar
