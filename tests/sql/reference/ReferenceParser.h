#pragma once

#include "sql/engine/BaseScanner.h"
#include "sql/engine/Grammar.h"
#include "sql/reference/ParseOutcome.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmar::test {

// The path-list algorithm written out literally: every path is carried on until a token refuses it, with no
// merging, no memo, no exit sets and no shortcut through alternatives. It is the measure the engine is held
// to, and exponential in the ambiguity of the text, so it is for short texts only.
class ReferenceParser {
public:
    ReferenceParser(const TacGrammar& grammar, const TacBaseScanner& scanner)
        : grammar_(grammar), scanner_(scanner), textLists_(grammar.TextListNames().size()) {}

    bool FullCondition = true;
    bool ConditionLeftOperand = false;
    int ServerVersionNumber = 0;
    bool DenyIntoClause = false;
    // A parse that needs more paths in one list, more steps in all or deeper nesting is given up.
    std::size_t PathLimit = 1 << 15;
    std::size_t StepLimit = 2'000'000;
    int DepthLimit = 200;

    // A token-text list the grammar names; one never set is empty.
    void SetTextList(std::string_view name, std::vector<std::u16string> texts);

    // nullopt when the parse was given up.
    std::optional<ParseOutcome> Parse(TacParseEntry entry);

private:
    struct Step {
        std::shared_ptr<const Step> Before;
        const std::string* Construct;
        int Decision;
    };
    struct Path {
        int TokenIndex;
        std::shared_ptr<const Step> Last;
    };
    using Paths = std::vector<Path>;
    struct GiveUp {};

    int KindAt(int index) const { return scanner_.GetToken(index).Kind; }
    void CountStep();
    void Limit(const Paths& paths) const;
    bool ConditionsHold(const TacGuard& guard) const;
    bool LookAheadPasses(const TacGuard& guard, const Path& path) const;
    Paths Guarded(const TacGuard& guard, const Paths& paths) const;
    void Record(Paths& paths, const TacGrammarElement& element, int decision);
    void Append(Paths& to, const Paths& from) const;

    void Sequence(const std::vector<TacGrammarElement>& items, Paths& paths);
    void Element(const TacGrammarElement& element, Paths& paths);
    void Construct(const TacGrammarElement& element, Paths& paths);
    void Expect(Paths& paths, int kind);
    void Option(const TacGrammarElement& element, Paths& paths);
    void Repetition(const TacGrammarElement& element, Paths& paths);
    void Alternatives(const TacGrammarElement& element, Paths& paths);
    void Production(int production, Paths& paths);
    static std::string TraceOf(const Path& path);

    const TacGrammar& grammar_;
    const TacBaseScanner& scanner_;
    std::vector<std::vector<std::u16string>> textLists_; // by the grammar's list number
    std::size_t steps_ = 0;
    int depth_ = 0;
    int furthest_ = -1;
};

} // namespace velmar::test
