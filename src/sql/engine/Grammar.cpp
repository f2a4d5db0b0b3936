/*
 * Builds a grammar from its text and checks that it agrees with what it states about itself. The
 * constructor reads the text, turns production names into indices, and only if that raised no
 * problem computes the sets and tables that rest on those indices. Faults are gathered in
 * problems_ as messages and not raised one by one, so a single run can report many of them. The
 * checks compare stated counts and first sets with the computed ones, and look for productions no
 * entry reaches and keywords the rules do not use as stated.
 */
#include "sql/engine/Grammar.h"
#include "sql/engine/GrammarFirstFollow.h"

#include <algorithm>
#include <span>

namespace velmar {

namespace {

// Indexed by the value of TacParseEntry, so the order here must follow the enumeration; a name out
// of place would bind an entry to the wrong production.
constexpr std::string_view kEntryNames[kParseEntryCount] = {"SelectStatement", "SubSelectStatement", "DatabaseObject",
                                                            "Expression",      "SelectItem",         "SearchCondition",
                                                            "FromObject",      "Identifier"};

} // namespace

std::string_view ParseEntryName(TacParseEntry entry) { return kEntryNames[static_cast<int>(entry)]; }

TacGrammar::TacGrammar(std::string_view text, const TacTokenVocabulary& vocabulary) : vocabulary_(vocabulary) {
    Read(text);
    Resolve();
    // An undefined production leaves the index -1 in its element, and the later steps use that
    // index to address productions_. Nothing after this line may run with unresolved names.
    if (!problems_.empty()) return;
    ComputeFirstSets();
    // The union of the first sets of all productions, so it has to wait until those are complete.
    for (const TacProduction& production : productions_) productionBeginnings_.AddAll(production.First);
    ComputeFollowSets();
    ComputeGuards();
    ComputeSecondKinds();
    // Follows the first sets, which it compares with the stated ones. Problems found here do not
    // stop the steps below.
    Check();
    ComputeDescents();
    ComputeSharedStarts();
    ComputeSharedLeads();
    ComputeRuledBranches();
    ComputeNeeds();
    // Built last, from productions that the steps above have completed.
    replayProgram_ = TacReplayProgram(productions_);
}

// Gives -1 for an unknown name; the callers here test for a negative index before they use it.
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

// Whether the items hold one production and beside it only options and repetitions.
bool HoldsOneProduction(std::span<const TacGrammarElement> items) {
    using Type = TacGrammarElement::Type;
    int productions = 0;
    // Only the top level is counted, as an option or repetition may be absent. "A [ B ]" counts
    // one production and qualifies, "A B" counts two and does not, and a token ends the test at
    // once.
    for (const TacGrammarElement& element : items) {
        if (element.ElementType == Type::Production)
            ++productions;
        else if (element.ElementType != Type::Option && element.ElementType != Type::Repetition)
            return false;
    }
    return productions == 1;
}

// Whether a rule can hold one sub-production and nothing else: one production beside options and repetitions
// only, or alternatives with such a branch followed by options and repetitions only.
bool CanPassThrough(const std::vector<TacGrammarElement>& body) {
    using Type = TacGrammarElement::Type;
    if (HoldsOneProduction(body)) return true;
    // One suitable branch is enough. In "( '(' A ')' | B ) [ C ]" the second branch holds B alone
    // and the rest is an option, so the rule can pass through.
    if (body.empty() || body[0].ElementType != Type::Alternatives ||
        !std::ranges::any_of(body[0].Branches,
                             [](const TacBranch& branch) { return HoldsOneProduction(branch.Items); }))
        return false;
    // With nothing after the alternatives this is true. The body is known not to be empty here, so
    // begin() + 1 is valid.
    return std::ranges::all_of(body.begin() + 1, body.end(), [](const TacGrammarElement& element) {
        return element.ElementType == Type::Option || element.ElementType == Type::Repetition;
    });
}

} // namespace

