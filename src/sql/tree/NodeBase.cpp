#include "sql/tree/NodeBase.h"

#include "rtl/Exception.h"
#include "rtl/Finally.h"
#include "rtl/StackRoom.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/tree/PrepareAndFixupVisitor.h"
#include "sql/tree/StatsObjects.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <mutex>
#include <new>
#include <tuple>
#include <utility>

namespace velmar {

namespace {

// Nodes whose freeing waits for the outermost TastNodeDeleter call of this thread, the last come first: a node's
// children are freed right after it, while their memory is near, and the queue holds only the nodes waiting
// beside the way down, where taking them in the order they came would hold every node of a wide tree's lower
// levels at once and walk the whole tree's memory once per level. The room is kept from one tree to the next. Plain data, so that every node freed reads it without a test for its
// construction; the thread's DisposalCloser gives the room back when the thread ends and marks the queue gone.
//
// Where the queue is full and no larger room can be had, as when a huge tree is freed because memory ran out,
// a node waits unqueued, linked through its place among its context's live nodes, which it leaves early:
// freeing then needs no memory and still never nests more than two destructors deep. So do all nodes once the
// queue is gone: a thread's objects end before the program's static ones, and a tree a static object frees at
// exit is freed without the queue's room.
struct DisposalQueue {
    bool Running;
    bool Gone;
    // No larger room could be had since the outermost call began; asking for it again at every node would cost
    // a failed allocation each.
    bool Starved;
    TastNodeBase** Items;
    std::size_t Count;
    std::size_t Room;
    TacLiveNodeLink* Unqueued;
};
constinit thread_local DisposalQueue tDisposal{};

// The room a queue keeps once emptied; one that a huge tree made larger gives it back.
constexpr std::size_t kKeptQueueRoom = 1 << 14;

struct DisposalCloser {
    ~DisposalCloser() {
        ::operator delete(tDisposal.Items);
        tDisposal.Items = nullptr;
        tDisposal.Room = 0;
        tDisposal.Gone = true;
    }
};
thread_local DisposalCloser tDisposalCloser;

// Room for twice as many waiting nodes; the first room made on the thread makes its DisposalCloser too. False
// where the memory could not be had.
[[gnu::noinline]] bool GrowDisposal() noexcept {
    static_cast<void>(&tDisposalCloser);
    const std::size_t room = std::max<std::size_t>(256, 2 * tDisposal.Room);
    auto* items = static_cast<TastNodeBase**>(::operator new(room * sizeof(TastNodeBase*), std::nothrow));
    if (items == nullptr) {
        tDisposal.Starved = true;
        return false;
    }
    std::copy_n(tDisposal.Items, tDisposal.Count, items);
    ::operator delete(tDisposal.Items);
    tDisposal.Items = items;
    tDisposal.Room = room;
    return true;
}

// A node for which the queue has no room. An extender is freed at once: the children it owns are nodes, which wait.
[[gnu::noinline]] void WaitUnqueued(TastNodeBase* node) noexcept {
    auto* tree = NodeAs<TastNode>(node);
    if (tree == nullptr) {
        delete node;
        return;
    }
    TacLiveNodeLink& link = tree->ContextHandlerIndex;
    tree->Context().LeaveLiveNodes(link);
    link.Next = std::exchange(tDisposal.Unqueued, &link);
}

// The first unqueued node, out of the links; its link reads as out of the live nodes again.
TastNode* TakeUnqueued() noexcept {
    TacLiveNodeLink* link = tDisposal.Unqueued;
    tDisposal.Unqueued = std::exchange(link->Next, nullptr);
    return &TastNode::OfLiveNodeLink(*link);
}

// Assign calls of clones that wait for the outermost AssignInClone of this thread, in the order they came.
struct CloneWork {
    bool Running = false;
    std::vector<std::pair<TastNodeBase*, const TastNodeBase*>> Waiting;
    // As for Disposal: a clone made at exit assigns at once.
    static thread_local bool gone;
    ~CloneWork() { gone = true; }
};
thread_local bool CloneWork::gone = false;
thread_local CloneWork cloneWork;

// Empties a queue; one that a huge tree made huge gives its room back.
template <class T>
void EmptyQueue(std::vector<T>& queue) {
    constexpr std::size_t kKeptRoom = 1 << 14;
    queue.clear();
    if (queue.capacity() > kKeptRoom) queue.shrink_to_fit();
}

} // namespace

void TastNodeDeleter::operator()(TastNodeBase* node) const noexcept {
    if (node == nullptr) return;
    DisposalQueue& queue = tDisposal;
    if (queue.Running) {
        if (queue.Count == queue.Room && (queue.Gone || queue.Starved || !GrowDisposal())) {
            WaitUnqueued(node);
            return;
        }
        queue.Items[queue.Count++] = node;
        return;
    }
    queue.Running = true;
    delete node;
    for (;;) {
        // Freeing a waiting node may queue more and move the room.
        while (queue.Count > 0) delete queue.Items[--queue.Count];
        if (queue.Unqueued == nullptr) break;
        delete TakeUnqueued();
    }
    SettleNodeRoom();
    queue.Starved = false;
    if (queue.Room > kKeptQueueRoom) {
        ::operator delete(std::exchange(queue.Items, nullptr));
        queue.Room = 0;
    }
    queue.Running = false;
}

constinit const TastFieldsTable TastFieldsTable::kNone{nullptr, {0, nullptr}, 0, {nullptr}, nullptr};

const TastFieldsTable& TastFieldsTable::Find(const TastFieldsTable* previous, std::ptrdiff_t offset,
                                             const TastNodeClass& registeringClass) {
    using Key = std::tuple<const TastFieldsTable*, std::ptrdiff_t, const TastNodeClass*>;
    static std::mutex guard;
    // Never freed: nodes freed at exit may still read their tables.
    static auto& tables = *new std::map<Key, std::unique_ptr<TastFieldsTable>>;
    const std::lock_guard lock(guard);
    std::unique_ptr<TastFieldsTable>& table = tables[Key{previous, offset, &registeringClass}];
    if (table == nullptr) {
        const int count = previous->Count + 1;
        table = std::make_unique<TastFieldsTable>();
        table->Previous = previous;
        table->Last = {offset, &registeringClass};
        table->Count = count;
        table->Entries = std::make_unique<Entry[]>(static_cast<std::size_t>(count));
        std::copy_n(previous->Entries.get(), previous->Count, table->Entries.get());
        table->Entries[static_cast<std::size_t>(count - 1)] = table->Last;
    }
    (previous->Last.Class == &registeringClass ? previous->NextOfClass : registeringClass.FirstFields)
        .store(table.get(), std::memory_order_release);
    return *table;
}

const TastFieldsTable::Entry& TastFieldsList::At(int index) const {
    if (index < 0 || index >= Count()) throw ERangeError("Range check error");
    return table_->Entries[static_cast<std::size_t>(index)];
}

TastChildSlot& TastFieldsList::GetFieldAddress(int index) const {
    // The fields are members of the object this list belongs to.
    char* list = const_cast<char*>(reinterpret_cast<const char*>(this));
    return *reinterpret_cast<TastChildSlot*>(list + At(index).Offset);
}

const TastNodeClass& TastFieldsList::GetFieldClass(int index) const { return *At(index).Class; }

void* TastNodeBase::operator new(std::size_t size) { return TakeNodeRoom(size); }

void TastNodeBase::operator delete(void* block, std::size_t size) noexcept { GiveNodeRoom(block, size); }

const TastNodeClass& TastNodeBase::StaticClass() {
    static const TastNodeClass nodeClass{"TastNodeBase", nullptr, nullptr};
    return nodeClass;
}

struct TastNodeStatistics {
    explicit TastNodeStatistics(TacBaseSQLContext& context) : Objects(context), Columns(context) {}

