/*
 * Keeps the join tree of a union sub-query: a root group owns nested groups, datasources and
 * links, and each group holds an ordered list of its items and links. Loading turns FROM nodes
 * into items, and join conditions into links. A change to the links marks the group and its
 * ancestors, and Revalidate then regroups: items are split into sets tied by ON links, loose sets
 * leave nested groups, and a join order with join kinds is worked out for each set. BuildNode
 * reads the result back into a FROM tree, while AppendWhereLinks puts the WHERE links back into
 * the WHERE expression. When the syntax provider has no JOIN syntax, the root group rewrites the
 * ON links of the whole tree as WHERE links.
 */
#include "querybuilder/DatasourceGroup.h"

#include "querybuilder/DataSourceObject.h"
#include "querybuilder/DataSourceQuery.h"
#include "querybuilder/Link.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Finally.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/tree/ConditionNormalization.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/JoinKinds.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace velmar {
namespace {

// Compares bare addresses, so the item has to be passed as a pointer of the list's own element
// type; a pointer to another base of the same object may differ.
template <class T>
bool Holds(const std::vector<T*>& list, const void* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The outer flags of the link as seen from the item: all rows of the placed side, all rows of the item.
std::pair<bool, bool> OuterFlagsSeenFrom(const TacLink& link, const TacDatasourceBase& item) {
    // The item is the right end of the link when the link is joined at it or when it is or holds
    // the right datasource. For a link with LeftOuter set and RightOuter clear, the right item
    // sees (true, false) and the left item sees (false, true).
    const bool fromItem = link.JoinedSource() == &item || (link.IsFieldPair() && link.RightDatasource() != nullptr &&
                                                           item.Contains(*link.RightDatasource(), true));
    return fromItem ? std::pair(link.LeftOuter(), link.RightOuter()) : std::pair(link.RightOuter(), link.LeftOuter());
}

// The links of a set by the items they touch, those taken into an item's ON clause so far and the items placed so
// far, so that placing an item reads its own links rather than every link of the set. A link touches an item when
// its joined source is the item or, for a pair of fields, when the item is or holds the datasource of either end;
// only the links not taken yet change while the join order is built, and those keep their ends.
class TJoinOrderIndex {
public:
    explicit TJoinOrderIndex(const TDatasourcesSet& set) : links_(set.Links), taken_(set.Links.size(), false) {
        std::unordered_map<const TacDatasourceBase*, const TacDatasourceBase*> itemOf;
        for (const TacDatasourceBase* item : set.Items) MapItem(*item, *item, itemOf);
        // Gives the item of the set that is or holds the datasource, or null when the datasource
        // lies outside the set.
        const auto holder = [&](const TacDatasourceBase* datasource) -> const TacDatasourceBase* {
            const auto found = itemOf.find(datasource);
            return found != itemOf.end() ? found->second : nullptr;
        };
        for (std::size_t i = 0; i < links_.size(); ++i) {
            const TacLink& link = *links_[i];
            if (!link.IsFieldPair()) {
                if (link.JoinedSource() != nullptr) byItem_[link.JoinedSource()].push_back(i);
                continue;
            }
            const TacDatasourceBase* left = holder(link.LeftDatasource());
            const TacDatasourceBase* right = holder(link.RightDatasource());
            if (left != nullptr) byItem_[left].push_back(i);
            // A link with both ends inside one item is listed once under it, so placing the item
            // does not handle the link twice.
            if (right != nullptr && right != left) byItem_[right].push_back(i);
        }
    }

    // The places in the set of the links that touch the item, in the set's order, taken ones among them.
    const std::vector<std::size_t>& LinksOf(const TacDatasourceBase& item) const {
        // Shared empty list, so that a reference can be returned for an item without links.
        static const std::vector<std::size_t> none;
        const auto found = byItem_.find(&item);
        return found != byItem_.end() ? found->second : none;
    }
    TacLink& Link(std::size_t at) const { return *links_[at]; }
    bool Taken(std::size_t at) const { return taken_[at]; }
    void Take(std::size_t at) { taken_[at] = true; }
    std::vector<TacLink*> LinksNotTaken() const {
        std::vector<TacLink*> left;
        for (std::size_t i = 0; i < links_.size(); ++i)
            if (!taken_[i]) left.push_back(links_[i]);
        return left;
    }

    bool NonePlaced() const { return placed_.empty(); }
    void Place(const TacDatasourceBase& item) { placed_.insert(&item); }

    // The link, which touches the item, joins nothing else once the placed items are taken from its sides.
    bool JoinsOnlyTo(const TacLink& link, const TacDatasourceBase& item) const {
        // Counts the sides not placed yet. With A placed, a link with sides A and B joins only to
        // B; with sides A, B and C it has to wait until B or C is placed as well. A link whose
        // sides are all placed gives false.
        int left = 0;
        bool itemLeft = false;
        for (const TacDatasourceBase* side : link.Sides()) {
            if (placed_.contains(side)) continue;
            ++left;
            itemLeft = itemLeft || side == &item;
        }
        return left == 1 && itemLeft;
    }

private:
    // The item stands for itself and, a group, for everything it holds at any depth.
    static void MapItem(const TacDatasourceBase& datasource, const TacDatasourceBase& item,
                        std::unordered_map<const TacDatasourceBase*, const TacDatasourceBase*>& itemOf) {
        itemOf.emplace(&datasource, &item);
        if (const auto* group = dynamic_cast<const TacDatasourceGroup*>(&datasource))
            for (int i = 0; i < group->GetItemCount(); ++i) MapItem(group->GetItem(i), item, itemOf);
    }

    std::vector<TacLink*> links_;
    std::vector<bool> taken_;
    std::unordered_map<const TacDatasourceBase*, std::vector<std::size_t>> byItem_;
    std::unordered_set<const TacDatasourceBase*> placed_;
};

// Tells whether the item may come next in the join order. It needs at least one open link that
// joins nothing else unplaced, unless nothing is placed yet, and its older ON links must agree on
// one pair of outer flags, since an item carries a single join kind.
bool CanPlaceNext(const TacDatasourceBase& item, const TJoinOrderIndex& index) {
    bool joined = false;
    bool haveReference = false;
    std::pair<bool, bool> reference;
    for (const std::size_t at : index.LinksOf(item)) {
        if (index.Taken(at)) continue;
        const TacLink* link = &index.Link(at);
        if (!index.JoinsOnlyTo(*link, item)) continue;
        // A link that has this item as its one open side needs an ON clause at it, which the first
        // item cannot have, so another item must start the order.
        if (index.NonePlaced()) return false;
        joined = true;
        // New links and WHERE links make the item joinable but have no say in the outer flags; the
        // first remaining link sets the reference for the others.
        if (link->IsNew() || link->InWhereClause()) continue;
        if (!haveReference) {
            reference = OuterFlagsSeenFrom(*link, item);
            haveReference = true;
            continue;
        }
        const std::pair<bool, bool> flags = link->JoinedSource() == &item
                                                ? std::pair(link->LeftOuter(), link->RightOuter())
                                                : std::pair(link->RightOuter(), link->LeftOuter());
        if (flags != reference) return false;
    }
    return joined || index.NonePlaced();
}

} // namespace

// Moves the item and everything tied to it by links, directly or through other items, from the
// free lists into this set. Both lists are the caller's and shrink during the recursion, so what
// is left in them afterwards belongs to later sets.
void TDatasourcesSet::Collect(TacDatasourceBase* item, std::vector<TacDatasourceBase*>& freeItems,
                              std::vector<TacLink*>& onLinks) {
    std::erase(freeItems, item);
    if (collected_.insert(item).second) Items.push_back(item);
    int index = static_cast<int>(onLinks.size()) - 1;
    while (index >= 0) {
        TacLink* link = onLinks[static_cast<std::size_t>(index)];
        // A link is taken when the item is one of its sides or its left datasource is already
        // collected. Once a single item is left free, the remaining links are taken without that
        // test.
        const bool take = (freeItems.size() == 1 && !onLinks.empty()) || Holds(link->Sides(), item) ||
                          (link->LeftDatasource() != nullptr && collected_.contains(link->LeftDatasource()));
        if (take) {
            onLinks.erase(onLinks.begin() + index);
            Links.push_back(link);
            // The other sides follow their link into the set, provided they are still free. With
            // links A-B and B-C, collecting A brings in B, and B brings in C.
            for (TacDatasourceBase* side : link->Sides())
                if (!collected_.contains(side) && Holds(freeItems, side)) Collect(side, freeItems, onLinks);
        }
        --index;
        // The recursive call may have removed more links than this one, so the index is pulled
        // back to the new last link before the list is read again.
        if (index >= static_cast<int>(onLinks.size())) index = static_cast<int>(onLinks.size()) - 1;
    }
}

// Restores the order the items have in the group, because Collect gathers them in the order the
// links lead to them. The places are looked up once instead of searching the group for every
// comparison. An item that is not directly in the group gets -1 and sorts first.
void TDatasourcesSet::SortByGroupOrder(const TacDatasourceGroup& group) {
    std::unordered_map<const TacDatasourceBase*, int> places;
    for (int i = 0; i < group.GetItemCount(); ++i) places.emplace(&group.GetItem(i), i);
    const auto place = [&](const TacDatasourceBase* item) {
        const auto found = places.find(item);
        return found != places.end() ? found->second : -1;
    };
    std::stable_sort(Items.begin(), Items.end(),
                     [&](const TacDatasourceBase* a, const TacDatasourceBase* b) { return place(a) < place(b); });
}

// The root group is its own owner component: the items and links made anywhere in the tree are
// created with it as owner.
TacDatasourceGroup::TacDatasourceGroup(TacQueryBuilderControlOwner& unionSubQuery, TacQueryBuilder& queryBuilder)
    : TacDatasourceBase(unionSubQuery, queryBuilder), ownerComponent_(this) {}

// The owner has to be a datasource group, because OwnerComponent dereferences the result of this
// cast. The new group enters the parent's items at the end as part of construction.
TacDatasourceGroup::TacDatasourceGroup(TacQueryBuilderControlOwner& owner, TacDatasourceGroup& group,
                                       TacQueryBuilder& queryBuilder)
    : TacDatasourceBase(owner, queryBuilder), ownerComponent_(dynamic_cast<TacDatasourceGroup*>(&owner)) {
    SetGroup(&group);
}

TacDatasourceGroup::~TacDatasourceGroup() {
    BeginDestroy();
    if (IsRoot()) {
        // The root group owns the whole join tree; the items and links leave their lists as they go.
        FreeChildObjects();
        return;
    }
    // Links go before the items they refer to. Both loops run over copies, since freeing an object
    // can change the member lists.
    for (TacLink* link : std::vector<TacLink*>(links_)) link->Free();
    for (TacDatasourceBase* item : std::vector<TacDatasourceBase*>(items_)) item->Free();
    links_.clear();
    items_.clear();
}

TacDatasourceGroup& TacDatasourceGroup::OwnerComponent() { return *ownerComponent_; }

// An index outside the list, a negative one included, throws std::out_of_range.
TacDatasourceBase& TacDatasourceGroup::GetItem(int index) const { return *items_.at(static_cast<std::size_t>(index)); }

int TacDatasourceGroup::IndexOf(const TacDatasourceBase& item) const {
    const auto at = std::find(items_.begin(), items_.end(), &item);
    return at == items_.end() ? -1 : static_cast<int>(at - items_.begin());
}

void TacDatasourceGroup::AddItem(TacDatasourceBase& item) {
    items_.push_back(&item);
    Changed();
}

void TacDatasourceGroup::ExtractItem(TacDatasourceBase& item) {
    std::erase(items_, &item);
    if (!IsDestroying()) Changed();
}

// The index counts after the item has been taken out, and a larger one means the end. From A, B,
// C, moving A to 2 gives B, C, A.
void TacDatasourceGroup::MoveItem(TacDatasourceBase& item, int index) {
    std::erase(items_, &item);
    items_.insert(items_.begin() + std::min(index, GetItemCount()), &item);
    Changed();
}

TacLink& TacDatasourceGroup::GetLink(int index) const { return *links_.at(static_cast<std::size_t>(index)); }

void TacDatasourceGroup::AddLinkToList(TacLink& link) { links_.push_back(&link); }

void TacDatasourceGroup::ExtractLink(TacLink& link) { std::erase(links_, &link); }

// Adds the links of this group alone; CollectAllLinks goes on into nested groups, own links first.
void TacDatasourceGroup::CollectLinks(std::vector<TacLink*>& list) const {
    list.insert(list.end(), links_.begin(), links_.end());
}

void TacDatasourceGroup::CollectAllLinks(std::vector<TacLink*>& list) const {
    CollectLinks(list);
    for (TacDatasourceBase* item : items_)
        if (const auto* nested = dynamic_cast<const TacDatasourceGroup*>(item)) nested->CollectAllLinks(list);
}

// True when the datasource lies in an item strictly before the given one. With the items A, G and
// C, where G holds B, the datasource B is earlier than C but not earlier than G. The result is
// false when the datasource is outside the group or the item is not directly in it.
bool TacDatasourceGroup::EarlierItemContains(const TacDatasourceBase& datasource, const TacDatasourceBase& item) const {
    // The item that is or holds the datasource is found through the datasource's groups, not by asking every
    // earlier item: a link of every item asks this.
    const TacDatasourceBase* holder = &datasource;
    while (holder != nullptr && holder->Group() != this) holder = holder->Group();
    if (holder == nullptr) return false;
    bool holderSeen = false;
    for (const TacDatasourceBase* own : items_) {
        if (own == &item) return holderSeen;
        holderSeen = holderSeen || own == holder;
    }
    return false;
}

// Searches own links first, then nested groups. The direction counts: a link from right to left
// over the same fields is not found.
TacLink* TacDatasourceGroup::FindFieldLink(const TacDatasource& left, const TSQLQualifiedName& leftField,
                                           const TacDatasource& right, const TSQLQualifiedName& rightField) const {
    for (TacLink* link : links_)
        if (link->IsFieldPair() && link->LeftDatasource() == &left && link->RightDatasource() == &right &&
            SQLContext().SameQualifiedNameNodes(link->LeftField(), &leftField) &&
            SQLContext().SameQualifiedNameNodes(link->RightField(), &rightField))
            return link;
    for (TacDatasourceBase* item : items_)
        if (const auto* nested = dynamic_cast<const TacDatasourceGroup*>(item))
            if (TacLink* link = nested->FindFieldLink(left, leftField, right, rightField)) return link;
    return nullptr;
}

// Finds the item at which a condition is to be joined: the latest of the items it uses, in the
// innermost group that holds all of them. With a root of A and G, where G holds B and C, a
// condition on B and C joins at C, and one on A and B joins at G. The result is null when fewer
// than two datasources of this union sub-query are used.
TacDatasourceBase* TacDatasourceGroup::DeriveJoinedSource(TSQLExpressionItem& condition) {
    std::vector<TSQLFromSource*> used;
    condition.CollectUsedDatasourcesTree(used);
    std::vector<std::vector<TacDatasourceBase*>> chains;
    for (TSQLFromSource* source : used) {
        auto* datasource = dynamic_cast<TacDatasource*>(source->LinkedDatasource.Get());
        // Columns of datasources from another union sub-query do not count as sides of the join.
        if (datasource == nullptr || datasource->UnionSubQuery() != UnionSubQuery()) continue;
        std::vector<TacDatasourceBase*> chain;
        // The chain leads from the datasource up to, but not including, the root, which has no
        // group; reversed, it starts at the root's own item.
        for (TacDatasourceBase* step = datasource; step != nullptr && step->Group() != nullptr; step = step->Group())
            chain.push_back(step);
        std::reverse(chain.begin(), chain.end());
        chains.push_back(std::move(chain));
    }
    if (chains.size() < 2) return nullptr;
    // Length of the path all chains have in common. The first step after it is where they part,
    // and those steps are items of one and the same group.
    std::size_t shared = 0;
    const auto allShare = [&](std::size_t at) {
        return std::all_of(chains.begin(), chains.end(),
                           [&](const auto& chain) { return at < chain.size() && chain[at] == chains.front()[at]; });
    };
    while (allShare(shared)) ++shared;
    TacDatasourceBase* joined = nullptr;
    for (const auto& chain : chains) {
        // A chain that ends inside the common path means that the uses all name the same
        // datasource, so there is nothing to join.
        if (shared >= chain.size()) return nullptr;
        TacDatasourceBase* first = chain[shared];
        if (joined == nullptr || first->Group()->IndexOf(*first) > joined->Group()->IndexOf(*joined)) joined = first;
    }
    return joined;
}

// Takes the condition over, also when no link comes of it. The link goes to the group of the
// joined source, which need not be the group the call was made on.
TacLink* TacDatasourceGroup::AddLink(TacDatasourceBase* joinedSource, TastPtr<TSQLExpressionItem> condition,
                                     bool inWhereClause, bool isNew) {
    if (condition == nullptr) return nullptr;
    if (joinedSource == nullptr) joinedSource = DeriveJoinedSource(*condition);
    // A condition that does not join two datasources of the block has no place in the join tree.
    if (joinedSource == nullptr || joinedSource->Group() == nullptr) return nullptr;
    TacDatasourceGroup& group = *joinedSource->Group();
    TacLink* link = nullptr;
    group.WithinUpdate([&] {
        link = &New<TacLink>(OwnerComponent(), group, QueryBuilder());
        link->LoadFromCondition(joinedSource, std::move(condition), inWhereClause, isNew);
        group.MarkRegroup();
    });
    return link;
}

// Takes join conditions out of a WHERE expression and returns what remains, or null when links
// took all of it. The caller gives up the expression it passes in.
TastPtr<TSQLExpressionItem> TacDatasourceGroup::LoadJoinsFromWhere(TastPtr<TSQLExpressionItem> condition) {
    if (condition == nullptr) return nullptr;
    WithinUpdate([&] { SplitWhereJoins(condition); });
    return condition;
}

// Returns true when the condition has been used up entirely. From "a.x = b.x AND a.y = 1" the
// first conjunct may become a link, and the second then replaces the whole conjunction.
// Conjunctions inside brackets are split the same way.
bool TacDatasourceGroup::SplitWhereJoins(TastPtr<TSQLExpressionItem>& condition) {
    const auto takeAsLink = [&](TastPtr<TSQLExpressionItem>& item) {
        TSQLExpressionItem* inner = SkipBrackets(item.get());
        // An OR or another logical collection stays in the WHERE expression as a whole, since a
        // link holds a single join condition.
        if (NodeAs<TSQLExpressionLogicalCollection>(inner) != nullptr || !TacLink::IsWhereJoinCondition(*this, inner))
            return false;
        TacLink* link = AddLink(nullptr, std::move(item), true, false);
        if (link != nullptr && ControlsCreated() && link->CanCreateControls()) link->CreateControls();
        return true;
    };
    auto* conjunction = NodeAs<TSQLExpressionAnd>(SkipBrackets(condition.get()));
    if (conjunction == nullptr) return takeAsLink(condition);
    // The index moves on only when a conjunct is put back; after one has been used up, the next
    // one has slid into its place.
    for (int i = 0; i < conjunction->GetCount();) {
        TastPtr<TSQLExpressionItem> item = conjunction->ExtractExpression(i);
        const bool usedUp =
            NodeAs<TSQLExpressionAnd>(SkipBrackets(item.get())) != nullptr ? SplitWhereJoins(item) : takeAsLink(item);
        if (!usedUp) conjunction->Insert(i++, std::move(item));
    }
    if (conjunction->GetCount() == 1) {
        // The last conjunct is taken out before the assignment releases the conjunction that held
        // it, and brackets around the conjunction go with it.
        condition = conjunction->ExtractExpression(0);
        return false;
    }
    if (conjunction->GetCount() > 0) return false;
    condition.reset();
    return true;
}

// Adds clones, so the links keep their conditions and the same tree can be written any number of
// times. Nested groups come first.
void TacDatasourceGroup::CollectWhereLinkConditions(TSQLExpressionAnd& conditions) const {
    for (TacDatasourceBase* item : items_)
        if (const auto* nested = dynamic_cast<const TacDatasourceGroup*>(item))
            nested->CollectWhereLinkConditions(conditions);
    for (const TacLink* link : links_)
        if (link->InWhereClause() && link->GetCondition() != nullptr)
            conditions.AddExpression(NodeCast<TSQLExpressionItem>(link->GetCondition()->CreateClone(SQLContext())));
}

// Puts the link conditions in front of the given expression, which is handed over. Without link
// conditions it comes back unchanged, and a single condition with no other expression is returned
// without an AND around it.
TastPtr<TSQLExpressionItem> TacDatasourceGroup::AppendWhereLinks(TastPtr<TSQLExpressionItem> where) {
    TastPtr<TSQLExpressionAnd> conditions = NewNode<TSQLExpressionAnd>(SQLContext());
    CollectWhereLinkConditions(*conditions);
    if (conditions->GetCount() == 0) return where;
    if (where == nullptr) {
        if (conditions->GetCount() == 1) return conditions->ExtractExpression(0);
        return conditions;
    }
    if (auto* whereAnd = NodeAs<TSQLExpressionAnd>(where.get())) {
        // Inserting at the front from last to first keeps the order: c1 and c2 before w1 gives c1,
        // c2, w1.
        for (int i = conditions->GetCount() - 1; i >= 0; --i) whereAnd->Insert(0, conditions->ExtractExpression(i));
        return where;
    }
    conditions->AddExpression(std::move(where));
    return conditions;
}

// Marks this group and every group above it, up to the root, since regrouping a nested group can
// push items into its parent. The actual work waits for Revalidate.
void TacDatasourceGroup::MarkRegroup() {
    if (IsRoot()) {
        WithinUpdate([&] {
            needsRegroup_ = true;
            Changed();
        });
        return;
    }
    OwnerComponent().WithinUpdate([&] {
        needsRegroup_ = true;
        Changed();
        Group()->MarkRegroup();
    });
}

bool TacDatasourceGroup::LoadFromNode(TastPtr<TSQLFromSource> node) {
    TacDatasourceBase::LoadFromNode(std::move(node));
    auto& groupNode = NodeCast<TSQLFromGroup>(*FromNode());
    bool joined = false;
    // The children are moved out of the node into items, so the node kept by the group ends up
    // empty and BuildNode can fill a copy of it.
    while (groupNode.GetCount() > 0) {
        TacDatasourceBase& item = LoadItem(groupNode.Extract(0));
        joined = joined || item.GetJoinKind() != nullptr;
        if (ControlsCreated() && item.CanCreateControls()) item.CreateControls();
    }
    return joined;
}

TacDatasourceBase& TacDatasourceGroup::LoadItem(TastPtr<TSQLFromSource> node) {
    TacDatasourceGroup& owner = OwnerComponent();
    if (NodeAs<TSQLFromGroup>(node.get()) != nullptr) {
        // The nested group is already among this group's items when its own children load, so they
        // find their place in the tree.
        auto& nested = New<TacDatasourceGroup>(owner, *this, QueryBuilder());
        nested.LoadFromNode(std::move(node));
        return nested;
    }
    return AddDatasource(std::move(node));
}

// The node class picks the datasource class, with TacDatasource for any node that is neither an
// object nor a query. The datasource joins the group before it takes the node over.
TacDatasource& TacDatasourceGroup::AddDatasource(TastPtr<TSQLFromSource> node) {
    TacDatasourceGroup& owner = OwnerComponent();
    TacDatasource* datasource = nullptr;
    if (NodeAs<TSQLFromObject>(node.get()) != nullptr)
        datasource = &New<TacDataSourceObject>(owner, QueryBuilder());
    else if (NodeAs<TSQLFromQuery>(node.get()) != nullptr)
        datasource = &New<TacDataSourceQuery>(owner, QueryBuilder());
    else
        datasource = &New<TacDatasource>(owner, QueryBuilder());
    datasource->SetGroup(this);
    datasource->LoadFromNode(std::move(node));
    return *datasource;
}

void TacDatasourceGroup::CreatePendingLinks() {
    TacDatasourceBase::CreatePendingLinks();
    // Runs over a copy, so that the loop does not depend on items_ staying as it is while links
    // are made.
    for (TacDatasourceBase* item : std::vector<TacDatasourceBase*>(items_)) item->CreatePendingLinks();
}

TastPtr<TastNode> TacDatasourceGroup::BuildNode() {
    // An empty group gives an empty FROM clause where the provider requires one and null
    // otherwise; a parent group leaves a null item out.
    if (items_.empty()) {
        const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
        if (provider != nullptr && provider->RequiresFromClause()) return NewNode<TSQLFromClause>(SQLContext());
        return nullptr;
    }
    TastPtr<TSQLFromGroup> node;
    if (FromNode() != nullptr)
        node = NodeCast<TSQLFromGroup>(TastPtr<TastNodeBase>(TacDatasourceBase::BuildNode().release()));
    else if (IsRoot())
        node = NewNode<TSQLFromClause>(SQLContext());
    else
        node = NewNode<TSQLFromGroup>(SQLContext());
    // Sorts the ON links by the item they join for the time of this build, so that OnLinksJoining
    // need not search all links for each item. The index is dropped even on an exception, as it
    // would go stale with the next change to a link.
    onLinksByItem_.emplace();
    for (const TacLink* link : links_)
        if (!link->InWhereClause() && link->JoinedSource() != nullptr && link->GetCondition() != nullptr)
            (*onLinksByItem_)[link->JoinedSource()].push_back(link);
    Finally(
        [&] {
            for (TacDatasourceBase* item : items_) {
                // An item's ON condition follows links that change without the item.
                item->InvalidateNode();
                if (TastPtr<TastNode> copy = item->CreateNodeCopy())
                    node->Add(NodeCast<TSQLFromSource>(TastPtr<TastNodeBase>(copy.release())));
            }
        },
        [&] { onLinksByItem_.reset(); });
    return node;
}

// The conditions for a link to count have to match those used to fill the index in BuildNode, or
// the answer would depend on whether a build is running.
std::vector<const TacLink*> TacDatasourceGroup::OnLinksJoining(const TacDatasourceBase& item) const {
    if (onLinksByItem_) {
        const auto found = onLinksByItem_->find(&item);
        return found != onLinksByItem_->end() ? found->second : std::vector<const TacLink*>();
    }
    std::vector<const TacLink*> joining;
    for (const TacLink* link : links_)
        if (!link->InWhereClause() && link->JoinedSource() == &item && link->GetCondition() != nullptr)
            joining.push_back(link);
    return joining;
}

void TacDatasourceGroup::Revalidate() {
    // While the group or its sub-query is being destroyed the items are going away, so no
    // regrouping starts and the flag stays set.
    const bool alive = !IsDestroying() && UnionSubQuery() != nullptr && !UnionSubQuery()->IsDestroying();
    if (needsRegroup_ && alive) {
        needsRegroup_ = false;
        Regroup();
    }
    TacDatasourceBase::Revalidate();
}

// Rebuilds the group's items from its ON links. WHERE links do not tie items together here. When
// the query builder may not reorder datasources, the order stays and the links merely stop being
// new.
void TacDatasourceGroup::Regroup() {
    if (QueryBuilder().CanReorderDatasources()) {
        std::vector<TacLink*> onLinks;
        for (TacLink* link : links_)
            if (!link->InWhereClause()) onLinks.push_back(link);
        std::vector<TacDatasourceBase*> freeItems = items_;
        TDatasourcesSets sets;
        // Each pass takes at least the front item out of the free list, so the loop ends. An item
        // without links forms a set of its own.
        while (!freeItems.empty()) {
            auto set = std::make_unique<TDatasourcesSet>();
            set->Collect(freeItems.front(), freeItems, onLinks);
            set->SortByGroupOrder(*this);
            sets.push_back(std::move(set));
        }
        // A nested group that no ON link ties to a sibling has no need of its own level, so its
        // contents move up into this group.
        for (auto set = sets.rbegin(); set != sets.rend(); ++set)
            if ((*set)->Items.size() == 1 && dynamic_cast<TacDatasourceGroup*>((*set)->Items.front()) != nullptr)
                DissolveGroupSet(**set);
        if (!IsRoot()) {
            // A set without links has no join inside a nested group and moves to the parent, which
            // must then regroup too. Going from last to first keeps the order, because each set is
            // put directly behind this group.
            for (std::size_t i = sets.size(); i-- > 0;) {
                if (!sets[i]->Links.empty()) continue;
                MoveSetOut(*sets[i]);
                sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(i));
                Group()->MarkRegroup();
            }
        }
        for (std::size_t i = sets.size(); i-- > 0;) {
            TDatasourcesSet& set = *sets[i];
            auto* emptyGroup = set.Items.size() == 1 ? dynamic_cast<TacDatasourceGroup*>(set.Items.front()) : nullptr;
            // Groups that have lost all their items are freed here and empty sets removed, so that
            // the first set handed to BuildJoinOrder does have items.
            if (emptyGroup != nullptr && emptyGroup->GetItemCount() == 0) {
                FreeItem(*emptyGroup);
                set.Items.clear();
            }
            if (set.Items.empty()) sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(i));
        }
        items_.clear();
        for (std::size_t i = 0; i < sets.size(); ++i) BuildJoinOrder(*sets[i], i == 0);
        // Has to run before ClearNew, because it tells new links from older ones by that flag.
        TakeOuterJoinsFromOlderLinks();
        Changed();
    }
    for (TacLink* link : links_) link->ClearNew();
    needsRegroup_ = false;
}