void TacGrammar::Resolve() {
    for (TacProduction& production : productions_) {
        ForEachElement(production.Body, [&](TacGrammarElement& element) {
            if (element.ElementType != TacGrammarElement::Type::Production) return;
            // The index is stored in the element, so later steps need no lookup by name. An
            // undefined name is noted and the walk goes on to the next element.
            element.Production = FindProduction(element.ProductionName);
            if (element.Production < 0)
                problems_.push_back("line " + std::to_string(element.Line) + ": production " + element.ProductionName +
                                    " used in " + production.Name + " is not defined");
        });
    }
    for (int i = 0; i < kParseEntryCount; ++i) {
        // An entry for which the grammar names no production is left out without a problem.
        if (entryNames_[static_cast<std::size_t>(i)].empty()) continue;
        entries_[i] = FindProduction(entryNames_[static_cast<std::size_t>(i)]);
        if (entries_[i] < 0)
            problems_.push_back("entry pair " + std::string(kEntryNames[i]) + " names the undefined production " +
                                entryNames_[static_cast<std::size_t>(i)]);
    }
    for (const PassThroughMark& mark : passThroughMarks_) {
        const int production = FindProduction(mark.Production);
        const std::string where = "line " + std::to_string(mark.Line) + ": ";
        if (production < 0) {
            problems_.push_back(where + "the undefined production " + mark.Production + " is marked to pass through");
            continue;
        }
        TacProduction& marked = productions_[static_cast<std::size_t>(production)];
        // The mark is set even if the test below fails; the failure adds a problem, and the
        // constructor then stops before anything uses the mark.
        marked.PassThrough = true;
        if (!CanPassThrough(marked.Body))
            problems_.push_back(where + mark.Production +
                                " is marked to pass through but never holds one production alone");
    }
}

void TacGrammar::Check() {
    // A negative count means that the grammar states none, and nothing is compared. The same holds
    // for the constructs below.
    if (statedProductions_ >= 0 && statedProductions_ != static_cast<int>(productions_.size()))
        problems_.push_back("the grammar states " + std::to_string(statedProductions_) + " productions but defines " +
                            std::to_string(productions_.size()));
    if (statedConstructs_ >= 0 && statedConstructs_ != ConstructCount())
        problems_.push_back("the grammar states " + std::to_string(statedConstructs_) + " constructs but has " +
                            std::to_string(ConstructCount()));
    for (const StatedCount& stated : statedProductionConstructs_) {
        int production = FindProduction(stated.Production);
        if (production < 0)
            problems_.push_back("line " + std::to_string(stated.Line) + ": constructs are stated for the undefined " +
                                "production " + stated.Production);
        else if (productions_[static_cast<std::size_t>(production)].ConstructCount != stated.Count)
            problems_.push_back("line " + std::to_string(stated.Line) + ": the grammar states " +
                                std::to_string(stated.Count) + " constructs in " + stated.Production + " but it has " +
                                std::to_string(productions_[static_cast<std::size_t>(production)].ConstructCount));
    }
    for (const NamedSet& set : sets_) {
        const std::string where = "line " + std::to_string(set.Line) + ": set " + set.Name;
        // The stated size is checked for every named set, whether or not it claims to be a first
        // set.
        if (set.Kinds.Count() != set.StatedCount)
            problems_.push_back(where + " states " + std::to_string(set.StatedCount) + " kinds but holds " +
                                std::to_string(set.Kinds.Count()));
        if (set.FirstOf.empty()) continue;
        int production = FindProduction(set.FirstOf);
        if (production < 0) {
            problems_.push_back(where + " is the first set of the undefined production " + set.FirstOf);
            continue;
        }
        const TacKindSet& first = productions_[static_cast<std::size_t>(production)].First;
        // Both directions are compared, as either difference makes the statement wrong. If the
        // production begins with A, B or C and the set holds B, C and D, then A is missing and D
        // is extra.
        std::vector<int> missing = first.KindsNotIn(set.Kinds);
        std::vector<int> extra = set.Kinds.KindsNotIn(first);
        if (!missing.empty())
            problems_.push_back(where + " lacks " + vocabulary_.NamesOf(missing) + ", which " + set.FirstOf +
                                " can begin with");
        if (!extra.empty())
            problems_.push_back(where + " holds " + vocabulary_.NamesOf(extra) + ", which " + set.FirstOf +
                                " never begins with");
    }
    CheckReachable();
    CheckLeftRecursion();
    CheckKeywordUse();
}