    TacStatsObjects Objects;
    TacStatsColumns Columns;
};

void TastLinkedDatasource::StatsDeleter::operator()(TastNodeStatistics* lists) const noexcept { delete lists; }

TacStatsObjects* TastNodeBase::StatsObjects() const {
    TastNodeStatistics* lists = LinkedDatasource.Statistics();
    return lists != nullptr ? &lists->Objects : nullptr;
}

TacStatsColumns* TastNodeBase::StatsColumns() const {
    TastNodeStatistics* lists = LinkedDatasource.Statistics();
    return lists != nullptr ? &lists->Columns : nullptr;
}

TastNodeStatistics& TastNodeBase::Statistics() {
    auto& lists = LinkedDatasource.Members().Statistics;
    if (lists == nullptr) lists.reset(new TastNodeStatistics(context_));
    return *lists;
}

TastNodeBase::~TastNodeBase() { ReleaseWeakRefs(); }

void TastNodeBase::Assign(const TastNodeBase& source) {
    if (&source == this) return;
    LinkedDatasource = source.LinkedDatasource;
    if (const TastNodeStatistics* sourceLists = source.LinkedDatasource.Statistics()) {
        TastNodeStatistics& lists = Statistics();
        lists.Columns.Assign(sourceLists->Columns);
        lists.Objects.Assign(sourceLists->Objects);
    }
    const TastFieldsList& sourceFields = source.ChildFields();
    for (int i = 0; i < childFields_.Count(); ++i) {
        TastChildSlot& field = childFields_.GetFieldAddress(i);
        if (i < sourceFields.Count() && &sourceFields.GetFieldClass(i) == &childFields_.GetFieldClass(i))
            AssignField(field, sourceFields.GetFieldAddress(i));
        else
            FreeField(field);
    }
}

void TastNodeBase::AssignField(TastChildSlot& field, const TastChildSlot& sourceField) {
    // The clone is made before the old child goes, in case the source lies inside it.
    TastPtr<TastNodeBase> copy = sourceField ? sourceField.Node()->CreateClone(context_) : nullptr;
    field.node_ = std::move(copy);
}

TastPtr<TastNodeBase> TastNodeBase::CreateClone(TacBaseSQLContext& context) const {
    const TastNodeClass& nodeClass = ClassType();
    if (nodeClass.Create == nullptr)
        throw EInvalidOperation(std::string("Cannot create an instance of ") + nodeClass.Name);
    TastPtr<TastNodeBase> copy = nodeClass.Create(context);
    AssignInClone(*copy, *this);
    return copy;
}

void TastNodeBase::AssignInClone(TastNodeBase& target, const TastNodeBase& source) {
    if (CloneWork::gone) {
        target.Assign(source);
        return;
    }
    if (cloneWork.Running) {
        cloneWork.Waiting.emplace_back(&target, &source);
        return;
    }
    cloneWork.Running = true;
    try {
        target.Assign(source);
        for (std::size_t next = 0; next < cloneWork.Waiting.size(); ++next) {
            const auto [waiting, waitingSource] = cloneWork.Waiting[next];
            waiting->Assign(*waitingSource);
        }
    } catch (...) {
        EmptyQueue(cloneWork.Waiting);
        cloneWork.Running = false;
        throw;
    }
    EmptyQueue(cloneWork.Waiting);
    cloneWork.Running = false;
}

void TastNodeBase::CloneApart(const std::function<void()>& action) {
    if (CloneWork::gone) {
        action();
        return;
    }
    const bool running = std::exchange(cloneWork.Running, false);
    std::vector<std::pair<TastNodeBase*, const TastNodeBase*>> waiting = std::move(cloneWork.Waiting);
    cloneWork.Waiting.clear();
    Finally(action, [&] {
        cloneWork.Running = running;
        cloneWork.Waiting = std::move(waiting);
    });
}

void TastNodeBase::GetChildren(TastNodeList& list) const {
    for (int i = 0; i < childFields_.Count(); ++i)
        if (TastNodeBase* child = childFields_.GetFieldAddress(i).Node()) list.push_back(child);
}

void TastNodeBase::GetDescendants(TastNodeList& list) const {
    struct Level {
        TastNodeList Children;
        std::size_t Next = 0;
    };
    std::vector<Level> levels(1);
    GetChildren(levels.back().Children);
    list.insert(list.end(), levels.back().Children.begin(), levels.back().Children.end());
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.Next == level.Children.size()) {
            levels.pop_back();
            continue;
        }
        const TastNodeBase* child = level.Children[level.Next++];
        Level next;
        child->GetChildren(next.Children);
        list.insert(list.end(), next.Children.begin(), next.Children.end());
        levels.push_back(std::move(next));
    }
}

