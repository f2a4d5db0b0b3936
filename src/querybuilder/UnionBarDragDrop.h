#pragma once

#include <vector>

namespace velmar {

class TacQueryBase;
class TacSubQuery;
class TacUnionGroup;

// One place on a sub-query's union bar: a union sub-query's button, or the left or right bracket of a
// bracket group.
struct TacUnionBarPlace {
    enum class TKind { Button, LeftBracket, RightBracket };
    TKind Kind = TKind::Button;
    // The union sub-query of a button, the group of a bracket.
    TacQueryBase* Item = nullptr;

    bool operator==(const TacUnionBarPlace&) const = default;
};

// What dragging a button or bracket of the union bar onto another does to the chain of a sub-query. Before
// and after refer to the places in bar order: the chain walked depth first, a group listed at its left
// bracket and again at its right bracket.
class TacUnionBarDragDrop {
public:
    explicit TacUnionBarDragDrop(TacSubQuery& subQuery) : subQuery_(subQuery) {}

    std::vector<TacUnionBarPlace> UnionItemOrder() const;
    // Whether the source may be dropped on the target.
    bool Accepts(const TacUnionBarPlace& source, const TacUnionBarPlace& target) const;
    // Regroups the chain within one update of the sub-query; a bracket group left empty is freed. A source
    // that is not accepted, or dropped on itself, changes nothing.
    void Drop(const TacUnionBarPlace& source, const TacUnionBarPlace& target);

private:
    int PositionOf(TacUnionBarPlace::TKind kind, TacQueryBase* item) const;
    // A group's first place, at its left bracket.
    int PositionOfItem(TacQueryBase* item) const;
    void DropOnButton(const TacUnionBarPlace& source, TacQueryBase& target);
    void DropOnBracket(const TacUnionBarPlace& source, const TacUnionBarPlace& target);
    void DropBracketOnBracket(const TacUnionBarPlace& source, TacUnionGroup& target);

    TacSubQuery& subQuery_;
};

} // namespace velmar
