/*
 * Keeps objects in two trees: an ownership tree in children_, along which objects and controls are
 * made and freed, and a notification tree through notificationParent_, along which locks and
 * changes travel. A change marks the object and its notification ancestors; when the root loses
 * its last lock, FlushChanges goes through the tree children first, revalidates what changed,
 * drops the cached node and tells the listeners. GetNode builds that node again when it is next
 * asked for. Controls are made owner first and released children first, through the query builder.
 */
#include "querybuilder/QueryBuilderControlOwner.h"

#include "querybuilder/AbbreviateSQL.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/SubSelectStatementProxy.h"
#include "rtl/Exception.h"
#include "rtl/Finally.h"
#include "sql/QBPropertiesForm.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"

#include <algorithm>
#include <exception>

namespace velmar {

// Stores the owner without entering its child list, which is left to AddChildObject. An object
// made during an update joins it here, as SetParentObject raises its lock depth to the parent's.
TacQueryBuilderControlOwner::TacQueryBuilderControlOwner(TacQueryBuilderControlOwner* owner,
                                                         TacQueryBuilderControlOwner* notificationParent,
                                                         TacQueryBuilder& queryBuilder)
    : sqlContext_(queryBuilder.SQLContext()), queryBuilder_(queryBuilder), ownerObject_(owner) {
    SetParentObject(notificationParent);
}

TacQueryBuilderControlOwner::~TacQueryBuilderControlOwner() {
    BeginDestroy();
    // Owned children have to go first: the loop below hands listeners back to their owners, and
    // one owned by this object would be handed back to it without end.
    FreeChildObjects();
    // Objects owned elsewhere that still hear through this one go back to their owners.
    TidyNotificationChildren();
    while (!notificationChildren_.empty()) {
        TacQueryBuilderControlOwner* child = notificationChildren_.back();
        child->SetParentObject(child->ownerObject_);
    }
    SetParentObject(nullptr);
    node_.reset();
}

// destroying_ is set first: it turns a second call into nothing and keeps DestroyControls from
// storing the state of controls whose object is going away.
void TacQueryBuilderControlOwner::BeginDestroy() {
    if (destroying_) return;
    destroying_ = true;
    destroyNotification_(this);
    if (controlsCreated_) DestroyControls();
}

void TacQueryBuilderControlOwner::FreeChildObjects() {
    while (!children_.empty()) {
        std::unique_ptr<TacQueryBuilderControlOwner> child = std::move(children_.back());
        // The child leaves the list before its destructor runs, so code called from there finds no
        // half-destroyed entry.
        children_.pop_back();
        child.reset();
    }
}

// Deletes this object through its owner, so nobody may use it afterwards. Without an owner nothing
// happens.
void TacQueryBuilderControlOwner::Free() {
    if (ownerObject_ == nullptr) return;
    std::unique_ptr<TacQueryBuilderControlOwner> self = ownerObject_->RemoveChildObject(*this);
    self.reset();
}

TacQueryBuilderControlOwner& TacQueryBuilderControlOwner::GetChildObject(int index) const {
    if (index < 0 || index >= GetChildObjectCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return *children_[static_cast<std::size_t>(index)];
}

void TacQueryBuilderControlOwner::AddChildObject(std::unique_ptr<TacQueryBuilderControlOwner> child) {
    child->ownerObject_ = this;
    children_.push_back(std::move(child));
}

std::unique_ptr<TacQueryBuilderControlOwner>
TacQueryBuilderControlOwner::RemoveChildObject(TacQueryBuilderControlOwner& child) {
    const auto at = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (at == children_.end()) return nullptr;
    std::unique_ptr<TacQueryBuilderControlOwner> taken = std::move(*at);
    children_.erase(at);
    return taken;
}

void TacQueryBuilderControlOwner::BeginUpdate() {
    if (updateCount_++ == 0) LockTree();
}

void TacQueryBuilderControlOwner::EndUpdate() {
    if (--updateCount_ == 0) UnlockTree();
}

// carriedLocks_ counts the locks that came through this object, its own and its notification
// descendants', so that SetParentObject can move them. The root's first lock raises the depth of
// the whole tree and later ones just count in nestedLocks_. A lock taken during a delivery raises
// the depth again and so gets a flush of its own.
void TacQueryBuilderControlOwner::LockTree() {
    ++carriedLocks_;
    if (notificationParent_ != nullptr)
        notificationParent_->LockTree();
    else if (pendingDepth_ > 0 && deliveries_ == 0)
        ++nestedLocks_;
    else
        RaiseLockDepth();
}

// With three locks at the root outside a delivery nestedLocks_ is 2: two unlocks bring it to 0 and
// the third flushes. deliveries_ stays raised meanwhile, which is how LockTree recognizes a lock
// taken by a handler.
void TacQueryBuilderControlOwner::UnlockTree() {
    --carriedLocks_;
    if (notificationParent_ != nullptr) {
        notificationParent_->UnlockTree();
    } else if (nestedLocks_ > 0) {
        --nestedLocks_;
    } else {
        ++deliveries_;
        Finally([&] { FlushChanges(); }, [&] { --deliveries_; });
    }
}

void TacQueryBuilderControlOwner::AddNotificationChild(TacQueryBuilderControlOwner& child) {
    child.slotInParent_ = notificationChildren_.size();
    notificationChildren_.push_back(&child);
}

void TacQueryBuilderControlOwner::RemoveNotificationChild(TacQueryBuilderControlOwner& child) {
    notificationChildren_[child.slotInParent_] = nullptr;
    ++childHoles_;
    if (childWalks_ == 0) TidyNotificationChildren();
}

// Drops holes at the end at once, the others when they exceed half of the list: of 5 slots, 2
// holes stay (4 <= 5) and 3 are closed up. Compaction moves entries, so slotInParent_ is written
// anew and no walk may be running. Afterwards the last entry, if any, is a live child, as the
// destructor's loop needs.
void TacQueryBuilderControlOwner::TidyNotificationChildren() {
    while (!notificationChildren_.empty() && notificationChildren_.back() == nullptr) {
        notificationChildren_.pop_back();
        --childHoles_;
    }
    if (childHoles_ * 2 <= notificationChildren_.size()) return;
    std::erase(notificationChildren_, nullptr);
    childHoles_ = 0;
    for (std::size_t i = 0; i < notificationChildren_.size(); ++i) notificationChildren_[i]->slotInParent_ = i;
}

template <class Action>
void TacQueryBuilderControlOwner::ForEachNotificationChild(Action action) {
    // A child that leaves the list meanwhile leaves a hole, so that the walk neither skips nor repeats one;
    // children that join meanwhile are not visited.
    ++childWalks_;
    Finally(
        [&] {
            for (std::size_t i = notificationChildren_.size(); i-- > 0;)
                if (TacQueryBuilderControlOwner* child = notificationChildren_[i]) action(*child);
        },
        [&] {
            if (--childWalks_ == 0) TidyNotificationChildren();
        });
}

// The two depths rise together but fall apart: FlushChanges lowers pendingDepth_ before the
// object's own delivery and deliveryDepth_ after it.
void TacQueryBuilderControlOwner::RaiseLockDepth() {
    ++pendingDepth_;
    ++deliveryDepth_;
    ForEachNotificationChild([](TacQueryBuilderControlOwner& child) { child.RaiseLockDepth(); });
}

void TacQueryBuilderControlOwner::FlushChanges() {
    Finally(
        [&] {
            // Every object's depth goes down, also when a child's delivery fails; the first error goes on.
            std::exception_ptr failure;
            // Children deliver first because their AfterChange marks their owner; an owner that is
            // also their notification parent then takes this up in the same pass.
            ForEachNotificationChild([&](TacQueryBuilderControlOwner& child) {
                try {
                    child.FlushChanges();
                } catch (...) {
                    if (!failure) failure = std::current_exception();
                }
            });
            --pendingDepth_;
            if (failure) std::rethrow_exception(failure);
            // A greater depth means that an outer flush is still under way. changed_ stays set for
            // that one, so deliveries of one object do not nest.
            if (deliveryDepth_ != 1) return;
            while (changed_) {
                // changed_ is cleared after Revalidate, so changes that Revalidate makes to this
                // object belong to this round. One made by AfterChange or a listener sets it again
                // and repeats the loop; handlers must settle at some point.
                Finally([&] { Revalidate(); }, [&] { changed_ = false; });
                node_.reset();
                AfterChange();
                changeEvent_(this);
            }
        },
        [&] { --deliveryDepth_; });
}

template <class Action>
void TacQueryBuilderControlOwner::WithLockIfUnlocked(Action action) {
    if (IsLocked())
        action();
    else
        WithinUpdate(action);
}

// Marks upward to the root, leaving children and siblings alone; MarkChanged marks downward
// through the subtree, and ChangedAll does both under one lock.
void TacQueryBuilderControlOwner::Changed() {
    WithLockIfUnlocked([&] {
        changed_ = true;
        if (notificationParent_ != nullptr) notificationParent_->Changed();
    });
}

void TacQueryBuilderControlOwner::MarkChanged() {
    WithLockIfUnlocked([&] {
        changed_ = true;
        ForEachNotificationChild([](TacQueryBuilderControlOwner& child) { child.MarkChanged(); });
    });
}

void TacQueryBuilderControlOwner::ChangedAll() {
    WithLockIfUnlocked([&] {
        MarkChanged();
        if (notificationParent_ != nullptr) notificationParent_->Changed();
    });
}

void TacQueryBuilderControlOwner::SetParentObject(TacQueryBuilderControlOwner* newParent) {
    if (newParent == notificationParent_) return;
    TacQueryBuilderControlOwner* oldParent = notificationParent_;
    // Leaves the old list first, so that an unlock below that flushes the old tree does not walk
    // into this object.
    if (oldParent != nullptr) oldParent->RemoveNotificationChild(*this);
    // Each carried lock is taken on the new parent before the old one lets go, so that within one
    // tree the root's lock does not lapse in between.
    for (int i = 0; i < carriedLocks_; ++i) {
        if (newParent != nullptr) newParent->LockTree();
        if (oldParent != nullptr) oldParent->UnlockTree();
    }
    if (newParent != nullptr)
        for (int i = deliveryDepth_; i < newParent->pendingDepth_; ++i) RaiseLockDepth();
    if (oldParent != nullptr) {
        // The locks of the old tree no longer hold this object: deliver what waited for them.
        notificationParent_ = nullptr;
        const int surplus = deliveryDepth_ - oldParent->pendingDepth_;
        for (int i = 0; i < surplus; ++i) FlushChanges();
    }
    notificationParent_ = newParent;
    if (newParent != nullptr) newParent->AddNotificationChild(*this);
}

// The pointer stays owned here and dies with the next delivered change or InvalidateNode;
// CreateNodeCopy gives one to keep. A null result is not remembered, so the next call builds
// again.
TastNode* TacQueryBuilderControlOwner::GetNode() {
    if (!node_) node_ = BuildNode();
    return node_.get();
}

TastPtr<TastNode> TacQueryBuilderControlOwner::CreateNodeCopy() {
    TastNode* node = GetNode();
    return node == nullptr ? nullptr : node->Clone(sqlContext_);
}

void TacQueryBuilderControlOwner::InvalidateNode() { node_.reset(); }

std::u16string TacQueryBuilderControlOwner::GetSQL(TSQLBuilder& builder) {
    TastNode* node = GetNode();
    return node == nullptr ? std::u16string() : node->GetSQLText(builder);
}

bool TacQueryBuilderControlOwner::CanCreateControls() {
    return ownerObject_ != nullptr && ownerObject_->ControlsCreated();
}

std::unique_ptr<TControl> TacQueryBuilderControlOwner::CreateControl(int index) {
    IacQueryBuilderViews* views = queryBuilder_.Views();
    return views == nullptr ? nullptr : views->CreateControl(*this, index);
}

void TacQueryBuilderControlOwner::AfterChange() {
    if (ownerObject_ != nullptr) ownerObject_->Changed();
}

void TacQueryBuilderControlOwner::CollectVisibleSources(std::vector<TSQLWithClauseItem*>& ctes,
                                                        std::vector<TSQLFromSource*>& datasources,
                                                        bool addDatasources) {
    if (ownerObject_ != nullptr) ownerObject_->CollectVisibleSources(ctes, datasources, addDatasources);
}

// The proxies from Make take the place of the sub-select statements in the tree. The loader lives
// on the stack and is captured by reference, so it serves during this call only.
void TacQueryBuilderControlOwner::LoadSubQueries(TastNodeBase& node) {
    const TInternalSubqueriesLoader loader{*this, node, QueryBuilder()};
    node.ReplaceSubSelectsTree([&](TacBaseSQLContext&, TastNodeBase& parent, TastPtr<TastNode> statement) {
        return TacSubSelectStatementProxy::Make(loader, parent, std::move(statement));
    });
}

void TacQueryBuilderControlOwner::CreateControls() {
    if (controlsCreated_) return;
    controls_.resize(static_cast<std::size_t>(GetControlCount()));
    for (int index = 0; index < static_cast<int>(controls_.size()); ++index) {
        std::unique_ptr<TControl>& slot = controls_[static_cast<std::size_t>(index)];
        slot = CreateControl(index);
        // An index without a control keeps its empty slot, so that GetControl's numbering holds.
        if (!slot) continue;
        // Stored state comes before UpdateControl, so the object's current data has the last word;
        // the control is shown when both are done.
        if (auto* persistent = dynamic_cast<IacPersistentControl*>(slot.get())) persistent->RestoreState(*this);
        if (auto* control = dynamic_cast<IacControl*>(slot.get())) control->UpdateControl(*this);
        queryBuilder_.DoAfterCreateControl(*this, *slot);
        if (IsControlVisible(index)) slot->SetVisible(true);
    }
    // Set before the children's turn, because a child's CanCreateControls asks its owner for this.
    controlsCreated_ = true;
    for (const auto& child : children_) child->CreateControls();
}

void TacQueryBuilderControlOwner::MarkControlsDestroying() {
    for (const auto& child : children_) child->MarkControlsDestroying();
    for (const auto& control : controls_)
        if (control) control->MarkDestroying();
}

// The whole subtree is marked before the first control is taken apart. Each child marks its part
// again, so a control two levels down can be marked three times and MarkDestroying must bear that.
void TacQueryBuilderControlOwner::DestroyControls() {
    if (!controlsCreated_) return;
    MarkControlsDestroying();
    for (const auto& child : children_) child->DestroyControls();
    controlsCreated_ = false;
    for (std::unique_ptr<TControl>& slot : controls_) {
        if (!slot) continue;
        queryBuilder_.DoBeforeDestroyControl(*this, *slot);
        if (!destroying_)
            if (auto* persistent = dynamic_cast<IacPersistentControl*>(slot.get())) persistent->StoreState(*this);
        slot->SetVisible(false);
        slot->RemoveFromParent();
        // Not deleted here, since the call may come from one of the control's own handlers; the
        // builder frees it on a later turn.
        queryBuilder_.ReleaseControl(std::move(slot));
    }
    controls_.clear();
}

void TacQueryBuilderControlOwner::UpdateControls() {
    if (!controlsCreated_) return;
    for (const auto& control : controls_)
        if (auto* updatable = dynamic_cast<IacControl*>(control.get())) updatable->UpdateControl(*this);
    for (const auto& child : children_) child->UpdateControls();
}

TControl* TacQueryBuilderControlOwner::GetControl(int index) const {
    if (index < 0 || index >= static_cast<int>(controls_.size())) return nullptr;
    return controls_[static_cast<std::size_t>(index)].get();
}

// True means that this object itself refers to the datasource and the caller has to free it;
// references removed further down are not reported. Children are visited from the last, since Free
// shortens the list.
bool TacQueryBuilderControlOwner::RemoveReferencesTo(TacQueryBuilderControlOwner& datasource) {
    bool references = false;
    WithinUpdate([&] {
        if (ReferencesDatasource(datasource)) {
            references = true;
            return;
        }
        for (int i = GetChildObjectCount() - 1; i >= 0; --i) {
            TacQueryBuilderControlOwner& child = GetChildObject(i);
            if (child.RemoveReferencesTo(datasource)) {
                child.Free();
                Changed();
            }
        }
    });
    return references;
}

// Matches by the node's address, not its text; a null node gives an empty list.
std::vector<TacSubQuery*> TacQueryBuilderControlOwner::CollectProxiesFor(const TastNodeBase* node) const {
    std::vector<TacSubQuery*> subQueries;
    for (TSQLSubSelectStatementProxy* proxy : proxies_) {
        const auto* made = dynamic_cast<TacSubSelectStatementProxy*>(proxy);
        if (node != nullptr && made != nullptr && made->LoadedNode() == node && made->SubQuery() != nullptr)
            subQueries.push_back(made->SubQuery());
    }
    return subQueries;
}

// The click handler keeps this object and the raw sub-query pointer, so both must outlive the menu
// items.
void TacQueryBuilderControlOwner::AddSubQueryMenuItems(TacMenuItem* parent,
                                                       const std::vector<TacSubQuery*>& subQueries) {
    for (TacSubQuery* subQuery : subQueries)
        queryBuilder_.AddPopupMenuItem(parent, AbbreviateSQL(subQuery->GetSQL(sqlContext_.DefaultPrinter())), true,
                                       false, false, [this, subQuery] { queryBuilder_.SetActiveSubQuery(subQuery); });
}

void TacQueryBuilderControlOwner::ShowPropertiesDialog() {
    TacBaseSyntaxProvider* provider = sqlContext_.SyntaxProvider();
    if (provider == nullptr) return;
    if (!queryBuilder_.DoBeforePropertiesDialog(*this)) return;
    const TacQBPropertiesFormClass formClass = provider->GetPropertiesFormClass(*this);
    if (formClass == nullptr) return;
    std::unique_ptr<TacQBPropertiesForm> form = formClass(*this);
    // The dialog runs inside one update, so its changes are delivered together after it closes.
    // DoAfterPropertiesDialog comes before that delivery, and after a cancelled dialog too.
    WithinUpdate([&] {
        if (form->Execute(*this, sqlContext_)) Changed();
        queryBuilder_.DoAfterPropertiesDialog(*this);
    });
}

} // namespace velmar
