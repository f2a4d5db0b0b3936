/*
 * Turns a parsed statement into live builder objects and back again. LoadFromNode splits the
 * statement into WITH sub-queries, union items and a sort order held by the first SELECT;
 * BuildNode puts that sort order back into the rebuilt statement. Edits to common table
 * expressions go through the WITH clause of the holding sub-query, where a proxy in each loaded
 * item creates and frees the sub-query for it. The flat union list and the active item are plain
 * pointers that the register and unregister calls keep valid. Control changes and builder events
 * follow from those calls and from changes of the active item.
 */
#include "querybuilder/SubQuery.h"

#include "querybuilder/AbbreviateSQL.h"
#include "querybuilder/DataSourceObject.h"
#include "querybuilder/DataSourceQuery.h"
#include "querybuilder/PopupMenu.h"
#include "querybuilder/Query.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/QueryBuilderViews.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/SubSelectStatementProxy.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/WithClause.h"

#include <algorithm>
#include <utility>

namespace velmar {

namespace {

// Walks the chain depth first and moves each union sub-query met to the next position of the flat list.
void SortInto(const TacUnionGroup& group, std::vector<TacUnionSubQueryBase*>& list, std::size_t& position) {
    for (int i = 0; i < group.GetCount(); ++i) {
        TacQueryBase& item = group.GetItem(i);
        if (auto* nested = dynamic_cast<TacUnionGroup*>(&item)) {
            // The position is shared by reference, so a nested group goes on counting: A, (B, C),
            // D take positions 0, 1, 2 and 3.
            SortInto(*nested, list, position);
            continue;
        }
        auto* member = dynamic_cast<TacUnionSubQueryBase*>(&item);
        const auto at = std::find(list.begin(), list.end(), member);
        // An item that has not been registered takes no position, so the next one found moves up
        // into its place.
        if (member == nullptr || at == list.end()) continue;
        const auto index = static_cast<std::size_t>(at - list.begin());
        // Slots before position are already settled. For the chain A, B, C and the list C, A, B: A
        // moves from 1 to 0 giving A, C, B; then B moves from 2 to 1 giving A, B, C; C is already
        // in place.
        if (index != position) {
            list.erase(at);
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(position, list.size())), member);
        }
        ++position;
    }
}

// The search starts with the object itself, so an owner that is a sub-query is its own answer.
TacSubQuery* NearestSubQuery(TacQueryBuilderControlOwner* object) {
    for (; object != nullptr; object = object->OwnerObject())
        if (auto* subQuery = dynamic_cast<TacSubQuery*>(object)) return subQuery;
    return nullptr;
}

} // namespace

