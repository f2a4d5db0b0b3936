/*
 * Turns a drag between two places of the union bar into moves within the chain of groups and
 * sub-queries. The chain is flattened into a list of places, and positions in that list decide
 * whether a drop is accepted and which way things move. Drop checks first, then changes the chain
 * inside one update, and only afterwards frees emptied groups and realigns the bar. Nothing is
 * cached: positions are worked out afresh from the live chain.
 */
#include "querybuilder/UnionBarDragDrop.h"

#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionGroup.h"

#include <algorithm>
#include <string>

namespace velmar {

namespace {

using TKind = TacUnionBarPlace::TKind;

// For a chain A (B C) D the places are 0 A, 1 left bracket, 2 B, 3 C, 4 right bracket, 5 D. The
// outermost group gets no brackets of its own.
void AddPlaces(const TacUnionGroup& group, std::vector<TacUnionBarPlace>& order) {
    for (int i = 0; i < group.GetCount(); ++i) {
        TacQueryBase& item = group.GetItem(i);
        if (auto* nested = dynamic_cast<TacUnionGroup*>(&item)) {
            order.push_back({TKind::LeftBracket, nested});
            AddPlaces(*nested, order);
            order.push_back({TKind::RightBracket, nested});
        } else {
            order.push_back({TKind::Button, &item});
        }
    }
}

// True only for items directly in the same group, not for ones nested deeper.
bool Siblings(const TacQueryBase& a, const TacQueryBase& b) { return a.UnionGroup() == b.UnionGroup(); }

} // namespace

std::vector<TacUnionBarPlace> TacUnionBarDragDrop::UnionItemOrder() const {
    std::vector<TacUnionBarPlace> order;
    AddPlaces(subQuery_, order);
    return order;
}

// Compares pointers without following them, so an item no longer in the chain, or null, simply
// gives -1.
int TacUnionBarDragDrop::PositionOf(TKind kind, TacQueryBase* item) const {
    const std::vector<TacUnionBarPlace> order = UnionItemOrder();
    const auto found = std::find(order.begin(), order.end(), TacUnionBarPlace{kind, item});
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

int TacUnionBarDragDrop::PositionOfItem(TacQueryBase* item) const {
    return PositionOf(dynamic_cast<TacUnionGroup*>(item) != nullptr ? TKind::LeftBracket : TKind::Button, item);
}

bool TacUnionBarDragDrop::Accepts(const TacUnionBarPlace& source, const TacUnionBarPlace& target) const {
    // Must come first: it proves that both items are in the chain under the given kind, which the
    // casts and dereferences below rely on.
    if (PositionOf(source.Kind, source.Item) < 0 || PositionOf(target.Kind, target.Item) < 0) return false;
    if (source.Kind == TKind::Button) return true;
    auto& dragged = static_cast<TacUnionGroup&>(*source.Item);
    TacQueryBase& onto = *target.Item;
    const bool left = source.Kind == TKind::LeftBracket;
    switch (target.Kind) {
    case TKind::Button:
        // Either bracket may move inward past a direct member; outward it may only pass siblings
        // on its own side.
        if (onto.UnionGroup() == &dragged) return true;
        if (!Siblings(dragged, onto)) return false;
        return left ? PositionOfItem(&onto) < PositionOfItem(&dragged)
                    : PositionOfItem(&dragged) < PositionOfItem(&onto);
    case TKind::LeftBracket:
        if (!left) return onto.UnionGroup() == &dragged;
        return &onto == &dragged || (Siblings(dragged, onto) && PositionOfItem(&onto) < PositionOfItem(&dragged));
    case TKind::RightBracket:
        if (left) return onto.UnionGroup() == &dragged;
        return &onto == &dragged || (Siblings(dragged, onto) && PositionOfItem(&dragged) < PositionOfItem(&onto));
    }
    return false;
}

void TacUnionBarDragDrop::Drop(const TacUnionBarPlace& source, const TacUnionBarPlace& target) {
    // Accepts allows a bracket on itself, so equality is tested separately.
    if (source == target || !Accepts(source, target)) return;
    // The group the source leaves or empties, freed when nothing is left in it.
    TacUnionGroup* emptied =
        source.Kind == TKind::Button ? source.Item->UnionGroup() : static_cast<TacUnionGroup*>(source.Item);
    // The steps inside still use the source group, even when they empty it, so it is freed only
    // after they are done.
    subQuery_.WithinUpdate([&] {
        if (target.Kind == TKind::Button)
            DropOnButton(source, *target.Item);
        else
            DropOnBracket(source, target);
    });
    TacUnionGroup::FreeEmptyBrackets(emptied);
    subQuery_.RealignUnionBar();
}

void TacUnionBarDragDrop::DropOnButton(const TacUnionBarPlace& source, TacQueryBase& target) {
    if (source.Kind == TKind::Button) {
        TacQueryBase& moved = *source.Item;
        if (PositionOfItem(&target) < PositionOfItem(&moved)) {
            // A first item that gets something before it needs an operator. With A, UNION B, UNION
            // ALL C, dropping C on A gives A the UNION ALL: C, UNION ALL A, UNION B.
            if (PositionOfItem(&target) == 0) target.SetOperatorText(moved.GetOperatorText());
            target.MoveItemBefore(moved);
        } else {
            TacUnionGroup& group = *moved.UnionGroup();
            const int next = group.IndexOf(moved) + 1;
            // Here the moved item stops being first and takes the operator of the one that becomes
            // first. Dropping A on C in the same chain gives B, UNION ALL C, UNION A.
            if (PositionOfItem(&moved) == 0 && next < group.GetCount())
                moved.SetOperatorText(group.GetItem(next).GetOperatorText());
            target.MoveItemAfter(moved);
        }
        return;
    }
    auto& group = static_cast<TacUnionGroup&>(*source.Item);
    const bool inside = target.UnionGroup() == &group;
    if (source.Kind == TKind::RightBracket) {
        if (inside)
            group.ReleaseTrailing(target);
        else
            group.AbsorbFollowing(target);
        return;
    }
    if (inside) {
        // In (A B C) with the left bracket dropped on A, A takes the group's operator, as it now
        // stands in the group's place, and the group takes B's. Both are set before the release,
        // while the indexes still hold.
        group.GetItem(0).SetOperatorText(group.GetOperatorText());
        if (const int next = group.IndexOf(target) + 1; next < group.GetCount())
            group.SetOperatorText(group.GetItem(next).GetOperatorText());
        group.ReleaseLeading(target);
        return;
    }
    const std::u16string targetOperator = target.GetOperatorText();
    // Done before absorbing, since afterwards item 0 is the target. The old first item takes the
    // group's operator, and the group takes the target's.
    if (group.GetCount() > 0) group.GetItem(0).SetOperatorText(group.GetOperatorText());
    group.AbsorbPreceding(target);
    group.SetOperatorText(targetOperator);
}

void TacUnionBarDragDrop::DropOnBracket(const TacUnionBarPlace& source, const TacUnionBarPlace& target) {
    auto& group = static_cast<TacUnionGroup&>(*target.Item);
    if (source.Kind != TKind::Button) {
        DropBracketOnBracket(source, group);
        return;
    }
    TacQueryBase& moved = *source.Item;
    if (target.Kind == TKind::LeftBracket) {
        // A button from inside or after the group lands before its left bracket; one from before
        // the group enters it as first item.
        if (PositionOfItem(&group) < PositionOfItem(&moved)) {
            group.MoveItemBefore(moved);
        } else {
            moved.SetUnionGroup(&group);
            group.MoveItem(group.IndexOf(moved), 0);
        }
    } else if (PositionOfItem(&moved) > PositionOf(TKind::RightBracket, &group)) {
        // Coming from the right, the button enters the group; otherwise it ends up after it.
        moved.SetUnionGroup(&group);
    } else {
        group.MoveItemAfter(moved);
    }
}

void TacUnionBarDragDrop::DropBracketOnBracket(const TacUnionBarPlace& source, TacUnionGroup& target) {
    auto& group = static_cast<TacUnionGroup&>(*source.Item);
    // A group can neither absorb nor release itself.
    if (&group == &target) return;
    const bool inside = target.UnionGroup() == &group;
    if (source.Kind == TKind::LeftBracket) {
        if (inside)
            group.ReleaseLeading(target);
        else
            group.AbsorbPreceding(target);
    } else if (inside) {
        group.ReleaseTrailing(target);
    } else {
        group.AbsorbFollowing(target);
    }
}

} // namespace velmar