void TastNodeBase::ForEachDescendantOf(const TastNodeBase& node, void (*call)(void*, TastNodeBase&), void* callback) {
    TastNodeList pending;
    node.GetChildren(pending);
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        TastNodeBase* next = pending.back();
        pending.pop_back();
        call(callback, *next);
        const std::size_t before = pending.size();
        next->GetChildren(pending);
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(before), pending.end());
    }
}

void TastNodeBase::EnsureStatistics() {
    TastNodeStatistics& lists = Statistics();
    lists.Objects.Clear();
    lists.Columns.Clear();
}

void TastNodeBase::ResetStatisticsTree() {
    EnsureStatistics();
    ForEachDescendant([](TastNodeBase& node) { node.EnsureStatistics(); });
}

int TastNodeBase::UpdateOwnStatistics() {
    TastNodeStatistics& lists = Statistics();
    TastNodeList children;
    GetChildren(children);
    int added = 0;
    for (const TastNodeBase* child : children) {
        const TastNodeStatistics* childLists = child->LinkedDatasource.Statistics();
        if (childLists == nullptr) continue;
        added += lists.Objects.Merge(childLists->Objects);
        added += lists.Columns.Merge(childLists->Columns);
    }
    return added;
}

int TastNodeBase::UpdateStatisticsChildFirst(const TastNodeBase* first) {
    TastNodeList children;
    GetChildren(children);
    std::stable_partition(children.begin(), children.end(),
                          [first](const TastNodeBase* child) { return child == first; });
    int added = 0;
    CallWithStackRoom([&] {
        for (TastNodeBase* child : children) added += child->UpdateStatistics();
    });
    return added + UpdateOwnStatistics();
}

