/*
 * Turns a grammar's text into linked productions with the token sets computed from them. The
 * constructor reads the text, binds names to production indexes, then computes first sets, follow
 * sets and guards, compares stated counts with actual ones and builds the replay program. Resolve
 * and Check append what they find to problems_ instead of throwing, so one construction can report
 * several mistakes.
 */
#include "sql/Grammar.h"

namespace velmar {

namespace {

// Indexed by the numeric value of TacParseEntry, so the order here must follow that enum.
constexpr std::string_view kEntryNames[kParseEntryCount] = {"SelectStatement", "SubSelectStatement", "DatabaseObject",
                                                            "Expression",      "SelectItem",         "SearchCondition",
                                                            "FromObject",      "Identifier"};

} // namespace

std::string_view ParseEntryName(TacParseEntry entry) { return kEntryNames[static_cast<int>(entry)]; }

TacGrammar::TacGrammar(std::string_view text, const TacTokenVocabulary& vocabulary) : vocabulary_(vocabulary) {
    Read(text);
    Resolve();
    // An unresolved reference holds -1, which is no valid production index, so the set
    // computations run only when no problem was recorded.
    if (!problems_.empty()) return;
    ComputeFirstSets();
    ComputeFollowSets();
    ComputeGuards();
    Check();
    replayProgram_ = TacReplayProgram(productions_);
}

int TacGrammar::FindProduction(std::string_view name) const {
    auto it = productionIndex_.find(name);
    return it == productionIndex_.end() ? -1 : it->second;
}

int TacGrammar::ConstructCount() const {
    int count = 0;
    for (const TacProduction& p : productions_) count += p.ConstructCount;
    return count;
}

namespace {

// Calls f on an element before descending into its branches, so references nested at any depth are
// reached.
template <typename F>
void ForEachElement(std::vector<TacGrammarElement>& items, const F& f) {
    for (TacGrammarElement& element : items) {
        f(element);
        for (TacBranch& branch : element.Branches) ForEachElement(branch.Items, f);
    }
}

} // namespace

void TacGrammar::Resolve() {
    for (TacProduction& production : productions_) {
        ForEachElement(production.Body, [&](TacGrammarElement& element) {
            if (element.ElementType != TacGrammarElement::Type::Production) return;
            element.Production = FindProduction(element.ProductionName);
            if (element.Production < 0)
                problems_.push_back("line " + std::to_string(element.Line) + ": production " + element.ProductionName +
                                    " used in " + production.Name + " is not defined");
        });
    }
    for (int i = 0; i < kParseEntryCount; ++i) {
        // An entry the grammar does not name is passed over without a problem.
        if (entryNames_[static_cast<std::size_t>(i)].empty()) continue;
        entries_[i] = FindProduction(entryNames_[static_cast<std::size_t>(i)]);
        if (entries_[i] < 0)
            problems_.push_back("entry pair " + std::string(kEntryNames[i]) + " names the undefined production " +
                                entryNames_[static_cast<std::size_t>(i)]);
    }
}

void TacGrammar::Check() {
    // A negative stated count means there is nothing to compare; stating 40 productions but
    // defining 39 records a problem.
    if (statedProductions_ >= 0 && statedProductions_ != static_cast<int>(productions_.size()))
        problems_.push_back("the grammar states " + std::to_string(statedProductions_) + " productions but defines " +
                            std::to_string(productions_.size()));
    if (statedConstructs_ >= 0 && statedConstructs_ != ConstructCount())
        problems_.push_back("the grammar states " + std::to_string(statedConstructs_) + " constructs but has " +
                            std::to_string(ConstructCount()));
    for (const NamedSet& set : sets_)
        if (set.Kinds.Count() != set.StatedCount)
            problems_.push_back("line " + std::to_string(set.Line) + ": set " + set.Name + " states " +
                                std::to_string(set.StatedCount) + " kinds but holds " +
                                std::to_string(set.Kinds.Count()));
}

} // namespace velmar