void TacDatasourceGroup::FreeItem(TacDatasourceBase& item) {
    std::erase(items_, &item);
    item.Free();
}

// Redirects the links of this group from an item that goes away to the first of the given items
// that holds one of their referenced datasources. A link joined at the old item gets a new joined
// source; for another link the sides are worked out again.
void TacDatasourceGroup::RepointLinks(const TacDatasourceBase& old, const std::vector<TacDatasourceBase*>& items) {
    for (TacLink* link : std::vector<TacLink*>(links_)) {
        if (!Holds(link->Sides(), &old)) continue;
        for (TacDatasourceBase* item : items) {
            const auto& referenced = link->ReferencedSources();
            if (!std::any_of(referenced.begin(), referenced.end(),
                             [&](const TacDatasource* datasource) { return item->Contains(*datasource, true); }))
                continue;
            if (link->JoinedSource() == &old)
                link->RepointJoinedSource(*item);
            else
                link->UpdateSides(link->JoinedSource());
            break;
        }
    }
}

// Empties the nested group before freeing it, because its destructor frees whatever items and
// links it still has. The set then describes the moved contents.
void TacDatasourceGroup::DissolveGroupSet(TDatasourcesSet& set) {
    auto& nested = dynamic_cast<TacDatasourceGroup&>(*set.Items.front());
    set.Items.clear();
    nested.WithinUpdate([&] {
        // Each SetGroup takes the front item out of the nested group, so position 0 is the next
        // one; the links leave in the same way.
        while (nested.GetItemCount() > 0) {
            TacDatasourceBase& item = nested.GetItem(0);
            item.SetGroup(this);
            set.Items.push_back(&item);
        }
        while (nested.GetLinkCount() > 0) {
            TacLink& link = nested.GetLink(0);
            link.SetOwnerGroup(this);
            set.Links.push_back(&link);
        }
    });
    RepointLinks(nested, set.Items);
    FreeItem(nested);
}