void TastNodeBase::BeforePrepareTree() {
    BeforePrepare();
    ForEachDescendant([](TastNodeBase& node) { node.BeforePrepare(); });
}

void TastNodeBase::PrepareAndFixup(const std::vector<TSQLWithClauseItem*>& outerCTEs,
                                   const std::vector<TSQLFromSource*>& outerDatasources) {
    TacPrepareAndFixupVisitor().Run(*this, outerCTEs, outerDatasources);
}

void TastNodeBase::UnbindTree(bool unbindSelf) {
    if (unbindSelf) Unbind();
    TastNodeList children;
    GetChildren(children);
    CallWithStackRoom([&] {
        for (TastNodeBase* child : children) child->UnbindTree(true);
    });
}

void TastNodeBase::CollectUsedDatasourcesTree(std::vector<TSQLFromSource*>& list) {
    CollectUsedDatasources(list);
    ForEachDescendant([&](TastNodeBase& node) { node.CollectUsedDatasources(list); });
}

void TastNodeBase::CollectUsedColumnsTree(std::vector<TSQLObjectColumn*>& list) {
    CollectUsedColumns(list);
    ForEachDescendant([&](TastNodeBase& node) { node.CollectUsedColumns(list); });
}

namespace {

bool SubtreeUses(TastNodeBase& node, const TSQLFromSource& datasource) {
    std::vector<TSQLFromSource*> used;
    std::vector<TastNodeBase*> pending{&node};
    while (!pending.empty()) {
        TastNodeBase* next = pending.back();
        pending.pop_back();
        if (next->KeepsDatasourceReferences()) continue;
        next->CollectUsedDatasources(used);
        TastNodeList children;
        next->GetChildren(children);
        pending.insert(pending.end(), children.begin(), children.end());
    }
    return std::find(used.begin(), used.end(), &datasource) != used.end();
}

} // namespace

void TastNodeBase::RemoveChildrenUsing(const TSQLFromSource& datasource) {
    for (int i = 0; i < childFields_.Count(); ++i) {
        TastChildSlot& field = childFields_.GetFieldAddress(i);
        if (field && SubtreeUses(*field.Node(), datasource)) FreeField(field);
    }
}

bool TastNodeBase::RemoveDatasourceReferences(const TSQLFromSource& datasource) {
    // Post-order without recursion: a node is handled once all its children are.
    struct Step {
        TastNodeBase* Node;
        bool ChildrenDone;
    };
    std::vector<Step> steps{{this, false}};
    while (!steps.empty()) {
        Step& step = steps.back();
        if (step.ChildrenDone) {
            TastNodeBase* node = step.Node;
            steps.pop_back();
            node->RemoveChildrenUsing(datasource);
            continue;
        }
        if (step.Node->KeepsDatasourceReferences()) {
            steps.pop_back();
            continue;
        }
        step.ChildrenDone = true;
        TastNodeList children;
        step.Node->GetChildren(children);
        for (auto child = children.rbegin(); child != children.rend(); ++child) steps.push_back({*child, false});
    }
    return !SubtreeUses(*this, datasource);
}

