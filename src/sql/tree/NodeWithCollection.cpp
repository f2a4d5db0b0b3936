/*
 * A node that owns an ordered list of items made from one run-time class. AddItem, SetItemClass
 * and Assign all get their new items from NewItem, so the item class must be set before the first
 * of them is made. The identifier methods work on the same list, seen as TastTokenIdentifier
 * nodes.
 */
#include "sql/tree/NodeWithCollection.h"

#include "rtl/Exception.h"
#include "sql/tree/NodeWithList.h"

#include <algorithm>

namespace velmar {

TastPtr<TastNodeWithCollection> TastNodeWithCollection::CreateWithClass(TacBaseSQLContext& context,
                                                                        const TastNodeClass& itemClass) {
    TastPtr<TastNodeWithCollection> collection = NewNode<TastNodeWithCollection>(context);
    collection->SetItemClass(itemClass);
    return collection;
}

TastPtr<TastNode> TastNodeWithCollection::NewItem() const {
    // A class without a factory is accepted by SetItemClass while the list is empty; the error
    // comes here, at the first item.
    if (itemClass_ == nullptr || itemClass_->Create == nullptr)
        throw EInvalidOperation(std::string("Cannot create an instance of ") +
                                (itemClass_ != nullptr ? itemClass_->Name : "a collection item without class"));
    return NodeCast<TastNode>(itemClass_->Create(Context()));
}

void TastNodeWithCollection::SetItemClass(const TastNodeClass& itemClass) {
    if (&itemClass == itemClass_) return;
    // Set before the loop, as NewItem reads it; each item is then replaced in its place by one of
    // the new class that takes over its content.
    itemClass_ = &itemClass;
    for (TastPtr<TastNode>& item : items_) {
        TastPtr<TastNode> replacement = NewItem();
        replacement->Assign(*item);
        item = std::move(replacement);
    }
}

TastNode& TastNodeWithCollection::AddItem() {
    items_.push_back(NewItem());
    return *items_.back();
}

TastNode& TastNodeWithCollection::GetItem(int index) const {
    // With three items the indexes 0 to 2 pass, while -1 and 3 raise.
    if (index < 0 || index >= GetCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return *items_[static_cast<std::size_t>(index)];
}

TastTokenIdentifier& TastNodeWithCollection::AddText(const std::u16string& text) {
    auto& identifier = NodeCast<TastTokenIdentifier>(AddItem());
    identifier.ParseText(text);
    return identifier;
}

bool TastNodeWithCollection::Contains(const TastTokenIdentifier& identifier) const {
    return std::any_of(items_.begin(), items_.end(), [&](const TastPtr<TastNode>& item) {
        // Items that are not identifiers never match.
        const auto* itemIdentifier = NodeAs<TastTokenIdentifier>(*item);
        return itemIdentifier != nullptr && itemIdentifier->SameIdentifier(identifier);
    });
}

bool TastNodeWithCollection::ContainsText(const std::u16string& text) const {
    return Contains(*TastTokenIdentifier::CreateFromSQL(Context(), text));
}

void TastNodeWithCollection::GetChildren(TastNodeList& list) const {
    TastNode::GetChildren(list);
    for (const TastPtr<TastNode>& item : items_) list.push_back(item.get());
}

void TastNodeWithCollection::Assign(const TastNodeBase& source) {
    TastNode::Assign(source);
    const auto* collection = NodeAs<TastNodeWithCollection>(source);
    if (collection == nullptr || collection == this) return;
    // The copies are built aside and moved in at the end, so an error on the way leaves the old
    // items in place. They are of this collection's item class, whatever class the source's items
    // have.
    TastNodeVector<TastNode> copies;
    copies.reserve(collection->items_.size());
    for (const TastPtr<TastNode>& item : collection->items_) {
        copies.push_back(NewItem());
        AssignInClone(*copies.back(), *item);
    }
    items_ = std::move(copies);
}

void TastNodeWithCollection::ReplaceSubSelects(const TastProxyFactory& makeProxy) {
    TastNode::ReplaceSubSelects(makeProxy);
    // The proxy takes over the statement and its slot, so the order of the items stays.
    for (TastPtr<TastNode>& item : items_)
        if (item->IsSubSelectStatement()) item = MakeProxy(makeProxy, std::move(item));
}

TastTokenIdentifier& TSQLIdentifiersCollection::GetItem(int index) const {
    // The call names the base class because a plain GetItem would call this method again without
    // end; the base also checks the index.
    return NodeCast<TastTokenIdentifier>(TastNodeWithCollection::GetItem(index));
}

} // namespace velmar
