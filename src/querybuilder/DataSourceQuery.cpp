/*
 * Keeps the fields of a derived table in step with the output of its sub-query. LoadFromNode finds
 * the sub-query through the statement proxy in the node and attaches a handler to its result
 * fields. A change there runs LoadFieldsFromSubQuery, which copies the fields, pairs them with the
 * column aliases of the entry and sorts them. DetachSubQuery takes the handler off again before
 * another sub-query is looked up and on destruction.
 */
#include "querybuilder/DataSourceQuery.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/SubSelectStatementProxy.h"
#include "querybuilder/UnionSubQuery.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/ConditionNormalization.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/QualifiedName.h"

namespace velmar {

TacDataSourceQuery::TacDataSourceQuery(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacDatasource(owner, queryBuilder) {}

TacDataSourceQuery::~TacDataSourceQuery() { DetachSubQuery(); }

TSQLFromQuery* TacDataSourceQuery::GetFromQuery() const { return NodeAs<TSQLFromQuery>(FromNode()); }

bool TacDataSourceQuery::LoadFromNode(TastPtr<TSQLFromSource> node) {
    bool joined = false;
    WithinUpdate([&] {
        // The base class stores the node first, since GetFromQuery below reads it from there.
        joined = TacDatasource::LoadFromNode(std::move(node));
        DetachSubQuery();
        const TSQLFromQuery* query = GetFromQuery();
        const auto* proxy = query != nullptr ? NodeAs<TacSubSelectStatementProxy>(query->Statement.Get()) : nullptr;
        subQuery_ = proxy != nullptr ? proxy->SubQuery() : nullptr;
        if (subQuery_ != nullptr)
            resultFieldsToken_ = subQuery_->ResultFields().AddChangeHandler(
                [this](TacUpdatablePersistent*) { LoadFieldsFromSubQuery(); });
    });
    return joined;
}

// Can be called repeatedly: with no sub-query it does nothing. Once the pointer is null,
// LoadFieldsFromSubQuery and SwitchToDerivedTableClick do nothing either.
void TacDataSourceQuery::DetachSubQuery() {
    if (subQuery_ != nullptr) subQuery_->ResultFields().RemoveChangeHandler(resultFieldsToken_);
    subQuery_ = nullptr;
}

namespace {

// Whether an output column of the sub-query's first SELECT has no name, and so no field: the column aliases
// can then not be paired with the fields by position.
bool HasUnnamedOutput(const TacSubQuery& subQuery) {
    const auto* block = dynamic_cast<const TacUnionSubQuery*>(subQuery.GetFirstUnionSubQuery());
    if (block == nullptr) return false;
    const TacSelectList& list = block->SelectList();
    for (int i = 0; i < list.GetCount(); ++i) {
        const TacSelectItem& item = list.GetItem(i);
        if (!item.Output() || !item.IsExpression() || !item.GetAliasText().empty()) continue;
        auto* expression = NodeAs<TSQLExpressionItem>(item.Expression());
        // A plain column, bracketed or not, brings its own name, so only other expressions count:
        // price * 2 without an alias makes the result true.
        if (NodeAs<TSQLExpressionColumn>(SkipBrackets(expression)) == nullptr) return true;
    }
    return false;
}

} // namespace

void TacDataSourceQuery::LoadFieldsFromSubQuery() {
    TSQLFromQuery* node = GetFromQuery();
    if (node == nullptr || subQuery_ == nullptr || IsDestroying()) return;
    TacMetadataFieldsList& fields = node->Fields();
    fields.WithinUpdate([&] {
        // The copy brings back the sub-query's own names and order, so each run pairs the aliases
        // afresh rather than on top of the last result.
        fields.Assign(subQuery_->ResultFields());
        // With an unnamed column the list stays as written: cutting or renaming by position would lose the
        // user's names or give them to the wrong columns.
        TastAliasExpressionsList* aliases = node->ColumnAliases.Get();
        if (aliases != nullptr && !HasUnnamedOutput(*subQuery_)) {
            for (int i = 0; i < fields.GetCount(); ++i) {
                TacMetadataField& field = fields.GetField(i);
                // With fields id, name, city and aliases (a, b), the first two fields become a and
                // b, and the third adds the alias city, giving (a, b, city). With four aliases the
                // last one is deleted.
                if (i < aliases->GetCount()) {
                    if (const auto* alias = NodeAs<TSQLAliasExpression>(aliases->GetItem(i)))
                        field.SetNameFromAlias(*alias);
                    continue;
                }
                TastPtr<TSQLAliasExpression> alias = NewNode<TSQLAliasExpression>(SQLContext());
                if (TastToken* name = field.Name().GetToken(0))
                    alias->AliasName.Reset(NodeCast<TastToken>(name->CreateClone(SQLContext())));
                aliases->Add(std::move(alias));
            }
            while (aliases->GetCount() > fields.GetCount()) aliases->Delete(aliases->GetCount() - 1);
            Changed();
        }
        // Sorting has to come after the aliases are paired: they belong to columns by position,
        // and a sorted list would hand them to the wrong ones.
        SortFields();
    });
}

TacPopupMenu* TacDataSourceQuery::GetPopupMenu(TControl* forControl) {
    // The menu is shared, so earlier items are cleared first. The base version is not called,
    // which leaves out its items for checking and unchecking all fields.
    QueryBuilder().ClearPopupMenu();
    QueryBuilder().AddPopupMenuItem(nullptr, MenuCaption(acQBSwitchToDerivedTable), true, false, false,
                                    [this] { SwitchToDerivedTableClick(); });
    AddDatasourceMenuItems();
    return ValidatedPopupMenu(forControl);
}

void TacDataSourceQuery::SwitchToDerivedTableClick() {
    if (subQuery_ != nullptr) QueryBuilder().SetActiveSubQuery(subQuery_);
}

} // namespace velmar