// The items are placed right behind this group in reverse, so they keep their order: X and Y from
// a group at 1 end up at 2 and 3.
void TacDatasourceGroup::MoveSetOut(TDatasourcesSet& set) {
    TacDatasourceGroup& parent = *Group();
    const int index = parent.IndexOf(*this);
    for (auto item = set.Items.rbegin(); item != set.Items.rend(); ++item) {
        (*item)->SetGroup(&parent);
        parent.MoveItem(**item, index + 1);
    }
    parent.RepointLinks(*this, set.Items);
}

// Places the first item in group order that CanPlaceNext accepts, takes over the links this
// completes, and repeats. With a single link between A and B, A comes first without a join; the
// link then joins only to B, which gets the join kind from the link's outer flags.
void TacDatasourceGroup::BuildJoinOrder(TDatasourcesSet& set, bool firstSet) {
    const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
    const bool crossJoins = provider != nullptr && provider->SupportsCrossJoin();
    std::vector<TacDatasourceBase*> placed;
    TJoinOrderIndex index(set);
    while (!set.Items.empty()) {
        TacDatasourceBase* item = nullptr;
        const TastNodeClass* kindClass = nullptr;
        for (TacDatasourceBase* candidate : set.Items) {
            if (!CanPlaceNext(*candidate, index)) continue;
            item = candidate;
            bool any = false;
            std::pair<bool, bool> flags;
            const std::vector<std::size_t>& touching = index.LinksOf(*item);
            // Walking backwards leaves the flags of the first touching link in the set's order, as
            // each link overwrites those read before.
            for (auto at = touching.rbegin(); at != touching.rend(); ++at) {
                if (index.Taken(*at)) continue;
                TacLink* link = &index.Link(*at);
                if (!index.JoinsOnlyTo(*link, *item)) continue;
                index.Take(*at);
                any = true;
                // The flags have to be read before the ends are swapped, since they depend on
                // which end the item is.
                flags = OuterFlagsSeenFrom(*link, *item);
                if (link->IsFieldPair() && link->JoinedSource() != item) link->SwapEnds();
                // The condition is written into the ON clause of the item it joins.
                if (link->JoinedSource() != item) link->RepointJoinedSource(*item);
            }
            if (any)
                kindClass = &JoinKindClassFor(flags.first, flags.second);
            else if (crossJoins)
                kindClass = &TSQLJoinKindCross::StaticClass();
            break;
        }
        // No remaining item fits, for example because its links disagree on their outer flags, so
        // the front one is placed without a condition to keep the loop going.
        if (item == nullptr) {
            item = set.Items.front();
            kindClass = crossJoins ? &TSQLJoinKindCross::StaticClass() : nullptr;
        }
        std::erase(set.Items, item);
        placed.push_back(item);
        index.Place(*item);
        // The first item of a group follows nothing, so it carries no join.
        const bool first = placed.size() == 1 && (IsRoot() || firstSet);
        if (first || kindClass == nullptr) {
            if (item->GetJoinKind() != nullptr) item->SetJoinKindNode(nullptr);
        } else {
            item->SetJoinKindClass(*kindClass);
        }
    }
    set.Links = index.LinksNotTaken();
    const bool nest = provider != nullptr && provider->RequiresNestedJoins();
    if (nest) NestJoins(placed);
    for (TacDatasourceBase* item : placed) {
        item->InvalidateNode();
        items_.push_back(item);
    }
}