void TacGrammar::CheckReachable() {
    // Walks the grammar from its entries with a list of productions still to visit.
    std::vector<bool> reached(productions_.size(), false);
    std::vector<int> pending;
    for (int entry : entries_)
        if (entry >= 0 && !reached[static_cast<std::size_t>(entry)]) {
            reached[static_cast<std::size_t>(entry)] = true;
            pending.push_back(entry);
        }
    while (!pending.empty()) {
        TacProduction& production = productions_[static_cast<std::size_t>(pending.back())];
        pending.pop_back();
        ForEachElement(production.Body, [&](TacGrammarElement& element) {
            if (element.ElementType != TacGrammarElement::Type::Production ||
                reached[static_cast<std::size_t>(element.Production)])
                return;
            // Marked when it is queued and not when it is visited, so a production enters the list
            // once at most and recursive rules cannot keep the loop running.
            reached[static_cast<std::size_t>(element.Production)] = true;
            pending.push_back(element.Production);
        });
    }
    for (std::size_t i = 0; i < productions_.size(); ++i)
        if (!reached[i])
            problems_.push_back("line " + std::to_string(productions_[i].Line) + ": production " +
                                productions_[i].Name + " is reached from no entry pair");
}

void TacGrammar::CheckKeywordUse() {
    // The value -1 means no statement about keywords. kAllKeywordsUsed asks for every keyword but
    // the excepted ones, and zero or more is an exact count.
    if (statedKeywordsUsed_ == -1) return;
    // Collects the tokens of the rules whether or not they are keywords; the loop over
    // KeywordKinds picks out the keywords.
    TacKindSet used(vocabulary_.KindCount());
    for (TacProduction& production : productions_)
        ForEachElement(production.Body, [&](TacGrammarElement& element) {
            if (element.ElementType == TacGrammarElement::Type::Token) used.Add(element.Token);
        });
    std::vector<int> unused;
    std::vector<int> usedButExcepted;
    int usedCount = 0;
    for (int kind : vocabulary_.KeywordKinds()) {
        const bool excepted = statedUnusedKeywords_.Contains(kind);
        if (used.Contains(kind)) {
            // An excepted keyword that a rule does use still counts as used, besides being
            // reported.
            ++usedCount;
            if (excepted) usedButExcepted.push_back(kind);
        } else if (!excepted) {
            unused.push_back(kind);
        }
    }
    const std::string where = "line " + std::to_string(keywordsLine_) + ": ";
    if (!usedButExcepted.empty())
        problems_.push_back(where + "the grammar states that no rule uses " + vocabulary_.NamesOf(usedButExcepted) +
                            ", but a rule does");
    // With ten keywords, eight used and one excepted, the tenth is reported here. Under an exact
    // count it is not named; only the total of eight is compared.
    if (statedKeywordsUsed_ == kAllKeywordsUsed && !unused.empty())
        problems_.push_back(where + "the grammar states that every keyword occurs in a rule, but no rule uses " +
                            vocabulary_.NamesOf(unused));
    else if (statedKeywordsUsed_ >= 0 && statedKeywordsUsed_ != usedCount)
        problems_.push_back(where + "the grammar states that its rules use " + std::to_string(statedKeywordsUsed_) +
                            " keywords, but they use " + std::to_string(usedCount));
}

} // namespace velmar
