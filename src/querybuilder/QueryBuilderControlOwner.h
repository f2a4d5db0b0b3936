#pragma once

#include "querybuilder/Controls.h"
#include "rtl/Event.h"
#include "rtl/Finally.h"
#include "sql/tree/NodeBase.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TacBaseSQLContext;
class TacQueryBuilder;
class TacPopupMenu;
class TacSubQuery;
struct TacMenuItem;
class TacQueryBuilderControlOwner;
class TSQLBuilder;
class TSQLFromSource;
class TSQLSubSelectStatementProxy;

using TacModelEvent = MulticastEvent<TacQueryBuilderControlOwner*>;

// The base of every object of the query model. It holds the object's place in two trees:
// - the ownership tree: an object owns its child objects, and freeing it frees them;
// - the change-notification tree, rooted at the top query: a lock anywhere in it defers every change of the
//   model, and the end of the outermost lock delivers the changes, children before parents.
// It also keeps the object's syntax node, built on demand and dropped with each delivered change, and the
// object's visual controls, which it makes and frees only through the builder's views.
class TacQueryBuilderControlOwner {
public:
    TacQueryBuilderControlOwner(const TacQueryBuilderControlOwner&) = delete;
    TacQueryBuilderControlOwner& operator=(const TacQueryBuilderControlOwner&) = delete;
    virtual ~TacQueryBuilderControlOwner();

    // Makes an object owned by owner (which frees it with itself) under the notification parent.
    template <class T, class... Args>
    static T& New(TacQueryBuilderControlOwner& owner, Args&&... args) {
        std::unique_ptr<T> object(new T(owner, std::forward<Args>(args)...));
        T& made = *object;
        owner.AddChildObject(std::move(object));
        return made;
    }
    // Frees the object through its owner object; an object without one is freed by whoever holds it.
    void Free();

    TacBaseSQLContext& SQLContext() const { return sqlContext_; }
    TacQueryBuilder& QueryBuilder() const { return queryBuilder_; }
    TacQueryBuilderControlOwner* OwnerObject() const { return ownerObject_; }
    TacQueryBuilderControlOwner* NotificationParent() const { return notificationParent_; }
    bool IsDestroying() const { return destroying_; }

    int GetChildObjectCount() const { return static_cast<int>(children_.size()); }
    TacQueryBuilderControlOwner& GetChildObject(int index) const;
    void AddChildObject(std::unique_ptr<TacQueryBuilderControlOwner> child);
    // Takes the child out of the list without freeing it.
    std::unique_ptr<TacQueryBuilderControlOwner> RemoveChildObject(TacQueryBuilderControlOwner& child);

    // Locks. BeginUpdate and EndUpdate nest per object; the first BeginUpdate locks the whole tree and the
    // last EndUpdate unlocks it, delivering the changes when that was the outermost lock of the tree.
    void BeginUpdate();
    void EndUpdate();
    // Runs action between BeginUpdate and EndUpdate; the update also ends when action raises.
    template <class Action>
    void WithinUpdate(Action&& action) {
        BeginUpdate();
        Finally(action, [this] { EndUpdate(); });
    }
    bool IsLocked() const { return deliveryDepth_ > 0; }
    // Marks the object and its notification ancestors changed; delivered at once outside any lock.
    void Changed();
    // Also marks every notification descendant changed.
    void ChangedAll();
    bool IsChanged() const { return changed_; }
    void SetParentObject(TacQueryBuilderControlOwner* notificationParent);

    // Fired after each delivered change of the object, and by its destructor.
    TacModelEvent& ChangeEvent() { return changeEvent_; }
    TacModelEvent& DestroyNotification() { return destroyNotification_; }

    // The object's syntax node, built when none is kept; the object keeps it.
    TastNode* GetNode();
    // A copy of the node in the SQL context for the caller; null when the object builds none.
    TastPtr<TastNode> CreateNodeCopy();
    void InvalidateNode();
    // The node's SQL written by the builder; empty without a node.
    std::u16string GetSQL(TSQLBuilder& builder);

    // Controls.
    void CreateControls();
    void DestroyControls();
    void UpdateControls();
    bool ControlsCreated() const { return controlsCreated_; }
    // Null for an index at or above the number of controls made.
    TControl* GetControl(int index) const;

    // Frees the child objects that depend on the datasource; true when this object depends on it itself, so
    // that the caller frees it.
    bool RemoveReferencesTo(TacQueryBuilderControlOwner& datasource);

