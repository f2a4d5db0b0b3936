#include "sql/tree/NodeBase.h"

#include "rtl/Exception.h"
#include "rtl/StackRoom.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/tree/PrepareAndFixupVisitor.h"
#include "sql/tree/StatsObjects.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace velmar {

namespace {

// Nodes whose freeing waits for the outermost TastNodeDeleter call of this thread.
struct Disposal {
    bool Running = false;
    std::deque<TastNodeBase*> Waiting;
};
thread_local Disposal disposal;

// Assign calls of clones that wait for the outermost AssignInClone of this thread.
struct CloneWork {
    bool Running = false;
    std::deque<std::pair<TastNodeBase*, const TastNodeBase*>> Waiting;
};
thread_local CloneWork cloneWork;

} // namespace

void TastNodeDeleter::operator()(TastNodeBase* node) const noexcept {
    if (node == nullptr) return;
    if (disposal.Running) {
        disposal.Waiting.push_back(node);
        return;
    }
    disposal.Running = true;
    delete node;
    while (!disposal.Waiting.empty()) {
        TastNodeBase* next = disposal.Waiting.front();
        disposal.Waiting.pop_front();
        delete next;
    }
    disposal.Running = false;
}

int TastFieldsList::Add(TastChildSlot& address, const TastNodeClass& registeringClass) {
    entries_.push_back({&address, &registeringClass});
    return Count() - 1;
}

const TastFieldsList::Entry& TastFieldsList::At(int index) const {
    if (index < 0 || index >= Count()) throw ERangeError("Range check error");
    return entries_[static_cast<std::size_t>(index)];
}

TastChildSlot& TastFieldsList::GetFieldAddress(int index) const { return *At(index).Address; }

const TastNodeClass& TastFieldsList::GetFieldClass(int index) const { return *At(index).Class; }

TastChildSlot::TastChildSlot(TastNodeBase& owner, const TastNodeClass& registeringClass) {
    owner.ChildFields().Add(*this, registeringClass);
}

const TastNodeClass& TastNodeBase::StaticClass() {
    static const TastNodeClass nodeClass{"TastNodeBase", nullptr, nullptr};
    return nodeClass;
}

TastNodeBase::TastNodeBase(TacBaseSQLContext& context) : context_(context) {}

TastNodeBase::~TastNodeBase() { ReleaseWeakRefs(); }

void TastNodeBase::Assign(const TastNodeBase& source) {
    if (&source == this) return;
    LinkedDatasource = source.LinkedDatasource;
    if (source.statsObjects_ || source.statsColumns_) {
        EnsureStatistics();
        if (source.statsColumns_) statsColumns_->Assign(*source.statsColumns_);
        if (source.statsObjects_) statsObjects_->Assign(*source.statsObjects_);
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
    if (cloneWork.Running) {
        cloneWork.Waiting.emplace_back(&target, &source);
        return;
    }
    cloneWork.Running = true;
    try {
        target.Assign(source);
        while (!cloneWork.Waiting.empty()) {
            const auto [next, nextSource] = cloneWork.Waiting.front();
            cloneWork.Waiting.pop_front();
            next->Assign(*nextSource);
        }
    } catch (...) {
        cloneWork.Waiting.clear();
        cloneWork.Running = false;
        throw;
    }
    cloneWork.Running = false;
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
    if (!statsObjects_) statsObjects_ = std::make_unique<TacStatsObjects>(context_);
    if (!statsColumns_) statsColumns_ = std::make_unique<TacStatsColumns>(context_);
    statsObjects_->Clear();
    statsColumns_->Clear();
}

void TastNodeBase::ResetStatisticsTree() {
    EnsureStatistics();
    ForEachDescendant([](TastNodeBase& node) { node.EnsureStatistics(); });
}

int TastNodeBase::UpdateOwnStatistics() {
    if (!statsObjects_) statsObjects_ = std::make_unique<TacStatsObjects>(context_);
    if (!statsColumns_) statsColumns_ = std::make_unique<TacStatsColumns>(context_);
    TastNodeList children;
    GetChildren(children);
    int added = 0;
    for (const TastNodeBase* child : children) {
        if (child->statsObjects_) added += statsObjects_->Merge(*child->statsObjects_);
        if (child->statsColumns_) added += statsColumns_->Merge(*child->statsColumns_);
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
    node.CollectUsedDatasourcesTree(used);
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
    UpdateExtender();
    ContextHandlerIndex =
        Context().AddSyntaxChangedHandler([this](TacBaseSQLContext* sender) { ContextChanged(sender); });
}

TastNode::~TastNode() { Context().RemoveSyntaxChangedHandler(ContextHandlerIndex); }

void TastNode::ContextChanged(TacBaseSQLContext* /*sender*/) { UpdateExtender(); }

void TastNode::UpdateExtender() {
    const TacBaseSyntaxProvider* provider = Context().SyntaxProvider();
    const TastNodeClass* extenderClass = provider != nullptr ? provider->FindExtenderClass(ClassType(), true) : nullptr;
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
