#include "sql/engine/GrammarFirstFollow.h"

namespace velmar {

TacFirstInfo FirstOfElement(const std::vector<TacProduction>& productions, const TacGrammarElement& element) {
    TacFirstInfo info;
    switch (element.ElementType) {
    case TacGrammarElement::Type::Token:
        info.Kinds.Add(element.Token);
        info.Nullable = false;
        break;
    case TacGrammarElement::Type::Production: {
        const TacProduction& p = productions[static_cast<std::size_t>(element.Production)];
        info.Kinds = p.First;
        info.Nullable = p.Nullable;
        break;
    }
    case TacGrammarElement::Type::Option:
    case TacGrammarElement::Type::Repetition:
        info.Kinds = FirstOfSequence(productions, element.Branches[0].Items).Kinds;
        break;
    case TacGrammarElement::Type::Alternatives:
        info.Nullable = false;
        for (const TacBranch& branch : element.Branches) {
            TacFirstInfo b = FirstOfSequence(productions, branch.Items);
            info.Kinds.AddAll(b.Kinds);
            info.Nullable = info.Nullable || b.Nullable;
        }
        break;
    }
    return info;
}

TacFirstInfo FirstOfSequence(const std::vector<TacProduction>& productions, const std::vector<TacGrammarElement>& items,
                             std::size_t from) {
    TacFirstInfo info;
    for (std::size_t i = from; i < items.size(); ++i) {
        if (const std::optional<TacFirstInfo>& start = items[i].Start) {
            info.Kinds.AddAll(start->Kinds);
            info.Nullable = start->Nullable;
            break;
        }
        TacFirstInfo e = FirstOfElement(productions, items[i]);
        info.Kinds.AddAll(e.Kinds);
        if (!e.Nullable) {
            info.Nullable = false;
            break;
        }
    }
    return info;
}

TacFirstInfo FirstOfRests(const std::vector<TacProduction>& productions, std::span<const TacRestOfSequence> rests) {
    TacFirstInfo info;
    for (auto rest = rests.rbegin(); rest != rests.rend() && info.Nullable; ++rest) {
        if (rest->From == rest->Items->size()) continue;
        // Read in place where it is kept: a walk down the rules asks for each rest for every kind it walks for.
        const std::optional<TacFirstInfo>& kept = (*rest->Items)[rest->From].Start;
        const TacFirstInfo next = kept ? TacFirstInfo() : FirstOfSequence(productions, *rest->Items, rest->From);
        info.Kinds.AddAll(kept ? kept->Kinds : next.Kinds);
        info.Nullable = kept ? kept->Nullable : next.Nullable;
    }
    return info;
}

void CollectLeftCalls(const std::vector<TacProduction>& productions, std::span<const TacGrammarElement> items,
                      std::vector<int>& calls) {
    for (const TacGrammarElement& element : items) {
        if (element.ElementType == TacGrammarElement::Type::Production)
            calls.push_back(element.Production);
        else
            for (const TacBranch& branch : element.Branches) CollectLeftCalls(productions, branch.Items, calls);
        if (element.ElementType == TacGrammarElement::Type::Token) return;
        if (!FirstOfElement(productions, element).Nullable) return;
    }
}

namespace {

// Keeps in each element the start of its sequence from it on, the inner sequences and the later elements first, so
// that each start is read from those kept before it.
void KeepStarts(const std::vector<TacProduction>& productions, std::vector<TacGrammarElement>& items) {
    for (TacGrammarElement& element : items)
        for (TacBranch& branch : element.Branches) KeepStarts(productions, branch.Items);
    for (std::size_t i = items.size(); i-- > 0;) items[i].Start = FirstOfSequence(productions, items, i);
}

} // namespace

void TacGrammar::ComputeFirstSets() {
    bool changed = true;
    while (changed) {
        changed = false;
        for (TacProduction& p : productions_) {
            TacFirstInfo info = FirstOfSequence(productions_, p.Body);
            changed = p.First.AddAll(info.Kinds) || changed;
            if (info.Nullable && !p.Nullable) {
                p.Nullable = true;
                changed = true;
            }
        }
    }
    for (TacProduction& p : productions_) KeepStarts(productions_, p.Body);
}

namespace {

// Adds to each production called in the items what can follow the call; false when nothing was new.
bool SpreadFollow(std::vector<TacProduction>& productions, const std::vector<TacGrammarElement>& items,
                  const TacKindSet& after) {
    bool changed = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TacGrammarElement& element = items[i];
        TacFirstInfo rest = FirstOfSequence(productions, items, i + 1);
        TacKindSet follow = rest.Kinds;
        if (rest.Nullable) follow.AddAll(after);
        switch (element.ElementType) {
        case TacGrammarElement::Type::Token: break;
        case TacGrammarElement::Type::Production:
            changed = productions[static_cast<std::size_t>(element.Production)].Follow.AddAll(follow) || changed;
            break;
        case TacGrammarElement::Type::Repetition: {
            TacKindSet inside = FirstOfSequence(productions, element.Branches[0].Items).Kinds;
            inside.AddAll(follow);
            changed = SpreadFollow(productions, element.Branches[0].Items, inside) || changed;
            break;
        }
        case TacGrammarElement::Type::Option:
        case TacGrammarElement::Type::Alternatives:
            for (const TacBranch& branch : element.Branches)
                changed = SpreadFollow(productions, branch.Items, follow) || changed;
            break;
        }
    }
    return changed;
}

} // namespace

void TacGrammar::ComputeFollowSets() {
    for (int entry : entries_)
        if (entry >= 0) productions_[static_cast<std::size_t>(entry)].Follow.Add(0);
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::size_t i = 0; i < productions_.size(); ++i) {
            TacKindSet after = productions_[i].Follow;
            changed = SpreadFollow(productions_, productions_[i].Body, after) || changed;
        }
    }
}

} // namespace velmar