    // The object's properties dialog of the syntax provider, between the builder's events; a confirmed dialog
    // marks the object changed, delivered after the closing event.
    void ShowPropertiesDialog();
    void PropertiesClick() { ShowPropertiesDialog(); }
    virtual void DeleteClick() { Free(); }
    // Fills the builder's shared popup menu for the control clicked and returns it; null for no menu.
    virtual TacPopupMenu* GetPopupMenu(TControl* /*forControl*/) { return nullptr; }

    // Every sub-select inside node (not node itself) becomes a proxy whose sub-query this object owns; the
    // sub-queries load at once.
    void LoadSubQueries(TastNodeBase& node);
    // The proxies made while this object loaded, in the order made.
    const std::vector<TSQLSubSelectStatementProxy*>& Proxies() const { return proxies_; }
    void AddProxy(TSQLSubSelectStatementProxy& proxy) { proxies_.push_back(&proxy); }
    void RemoveProxy(TSQLSubSelectStatementProxy& proxy) { std::erase(proxies_, &proxy); }
    // The sub-queries of the proxies made while this object loaded node, in the order made.
    std::vector<TacSubQuery*> CollectProxiesFor(const TastNodeBase* node) const;
    // One item per sub-query under parent (the top level for null): its SQL shortened; choosing it shows it.
    void AddSubQueryMenuItems(TacMenuItem* parent, const std::vector<TacSubQuery*>& subQueries);

    virtual TastPtr<TastNode> BuildNode() { return nullptr; }
    virtual bool CanCreateControls();
    // Through the builder's views; null without them.
    virtual std::unique_ptr<TControl> CreateControl(int index);
    virtual bool IsControlVisible(int /*index*/) { return true; }
    virtual int GetControlCount() { return 0; }
    virtual void Revalidate() {}
    virtual void AfterChange();
    virtual bool ReferencesDatasource(TacQueryBuilderControlOwner& /*datasource*/) { return false; }
    // The common table expressions and FROM sources visible from this object for name binding, nearest first;
    // each level adds its own and passes the call up.
    virtual void CollectVisibleSources(std::vector<TSQLWithClauseItem*>& ctes,
                                       std::vector<TSQLFromSource*>& datasources, bool addDatasources);

protected:
    TacQueryBuilderControlOwner(TacQueryBuilderControlOwner* owner, TacQueryBuilderControlOwner* notificationParent,
                                TacQueryBuilder& queryBuilder);
    // Subclasses call it first in their destructors, before they take their own parts down: it announces
    // the end and takes the controls down. Later calls do nothing.
    void BeginDestroy();
    // Frees the child objects, last first, while the subclass's own parts still stand.
    void FreeChildObjects();

private:
    void LockTree();
    void UnlockTree();
    void AddNotificationChild(TacQueryBuilderControlOwner& child);
    void RemoveNotificationChild(TacQueryBuilderControlOwner& child);
    void TidyNotificationChildren();
    template <class Action>
    void ForEachNotificationChild(Action action);
    void RaiseLockDepth();
    void FlushChanges();
    void MarkChanged();
    template <class Action>
    void WithLockIfUnlocked(Action action);
    void MarkControlsDestroying();

    TacBaseSQLContext& sqlContext_;
    TacQueryBuilder& queryBuilder_;
    TacQueryBuilderControlOwner* ownerObject_;
    std::vector<std::unique_ptr<TacQueryBuilderControlOwner>> children_;
    TacModelEvent destroyNotification_{MulticastEventOrder::CallsHandlersAddedWhileRaising};
    TacModelEvent changeEvent_{MulticastEventOrder::CallsHandlersAddedWhileRaising};
    TastPtr<TastNode> node_;
    std::vector<TSQLSubSelectStatementProxy*> proxies_;
    bool controlsCreated_ = false;
    std::vector<std::unique_ptr<TControl>> controls_;
    TacQueryBuilderControlOwner* notificationParent_ = nullptr;
    // In order of joining; a child that left during a walk leaves a null hole until the walks end.
    std::vector<TacQueryBuilderControlOwner*> notificationChildren_;
    std::size_t childHoles_ = 0;
    int childWalks_ = 0;
    std::size_t slotInParent_ = 0;
    int updateCount_ = 0;
    int carriedLocks_ = 0;
    int pendingDepth_ = 0;
    int deliveryDepth_ = 0;
    // At the root of a tree: locks taken while the tree is already locked and not delivering. They change
    // no delivery (nothing is delivered before the outermost lock ends), so they are counted here instead
    // of raising the depth of every object; an object that joins meanwhile takes the outer depth, which is
    // the one that decides its delivery.
    int nestedLocks_ = 0;
    int deliveries_ = 0;
    bool changed_ = false;
    bool destroying_ = false;
};

} // namespace velmar