TacSubQuery::TacSubQuery(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacUnionGroup(owner, queryBuilder), ownerSubQuery_(NearestSubQuery(&owner)) {
    // A sub-query is the root of its own chain and so names itself as parent; the query it is
    // nested in is kept separately in ownerSubQuery_.
    SetParentSubQuery(this);
    // The holder keeps a plain pointer, which the destructor has to take out again.
    if (ownerSubQuery_ != nullptr) ownerSubQuery_->childSubQueries_.push_back(this);
    queryBuilder.RegisterSubQuery(*this);
    resultFields_ = std::make_unique<TacMetadataFieldsList>(SQLContext());
    resultFields_->OnChange = [this](TacUpdatablePersistent*) { ResultFieldsChanged(); };
}

// Without an owner there is nothing to search, so ownerSubQuery_ stays null, and changes of the
// result fields are not forwarded to a WITH item.
TacSubQuery::TacSubQuery(TacQueryBuilder& queryBuilder) : TacUnionGroup(queryBuilder) {
    SetParentSubQuery(this);
    queryBuilder.RegisterSubQuery(*this);
    resultFields_ = std::make_unique<TacMetadataFieldsList>(SQLContext());
}

TacSubQuery::~TacSubQuery() {
    BeginDestroy();
    // A nested sub-query's destructor erases itself from childSubQueries_ here, so children must
    // be freed while that vector still exists; by the time the base destructor runs, this class's
    // members are gone.
    FreeChildObjects();
    if (ownerSubQuery_ != nullptr) std::erase(ownerSubQuery_->childSubQueries_, this);
    // The handler captured this, so it is taken off before the rest of the teardown.
    resultFields_->OnChange = nullptr;
    QueryBuilder().UnregisterSubQuery(*this);
}

TacSubQuery& TacSubQuery::GetChildSubQuery(int index) const {
    if (index < 0 || index >= GetChildSubQueryCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return *childSubQueries_[static_cast<std::size_t>(index)];
}

// Copies the output fields to the WITH item, then lets its column list rename them by position.
// With fields id, total and the list a, b, c, id becomes a, total becomes b, and a third field is
// added for c. Fields beyond the end of the list keep their own names.
void TacSubQuery::ResultFieldsChanged() {
    if (cte_ == nullptr) return;
    TacMetadataFieldsList& fields = cte_->ResultFields();
    fields.WithinUpdate([&] {
        fields.Assign(*resultFields_);
        if (!cte_->ColumnAliases) return;
        for (int i = 0; i < cte_->ColumnAliases->GetCount(); ++i) {
            auto* alias = NodeAs<TSQLAliasExpression>(cte_->ColumnAliases->GetItem(i));
            if (alias == nullptr) continue;
            TacMetadataField& field = i < fields.GetCount() ? fields.GetField(i) : fields.AddField();
            field.SetNameFromAlias(*alias);
        }
    });
}

TSQLWithClause* TacSubQuery::GetWithClause() const {
    if (cte_ == nullptr || ownerSubQuery_ == nullptr) return nullptr;
    // The clause that lists this query belongs to the statement of the holding sub-query; the
    // WithClause of this query's own shell lists the expressions nested in it.
    TSQLSubSelectStatement* shell = ownerSubQuery_->GetSubQueryExpression();
    return shell != nullptr ? shell->WithClause.Get() : nullptr;
}

int TacSubQuery::GetCTEIndex() const {
    TSQLWithClause* withClause = GetWithClause();
    return withClause != nullptr ? withClause->IndexOf(cte_) : -1;
}

TacSubQuery& TacSubQuery::AppendCTE(const TastNode* query, const TastTokenIdentifier& name) {
    const TSQLSubSelectStatement* shell = GetSubQueryExpression();
    // The current count is the index just past the last item; without a WITH clause it is 0, and
    // AddCTE makes the clause.
    const int count = shell != nullptr && shell->WithClause ? shell->WithClause->GetCount() : 0;
    return AddCTE(count, query, name, true);
}

TacSubQuery& TacSubQuery::InsertCTE(int index, const TastNode* query, const TastTokenIdentifier& name) {
    return AddCTE(index, query, name, false);
}

TacSubQuery& TacSubQuery::AddCTE(int index, const TastNode* query, const TastTokenIdentifier& name, bool fixup) {
    TSQLSubSelectStatement& shell = *GetSubQueryExpression();
    TacSubQuery* made = nullptr;
    WithinUpdate([&] {
        TastPtr<TSQLWithClauseItem> item = NewNode<TSQLWithClauseItem>(SQLContext());
        item->Name.Reset(NodeCast<TastTokenIdentifier>(name.Clone(SQLContext())));
        if (query != nullptr) {
            // The query is cloned, so the caller keeps its own node.
            item->Query.Reset(NodeCast<TSQLSubSelectStatement>(query->Clone(SQLContext())));
            if (fixup) item->Query->PrepareAndFixup({}, {});
        } else {
            TastPtr<TSQLSubQuerySelectExpression> block = NewNode<TSQLSubQuerySelectExpression>(SQLContext());
            block->FromClause.Reset(NewNode<TSQLFromClause>(SQLContext()));
            block->SelectItems.Reset(NewNode<TSQLSelectItems>(SQLContext()));
            item->Query.Reset(NewNode<TSQLSubSelectStatement>(SQLContext()));
            item->Query->Add(std::move(block));
        }
        if (!shell.WithClause) shell.WithClause.Reset(NewNode<TSQLWithClause>(SQLContext()));
        // The reference is taken before the move leaves item empty; the node itself lives on in
        // the clause.
        TSQLWithClauseItem& added = *item;
        shell.WithClause->Insert(index, std::move(item));
        LoadSubQueries(added);
        // LoadSubQueries has put a proxy in place of the plain query, so the new sub-query can
        // only be fetched after that call.
        made = NodeCast<TacSubSelectStatementProxy>(*added.Query).SubQuery();
        Changed();
    });
    return *made;
}

bool TacSubQuery::IsValidCTEName(const TastTokenIdentifier& name) const {
    const TSQLSubSelectStatement* shell = GetSubQueryExpression();
    // A common table expression is checked against its siblings in the holder's clause, any other
    // sub-query against the clause it holds itself.
    TSQLWithClause* withClause =
        cte_ != nullptr ? GetWithClause() : (shell != nullptr ? shell->WithClause.Get() : nullptr);
    if (withClause == nullptr) return true;
    for (int i = 0; i < withClause->GetCount(); ++i) {
        auto* item = NodeAs<TSQLWithClauseItem>(withClause->GetItem(i));
        // The expression's own item is passed over, so a new spelling of its current name is no
        // conflict with itself.
        if (item != nullptr && item != cte_ && item->Name &&
            SQLContext().CompareIdentifiers(item->Name->NamePart(), name.NamePart()) == 0)
            return false;
    }
    // References without an alias take the new name, which must then be free in their SELECT block.
    for (TacDatasource* datasource : QueryBuilder().GetAllDatasources()) {
        const auto* reference = dynamic_cast<TacDataSourceObject*>(datasource);
        // With FROM x, orders, renaming x to orders is refused; with FROM x t, orders this
        // reference is skipped, because its alias t stays the same.
        if (reference == nullptr || reference->CTESubQuery() != this || reference->GetAliasNode() != nullptr) continue;
        if (const TacUnionSubQuery* block = reference->UnionSubQuery(); block != nullptr && !block->IsNameUnused(name))
            return false;
    }
    return true;
}

// Does no validity check, so callers test the name with IsValidCTEName first. The item and its
// references change within one update.
void TacSubQuery::RenameCTE(const TastTokenIdentifier& name) {
    if (cte_ == nullptr) return;
    QueryBuilder().WithinUpdate([&] {
        cte_->Name->Assign(name);
        for (TacDatasource* datasource : QueryBuilder().GetAllDatasources())
            if (auto* reference = dynamic_cast<TacDataSourceObject*>(datasource);
                reference != nullptr && reference->CTESubQuery() == this)
                reference->RenameCTEReference(name);
        // References may sit in any sub-query of the builder, so the whole tree is marked changed
        // from the top.
        QueryBuilder().Query().ChangedAll();
    });
}

void TacSubQuery::RenameCTEFromText(const std::u16string& answer) {
    if (cte_ == nullptr) return;
    if (answer.empty()) throw Exception(QBMessageText(acQBCteRenameNewNameCannotBeEmpty));
    // Only an identical text stops here; a change of letter case alone still goes on to the
    // rename.
    if (cte_->Name && answer == cte_->Name->Text()) return;
    TastPtr<TastTokenIdentifier> name = NodeCast<TastTokenIdentifier>(SQLContext().ParseIdentifierQuoted(answer));
    // Text that gives no identifier raises the same message as a name already taken.
    if (name == nullptr || !IsValidCTEName(*name))
        throw Exception(Format(QBMessageText(acQBCteRenameNewNameConflict), {Utf16ToUtf8(answer)}));
    RenameCTE(*name);
}

void TacSubQuery::DeleteCTE() {
    TSQLWithClause* withClause = GetWithClause();
    // The holder is copied to a local because this object is freed inside the update; after the
    // deletion no member may be read.
    TacSubQuery* holder = ownerSubQuery_;
    if (withClause == nullptr || holder == nullptr) return;
    const int index = withClause->IndexOf(cte_);
    holder->WithinUpdate([&] {
        // Frees the proxy of this common table expression, and with it this sub-query.
        withClause->Delete(index);
        holder->ChangedAll();
    });
}

TacPopupMenu* TacSubQuery::GetPopupMenu(TControl* forControl) {
    if (cte_ == nullptr) return nullptr;
    TacQueryBuilder& builder = QueryBuilder();
    // The menu belongs to the builder and is shared, so the items of its previous use are cleared
    // first.
    builder.ClearPopupMenu();
    builder.AddPopupMenuItem(nullptr, MenuCaption(acQBDeleteCTE), true, false, false, [this] { DeleteCTEClick(); });
    builder.AddPopupMenuItem(nullptr, MenuCaption(acQBRenameCTE), true, false, false, [this] { RenameCTEClick(); });
    builder.DoValidatePopupMenu(*this, forControl);
    return &builder.PopupMenu();
}

void TacSubQuery::DeleteCTEClick() {
    IacQueryBuilderViews* views = QueryBuilder().Views();
    if (cte_ != nullptr && views != nullptr &&
        views->ConfirmYesCancel(Utf8ToUtf16(QBMessageText(acQBCteRemoveConfirm))))
        DeleteCTE();
}

void TacSubQuery::RenameCTEClick() {
    IacQueryBuilderViews* views = QueryBuilder().Views();
    if (cte_ == nullptr || views == nullptr) return;
    // The box opens with the current name, so accepting it unchanged ends in RenameCTEFromText
    // without a change.
    std::u16string answer = cte_->Name ? cte_->Name->Text() : std::u16string();
    if (views->InputQuery(Utf8ToUtf16(QBMessageText(acQBCteRenameCaption)),
                          Utf8ToUtf16(QBMessageText(acQBCteRenameEnterNewName)), answer))
        RenameCTEFromText(answer);
}

TSQLSubSelectStatement* TacSubQuery::GetSubQueryExpression() const {
    return NodeAs<TSQLSubSelectStatement>(Expression());
}

void TacSubQuery::LoadFromNode(TastPtr<TSQLSubSelectStatement> node) {
    WithinUpdate([&] {
        // WITH queries load first, so their sub-queries exist when the chain that may name them is
        // loaded. This also has to precede release, which leaves node empty.
        if (node->WithClause) LoadSubQueries(*node->WithClause);
        LoadFromExpression(TastPtr<TSQLSubQueryExpressions>(node.release()));
        // Needs both the shell and the first union sub-query, which exist only once the chain is
        // loaded.
        LoadOrderBy();
    });
}

void TacSubQuery::LoadOrderBy() {
    auto* first = dynamic_cast<TacUnionSubQuery*>(GetFirstUnionSubQuery());
    if (first == nullptr) return;
    TSQLSubSelectStatement& shell = *GetSubQueryExpression();
    TSQLSubQuerySelectExpression* select = first->SelectExpression();
    // The ORDER BY of a chain of several SELECTs names output columns, not the sources of the first. When the first
    // SELECT has an ORDER BY of its own, that one is the sort order and the statement's stays in the shell.
    orderByOnStatement_ = false;
    if (select != nullptr && select->OrderBy) {
        // Release takes the clause out of the tree, leaving the select list as its one holder.
        first->SelectList().LoadOrderBy(select->OrderBy.Release(), true);
    } else if (shell.OrderBy) {
        orderByOnStatement_ = true;
        // The two counts differ for nested groups: a single item that is a group of two SELECTs
        // gives 1 and 2, so it is not treated as a lone SELECT.
        first->SelectList().LoadOrderBy(shell.OrderBy.Release(), GetCount() == 1 && GetUnionSubQueryCount() == 1);
    } else {
        first->SelectList().LoadOrderBy(nullptr, true);
    }
}

TacUnionSubQueryBase& TacSubQuery::GetUnionSubQuery(int index) const {
    if (index < 0 || index >= GetUnionSubQueryCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return *unionSubQueries_[static_cast<std::size_t>(index)];
}

TacUnionSubQueryBase* TacSubQuery::GetFirstUnionSubQuery() const {
    const TacQueryBase* item = this;
    while (const auto* group = dynamic_cast<const TacUnionGroup*>(item)) {
        if (group->GetCount() == 0) return nullptr;
        item = &group->GetItem(0);
    }
    return const_cast<TacUnionSubQueryBase*>(dynamic_cast<const TacUnionSubQueryBase*>(item));
}

void TacSubQuery::RegisterUnionSubQuery(TacUnionSubQueryBase& unionSubQuery) {
    unionSubQueries_.push_back(&unionSubQuery);
    // The first one registered becomes active. It is added to the list beforehand, so whoever
    // hears of the change finds it there.
    if (activeUnionSubQuery_ == nullptr) SetActiveUnionSubQuery(&unionSubQuery);
}

void TacSubQuery::UnregisterUnionSubQuery(TacUnionSubQueryBase& unionSubQuery) {
    std::erase(unionSubQueries_, &unionSubQuery);
    if (activeUnionSubQuery_ != &unionSubQuery) return;
    // Cleared directly, since SetActiveUnionSubQuery would still work the controls of the item
    // that is leaving. No successor is chosen.
    activeUnionSubQuery_ = nullptr;
    if (!IsDestroying() && QueryBuilder().ActiveSubQuery() == this) QueryBuilder().DoActiveUnionSubQueryChanged();
}

void TacSubQuery::SortUnionSubQueries() {
    // Registration order can differ from chain order. Listed items that the chain does not reach
    // end up behind the sorted ones.
    if (unionSubQueries_.empty() || GetCount() == 0) return;
    std::size_t position = 0;
    SortInto(*this, unionSubQueries_, position);
}

void TacSubQuery::SetActiveUnionSubQuery(TacUnionSubQueryBase* unionSubQuery) {
    if (unionSubQuery == activeUnionSubQuery_) return;
    // The new value is stored before any control is touched, so code called from there already
    // sees it.
    TacUnionSubQueryBase* previous = std::exchange(activeUnionSubQuery_, unionSubQuery);
    if (previous != nullptr && previous->ControlsCreated()) {
        if (auto* button = dynamic_cast<IacUnionButtonControl*>(previous->GetControl(1))) button->SetDown(false);
        if (TControl* panel = previous->GetControl(0)) panel->SetVisible(false);
    }
    if (unionSubQuery != nullptr && ControlsCreated() && unionSubQuery->ControlsCreated()) {
        if (auto* button = dynamic_cast<IacUnionButtonControl*>(unionSubQuery->GetControl(1))) button->SetDown(true);
        if (TControl* panel = unionSubQuery->GetControl(0)) panel->SetVisible(true);
        QueryBuilder().UpdateQueryStructureTree(*unionSubQuery);
    }
    // Other sub-queries change their active item without notice; the event concerns just the one
    // active in the builder.
    if (QueryBuilder().ActiveSubQuery() == this) QueryBuilder().DoActiveUnionSubQueryChanged();
}

std::u16string TacSubQuery::GetCaption() {
    if (IsTopQuery()) return Utf8ToUtf16(QBMessageText(acQBMainQuery));
    if (cte_ != nullptr && cte_->Name) return cte_->Name->Text();
    // Stops at the next enclosing sub-query, so that a query inside a derived table does not take
    // that table's alias.
    for (TacQueryBuilderControlOwner* owner = OwnerObject();
         owner != nullptr && dynamic_cast<TacSubQuery*>(owner) == nullptr; owner = owner->OwnerObject()) {
        auto* derived = dynamic_cast<TacDataSourceQuery*>(owner);
        if (derived != nullptr && derived->SubQuery() == this && !derived->GetAlias().empty())
            return derived->GetAlias();
    }
    return AbbreviateSQL(GetSQL(SQLContext().DefaultPrinter()));
}

void TacSubQuery::UpdateCaption() {
    if (auto* sheet = dynamic_cast<IacSubQueryControl*>(GetControl(0))) sheet->SetCaption(GetCaption());
}

void TacSubQuery::AfterChange() {
    TacUnionGroup::AfterChange();
    // The caption may be made from the SQL text, so each change can alter it; during teardown the
    // tree is no longer read for it.
    if (!IsDestroying()) UpdateCaption();
}

void TacSubQuery::RealignUnionBar() {
    if (auto* sheet = dynamic_cast<IacSubQueryControl*>(GetControl(0))) sheet->RealignUnionBar();
}

TastPtr<TastNode> TacSubQuery::BuildNode() {
    TastPtr<TastNode> node = TacUnionGroup::BuildNode();
    auto* statement = NodeAs<TSQLSubSelectStatement>(node.get());
    if (statement == nullptr) return node;
    // The sort order of the first SELECT is that of the whole query: after the SELECT when it stands alone,
    // else after the chain. A sort order loaded from the statement goes back there, so that the text reads
    // back as the same tree.
    if (auto* first = dynamic_cast<TacUnionSubQuery*>(GetFirstUnionSubQuery())) {
        TastPtr<TSQLOrderByClause> orderBy = first->SelectList().BuildOrderBy();
        // A lone SELECT gets the clause itself unless it was loaded from the statement, in which
        // case single stays null and the statement receives it.
        auto* single = statement->GetCount() == 1 && !orderByOnStatement_
                           ? NodeAs<TSQLSubQuerySelectExpression>(statement->GetItem(0))
                           : nullptr;
        if (single != nullptr)
            single->OrderBy.Reset(std::move(orderBy));
        else if (orderBy != nullptr)
            statement->OrderBy.Reset(std::move(orderBy));
    }
    // Deleting the last expression leaves an empty clause, and WITH without any item is not valid
    // SQL.
    if (statement->WithClause && statement->WithClause->GetCount() == 0) statement->WithClause.Reset();
    return node;
}

bool TacSubQuery::CanCreateControls() { return QueryBuilder().ControlsCreated() || TacUnionGroup::CanCreateControls(); }

void TacSubQuery::CollectVisibleSources(std::vector<TSQLWithClauseItem*>& ctes,
                                        std::vector<TSQLFromSource*>& datasources, bool addDatasources) {
    if (TSQLSubSelectStatement* shell = GetSubQueryExpression(); shell != nullptr && shell->WithClause) {
        std::vector<TSQLWithClauseItem*> own;
        for (int i = 0; i < shell->WithClause->GetCount(); ++i)
            if (auto* item = NodeAs<TSQLWithClauseItem>(shell->WithClause->GetItem(i))) own.push_back(item);
        // Own expressions go ahead of those passed in, in their own order: a, b put before x gives
        // a, b, x.
        ctes.insert(ctes.begin(), own.begin(), own.end());
    }
    TacUnionGroup::CollectVisibleSources(ctes, datasources, addDatasources);
}

} // namespace velmar
