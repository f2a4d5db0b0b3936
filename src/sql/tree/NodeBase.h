#pragma once

#include "rtl/WeakRef.h"
#include "sql/tree/LiveNodeLink.h"
#include "sql/tree/NodeChunks.h"
#include "sql/tree/NodeClass.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A node or extender class, as every family writes it:
//
//     class TSQLExpressionBrackets : public TSQLExpressionExpressionItem {
//         VELMAR_NODE_CLASS(TSQLExpressionBrackets, TSQLExpressionExpressionItem)
//         TastChild<TastNode> Extra{*this, StaticClass()};   // an owned child field, registered in order
//         bool Flag = false;                                   // a plain field, copied by Assign
//         void Assign(const TastNodeBase& source) override {
//             TSQLExpressionExpressionItem::Assign(source);   // the shared child fields
//             if (const auto* same = NodeAs<TSQLExpressionBrackets>(source)) Flag = same->Flag;
//         }
//         void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
//     protected:
//         explicit TSQLExpressionBrackets(TacBaseSQLContext& context) : TSQLExpressionExpressionItem(context) {}
//     };
//
// Nodes are made with NewNode<T>(context) or by class through TastNodeClass::Create. Children kept in lists
// are TastPtr items of the class's own vector; such classes extend GetChildren, Assign (from CloneNodes) and
// ReplaceSubSelects.