// Wraps the first two items in a group until two are left, so A, B, C, D becomes ((A, B), C), D.
// Each group then holds a single join.
void TacDatasourceGroup::NestJoins(std::vector<TacDatasourceBase*>& placed) {
    while (placed.size() > 2) {
        TacDatasourceBase* first = placed[0];
        TacDatasourceBase* second = placed[1];
        auto& nested = New<TacDatasourceGroup>(OwnerComponent(), *this, QueryBuilder());
        // The constructor has added the group to items_, but BuildJoinOrder appends the placed
        // items itself, and the group would otherwise be listed twice.
        std::erase(items_, &nested);
        nested.SetFromNode(NewNode<TSQLFromGroup>(SQLContext()));
        nested.FromNode()->LinkedDatasource = TacWeakRef<TacWeakTarget>(&nested);
        first->SetGroup(&nested);
        second->SetGroup(&nested);
        placed[0] = &nested;
        placed.erase(placed.begin() + 1);
        for (TacLink* link : std::vector<TacLink*>(links_)) {
            const auto& sides = link->Sides();
            const bool onlySecond = sides.size() == 1 && sides.front() == second;
            const bool pair = link->IsFieldPair() && sides.size() == 2 && Holds(sides, first) && Holds(sides, second);
            // A condition between the two wrapped items moves inside with them. The other links
            // stay here and see the new group in place of either item.
            if (onlySecond || pair) {
                link->SetOwnerGroup(&nested);
            } else {
                link->ReplaceSide(*first, nested);
                link->ReplaceSide(*second, nested);
            }
        }
    }
}

