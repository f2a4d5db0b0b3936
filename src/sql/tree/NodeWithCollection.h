#pragma once

#include "sql/tree/NodeBase.h"
#include "sql/tree/Token.h"

#include <string>
#include <vector>

namespace velmar {

// An owning list of items of one settable node class. It writes nothing itself.
class TastNodeWithCollection : public TastNode {
    VELMAR_NODE_CLASS(TastNodeWithCollection, TastNode)

    static TastPtr<TastNodeWithCollection> CreateWithClass(TacBaseSQLContext& context, const TastNodeClass& itemClass);

    const TastNodeClass* ItemClass() const { return itemClass_; }
    // Replaces every item, at its index, by a new item of the class assigned from it. When an Assign
    // raises, the items replaced before stay replaced.
    void SetItemClass(const TastNodeClass& itemClass);
    // A new item of the item class, appended.
    TastNode& AddItem();
    TastNode& Add() { return AddItem(); }
    int GetCount() const { return static_cast<int>(items_.size()); }
    // Raises EListError for an index outside the list.
    TastNode& GetItem(int index) const;
    void Clear() { items_.clear(); }
    // A new item (the items must be identifiers) holding the text read as an SQL identifier.
    TastTokenIdentifier& AddText(const std::u16string& text);
    // Whether an item is the same identifier.
    bool Contains(const TastTokenIdentifier& identifier) const;
    bool ContainsText(const std::u16string& text) const;

    void GetChildren(TastNodeList& list) const override;
    // Keeps this collection's item class: each source item is assigned into a new item of it.
    void Assign(const TastNodeBase& source) override;
    // Also every item that is a sub-select statement is replaced, at its index, by a proxy made from it.
    void ReplaceSubSelects(const TastProxyFactory& makeProxy) override;

protected:
    explicit TastNodeWithCollection(TacBaseSQLContext& context) : TastNode(context) {}

    // Items of this collection's own class, for subclasses that fix the class at creation.
    void InitItemClass(const TastNodeClass& itemClass) { itemClass_ = &itemClass; }

private:
    TastPtr<TastNode> NewItem() const;

    const TastNodeClass* itemClass_ = nullptr;
    TastNodeVector<TastNode> items_;
};

// A collection of identifiers.
class TSQLIdentifiersCollection : public TastNodeWithCollection {
    VELMAR_NODE_CLASS(TSQLIdentifiersCollection, TastNodeWithCollection)

    TastTokenIdentifier& GetItem(int index) const;

protected:
    explicit TSQLIdentifiersCollection(TacBaseSQLContext& context) : TastNodeWithCollection(context) {
        InitItemClass(TastTokenIdentifier::StaticClass());
    }
};

} // namespace velmar
