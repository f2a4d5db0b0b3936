#include "sql/Grammar.h"

namespace velmar {

namespace {

constexpr std::string_view kEntryNames[kParseEntryCount] = {"SelectStatement", "SubSelectStatement",
    "DatabaseObject", "Expression", "SelectItem", "SearchCondition", "FromObject", "Identifier"};

} // namespace

std::string_view ParseEntryName(TacParseEntry entry)
{
    return kEntryNames[static_cast<int>(entry)];
}

TacGrammar::TacGrammar(std::string_view text, const TacTokenVocabulary& vocabulary) : Vocabulary_(vocabulary)
{
    Read(text);
    Resolve();
    if (!Problems_.empty())
        return;
    ComputeFirstSets();
    ComputeFollowSets();
    ComputeGuards();
    Check();
}

int TacGrammar::FindProduction(std::string_view name) const
{
    auto it = ProductionIndex_.find(name);
    return it == ProductionIndex_.end() ? -1 : it->second;
}

int TacGrammar::ConstructCount() const
{
    int count = 0;
    for (const TacProduction& p : Productions_)
        count += p.ConstructCount;
    return count;
}

namespace {

template <typename F>
void ForEachElement(std::vector<TacGrammarElement>& items, const F& f)
{
    for (TacGrammarElement& element : items) {
        f(element);
        for (TacBranch& branch : element.Branches)
            ForEachElement(branch.Items, f);
    }
}

} // namespace

void TacGrammar::Resolve()
{
    for (TacProduction& production : Productions_) {
        ForEachElement(production.Body, [&](TacGrammarElement& element) {
            if (element.ElementType != TacGrammarElement::Type::Production)
                return;
            element.Production = FindProduction(element.ProductionName);
            if (element.Production < 0)
                Problems_.push_back("line " + std::to_string(element.Line) + ": production " +
                                    element.ProductionName + " used in " + production.Name + " is not defined");
        });
    }
    for (int i = 0; i < kParseEntryCount; ++i) {
        if (EntryNames_[static_cast<std::size_t>(i)].empty())
            continue;
        Entries_[i] = FindProduction(EntryNames_[static_cast<std::size_t>(i)]);
        if (Entries_[i] < 0)
            Problems_.push_back("entry pair " + std::string(kEntryNames[i]) + " names the undefined production " +
                                EntryNames_[static_cast<std::size_t>(i)]);
    }
}

void TacGrammar::Check()
{
    if (StatedProductions_ >= 0 && StatedProductions_ != static_cast<int>(Productions_.size()))
        Problems_.push_back("the grammar states " + std::to_string(StatedProductions_) + " productions but defines " +
                            std::to_string(Productions_.size()));
    if (StatedConstructs_ >= 0 && StatedConstructs_ != ConstructCount())
        Problems_.push_back("the grammar states " + std::to_string(StatedConstructs_) + " constructs but has " +
                            std::to_string(ConstructCount()));
    for (const NamedSet& set : Sets_)
        if (set.Kinds.Count() != set.StatedCount)
            Problems_.push_back("line " + std::to_string(set.Line) + ": set " + set.Name + " states " +
                                std::to_string(set.StatedCount) + " kinds but holds " +
                                std::to_string(set.Kinds.Count()));
}

} // namespace velmar