// A new WHERE link between two datasources that an older link already joins takes over that link's
// outer join, whichever way round the older one runs.
void TacDatasourceGroup::TakeOuterJoinsFromOlderLinks() {
    for (TacLink* link : std::vector<TacLink*>(links_)) {
        if (!link->InWhereClause() || !link->IsFieldPair() || !link->IsNew()) continue;
        const auto older = std::find_if(links_.begin(), links_.end(), [&](const TacLink* other) {
            if (other->IsNew() || !other->IsFieldPair()) return false;
            return (other->LeftDatasource() == link->LeftDatasource() &&
                    other->RightDatasource() == link->RightDatasource()) ||
                   (other->LeftDatasource() == link->RightDatasource() &&
                    other->RightDatasource() == link->LeftDatasource());
        });
        if (older == links_.end()) continue;
        const bool leftOuter = (*older)->LeftOuter();
        const bool rightOuter = (*older)->RightOuter();
        const bool sameLeft = (*older)->LeftDatasource() == link->LeftDatasource();
        const TastNodeClass* kindClass = &TSQLJoinKindInner::StaticClass();
        // A full outer join gives no outer marks.
        if (leftOuter != rightOuter) {
            // With only LeftOuter set on the older link, the new link becomes a left join if both
            // have the same left datasource and a right join if the ends are swapped; with only
            // RightOuter set it is the other way round.
            kindClass = leftOuter == sameLeft ? &TSQLJoinKindLeft::StaticClass() : &TSQLJoinKindRight::StaticClass();
        }
        link->SetJoinKind(*kindClass);
    }
}