namespace velmar {

class TSQLBuilder;
class TSQLBuilderSelectFormat;
class TSQLFromSource;
class TSQLObjectColumn;
class TSQLWithClauseItem;
class TacStatsColumns;
class TacStatsObjects;
struct TastNodeStatistics;
class TastChildSlot;
class TastNode;

using TastNodeList = std::vector<TastNodeBase*>;

// The room of the nodes' lists, cut from the nodes' chunks (NodeChunks.h): a tree's lists are made and freed with
// its nodes, by the thousand, where the general heap would sort every one of them back.
template <class T>
struct TastBlockAllocator {
    static_assert(alignof(T) <= kNodeAlign, "node chunks cut lists at kNodeAlign");
    using value_type = T;
    TastBlockAllocator() = default;
    template <class U>
    TastBlockAllocator(const TastBlockAllocator<U>& /*other*/) noexcept {}
    T* allocate(std::size_t count) { return static_cast<T*>(TakeNodeRoom(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { GiveNodeRoom(block, count * sizeof(T)); }
    friend bool operator==(const TastBlockAllocator&, const TastBlockAllocator&) { return true; }
};

// A node's own list of children.
template <class T>
using TastNodeVector = std::vector<TastPtr<T>, TastBlockAllocator<TastPtr<T>>>;

// The child fields that objects register up to one of them, in registration order: where each field lies from
// the object's fields list and which class declared it. An object of a class always registers the same fields at
// the same places, so the tables are made once, on the first object of each class, and shared by all; they live
// as long as the program.
struct TastFieldsTable {
    struct Entry {
        std::ptrdiff_t Offset;
        const TastNodeClass* Class;
    };

    // The table without the last field; null for kNone.
    const TastFieldsTable* Previous;
    // The last field; no class for kNone.
    Entry Last;
    int Count;
    // The table that follows with the next field of Last's class.
    mutable std::atomic<const TastFieldsTable*> NextOfClass{nullptr};
    std::unique_ptr<Entry[]> Entries;

    // The table of an object without fields.
    static const TastFieldsTable kNone;

    // The shared table of the previous one followed by a field at the offset declared by the class.
    static const TastFieldsTable& Find(const TastFieldsTable* previous, std::ptrdiff_t offset,
                                       const TastNodeClass& registeringClass);
};

// The registered child fields of one node or extender, root class first, then each class's fields in
// declaration order.
class TastFieldsList {
public:
    TastFieldsList() = default;
    TastFieldsList(const TastFieldsList&) = delete;
    TastFieldsList& operator=(const TastFieldsList&) = delete;

    // Every child field of every node registers here as the node is made. A field registers with the class
    // that declares it, so the table it leads to is the one kept with its class, or with the table of the
    // class's field before.
    [[gnu::always_inline]] int Add(TastChildSlot& address, const TastNodeClass& registeringClass) {
        const TastFieldsTable* previous = table_;
        const TastFieldsTable* next =
            (previous->Last.Class == &registeringClass ? previous->NextOfClass : registeringClass.FirstFields)
                .load(std::memory_order_acquire);
        if (next == nullptr || next->Previous != previous) [[unlikely]]
            next = &TastFieldsTable::Find(previous, reinterpret_cast<char*>(&address) - reinterpret_cast<char*>(this),
                                          registeringClass);
        table_ = next;
        return next->Count - 1;
    }
    int Count() const { return table_->Count; }
    // Both raise ERangeError for an index outside the list.
    TastChildSlot& GetFieldAddress(int index) const;
    const TastNodeClass& GetFieldClass(int index) const;

private:
    const TastFieldsTable::Entry& At(int index) const;

    const TastFieldsTable* table_ = &TastFieldsTable::kNone;
};

// One owned child field. It registers itself with its owner when the owner is constructed, so the fields of
// a class are registered after those of its parent classes and in the order they are declared:
//     TastChild<TSQLExpressionItem> Where{*this, StaticClass()};
// The field frees its node when it is destroyed (last declared first).
class TastChildSlot {
public:
    // Inlined: every node registers its fields as it is made, and the call cost more than the registration.
    [[gnu::always_inline]] TastChildSlot(TastNodeBase& owner, const TastNodeClass& registeringClass);
    TastChildSlot(const TastChildSlot&) = delete;
    TastChildSlot& operator=(const TastChildSlot&) = delete;

    TastNodeBase* Node() const { return node_.get(); }
    explicit operator bool() const { return node_ != nullptr; }

protected:
    friend class TastNodeBase;

    TastPtr<TastNodeBase> node_;
};

template <class T>
class TastChild : public TastChildSlot {
public:
    using TastChildSlot::TastChildSlot;

    T* Get() const { return static_cast<T*>(node_.get()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // Frees the node held before.
    void Reset(TastPtr<T> node = nullptr) { node_ = std::move(node); }
    // Hands the node to the caller and leaves the field empty.
    TastPtr<T> Release() { return TastPtr<T>(static_cast<T*>(node_.release())); }
};

// The query builder's datasource object that loaded itself from a node; not owned. It also keeps the node's
// statistics lists: most nodes have neither, so both are made together on first use and cost the node one
// pointer.
class TastLinkedDatasource {
public:
    TastLinkedDatasource() = default;
    TastLinkedDatasource(const TastLinkedDatasource&) = delete;
    // Copies the link only.
    TastLinkedDatasource& operator=(const TastLinkedDatasource& source) {
        if (source.members_ != nullptr)
            *this = source.members_->Datasource;
        else if (members_ != nullptr)
            members_->Datasource.Reset();
        return *this;
    }
    TastLinkedDatasource& operator=(TacWeakRef<TacWeakTarget> target) {
        Members().Datasource = std::move(target);
        return *this;
    }

    // Null when not linked or when the datasource is gone.
    TacWeakTarget* Get() const { return members_ != nullptr ? members_->Datasource.Get() : nullptr; }

private:
    friend class TastNodeBase;

    // Frees the statistics lists out of line: they are incomplete here.
    struct StatsDeleter {
        void operator()(TastNodeStatistics* lists) const noexcept;
    };
    struct Rare {
        TacWeakRef<TacWeakTarget> Datasource;
        std::unique_ptr<TastNodeStatistics, StatsDeleter> Statistics;
    };

    Rare& Members() {
        if (members_ == nullptr) members_ = std::make_unique<Rare>();
        return *members_;
    }
    TastNodeStatistics* Statistics() const { return members_ != nullptr ? members_->Statistics.get() : nullptr; }

    std::unique_ptr<Rare> members_;
};

// The common part of every syntax-tree node and extender: its context, its owned child fields, copying,
// walking and unbinding. A node belongs to exactly one parent field or list, or to the caller that made it.
class TastNodeBase : public TacWeakTarget {
public:
    static const TastNodeClass& StaticClass();
    virtual const TastNodeClass& ClassType() const { return StaticClass(); }
    ~TastNodeBase() override;
    TastNodeBase(const TastNodeBase&) = delete;
    TastNodeBase& operator=(const TastNodeBase&) = delete;

    // Nodes are cut from chunks (NodeChunks.h): trees are made and freed by the thousand nodes at a time.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    TacBaseSQLContext& Context() const { return context_; }
    const TastFieldsList& ChildFields() const { return childFields_; }
    TastFieldsList& ChildFields() { return childFields_; }

    // The query builder's datasource object that loaded itself from this node.
    TastLinkedDatasource LinkedDatasource;

    // Copies the source into this object: the linked datasource, the statistics, then every registered field
    // that the source's class registered through the same class (a clone in this node's context; null stays
    // null); fields the two classes do not share are freed. Subclasses then copy their own plain fields and
    // lists. Clones of the children are completed before the outermost Assign or CreateClone returns.
    virtual void Assign(const TastNodeBase& source);
    // A deep copy living in the given context.
    virtual TastPtr<TastNodeBase> CreateClone(TacBaseSQLContext& context) const;
    TastPtr<TastNodeBase> Clone(TacBaseSQLContext& context) const { return CreateClone(context); }

    // Appends every registered child that is set, in registration order; list-holding classes then append
    // their items.
    virtual void GetChildren(TastNodeList& list) const;
    // The children, then each child's descendants by the same rule.
    void GetDescendants(TastNodeList& list) const;
    // Every descendant, pre-order, this node excluded.
    template <class Callback>
    void ForEachDescendant(Callback&& callback) const {
        ForEachDescendantOf(
            *this, [](void* c, TastNodeBase& node) { (*static_cast<Callback*>(c))(node); }, &callback);
    }

    // The objects and columns the subtree uses; null until statistics are first made for this node.
    TacStatsObjects* StatsObjects() const;
    TacStatsColumns* StatsColumns() const;
    // Makes both lists when missing, then empties them.
    void EnsureStatistics();
    // EnsureStatistics on this node and every descendant.
    void ResetStatisticsTree();
    // Merges the children's statistics into this node's; the number of entries added. Nodes that reference
    // objects or columns add their own.
    virtual int UpdateOwnStatistics();
    // UpdateStatistics of every child, then UpdateOwnStatistics; the sum of all additions.
    virtual int UpdateStatistics() { return UpdateStatisticsChildFirst(nullptr); }

    virtual void BeforePrepare() {}
    // BeforePrepare on this node, then on every descendant, pre-order.
    void BeforePrepareTree();
    // Binds the names of the subtree to its FROM sources and common table expressions and to those given as
    // visible from outside it (TacPrepareAndFixupVisitor).
    virtual void PrepareAndFixup(const std::vector<TSQLWithClauseItem*>& outerCTEs,
                                 const std::vector<TSQLFromSource*>& outerDatasources);

    // Name nodes bound to a FROM source replace the link by explicit name parts.
    virtual void Unbind() {}
    virtual void UnbindTree(bool unbindSelf);

    // Bound name nodes add their datasource, columns add themselves, when not yet in the list.
    virtual void CollectUsedDatasources(std::vector<TSQLFromSource*>& /*list*/) {}
    virtual void CollectUsedColumns(std::vector<TSQLObjectColumn*>& /*list*/) {}
    // The operation on this node, then on every descendant, pre-order.
    void CollectUsedDatasourcesTree(std::vector<TSQLFromSource*>& list);
    void CollectUsedColumnsTree(std::vector<TSQLObjectColumn*>& list);
    // Frees every registered child (the extender included) whose subtree uses the datasource.
    virtual void RemoveChildrenUsing(const TSQLFromSource& datasource);
    // A node whose references stay in place when a datasource is removed: the removal does not enter it, and
    // its uses do not count, so that neither it nor the nodes holding it are freed for them.
    virtual bool KeepsDatasourceReferences() const { return false; }
    // RemoveChildrenUsing on every node of the subtree, children before parents; true when afterwards no
    // node of the subtree uses the datasource, the nodes that keep their references aside.
    bool RemoveDatasourceReferences(const TSQLFromSource& datasource);

    // Makes the proxy that takes over a sub-select statement taken out of the tree (the query builder keeps
    // the sub-query in its model from then on); parent is the node the statement was taken from.
    using TastProxyFactory =
        std::function<TastPtr<TastNode>(TacBaseSQLContext& context, TastNodeBase& parent, TastPtr<TastNode> statement)>;
    // Whether this node is a sub-select statement, which ReplaceSubSelects hands to the proxy factory.
    virtual bool IsSubSelectStatement() const { return false; }
    // Every registered field holding a sub-select statement gets a proxy made from the statement.
    virtual void ReplaceSubSelects(const TastProxyFactory& makeProxy);
    // ReplaceSubSelects on this node, then on its children as they are after the replacement (proxies list
    // no children, so the replaced statements are not entered).
    void ReplaceSubSelectsTree(const TastProxyFactory& makeProxy);
    // Runs action with a clone queue of its own, so that the clones it makes are complete when it returns even
    // while an outer clone is being made (a proxy that makes its statement by cloning does so).
    static void CloneApart(const std::function<void()>& action);

    // Nothing for a null node; else its BuildSQL and, when asked, a space of level 3.
    static void BuildChildSQL(TastNode* node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format,
                              bool separatorAfter);

protected:
    // Inline, as every node is made through it.
    explicit TastNodeBase(TacBaseSQLContext& context) : context_(context) {}

    // UpdateStatistics with the given child's taken before the others'.
    int UpdateStatisticsChildFirst(const TastNodeBase* first);

    // Runs once the whole object is constructed; node classes choose their extender here.
    virtual void AfterConstruction() {}

    // Frees the field, then stores a clone of the source field in this node's context.
    void AssignField(TastChildSlot& field, const TastChildSlot& sourceField);
    void FreeField(TastChildSlot& field) { field.node_.reset(); }

    // The proxy the factory makes of the statement; raises EInvalidCast when it is not a sub-select statement.
    TastPtr<TastNode> MakeProxy(const TastProxyFactory& makeProxy, TastPtr<TastNode> statement);

    // Assign of target from source, where a clone is made: the children's own Assign calls are queued and run
    // by the outermost call, so copying a tree of any depth never nests.
    static void AssignInClone(TastNodeBase& target, const TastNodeBase& source);

private:
    friend class TastNodeFactory;

    static void ForEachDescendantOf(const TastNodeBase& node, void (*call)(void*, TastNodeBase&), void* callback);

    // Makes both lists when missing; they are kept with the linked datasource.
    TastNodeStatistics& Statistics();

    TacBaseSQLContext& context_;
    TastFieldsList childFields_;
};

[[gnu::always_inline]] inline TastChildSlot::TastChildSlot(TastNodeBase& owner, const TastNodeClass& registeringClass) {
    owner.ChildFields().Add(*this, registeringClass);
}

// A dialect extension attached to one node: it may own extra clause nodes (as registered child fields),
// copy its own options in Assign and write the node in its own way. It holds no reference to its node.
class TastExtender : public TastNodeBase {
    VELMAR_NODE_CLASS(TastExtender, TastNodeBase)

    // Returns node.NodeHook(param).
    int CallNodeHook(TastNode& node, void* param);
    // Writes the node in place of its DoBuildSQL; the base calls DoBuildSQL. An extender that writes the
    // node itself calls the node's part writers, never its BuildSQL.
    virtual void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);

protected:
    explicit TastExtender(TacBaseSQLContext& context) : TastNodeBase(context) {}
};

// A node that writes its own SQL text and carries the extender its context's syntax provider chooses for
// its class; it chooses again on every syntax change of the context.
class TastNode : public TastExtender {
    VELMAR_NODE_CLASS(TastNode, TastExtender)

    ~TastNode() override;

    // Always registered field 0, so it is cloned, assigned, listed, visited and freed like a child.
    TastChild<TastExtender> Extender{*this, StaticClass()};
    // The node's place among the context's live nodes, which get ContextChanged on a syntax change.
    TacLiveNodeLink ContextHandlerIndex;
    // The node whose ContextHandlerIndex the link is.
    static TastNode& OfLiveNodeLink(TacLiveNodeLink& link);

    virtual int NodeHook(void* /*param*/) { return 0; }
    virtual void ContextChanged(TacBaseSQLContext* sender);
    // Drops, keeps or replaces the extender as the syntax provider's registrations say; a replacement
    // receives the old extender's shared fields.
    virtual void UpdateExtender();
    // The builder's begin notification, then the extender or the node writes the node, then the end
    // notification, also when writing raises.
    virtual void BuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    // The node's own SQL.
    virtual void DoBuildSQL(TSQLBuilder& /*builder*/, const TSQLBuilderSelectFormat& /*format*/) {}
    // The whole node written by the builder with its main query format; the builder is flushed also when
    // writing raises.
    std::u16string GetSQLText(TSQLBuilder& builder);
    // What write writes into the cleared builder; the builder is flushed also when writing raises.
    static std::u16string TextOf(TSQLBuilder& builder, const std::function<void()>& write);
    TastPtr<TastNode> Clone(TacBaseSQLContext& context) const;

protected:
    explicit TastNode(TacBaseSQLContext& context) : TastExtender(context) {}
    void AfterConstruction() override;
};

// The node as a T, or null when its class is not T or a subclass of T.
template <class T>
const T* NodeAs(const TastNodeBase& node) {
    return node.ClassType().InheritsFrom(T::StaticClass()) ? static_cast<const T*>(&node) : nullptr;
}
template <class T>
T* NodeAs(TastNodeBase* node) {
    return node != nullptr && node->ClassType().InheritsFrom(T::StaticClass()) ? static_cast<T*>(node) : nullptr;
}

// The node as a T; raises EInvalidCast when its class is not T or a subclass of T.
template <class T>
T& NodeCast(TastNodeBase& node);
template <class T>
TastPtr<T> NodeCast(TastPtr<TastNodeBase> node);

// Clones of the items living in the context, for list-holding classes to assign from; null items stay null.
template <class Items>
Items CloneNodes(const Items& items, TacBaseSQLContext& context) {
    using T = typename Items::value_type::element_type;
    Items copies;
    copies.reserve(items.size());
    for (const TastPtr<T>& item : items)
        copies.push_back(item != nullptr ? NodeCast<T>(item->CreateClone(context)) : nullptr);
    return copies;
}

template <class T, class... Args>
TastPtr<T> TastNodeFactory::New(TacBaseSQLContext& context, Args&&... args) {
    static_assert(alignof(T) <= kNodeAlign, "node chunks cut nodes at kNodeAlign");
    TastPtr<T> node(new T(context, std::forward<Args>(args)...));
    // The object is a T, so its own AfterConstruction is called without the virtual dispatch.
    node->T::AfterConstruction();
    return node;
}

[[noreturn]] void RaiseNodeCastError(const TastNodeClass& nodeClass, const TastNodeClass& wanted);

template <class T>
T& NodeCast(TastNodeBase& node) {
    if (!node.ClassType().InheritsFrom(T::StaticClass())) RaiseNodeCastError(node.ClassType(), T::StaticClass());
    return static_cast<T&>(node);
}

template <class T>
TastPtr<T> NodeCast(TastPtr<TastNodeBase> node) {
    if (node == nullptr) return nullptr;
    NodeCast<T>(*node);
    return TastPtr<T>(static_cast<T*>(node.release()));
}

} // namespace velmar
