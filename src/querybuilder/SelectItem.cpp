/*
 * Keeps one criteria grid row as separate parts (value, aggregate, alias, sorting, grouping,
 * criteria) and turns them back into SQL tree nodes on request. Loading runs from LoadFromNode
 * through AddLoadedCriterion to SplitLoadedAggregate, which takes the aggregate off the loaded
 * value; the Build methods clone the parts and join them again, so the row keeps its own nodes.
 * The model setters change the parts inside WithinUpdate and report with Changed. The binding to a
 * FROM source points into the expression, so UpdateBinding has to follow a change of the
 * expression or the aggregate. Grouping and sort order are shared with the other rows through the
 * select list.
 */
#include "querybuilder/SelectItem.h"

#include "querybuilder/Datasource.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Exception.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/ConditionNormalization.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/Token.h"

#include <algorithm>

namespace velmar {

namespace {

// Null is accepted and gives false, so the callers can pass the expression of an empty row
// unchecked.
bool IsAllColumns(const TastNode* node) {
    return node != nullptr && (NodeAs<TSQLSelectItemAllColumns>(*node) != nullptr ||
                               NodeAs<TSQLSelectItemAllTableColumns>(*node) != nullptr);
}

// Searches the tree depth first and stops at a nested SELECT, whose aggregates belong to that
// query. Sum(a) + 1 gives true, while (SELECT Max(x) FROM t) gives false.
bool ContainsAggregate(const TastNodeBase& node) {
    if (NodeAs<TSQLExpressionAggregate>(node) != nullptr) return true;
    if (node.IsSubSelectStatement()) return false;
    TastNodeList children;
    node.GetChildren(children);
    return std::any_of(children.begin(), children.end(),
                       [](const TastNodeBase* child) { return ContainsAggregate(*child); });
}

// Sources are compared by address, so two FROM entries of the same table count as different
// sources.
bool Uses(TastNodeBase& node, const TSQLFromSource& source) {
    std::vector<TSQLFromSource*> used;
    node.CollectUsedDatasourcesTree(used);
    return std::find(used.begin(), used.end(), &source) != used.end();
}

// Takes the fields whose name has exactly one part and passes over the others. A null list adds
// nothing.
void AddOneFieldNames(const TacMetadataFieldsList* fields, std::vector<TacNamePart>& names) {
    if (fields == nullptr) return;
    for (int i = 0; i < fields->GetCount(); ++i) {
        const TacQualifiedNameParts name = fields->GetItem(i).Name().NameParts();
        if (name.Parts.size() == 1) names.push_back(name.Parts.front());
    }
}

} // namespace

TacQualifiedNameParts ColumnNameParts(const TSQLQualifiedName& column) {
    TacQualifiedNameParts parts;
    // Token 0 is the last part of the name, so counting down yields the outermost part first:
    // tokens b, a of the column a.b become the parts a, b. GetMetadataField relies on this order
    // when it compares with a field's name parts.
    for (int i = column.GetCount() - 1; i >= 0; --i) parts.Parts.push_back(column.GetToken(i)->NamePart());
    return parts;
}

// The cast to a reference throws std::bad_cast if the owner is not a TacSelectList, so a
// constructed row has a usable selectList_.
TacSelectItem::TacSelectItem(TacQueryBuilderControlOwner& selectList, TacQueryBuilder& queryBuilder)
    : TacQueryBuilderControlOwner(&selectList, &selectList, queryBuilder),
      selectList_(dynamic_cast<TacSelectList&>(selectList)) {}

TacSelectItem::~TacSelectItem() {
    BeginDestroy();
    // A list that is itself being destroyed is not told about the loss of its row; at other times
    // ItemGone lets it drop what it keeps about the row.
    if (!selectList_.IsDestroying()) selectList_.ItemGone(*this);
}

// The position is looked up on each call and not stored, so it needs no upkeep when rows are moved
// or inserted.
int TacSelectItem::Index() const { return selectList_.IndexOf(*this); }

// Null when the row has no bound source, when the source has no linked object, or when the linked
// object is not a TacDatasource.
TacDatasource* TacSelectItem::GetDatasource() const {
    TSQLFromSource* source = BoundSource();
    return source != nullptr ? dynamic_cast<TacDatasource*>(source->LinkedDatasource.Get()) : nullptr;
}

// Finds the field by comparing names under the rules of the SQL context. Rows without a bound
// column give null: t.*, computed values, and rows with an aggregate, whose binding UpdateBinding
// clears.
TacMetadataField* TacSelectItem::GetMetadataField() const {
    TacDatasource* datasource = GetDatasource();
    TacMetadataFieldsList* fields = datasource != nullptr ? datasource->GetFields() : nullptr;
    if (fields == nullptr || boundColumn_ == nullptr) return nullptr;
    const TacQualifiedNameParts column = ColumnNameParts(*boundColumn_);
    for (int i = 0; i < fields->GetCount(); ++i) {
        const TacQualifiedNameParts field = fields->GetItem(i).Name().NameParts();
        if (SQLContext().SameQualifiedName(&column, &field)) return &fields->GetItem(i);
    }
    return nullptr;
}

namespace {

// An empty row and a star fail here because neither is a TSQLExpressionItem. A condition passes
// only if the dialect allows conditions as values; without a syntax provider it is refused.
bool ValueAllowed(const TastNode* expression, const TacBaseSQLContext& context) {
    const auto* item = expression != nullptr ? NodeAs<TSQLExpressionItem>(*expression) : nullptr;
    if (item == nullptr) return false;
    const TacBaseSyntaxProvider* provider = context.SyntaxProvider();
    return !item->IsCondition() || (provider != nullptr && provider->AllowsConditionAsValue());
}

} // namespace

bool TacSelectItem::IsAllColumnsRow() const { return IsAllColumns(expression_.get()); }

bool TacSelectItem::IsSelectable() const {
    return ValueAllowed(expression_.get(), SQLContext()) || IsAllColumns(expression_.get());
}

// A bare star cannot be named, but a star under an aggregate is a single value: Count(*) AS n is
// possible, * AS n is not. IsSortable uses the same answer.
bool TacSelectItem::CanHaveAlias() const {
    return ValueAllowed(expression_.get(), SQLContext()) || (IsAllColumns(expression_.get()) && aggregate_);
}

bool TacSelectItem::IsExpression() const {
    return expression_ != nullptr && NodeAs<TSQLExpressionItem>(*expression_) != nullptr;
}

// Unlike CanHaveAlias, this admits conditions whatever the dialect. A star needs an aggregate, as
// in Count(*) > 5.
bool TacSelectItem::CanHaveCriteria() const {
    return IsExpression() || (IsAllColumns(expression_.get()) && aggregate_);
}

// Covers both places where an aggregate can sit: split off into aggregate_, or still inside the
// expression, as in Sum(a) + 1.
bool TacSelectItem::HasAggregate() const {
    if (expression_ == nullptr) return false;
    return aggregate_ != nullptr || ContainsAggregate(*expression_);
}

bool TacSelectItem::ListHasGrouping() const {
    for (int i = 0; i < selectList_.GetCount(); ++i)
        if (selectList_.GetItem(i).Grouping()) return true;
    return false;
}

// The last row is fixed in place: with four rows, indexes 1 and 2 may move up, while index 3 may
// move neither up nor down. CanDelete and CanInsertEmpty follow CanMoveDown, so they exclude the
// last row too.
bool TacSelectItem::CanMoveUp() const {
    const int index = Index();
    return index > 0 && index < selectList_.GetCount() - 1;
}

bool TacSelectItem::CanMoveDown() const { return Index() < selectList_.GetCount() - 1; }

TastPtr<TastNode> TacSelectItem::BuildNode() { return BuildSelectItem(); }

// Null for an empty row. BuildExpression gives null for a star without an aggregate, and that node
// is already a select item, so it is cloned as it stands and carries no alias.
TastPtr<TSQLSelectItem> TacSelectItem::BuildSelectItem() {
    if (expression_ == nullptr) return nullptr;
    if (TastPtr<TSQLExpressionItem> value = BuildExpression()) {
        TastPtr<TSQLSelectItemExpression> item = NewNode<TSQLSelectItemExpression>(SQLContext());
        item->Expression.Reset(std::move(value));
        if (alias_) item->Alias.Reset(NodeCast<TSQLAliasExpression>(alias_->CreateClone(SQLContext())));
        return item;
    }
    return NodeCast<TSQLSelectItem>(expression_->CreateClone(SQLContext()));
}

// Puts the aggregate back around the value. Sum in aggregate_ with a in expression_ gives Sum(a);
// without an aggregate the result is a clone of the expression, or null for a star. The caller
// owns the result.
TastPtr<TSQLExpressionItem> TacSelectItem::BuildExpression() const {
    if (expression_ == nullptr) return nullptr;
    const auto* item = NodeAs<TSQLExpressionItem>(*expression_);
    if (aggregate_ == nullptr) return item != nullptr ? item->Clone(SQLContext()) : nullptr;
    TastPtr<TSQLExpressionAggregate> value = NodeCast<TSQLExpressionAggregate>(aggregate_->CreateClone(SQLContext()));
    if (item != nullptr) {
        TastPtr<TSQLExpressionsList> arguments = NewNode<TSQLExpressionsList>(SQLContext());
        arguments->Add(item->Clone(SQLContext()));
        value->Arguments.Reset(std::move(arguments));
    } else {
        // An aggregate without an argument list is the star form, the same one that
        // SplitLoadedAggregate takes apart.
        value->Arguments.Reset();
    }
    return value;
}

TastPtr<TSQLOrderByItem> TacSelectItem::BuildOrderByItem() const {
    // Starting from the template keeps whatever else a loaded ORDER BY item carried. The value,
    // direction and nulls order are then overwritten from the row, since these may have changed
    // after loading.
    TastPtr<TSQLOrderByItem> item = orderByTemplate_ != nullptr
                                        ? NodeCast<TSQLOrderByItem>(orderByTemplate_->CreateClone(SQLContext()))
                                        : NewNode<TSQLOrderByItem>(SQLContext());
    item->Expression.Reset(BuildExpression());
    item->Descending = sortType_ == stDescending;
    item->NullsOrder = nullsOrder_;
    return item;
}

// Compares printed text, not tree structure. The IsExpression test guarantees that BuildExpression
// returns a node; it also means that a Count(*) row held as star plus aggregate never matches.
bool TacSelectItem::SameExpression(TSQLExpressionItem* node) const {
    if (!IsExpression() || node == nullptr) return false;
    TSQLBuilder& printer = SQLContext().ExpandedPrinter();
    return BuildExpression()->GetSQLText(printer) == node->GetSQLText(printer);
}

// Call this after each change of expression_ or aggregate_: boundColumn_ is a raw pointer into the
// expression and would dangle once the expression is freed. Brackets are skipped, so (a) binds
// like a. A row with an aggregate is left unbound, since its value is no longer the plain column.
void TacSelectItem::UpdateBinding() {
    selectList_.RowsRebound();
    boundSource_.Reset();
    boundColumn_ = nullptr;
    if (expression_ == nullptr || aggregate_ != nullptr) return;
    if (auto* item = NodeAs<TSQLExpressionItem>(expression_.get())) {
        if (auto* column = NodeAs<TSQLExpressionColumn>(SkipBrackets(item)); column != nullptr && column->Column) {
            boundColumn_ = column->Column.Get();
            boundSource_ = boundColumn_->Datasource;
        }
    } else if (auto* all = NodeAs<TSQLSelectItemAllTableColumns>(expression_.get()); all != nullptr && all->Table) {
        boundSource_ = all->Table->Datasource;
    }
}

void TacSelectItem::FixupNode(TastNodeBase& node) {
    node.BeforePrepareTree();
    std::vector<TSQLWithClauseItem*> ctes;
    std::vector<TSQLFromSource*> sources;
    // The visible sources must be gathered and filtered before PrepareAndFixup, which resolves the
    // node's names against these two lists.
    CollectVisibleSources(ctes, sources, true);
    // A derived table does not see itself from inside its own query.
    std::erase_if(sources, [this](TSQLFromSource* source) {
        // Only a derived table can contain the row, so other sources stay without a walk up the
        // owners.
        if (NodeAs<TSQLFromQuery>(source) == nullptr) return false;
        const TacWeakTarget* datasource = source->LinkedDatasource.Get();
        for (const TacQueryBuilderControlOwner* owner = OwnerObject(); owner != nullptr; owner = owner->OwnerObject())
            if (dynamic_cast<const TacWeakTarget*>(owner) == datasource) return true;
        return false;
    });
    node.PrepareAndFixup(ctes, sources);
}

// A select expression is emptied into the row, so the passed node is not usable as a complete item
// afterwards. A star or a bare expression is cloned and leaves the row's alias as it was. The
// fixup flag matters for bare expressions only.
void TacSelectItem::LoadFromNode(TastNode& node, bool fixup) {
    WithinUpdate([&] {
        // A newly loaded value replaces a text that the cell kept as unreadable.
        unreadableExpression_.reset();
        if (auto* item = NodeAs<TSQLSelectItemExpression>(&node)) {
            expression_ = item->Expression.Release();
            alias_ = item->Alias.Release();
        } else if (NodeAs<TSQLSelectItem>(&node) != nullptr) {
            expression_ = node.Clone(SQLContext());
        } else {
            expression_ = node.Clone(SQLContext());
            // The copy still carries the bindings of its old place; they are removed so that
            // FixupNode can resolve the names from this row.
            expression_->UnbindTree(true);
            if (fixup) FixupNode(*expression_);
        }
        UpdateBinding();
        if (expression_ != nullptr) LoadSubQueries(*expression_);
        Changed();
    });
}

// Sets the row's direction but not its place in the sort order; SetSortType is the method here
// that registers the row with the list.
void TacSelectItem::LoadOrderByItem(TastPtr<TSQLOrderByItem> item) {
    sortType_ = item->Descending ? stDescending : stAscending;
    nullsOrder_ = item->NullsOrder;
    // The row holds the value itself and BuildOrderByItem puts it back, so a second copy in the
    // template would be of no use.
    item->Expression.Reset();
    orderByTemplate_ = std::move(item);
    Changed();
}

void TacSelectItem::AddLoadedCriterion(int column, TastPtr<TSQLExpressionItem> criterion) {
    // With the value a, the loaded condition a > 5 is stored as > 5. Call this before
    // SplitLoadedAggregate: afterwards a loaded Sum(a) is held as a, and the operand to remove
    // would no longer be the one in the condition.
    if (auto* item = NodeAs<TSQLExpressionItem>(expression_.get())) criterion->RemoveOperand(item);
    // The column must be 0 or more. Filling column 2 of a row without criteria makes three
    // entries, with null at 0 and 1.
    if (GetCriteriaCount() <= column) criteria_.resize(static_cast<std::size_t>(column) + 1);
    TastPtr<TSQLExpressionItem>& entry = criteria_[static_cast<std::size_t>(column)];
    if (entry == nullptr) {
        entry = std::move(criterion);
    } else if (auto* conjunction = NodeAs<TSQLExpressionAnd>(entry.get())) {
        // An existing AND is extended in place, so three criteria of one cell make one AND of
        // three members and not a nested pair.
        conjunction->AddExpression(std::move(criterion));
    } else {
        // Another criterion of the same cell is one more conjunct; added to an OR it would be an alternative.
        TastPtr<TSQLExpressionAnd> both = NewNode<TSQLExpressionAnd>(SQLContext());
        both->AddExpression(std::move(entry));
        both->AddExpression(std::move(criterion));
        entry = std::move(both);
    }
    LoadSubQueries(*entry);
    Changed();
}

// Last step of loading, after the criteria are in. Sum(a) becomes the aggregate Sum and the value
// a; Count(*) becomes Count and a star.
void TacSelectItem::SplitLoadedAggregate() {
    auto* loaded = NodeAs<TSQLExpressionAggregate>(expression_.get());
    // An aggregate with two or more arguments stays whole, because the row can hold one expression
    // as the argument. It also stays whole on a grouped row, or when the criteria are not known to
    // belong to HAVING.
    const bool splits = loaded != nullptr && !grouping_ &&
                        ((criteria_.empty() && conditionsType_ == ctUndecided) || conditionsType_ == ctHaving) &&
                        (!loaded->Arguments || loaded->Arguments->GetCount() == 1);
    if (splits) {
        // Ownership moves to taken first; assigning to expression_ while it still held the
        // aggregate would free the node whose argument is being extracted.
        TastPtr<TSQLExpressionAggregate> taken(static_cast<TSQLExpressionAggregate*>(expression_.release()));
        if (taken->Arguments) {
            expression_ = taken->Arguments->Extract(0);
            taken->Arguments.Reset();
        } else {
            expression_ = NewNode<TSQLSelectItemAllColumns>(SQLContext());
        }
        aggregate_ = std::move(taken);
        UpdateBinding();
        Changed();
    }
    // Settles the undecided state left by ResetConditionsType, after the split because a newly set
    // aggregate_ counts towards HAVING.
    if (conditionsType_ == ctUndecided)
        conditionsType_ =
            grouping_ || aggregate_ || NodeAs<TSQLExpressionAggregate>(expression_.get()) ? ctHaving : ctWhere;
}

// Null means either an empty cell or a column outside the stored range; callers cannot tell the
// two apart.
TSQLExpressionItem* TacSelectItem::GetCriterion(int column) const {
    return column >= 0 && column < GetCriteriaCount() ? criteria_[static_cast<std::size_t>(column)].get() : nullptr;
}

// Takes ownership of the criterion; null clears the cell. With only column 0 filled, setting
// column 3 grows the vector to four entries, and clearing it again trims the vector back to one.
void TacSelectItem::SetCriterion(int column, TastPtr<TSQLExpressionItem> criterion) {
    if (column < 0) return;
    unreadableCriteria_.erase(column);
    if (column >= GetCriteriaCount()) {
        // Clearing a cell beyond the stored range has nothing to remove, so no change is reported.
        if (criterion == nullptr) return;
        criteria_.resize(static_cast<std::size_t>(column) + 1);
    }
    criteria_[static_cast<std::size_t>(column)] = std::move(criterion);
    TrimCriteria();
    Changed();
}

// Keeps the rule that the last stored entry is not null, on which HasNoCriteria and
// GetCriteriaCount depend. Null entries between filled ones stay, because the index is the
// criteria column.
void TacSelectItem::TrimCriteria() {
    while (!criteria_.empty() && criteria_.back() == nullptr) criteria_.pop_back();
}

void TacSelectItem::ClearCriteria() {
    if (criteria_.empty()) return;
    criteria_.clear();
    Changed();
}

void TacSelectItem::SetOutput(bool value) {
    if (value == output_) return;
    // Checked before the update starts, so a refused row is left as it was. Switching the output
    // off is never refused.
    if (value && !IsSelectable()) throw Exception(QBMessageText(acQBCantSelectExpression));
    WithinUpdate([&] {
        output_ = value;
        Changed();
    });
}

void TacSelectItem::SetAggregate(const TSQLExpressionAggregate* aggregate) {
    // Besides the row's own aggregate, this catches null on a row without one, so RemoveAggregate
    // then leaves the conditions type alone.
    if (aggregate == aggregate_.get()) return;
    WithinUpdate([&] {
        if (aggregate != nullptr) {
            aggregate_ = NodeCast<TSQLExpressionAggregate>(aggregate->CreateClone(SQLContext()));
            // The caller's node is only a pattern: the argument is the row's own expression, which
            // BuildExpression adds.
            aggregate_->Arguments.Reset();
            grouping_ = false;
            conditionsType_ = ctHaving;
        } else {
            aggregate_.reset();
            conditionsType_ = ctWhere;
        }
        UpdateBinding();
        Changed();
    });
}

void TacSelectItem::SetAggregateDistinct(std::uint8_t kind) {
    if (aggregate_ == nullptr || aggregate_->Quantifier == kind) return;
    WithinUpdate([&] {
        aggregate_->Quantifier = kind;
        Changed();
    });
}

// The first grouped row of a list turns the whole query into a grouped one; later calls change
// this row alone. With output rows a, b and Sum(c), grouping a also groups b and leaves Sum(c) as
// it is.
void TacSelectItem::SetGrouping(bool value) {
    if (value == grouping_) return;
    WithinUpdate([&] {
        if (ListHasGrouping()) {
            grouping_ = value;
            if (value) {
                RemoveAggregate();
                // Has to come after RemoveAggregate, which sets the type to WHERE when it takes an
                // aggregate away.
                conditionsType_ = ctHaving;
            } else if (aggregate_ != nullptr) {
                conditionsType_ = ctHaving;
            } else {
                conditionsType_ = ctWhere;
                // In a grouped query a value that is neither grouped nor aggregated cannot be
                // selected, so the row leaves the output and can still filter through WHERE.
                SetOutput(false);
            }
        } else {
            // Reached only when grouping is switched on: a listed row being ungrouped is itself a
            // grouped row of the list.
            grouping_ = true;
            RemoveAggregate();
            conditionsType_ = ctHaving;
            for (int i = 0; i < selectList_.GetCount(); ++i) {
                TacSelectItem& row = selectList_.GetItem(i);
                // Rows that are not output need no grouping, and rows with an aggregate, nested
                // ones included, must not get it.
                if (&row == this || !row.Output() || row.HasAggregate()) continue;
                row.grouping_ = true;
                row.conditionsType_ = ctHaving;
                row.Changed();
            }
        }
        Changed();
    });
}

void TacSelectItem::SetConditionsType(std::uint8_t value) {
    WithinUpdate([&] {
        // WHERE cannot hold an aggregate, so choosing it drops the row's one. That call already
        // sets the type to WHERE and reports the change, and the comparison below then returns.
        if (value == ctWhere) RemoveAggregate();
        if (conditionsType_ == value) return;
        conditionsType_ = value;
        Changed();
    });
}

void TacSelectItem::SetSortType(std::uint8_t value) {
    if (value == sortType_) return;
    WithinUpdate([&] {
        if (value != stNone) {
            selectList_.AddToSortOrder(*this);
            // Going from ascending to descending passes here too, so a loaded template is replaced
            // by a bare one. The row's nulls order is kept separately and survives.
            orderByTemplate_ = NewNode<TSQLOrderByItem>(SQLContext());
        } else {
            selectList_.RemoveFromSortOrder(*this);
            orderByTemplate_.reset();
        }
        sortType_ = value;
        Changed();
    });
}

// Does nothing for a datasource without a FROM node. The nodes are bound directly to the source,
// so the names need no search.
void TacSelectItem::SetField(TacDatasource& datasource, const TSQLQualifiedName* fieldName) {
    TSQLFromSource* source = datasource.FromNode();
    if (source == nullptr) return;
    WithinUpdate([&] {
        if (fieldName == nullptr) {
            TastPtr<TSQLSelectItemAllTableColumns> all = NewNode<TSQLSelectItemAllTableColumns>(SQLContext());
            all->Table.Reset(NewNode<TSQLDatabaseObject>(SQLContext()));
            // The table object gets no name; the link to the source alone says whose columns are
            // meant.
            all->Table->Datasource = source;
            LoadFromNode(*all, true);
            return;
        }
        TastPtr<TSQLObjectColumn> column = NewNode<TSQLObjectColumn>(SQLContext());
        column->Datasource = source;
        const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
        TacMetadataFieldsList* fields = datasource.GetFields();
        // The index is -1 when the provider or the field list is missing or the field is not
        // found. The name is then used as given, without metadata or an alias from AltName.
        const int index = provider != nullptr && fields != nullptr ? provider->FindFieldIndex(*fieldName, *fields) : -1;
        if (index >= 0) {
            column->AppendParts(fields->GetItem(index).Name());
            column->SetMetadataField(&fields->GetItem(index));
        } else {
            column->AppendParts(*fieldName);
        }
        TastPtr<TSQLExpressionColumn> value = NewNode<TSQLExpressionColumn>(SQLContext());
        value->Column.Reset(std::move(column));
        TastPtr<TSQLSelectItemExpression> item = NewNode<TSQLSelectItemExpression>(SQLContext());
        item->Expression.Reset(std::move(value));
        if (index >= 0 && QueryBuilder().UseAltNames() && !fields->GetItem(index).AltName.empty()) {
            TastPtr<TSQLAliasExpressionAlias> alias = NewNode<TSQLAliasExpressionAlias>(SQLContext());
            alias->AsWritten = true;
            alias->AliasName.Reset(selectList_.MakeUniqueAlias(fields->GetItem(index).AltName));
            item->Alias.Reset(std::move(alias));
        }
        LoadFromNode(*item, true);
        // If some row is grouped or filters through HAVING, the query already groups, and a new
        // plain column has to be grouped as well to be selectable.
        for (int i = 0; i < selectList_.GetCount(); ++i) {
            const TacSelectItem& row = selectList_.GetItem(i);
            if (row.Grouping() || row.ConditionsType() == ctHaving) {
                grouping_ = true;
                conditionsType_ = ctHaving;
                break;
            }
        }
    });
}

void TacSelectItem::Clear() {
    WithinUpdate([&] {
        expression_.reset();
        unreadableExpression_.reset();
        alias_.reset();
        criteria_.clear();
        unreadableCriteria_.clear();
        orderByTemplate_.reset();
        // The expression was freed above, so the binding must be cleared before anything reads
        // boundColumn_.
        UpdateBinding();
        conditionsType_ = ctWhere;
        sortType_ = stNone;
        grouping_ = false;
        selectList_.RemoveFromSortOrder(*this);
        Changed();
    });
}

// The first source that applies wins: an identifier alias, the bound field, the fields of t.*,
// then those of each datasource for a star. So a AS b gives b, while a computed value without an
// alias gives no name. Field names of several parts are left out.
std::vector<TacNamePart> TacSelectItem::GetOutputNames() const {
    std::vector<TacNamePart> names;
    if (alias_ && alias_->AliasName && NodeAs<TastTokenIdentifier>(alias_->AliasName.Get()) != nullptr) {
        names.push_back(alias_->AliasName->NamePart());
    } else if (const TacMetadataField* field = GetMetadataField()) {
        const TacQualifiedNameParts name = field->Name().NameParts();
        if (name.Parts.size() == 1) names.push_back(name.Parts.front());
    } else if (NodeAs<TSQLSelectItemAllTableColumns>(expression_.get()) != nullptr) {
        if (const TacDatasource* datasource = GetDatasource()) AddOneFieldNames(datasource->GetFields(), names);
    } else if (NodeAs<TSQLSelectItemAllColumns>(expression_.get()) != nullptr) {
        for (const TacDatasource* datasource : selectList_.UnionSubQuery().GetDatasources())
            AddOneFieldNames(datasource->GetFields(), names);
    }
    return names;
}

// A star row can bring many names; one clash among them is enough.
bool TacSelectItem::HasDuplicateName() const {
    const std::vector<TacNamePart> names = GetOutputNames();
    return std::any_of(names.begin(), names.end(),
                       [this](const TacNamePart& name) { return !selectList_.IsOutputNameUnique(name, this); });
}

// Tries the bound field, then the single column used in the expression, so a row with Sum over
// price is named price. An expression using two columns, such as a + b, falls back to the fixed
// name.
std::u16string TacSelectItem::GetDefaultColumnName() const {
    if (const TacMetadataField* field = GetMetadataField()) {
        const TacQualifiedNameParts name = field->Name().NameParts();
        if (!name.Parts.empty()) return name.Parts.back().Text;
    }
    if (expression_ != nullptr) {
        std::vector<TSQLObjectColumn*> columns;
        expression_->CollectUsedColumnsTree(columns);
        // Token 0 is the last part of the name, the column without its qualifiers.
        if (columns.size() == 1 && columns.front()->GetCount() > 0) return columns.front()->GetToken(0)->Text();
    }
    return u"Column";
}

void TacSelectItem::MoveTo(int index) {
    const int current = Index();
    IacSelectListControl* grid = selectList_.GetSelectListControl();
    // Must be read before the move, because afterwards the index no longer belongs to this row. It
    // is false without a grid, which also protects the use of the grid below.
    const bool wasCurrentRow = grid != nullptr && grid->GetCurrentRow() == current;
    selectList_.MoveItem(current, index);
    if (wasCurrentRow) grid->SetCurrentRow(index);
}

void TacSelectItem::MoveUp() {
    const int index = Index();
    if (index > 0) MoveTo(index - 1);
}

void TacSelectItem::MoveDown() {
    const int index = Index();
    if (index >= 0 && index < selectList_.GetCount() - 1) MoveTo(index + 1);
}

void TacSelectItem::InsertEmptyBefore() {
    const int index = Index();
    if (index >= 0) selectList_.InsertItem(index);
}

// The menu belongs to the query builder and is shared, so it is emptied first and the caller must
// not free it. The handlers capture this row and must not run after it is destroyed.
TacPopupMenu* TacSelectItem::GetPopupMenu(TControl* forControl) {
    TacQueryBuilder& builder = QueryBuilder();
    builder.ClearPopupMenu();
    builder.AddPopupMenuItem(nullptr, MenuCaption(acQBMoveUp), CanMoveUp(), false, false, [this] { MoveUp(); })
        .ShortCut = u"Ctrl+Up";
    builder.AddPopupMenuItem(nullptr, MenuCaption(acQBMoveDown), CanMoveDown(), false, false, [this] { MoveDown(); })
        .ShortCut = u"Ctrl+Down";
    builder.AddPopupMenuItem(nullptr, u"-", true, false, false, nullptr);
    builder.AddPopupMenuItem(nullptr, MenuCaption(acQBRemoveItem), CanDelete(), false, false, [this] { DeleteClick(); })
        .ShortCut = u"Ctrl+Del";
    builder
        .AddPopupMenuItem(nullptr, MenuCaption(acQBInsertEmtyItem), CanInsertEmpty(), false, false,
                          [this] { InsertEmptyBefore(); })
        .ShortCut = u"Ctrl+Ins";
    // Comes after the items are added, so that the validation gets the complete menu.
    builder.DoValidatePopupMenu(*this, forControl);
    return &builder.PopupMenu();
}

// Drops what the current value can no longer carry. If a row's value turns from a into a bare
// star, its alias, sorting, grouping and criteria go while its output stays. The fields are
// written directly, without reporting a change.
void TacSelectItem::Revalidate() {
    if (!IsSelectable()) output_ = false;
    if (!CanHaveAlias()) alias_.reset();
    if (!IsSortable() && sortType_ != stNone) {
        selectList_.RemoveFromSortOrder(*this);
        orderByTemplate_.reset();
        sortType_ = stNone;
    }
    if (!IsExpression()) grouping_ = false;
    if (!CanHaveCriteria()) {
        criteria_.clear();
        unreadableCriteria_.clear();
    }
}

// More than a question: through RemoveUses it also clears the criteria that use the datasource. If
// the row is bound directly to the source, the answer is true at once and the criteria are left
// alone.
bool TacSelectItem::ReferencesDatasource(TacQueryBuilderControlOwner& datasource) {
    const auto* base = dynamic_cast<TacDatasourceBase*>(&datasource);
    const TSQLFromSource* source = base != nullptr ? base->FromNode() : nullptr;
    if (source == nullptr) return false;
    return BoundSource() == source || RemoveUses([&](TastNodeBase& part) { return Uses(part, *source); });
}

// A row with the value a and the criterion > t2.b survives the removal of t2: the criterion is
// cleared and the result is false.
bool TacSelectItem::RemoveUses(const TacUsesPredicate& uses) {
    // Nothing is cleared in this case, since the caller frees the whole row.
    if (expression_ != nullptr && uses(*expression_)) return true;
    bool cleared = false;
    for (int i = GetCriteriaCount() - 1; i >= 0; --i) {
        TastPtr<TSQLExpressionItem>& criterion = criteria_[static_cast<std::size_t>(i)];
        if (criterion != nullptr && uses(*criterion)) {
            criterion.reset();
            cleared = true;
        }
    }
    // Clearing may have left null entries at the end, which the other methods do not expect.
    TrimCriteria();
    if (cleared) Changed();
    return false;
}

} // namespace velmar