void TacDatasourceGroup::SyntaxChanged() {
    TacDatasourceBase::SyntaxChanged();
    const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
    TacUnionSubQuery* unionSubQuery = UnionSubQuery();
    // The root group converts the whole tree: regrouping may dissolve a nested group before it would hear of
    // the change itself.
    if (!IsRoot() || provider == nullptr || provider->SupportsJoinSyntax() || unionSubQuery == nullptr ||
        unionSubQuery->IsDestroying() || IsDestroying())
        return;
    unionSubQuery->WithinUpdate([&] { ConvertOnLinks(*provider); });
}

// Replaces the ON links with WHERE links, nested groups first. The old links are freed and the
// join kinds cleared after the loop, because the new links still read the join kind of the joined
// item.
void TacDatasourceGroup::ConvertOnLinks(const TacBaseSyntaxProvider& provider) {
    for (TacDatasourceBase* item : std::vector<TacDatasourceBase*>(items_))
        if (auto* nested = dynamic_cast<TacDatasourceGroup*>(item)) nested->ConvertOnLinks(provider);
    const bool whereOuterJoins = provider.SupportsPlusOuterJoin() || provider.SupportsStarEqualOuterJoin();
    WithinUpdate([&] {
        std::vector<TacLink*> converted;
        for (TacLink* link : std::vector<TacLink*>(links_)) {
            if (link->InWhereClause()) continue;
            converted.push_back(link);
            if (link->GetCondition() == nullptr) continue;
            TastPtr<TSQLExpressionItem> copy =
                NodeCast<TSQLExpressionItem>(link->GetCondition()->CreateClone(SQLContext()));
            TacDatasourceBase* joined = link->JoinedSource();
            std::vector<TacLink*> made;
            if (link->IsFieldPair()) {
                TacLink* whereLink = AddLink(joined, std::move(copy), true, false);
                if (whereLink == nullptr) continue;
                const TastNodeClass* kindClass = joined != nullptr ? joined->GetJoinKindClass() : nullptr;
                // The outer join survives only where the provider can mark it in a WHERE
                // condition, and a full outer join has no such form, so these cases become inner
                // joins.
                if (!whereOuterJoins || (link->LeftOuter() && link->RightOuter()) || kindClass == nullptr)
                    kindClass = &TSQLJoinKindInner::StaticClass();
                whereLink->SetJoinKind(*kindClass);
                made.push_back(whereLink);
            } else if (TastPtr<TSQLExpressionItem> rest = LoadJoinsFromWhere(std::move(copy))) {
                if (TacLink* whereLink = AddLink(joined, std::move(rest), true, false)) made.push_back(whereLink);
            }
            for (TacLink* whereLink : made)
                if (ControlsCreated() && whereLink->CanCreateControls()) whereLink->CreateControls();
        }
        for (TacLink* link : converted) link->Free();
        for (TacDatasourceBase* item : items_) {
            if (item->FromNode() != nullptr) item->FromNode()->JoinKind.Reset();
            item->InvalidateNode();
            item->Changed();
        }
    });
}

