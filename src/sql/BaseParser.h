#pragma once

#include "sql/BaseScanner.h"
#include "sql/ConcreteTree.h"
#include "sql/Grammar.h"
#include "sql/QBMessages.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// One step of one parse path: the decision it recorded and the last token the path has consumed.
struct TacWayPoint {
    const TacWayPoint* Parent;
    int TokenIndex;
    int Decision;
};

// The recognizing engine shared by every dialect. It advances all live parse paths of a grammar together,
// in the path order of the generated-parser pattern (taken option before skipped, fewer repetitions first,
// alternatives in order), keeps the first path that reaches the end of the text and replays it into a
// concrete tree. Way points live in a per-parse arena; nothing is shared between parsers.
class TacBaseParser {
public:
    // Productions nested deeper than this make the parse fail with a syntax error at the token where the
    // limit was reached.
    static constexpr int kDefaultNestingLimit = 2000;

    TacBaseParser(const TacGrammar& grammar, const TacBaseScanner& scanner);
    virtual ~TacBaseParser();
    TacBaseParser(const TacBaseParser&) = delete;
    TacBaseParser& operator=(const TacBaseParser&) = delete;

    bool FullCondition = true;
    bool ConditionLeftOperand = false;
    int ServerVersionNumber = 0;
    bool DenyIntoClause = false;
    // Keep one path per token index in every path list. The dropped paths stand at the same grammar point
    // as an earlier path of the list, so they can neither win nor reach a further token.
    bool MergeSameTokenIndex = true;
    // Fork a path out of an option or repetition only when its next token can follow the construct.
    bool PruneExits = true;
    // A lone path whose next token cannot begin the body of an option or repetition leaves it directly.
    bool LeaveAtOnce = true;
    // Send the paths straight into the one branch of alternatives that can take them, and count a branch
    // whose first token is followed by one it cannot take as closed.
    bool PickSoleBranch = true;
    // Remember where a production left nothing of a path, so that it is not tried there again.
    bool MemoizeFailures = true;
    int NestingLimit = kDefaultNestingLimit;

    // Fills a token-text list that the grammar's guards name; a list the grammar does not name is ignored.
    // Every list the grammar names must be filled before Recognize, even if with no text.
    void SetTextList(std::string_view name, std::vector<std::u16string> texts);

    // Recognizes the entry's start production from the first token, then the end of the text. True when a
    // path reached the end; the first such path is the winner.
    bool Recognize(TacParseEntry entry);
    // As Recognize; without a complete path raises EacSQLError with the statement's message and the
    // unexpected token, both in the current language.
    void RecognizeOrRaise(TacParseEntry entry, const TacQBMessage& statementMessage);

    int GetUnexpectedTokenIndex() const;
    const TacToken& UnexpectedToken() const { return scanner_.GetToken(GetUnexpectedTokenIndex()); }
    int FurthestTokenIndex() const { return furthestTokenIndex_; }

    // The winning path replayed: a tree of productions with their tokens, and the decisions in order as
    // "<Prod><Opt|Rep|Alt><n>=<decision>" separated by blanks.
    std::unique_ptr<TacConcreteNode> BuildConcreteTree();
    std::string DecisionTrace();

    std::size_t PeakPaths() const { return peakPaths_; }
    std::size_t WayPointCount() const { return wayPointCount_; }

    const TacGrammar& Grammar() const { return grammar_; }
    const TacBaseScanner& Scanner() const { return scanner_; }

private:
    using PathList = std::vector<TacWayPoint*>;
    class ListLease;
    struct NestingTooDeep {
        int TokenIndex;
    };

    TacWayPoint* NewWayPoint(const TacWayPoint* parent, int decision);
    void StartChunk();
    PathList* AcquireList();
    void ReleaseList(PathList* list);

    // The kind of the token at the index; the end token's kind outside the list.
    int KindAt(int index) const {
        const auto at = static_cast<std::size_t>(index);
        return at < work_.Kinds.size() ? work_.Kinds[at] : 0;
    }
    void Expect(PathList& paths, int kind);
    bool ConditionsHold(const TacGuard& guard) const;
    void RequireTextLists() const;
    bool PathPasses(const TacGuard& guard, const TacWayPoint* path) const;
    bool ApplyGuard(const TacGuard& guard, PathList& paths) const;
    static void KeepIf(PathList& paths, auto predicate);
    void RecordDecision(PathList& paths, int decision);
    // A child way point with the decision for every path whose next token is one of the kinds; for every
    // path without kinds.
    void ForkInto(PathList& target, const PathList& source, int decision, const TacKindSet* next);
    // The kinds a path skipping the construct (or making no round) must have next, and those a path
    // leaving a repetition after a round must have; nullptr for any.
    const TacKindSet* SkipKinds(const TacGrammarElement& element) const;
    const TacKindSet* ExitKinds(const TacGrammarElement& element) const;
    void MergeSameIndexes(PathList& paths);
    static constexpr int kNoBranch = -1;
    static constexpr int kSeveralBranches = -2;
    // The one branch of the alternatives that every path may enter and no path may enter another, else
    // kNoBranch or kSeveralBranches.
    int SoleBranch(const TacGrammarElement& element, const PathList& paths);
    bool DiesAfterFirstToken(const TacBranch& branch, int tokenIndex);

    void MatchSequence(const std::vector<TacGrammarElement>& items, PathList& paths);
    void MatchElement(const TacGrammarElement& element, PathList& paths);
    void MatchConstruct(const TacGrammarElement& element, PathList& paths);
    void MatchProduction(int production, PathList& paths);
    bool LeavesAtOnce(const TacGrammarElement& element, PathList& paths);
    void MatchOption(const TacGrammarElement& element, PathList& paths);
    void MatchRepetition(const TacGrammarElement& element, PathList& paths);
    void MatchAlternatives(const TacGrammarElement& element, PathList& paths);

    int NextDecision();
    void Replay(const std::vector<TacGrammarElement>& items, TacConcreteNode& node, std::string* trace);
    std::unique_ptr<TacConcreteNode> ReplayProduction(int production, std::string* trace);
    void LoadWinner();

    const TacGrammar& grammar_;
    const TacBaseScanner& scanner_;
    std::vector<std::vector<std::u16string>> textLists_;
    std::vector<bool> textListFilled_;
    std::vector<std::unique_ptr<TacWayPoint[]>> chunks_;
    std::size_t chunkUsed_ = 0;
    std::size_t wayPointCount_ = 0;
    // The tables of one parse whose size follows the text. A parser takes them over from the last parser
    // finished on its thread, so that long texts do not map and fault in fresh memory on every parse.
    struct Workspace {
        std::vector<std::unique_ptr<PathList>> Lists;
        std::vector<int> Kinds;
        std::vector<unsigned> Stamps;
        // Per token index and production, one bit per combination of the condition flags: the production
        // was entered there with those flags and left no path. Token-major, so that the productions tried
        // at one token share a cache line however long the text is.
        std::vector<std::uint8_t> Failed;
    };
    static thread_local Workspace tSpareWork;
    Workspace work_;
    std::size_t listsLent_ = 0;
    std::size_t memoStride_ = 0;
    unsigned stamp_ = 0;
    int furthestTokenIndex_ = -1;
    int nestingTokenIndex_ = -1;
    int depth_ = 0;
    std::size_t peakPaths_ = 0;
    TacParseEntry entry_ = TacParseEntry::SelectStatement;
    const TacWayPoint* winner_ = nullptr;
    std::vector<const TacWayPoint*> decisions_;
    std::size_t decisionIndex_ = 0;
    int tokenIndex_ = -1;
};

} // namespace velmar