void TastNodeBase::ReplaceSubSelects(const TastProxyFactory& makeProxy) {
    for (int i = 0; i < childFields_.Count(); ++i) {
        TastChildSlot& field = childFields_.GetFieldAddress(i);
        if (field && field.Node()->IsSubSelectStatement())
            field.node_ = MakeProxy(makeProxy, NodeCast<TastNode>(std::move(field.node_)));
    }
}

TastPtr<TastNode> TastNodeBase::MakeProxy(const TastProxyFactory& makeProxy, TastPtr<TastNode> statement) {
    TastPtr<TastNode> proxy = makeProxy(context_, *this, std::move(statement));
    if (proxy == nullptr || !proxy->IsSubSelectStatement())
        throw EInvalidCast("Invalid class typecast: a sub-select proxy must be a sub-select statement");
    return proxy;
}

void TastNodeBase::ReplaceSubSelectsTree(const TastProxyFactory& makeProxy) {
    TastNodeList pending{this};
    while (!pending.empty()) {
        TastNodeBase* node = pending.back();
        pending.pop_back();
        node->ReplaceSubSelects(makeProxy);
        const std::size_t before = pending.size();
        node->GetChildren(pending);
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(before), pending.end());
    }
}

void TastNodeBase::BuildChildSQL(TastNode* node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format,
                                 bool separatorAfter) {
    if (node == nullptr) return;
    node->BuildSQL(builder, format);
    if (separatorAfter) builder.RequestSpace(3);
}

void RaiseNodeCastError(const TastNodeClass& nodeClass, const TastNodeClass& wanted) {
    throw EInvalidCast(std::string("Invalid class typecast: ") + nodeClass.Name + " is not a " + wanted.Name);
}

int TastExtender::CallNodeHook(TastNode& node, void* param) { return node.NodeHook(param); }

void TastExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    node.DoBuildSQL(builder, format);
}

void TastNode::AfterConstruction() {
    // A new node has no extender to drop or keep, so only a class with one needs the update.
    if (Context().ExtenderClassFor(ClassType()) != nullptr) UpdateExtender();
    Context().JoinLiveNodes(ContextHandlerIndex);
}

TastNode& TastNode::OfLiveNodeLink(TacLiveNodeLink& link) {
    // The link is a member of the node; the node classes have no virtual bases, so its place is fixed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    constexpr std::size_t offset = offsetof(TastNode, ContextHandlerIndex);
#pragma GCC diagnostic pop
    return *reinterpret_cast<TastNode*>(reinterpret_cast<char*>(&link) - offset);
}

TastNode::~TastNode() { Context().LeaveLiveNodes(ContextHandlerIndex); }

void TastNode::ContextChanged(TacBaseSQLContext* /*sender*/) { UpdateExtender(); }

void TastNode::UpdateExtender() {
    const TastNodeClass* extenderClass = Context().ExtenderClassFor(ClassType());
    if (extenderClass == nullptr) {
        Extender.Reset();
        return;
    }
    if (Extender && &Extender->ClassType() == extenderClass) return;
    if (extenderClass->Create == nullptr)
        throw EInvalidOperation(std::string("Cannot create an instance of ") + extenderClass->Name);
    TastPtr<TastExtender> extender = NodeCast<TastExtender>(extenderClass->Create(Context()));
    if (Extender) extender->Assign(*Extender);
    Extender.Reset(std::move(extender));
}

void TastNode::BuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    CallWithStackRoom([&] {
        builder.DoBeginBuildSQLForNode(this);
        try {
            if (Extender)
                Extender->BuildSQLForNode(*this, builder, format);
            else
                DoBuildSQL(builder, format);
        } catch (...) {
            builder.DoEndBuildSQLForNode(this);
            throw;
        }
        builder.DoEndBuildSQLForNode(this);
    });
}

std::u16string TastNode::GetSQLText(TSQLBuilder& builder) {
    return TextOf(builder, [&] { BuildSQL(builder, builder.MainQueryFormat()); });
}

std::u16string TastNode::TextOf(TSQLBuilder& builder, const std::function<void()>& write) {
    builder.Clear();
    try {
        write();
    } catch (...) {
        builder.Flush();
        throw;
    }
    builder.Flush();
    return builder.Text();
}

TastPtr<TastNode> TastNode::Clone(TacBaseSQLContext& context) const { return NodeCast<TastNode>(CreateClone(context)); }

} // namespace velmar