void TacDatasourceGroup::SaveLayoutToXML(pugi::xml_node parent, TSQLBuilder& builder) {
    std::vector<TacDatasource*> datasources;
    CollectDatasources(datasources);
    for (TacDatasource* datasource : datasources) datasource->SaveLayoutToXML(parent, builder);
}

void TacDatasourceGroup::LoadLayoutFromXML(pugi::xml_node element, TSQLBuilder& builder) {
    std::vector<TacDatasource*> datasources;
    CollectDatasources(datasources);
    for (TacDatasource* datasource : datasources) datasource->LoadLayoutFromXML(element, builder);
}

// Lists the datasources at any depth in item order, so the layout is saved and loaded without
// regard to the nesting of groups.
void TacDatasourceGroup::CollectDatasources(std::vector<TacDatasource*>& list) {
    for (TacDatasourceBase* item : items_) item->CollectDatasources(list);
}

// The group contains itself. Without deep, only its direct items count, and nested groups are not
// searched.
bool TacDatasourceGroup::Contains(const TacDatasourceBase& item, bool deep) const {
    if (&item == this) return true;
    for (TacDatasourceBase* own : items_)
        if (own == &item || (deep && dynamic_cast<TacDatasourceGroup*>(own) != nullptr && own->Contains(item, true)))
            return true;
    return false;
}

// Follows the first item down through nested groups; if that path ends in an empty group the
// result is null, even when later items hold datasources.
TacDatasource* TacDatasourceGroup::FirstDatasource() const {
    if (items_.empty()) return nullptr;
    if (auto* nested = dynamic_cast<TacDatasourceGroup*>(items_.front())) return nested->FirstDatasource();
    return dynamic_cast<TacDatasource*>(items_.front());
}

} // namespace velmar
