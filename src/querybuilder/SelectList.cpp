/*
 * Turns the clauses of a SELECT block into grid rows and back again. Loading takes each clause
 * apart, finds a row with the same expression or fills a new one, and keeps the emptied clause
 * node as a shell. Building clones those shells and fills the clones from the rows, so it can be
 * repeated. Row order lives in items_ and ORDER BY order in sortOrder_, while an index by source
 * is made on demand for field lookups. Select items are loaded first because they take rows by
 * position, whereas the later clauses search for a matching row.
 */
#include "querybuilder/SelectList.h"

#include "querybuilder/Datasource.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Exception.h"
#include "rtl/Finally.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/ConditionNormalization.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/Token.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>

namespace velmar {

namespace {

// A type is the position of its bit in the set. Type 1 against ctsAll gives (7 >> 1) & 1 = 1, so
// it is in; against ctsHaving, (4 >> 1) & 1 = 0, so it is not.
bool InTypes(std::uint8_t type, TacConditionsTypes types) { return ((types >> type) & 1) != 0; }

// An expression that is no operation is tested as expression = True.
TastPtr<TSQLExpressionItem> EqualsTrue(TacBaseSQLContext& context, TastPtr<TSQLExpressionItem> expression) {
    TastPtr<TSQLExpressionConstant> value = NewNode<TSQLExpressionConstant>(context);
    value->AddKeyword(u"True");
    return TSQLExpressionOperatorBinary::CreateWithOperands(
        context, std::move(expression), TSQLOperator::CreateWithText(context, u"="), std::move(value));
}

TastPtr<TSQLExpressionItem> Bracketed(TastPtr<TSQLExpressionItem> expression) {
    TacBaseSQLContext& context = expression->Context();
    return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(context, std::move(expression));
}

// A predicate on a row whose value is itself a condition takes that value in brackets, since a predicate on
// a bare condition does not read back as one: (x > 1) > 0, not x > 1 > 0.
void BracketConditionOperands(TSQLExpressionItem& criterion) {
    // Brackets around the criterion itself are looked through, and AND, OR and NOT are descended
    // into, so the check reaches predicates at any depth of such nesting.
    TSQLExpressionItem* content = SkipBrackets(&criterion);
    if (auto* collection = NodeAs<TSQLExpressionLogicalCollection>(content)) {
        for (int i = 0; i < collection->GetCount(); ++i) BracketConditionOperands(*collection->GetExpression(i));
    } else if (auto* negation = NodeAs<TSQLExpressionNot>(content)) {
        if (negation->Operand) BracketConditionOperands(*negation->Operand);
    } else if (auto* operation = NodeAs<TSQLExpressionOperation>(content)) {
        TSQLExpressionItem* operand = operation->Operand.Get();
        // An operand already in brackets is left as it is, so a second pass over the same tree
        // adds no second pair.
        if (operand != nullptr && operand->IsCondition() && NodeAs<TSQLExpressionBrackets>(operand) == nullptr)
            operation->Operand.Reset(Bracketed(operation->Operand.Release()));
    }
}

// The collection's only item in its place; null for an empty one.
TastPtr<TSQLExpressionItem> Unwrapped(TastPtr<TSQLExpressionLogicalCollection> collection) {
    // BuildCondition relies on the null to drop a criteria column that contributed nothing, and on
    // the single item to avoid an AND of one member.
    if (collection->GetCount() == 0) return nullptr;
    if (collection->GetCount() == 1) return collection->ExtractExpression(0);
    return collection;
}

} // namespace

// The owner must really be a TacUnionSubQuery: the cast to a reference throws std::bad_cast
// otherwise.
TacSelectList::TacSelectList(TacQueryBuilderControlOwner& unionSubQuery, TacQueryBuilder& queryBuilder)
    : TacQueryBuilderControlOwner(&unionSubQuery, &unionSubQuery, queryBuilder),
      unionSubQuery_(dynamic_cast<TacUnionSubQuery&>(unionSubQuery)) {
    // The first empty row exists from the start, so AddField and AddExpression have a row to fill
    // and LoadOrderBy can use row 0.
    AddItem();
}

TacSelectList::~TacSelectList() {
    // The rows are freed here, not left to the base class, because a row that goes calls ItemGone,
    // and by the time a base destructor runs the vectors of this class no longer exist.
    BeginDestroy();
    FreeChildObjects();
}

TacSelectItem& TacSelectList::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return *items_[static_cast<std::size_t>(index)];
}

// Compares addresses, not expressions; two rows with the same expression are different items.
int TacSelectList::IndexOf(const TacSelectItem& item) const {
    const auto at = std::find(items_.begin(), items_.end(), &item);
    return at == items_.end() ? -1 : static_cast<int>(at - items_.begin());
}

// Appends the row and drops the index by source. It does not call Changed(), unlike MoveItem, so
// the announcement is left to whoever fills the row.
TacSelectItem& TacSelectList::AddItem() {
    TacSelectItem& item = New<TacSelectItem>(*this, QueryBuilder());
    items_.push_back(&item);
    RowsRebound();
    // Rows made before the grid's controls exist get none here; a row added later has to catch up
    // at once.
    if (ControlsCreated() && item.CanCreateControls()) item.CreateControls();
    return item;
}

// The row is appended and then moved, so MoveItem limits the index. With 3 rows the new one is at
// 3: index 0 moves it to the front, and index 9 is cut to 3 and leaves it there.
TacSelectItem& TacSelectList::InsertItem(int index) {
    TacSelectItem& item = AddItem();
    MoveItem(GetCount() - 1, index);
    return item;
}

void TacSelectList::DeleteLastItem() {
    // The vector is not shortened here. The row reports its end to ItemGone, which erases it, and
    // the loop in AfterChange counts on that to finish.
    if (!items_.empty()) items_.back()->Free();
}

void TacSelectList::MoveItem(int currentIndex, int newIndex) {
    if (currentIndex < 0 || currentIndex >= GetCount()) return;
    // The check above ensures at least one row, so the upper limit is never below the lower one,
    // as std::clamp requires.
    newIndex = std::clamp(newIndex, 0, GetCount() - 1);
    if (currentIndex == newIndex) return;
    TacSelectItem* item = items_[static_cast<std::size_t>(currentIndex)];
    // The new index counts positions after the removal. Moving row 0 of A B C D to 2 first leaves
    // B C D and then gives B C A D.
    items_.erase(items_.begin() + currentIndex);
    items_.insert(items_.begin() + newIndex, item);
    RowsRebound();
    Changed();
}

// Removes every pointer this list holds to the row: in the grid order, the sort order, the
// deferred edits and, by marking it stale, the index by source. A deferred edit left behind would
// run on a row that is gone.
void TacSelectList::ItemGone(TacSelectItem& item) {
    WithinUpdate([&] {
        std::erase(items_, &item);
        RowsRebound();
        std::erase(sortOrder_, &item);
        std::erase_if(deferredEdits_, [&](const auto& edit) { return edit.first == &item; });
        Changed();
    });
}

int TacSelectList::SortIndexOf(const TacSelectItem& item) const {
    const auto at = std::find(sortOrder_.begin(), sortOrder_.end(), &item);
    return at == sortOrder_.end() ? -1 : static_cast<int>(at - sortOrder_.begin());
}

void TacSelectList::AddToSortOrder(TacSelectItem& item) {
    // A row already sorted keeps its place and no change is announced.
    if (SortIndexOf(item) >= 0) return;
    sortOrder_.push_back(&item);
    Changed();
}

void TacSelectList::RemoveFromSortOrder(TacSelectItem& item) {
    if (SortIndexOf(item) < 0) return;
    std::erase(sortOrder_, &item);
    Changed();
}

void TacSelectList::MoveInSortOrder(TacSelectItem& item, int index) {
    const int current = SortIndexOf(item);
    if (current < 0) return;
    // Since the row was found, sortOrder_ has at least one entry and the upper limit is at least
    // 0.
    index = std::clamp(index, 0, static_cast<int>(sortOrder_.size()) - 1);
    if (index == current) return;
    sortOrder_.erase(sortOrder_.begin() + current);
    sortOrder_.insert(sortOrder_.begin() + index, &item);
    Changed();
}

void TacSelectList::DeferEdit(TacSelectItem& item, std::function<void()> edit) {
    // The row is stored beside its edit so that ItemGone can discard the edits of a row that goes
    // before they run.
    deferredEdits_.emplace_back(&item, std::move(edit));
}

void TacSelectList::UpdateControl() {
    // Without a grid the refresh is skipped, but the deferred edits below still run.
    if (auto* grid = dynamic_cast<IacControl*>(GetControl(0))) {
        updating_ = true;
        // The flag is cleared in the final step, so a refresh that throws does not leave the list
        // marked as updating.
        Finally([&] { grid->UpdateControl(*this); }, [&] { updating_ = false; });
    }
    // Edits the grid committed while it refreshed; each may refresh the grid again.
    while (!deferredEdits_.empty()) {
        // The edit leaves the queue before it runs. It may defer further edits or enter
        // UpdateControl again, and an entry still at the front would then be run twice.
        std::function<void()> edit = std::move(deferredEdits_.front().second);
        deferredEdits_.erase(deferredEdits_.begin());
        edit();
    }
}

IacSelectListControl* TacSelectList::GetSelectListControl() const {
    return dynamic_cast<IacSelectListControl*>(GetControl(0));
}

TacSelectItem& TacSelectList::AddField(TacDatasource& datasource, const TSQLQualifiedName* fieldName) {
    // The empty row at the end is filled in place; a new one is added only when the last row is in
    // use. AfterChange then supplies the next empty row.
    TacSelectItem& item = !items_.empty() && items_.back()->IsEmpty() ? *items_.back() : AddItem();
    WithinUpdate([&] { item.SetField(datasource, fieldName); });
    return item;
}

TacSelectItem& TacSelectList::InsertField(int index, TacDatasource& datasource, const TSQLQualifiedName* fieldName) {
    // Unlike AddField this always makes a new row, since the field has to appear at the given
    // position.
    TacSelectItem& item = InsertItem(index);
    WithinUpdate([&] { item.SetField(datasource, fieldName); });
    return item;
}

bool TacSelectList::Matches(const TacSelectItem& item, const TacDatasource& datasource,
                            const TSQLQualifiedName* fieldName) const {
    // The source is compared by node identity, so two uses of the same table in one FROM are kept
    // apart. A datasource without a node matches no row.
    if (datasource.FromNode() == nullptr || item.BoundSource() != datasource.FromNode()) return false;
    // With no field name, only a row bound to the source but to no column matches, so a row for a
    // single field is not taken for the t.* row.
    if (fieldName == nullptr) return item.BoundColumn() == nullptr;
    return item.BoundColumn() != nullptr &&
           SQLContext().CompareQualifiedNames(ColumnNameParts(*item.BoundColumn()), fieldName->NameParts()) == 0;
}

const std::vector<TacSelectItem*>& TacSelectList::RowsBoundTo(const TSQLFromSource* source) const {
    // Rebuilt only on the first lookup after RowsRebound(). The result refers into the index, so
    // it must not be held across a lookup that follows an added, moved or rebound row.
    if (!rowsBySourceKnown_) {
        rowsBySource_.clear();
        for (TacSelectItem* item : items_)
            if (item->BoundSource() != nullptr) rowsBySource_[item->BoundSource()].push_back(item);
        rowsBySourceKnown_ = true;
    }
    // Shared empty result, so that a source without rows can still be answered by reference and
    // adds no entry to the index.
    static const std::vector<TacSelectItem*> none;
    const auto found = rowsBySource_.find(source);
    return found != rowsBySource_.end() ? found->second : none;
}

TacSelectItem* TacSelectList::FindField(const TacDatasource& datasource, const TSQLQualifiedName* fieldName) const {
    if (datasource.FromNode() == nullptr) return nullptr;
    // The index narrows the search by source only; Matches still has to compare the column. The
    // first matching row in grid order wins.
    for (TacSelectItem* item : RowsBoundTo(datasource.FromNode()))
        if (Matches(*item, datasource, fieldName)) return item;
    return nullptr;
}

void TacSelectList::RemoveUses(const TacUsesPredicate& uses) {
    WithinUpdate([&] {
        // Walks a copy, because freeing a row erases it from items_ through ItemGone.
        for (TacSelectItem* item : std::vector<TacSelectItem*>(items_))
            if (item->RemoveUses(uses)) item->Free();
    });
}

void TacSelectList::RemoveField(const TacDatasource& datasource, const TSQLQualifiedName* fieldName) {
    WithinUpdate([&] {
        std::vector<TacSelectItem*> emptied;
        for (TacSelectItem* item : std::vector<TacSelectItem*>(items_)) {
            if (!Matches(*item, datasource, fieldName)) continue;
            // A row that still has criteria stays as a row without output, so removing a field
            // from the select list does not drop its condition. Only rows without criteria are
            // cleared.
            item->SetOutput(false);
            if (!item->HasNoCriteria()) continue;
            item->Clear();
            emptied.push_back(item);
        }
        for (TacSelectItem* item : emptied) {
            // Looks for the last filled row and moves the cleared one behind it. With A, X, B,
            // empty and X cleared, the target goes from 3 to 2, and moving 1 to 2 gives A, B, X,
            // empty; AfterChange then trims the surplus empty row. If all rows are empty, the
            // target is the last one.
            int target = GetCount() - 1;
            while (target >= 0 && items_[static_cast<std::size_t>(target)]->IsEmpty()) --target;
            if (target < 0) target = GetCount() - 1;
            if (IndexOf(*item) < target) MoveItem(IndexOf(*item), target);
        }
    });
}

TacSelectItem& TacSelectList::AddExpression(const std::u16string& text) {
    TacSelectItem& item = !items_.empty() && items_.back()->IsEmpty() ? *items_.back() : AddItem();
    WithinUpdate([&] { item.SetExpressionText(text); });
    return item;
}

bool TacSelectList::IsOutputNameUnique(const TacNamePart& name, const TacSelectItem* except) const {
    for (const TacSelectItem* item : items_) {
        // Rows without output have no name in the result and do not count. The row being named is
        // passed as except so that it does not clash with itself; null checks against all output
        // rows.
        if (item == except || !item->Output()) continue;
        for (const TacNamePart& other : item->GetOutputNames())
            if (SQLContext().SameIdentifier(other, name)) return false;
    }
    return true;
}

bool TacSelectList::AliasExists(const TacNamePart& name) const {
    // Rows without output count here, unlike in IsOutputNameUnique, because they keep their alias.
    return std::any_of(items_.begin(), items_.end(), [&](const TacSelectItem* item) {
        return item->Alias() != nullptr && item->Alias()->AliasName &&
               SQLContext().CompareNameParts(item->Alias()->AliasName->NamePart(), name) == 0;
    });
}

TastPtr<TastTokenIdentifier> TacSelectList::MakeUniqueAlias(const std::u16string& base) const {
    // Tries the base as it stands, then with 1, 2 and so on: if Total and Total1 are taken, the
    // result is Total2. At INT_MAX the name is returned even if taken, which ends the loop before
    // the counter can overflow.
    for (int counter = 0;; ++counter) {
        TastPtr<TastTokenIdentifier> alias = TastTokenIdentifier::CreateWithCase(SQLContext(), base, false);
        if (counter > 0) alias->SetText(base + Utf8ToUtf16(std::to_string(counter)));
        const TacNamePart name = alias->NamePart();
        if ((IsOutputNameUnique(name, nullptr) && !AliasExists(name)) || counter == INT_MAX) return alias;
    }
}

int TacSelectList::GetCriteriaColumnCountFor(TacConditionsTypes types) const {
    // The largest count among the rows of these types, not the sum: rows with 1 and 3 criteria
    // give 3. A row may therefore have no criterion in some of the columns.
    int count = 0;
    for (const TacSelectItem* item : items_)
        if (InTypes(item->ConditionsType(), types)) count = std::max(count, item->GetCriteriaCount());
    return count;
}

std::vector<TacSelectItem*> TacSelectList::GetItemsWithCriterion(int column, TacConditionsTypes types) const {
    // Rows come in grid order, which fixes the order of the conditions within one AND when
    // building.
    std::vector<TacSelectItem*> list;
    for (TacSelectItem* item : items_)
        if (InTypes(item->ConditionsType(), types) && item->GetCriterion(column) != nullptr) list.push_back(item);
    return list;
}

void TacSelectList::LoadSelectItems(TastPtr<TSQLSelectItems> items) {
    WithinUpdate([&] {
        // The node is kept as a shell for BuildNode to clone; a null list gets an empty one.
        selectItemsShell_ = items != nullptr ? std::move(items) : NewNode<TSQLSelectItems>(SQLContext());
        TSQLSelectItems& shell = *selectItemsShell_;
        // A lone "*" comes back from building when nothing is output.
        const bool loneStar = shell.GetCount() == 1 && NodeAs<TSQLSelectItemAllColumns>(shell.GetItem(0)) != nullptr;
        for (int i = 0; !loneStar && i < shell.GetCount(); ++i) {
            // Items are matched to rows by position, reusing the rows there are. Rows beyond the
            // last item are left alone.
            TacSelectItem& item = i < GetCount() ? GetItem(i) : AddItem();
            // An undecided row can still be claimed by GROUP BY, WHERE or HAVING, whose searches
            // include undecided rows.
            item.SetConditionsTypeFlag(TacSelectItem::ctUndecided);
            // A reused row is output only when its new expression may be.
            item.SetOutput(false);
            item.LoadFromNode(*shell.GetItem(i), true);
            item.SetOutput(true);
        }
        // The rows now stand for the items. Left in the shell, they would appear twice in what
        // BuildNode makes.
        shell.Clear();
    });
}

void TacSelectList::ResetConditionsTypes() {
    for (TacSelectItem* item : items_) item->ResetConditionsType();
}

void TacSelectList::SetGroupByList(TastPtr<TSQLGroupByList> groupBy) {
    WithinUpdate([&] {
        const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
        if (groupBy != nullptr && provider != nullptr && provider->SupportsGroupByStar() && groupBy->AllColumns) {
            // GROUP BY * names no expressions, so it is spread over the rows: each output row
            // without an aggregate is marked as grouping.
            for (TacSelectItem* item : items_)
                if (item->Output() && !item->HasAggregate()) item->SetGroupingFlag(true);
        } else if (groupBy != nullptr) {
            // Only undecided and HAVING rows are searched. A row already used for WHERE is passed
            // over, and the expression gets a row of its own.
            for (int i = 0; i < groupBy->GetCount(); ++i)
                if (TSQLExpressionItem* expression = groupBy->GetItem(i))
                    FindOrAddItem(*expression, ctsUndecided | ctsHaving, true, TacSelectItem::ctHaving)
                        .SetGroupingFlag(true);
            // The grouping flags now carry the expressions; BuildGroupByList adds them to a clone
            // of this list, so any left here would be doubled.
            groupBy->Clear();
        }
        groupByList_ = groupBy != nullptr ? std::move(groupBy) : NewNode<TSQLGroupByList>(SQLContext());
        Changed();
    });
}

void TacSelectList::LoadConditions(TastPtr<TSQLExpressionItem> condition, std::uint8_t type) {
    WithinUpdate([&] {
        TastPtr<TSQLExpressionItem> normalized = NormalizeCondition(std::move(condition));
        // No condition leaves the rows untouched and announces no change.
        if (normalized == nullptr) return;
        if (auto* disjunction = NodeAs<TSQLExpressionOr>(normalized.get())) {
            // Each branch of the OR becomes one criteria column. From a = 1 AND b = 2 OR a = 3,
            // column 0 gets a = 1 and b = 2, and column 1 gets a = 3 on the same row for a.
            for (int column = 0; disjunction->GetCount() > 0; ++column)
                LoadOrBranch(column, disjunction->ExtractExpression(0), type);
        } else if (NodeAs<TSQLExpressionAnd>(normalized.get()) != nullptr) {
            LoadOrBranch(0, std::move(normalized), type);
        } else {
            LoadConjunct(0, std::move(normalized), type);
        }
        Changed();
    });
}

void TacSelectList::LoadOrBranch(int column, TastPtr<TSQLExpressionItem> condition, std::uint8_t type) {
    TastPtr<TSQLExpressionItem> inner = ExtractFromBrackets(condition);
    // Conjuncts are taken from the front until none is left, so they reach the rows in their
    // written order.
    if (auto* conjunction = NodeAs<TSQLExpressionAnd>(inner.get())) {
        while (conjunction->GetCount() > 0) LoadConjunct(column, conjunction->ExtractExpression(0), type);
        return;
    }
    LoadConjunct(column, std::move(inner), type);
}

void TacSelectList::LoadConjunct(int column, TastPtr<TSQLExpressionItem> condition, std::uint8_t type) {
    TastPtr<TSQLExpressionItem> inner = ExtractFromBrackets(condition);
    TSQLExpressionItem* operand = nullptr;
    // Separates the tested expression, which identifies the row, from the predicate on it. The
    // operand stays null when the condition has no such part.
    TastPtr<TSQLExpressionItem> criterion = inner->MakeCriterion(std::move(inner), operand);
    if (operand == nullptr) {
        // The operand is noted first, since moving the criterion into the comparison leaves that
        // pointer empty. The row then stands for the whole condition.
        operand = criterion.get();
        criterion = EqualsTrue(SQLContext(), std::move(criterion));
    }
    LoadCriterion(column, *operand, std::move(criterion), type);
}

void TacSelectList::LoadCriterion(int column, TSQLExpressionItem& operand, TastPtr<TSQLExpressionItem> criterion,
                                  std::uint8_t type) {
    // WHERE and HAVING rows are not mixed: the same expression filtered in both clauses gets two
    // rows.
    const TacConditionsTypes types = ctsUndecided | (type == TacSelectItem::ctWhere ? ctsWhere : ctsHaving);
    TacSelectItem* target = nullptr;
    // A row holds one criterion per column, so a row whose cell is taken is skipped. For x > 1 AND
    // x < 5 both belong in column 0, and the second goes to another row for x.
    for (int found = FindItem(0, &operand, types); found >= 0; found = FindItem(found + 1, &operand, types)) {
        TacSelectItem& item = GetItem(found);
        if (item.GetCriterion(column) != nullptr) continue;
        target = &item;
        // The first criterion decides the row's type, so later searches for the other clause pass
        // it by.
        if (item.ConditionsType() == TacSelectItem::ctUndecided) item.SetConditionsTypeFlag(type);
        break;
    }
    if (target == nullptr) target = &GetItem(AddItemForExpression(operand, type, true));
    target->AddLoadedCriterion(column, std::move(criterion));
}

int TacSelectList::FindItem(int start, TSQLExpressionItem* expression, TacConditionsTypes types) const {
    // Callers continue a search by passing the last hit plus one; -1 means no further row.
    for (int i = std::max(start, 0); i < GetCount(); ++i) {
        const TacSelectItem& item = GetItem(i);
        if (InTypes(item.ConditionsType(), types) && item.SameExpression(expression)) return i;
    }
    return -1;
}

int TacSelectList::AddItemForExpression(TSQLExpressionItem& expression, std::uint8_t type, bool fixup) {
    // The first empty row is used, wherever it stands, before a new one is added.
    int index = 0;
    while (index < GetCount() && !GetItem(index).IsEmpty()) ++index;
    TacSelectItem& item = index < GetCount() ? GetItem(index) : AddItem();
    item.LoadFromNode(expression, fixup);
    item.SetConditionsTypeFlag(type);
    return IndexOf(item);
}

TacSelectItem& TacSelectList::FindOrAddItem(TSQLExpressionItem& expression, TacConditionsTypes types, bool fixup,
                                            std::uint8_t type) {
    const int found = FindItem(0, &expression, types);
    // A row whose type is decided is returned unchanged. An undecided one takes the given type, so
    // GROUP BY turns it into a HAVING row, while ORDER BY passes ctUndecided and leaves it open.
    if (found >= 0 && GetItem(found).ConditionsType() != TacSelectItem::ctUndecided) return GetItem(found);
    TacSelectItem& item = GetItem(found >= 0 ? found : AddItemForExpression(expression, type, fixup));
    if (type != TacSelectItem::ctUndecided) item.SetConditionsTypeFlag(type);
    return item;
}

TacSelectItem* TacSelectList::RowAliasedBy(const TSQLExpressionItem& key) const {
    for (TacSelectItem* item : items_)
        if (item->Output() && SortKeyNamesAlias(key, item->Alias())) return item;
    return nullptr;
}

void TacSelectList::SplitLoadedAggregates() {
    // Walks a copy, so the loop stays valid should a row change items_ while it is split.
    for (TacSelectItem* item : std::vector<TacSelectItem*>(items_)) item->SplitLoadedAggregate();
}

void TacSelectList::LoadOrderBy(TastPtr<TSQLOrderByClause> clause, bool fixup) {
    WithinUpdate([&] {
        while (clause != nullptr && clause->GetCount() > 0) {
            // Items are extracted one by one, which leaves the clause empty and ready to serve as
            // the shell below.
            TastPtr<TSQLOrderByItem> item =
                NodeCast<TSQLOrderByItem>(TastPtr<TastNodeBase>(clause->Extract(0).release()));
            if (!item->Expression) continue;
            // Names of the ORDER BY of a single SELECT are its sources', but for an output column's alias.
            TacSelectItem* aliased = fixup ? RowAliasedBy(*item->Expression) : nullptr;
            // Names are resolved before the search for a row, so that the key is compared in its
            // final form. GetItem(0) throws on an empty list, so at least one row must exist.
            if (fixup && aliased == nullptr) GetItem(0).FixupNode(*item->Expression);
            TacSelectItem& row = aliased != nullptr
                                     ? *aliased
                                     : FindOrAddItem(*item->Expression, ctsAll, fixup, TacSelectItem::ctUndecided);
            // A row sorts once: a second item of the same expression adds nothing to the order.
            if (SortIndexOf(row) >= 0) continue;
            // Added directly rather than through AddToSortOrder, so the change is announced once,
            // after the whole clause.
            sortOrder_.push_back(&row);
            row.LoadOrderByItem(std::move(item));
        }
        orderByShell_ = clause != nullptr ? std::move(clause) : NewNode<TSQLOrderByClause>(SQLContext());
        Changed();
    });
}

TastPtr<TastNode> TacSelectList::BuildNode() {
    TastPtr<TSQLSelectItems> items = selectItemsShell_ != nullptr
                                         ? NodeCast<TSQLSelectItems>(selectItemsShell_->CreateClone(SQLContext()))
                                         : NewNode<TSQLSelectItems>(SQLContext());
    for (TacSelectItem* item : items_)
        if (item->Output() && !item->IsEmpty()) items->Add(item->BuildSelectItem());
    // SQL needs at least one select item, so a block with no output selects *. LoadSelectItems
    // recognises that star and makes no row of it.
    if (items->GetCount() == 0) items->Add(NewNode<TSQLSelectItemAllColumns>(SQLContext()));
    return items;
}

TastPtr<TSQLExpressionItem> TacSelectList::BuildCondition(TacConditionsTypes types) const {
    std::vector<TastPtr<TSQLExpressionItem>> branches;
    const int columns = GetCriteriaColumnCountFor(types);
    for (int column = 0; column < columns; ++column) {
        TastPtr<TSQLExpressionAnd> conjunction = NewNode<TSQLExpressionAnd>(SQLContext());
        for (const TacSelectItem* item : GetItemsWithCriterion(column, types)) {
            // Works on a clone because the next steps alter the tree, and the row's own criterion
            // must stay without its operand for the next build.
            TastPtr<TSQLExpressionItem> criterion = item->GetCriterion(column)->Clone(SQLContext());
            criterion->FillMissingOperand(item->BuildExpression().get());
            criterion = ReplaceBooleanComparisons(std::move(criterion));
            BracketConditionOperands(*criterion);
            const auto add = [&](TastPtr<TSQLExpressionItem> conjunct) {
                // AND binds tighter than OR. Without brackets, a = 1 OR a = 2 joined with b = 3
                // would read as a = 1 OR (a = 2 AND b = 3).
                if (NodeAs<TSQLExpressionOr>(conjunct.get()) != nullptr) conjunct = Bracketed(std::move(conjunct));
                conjunction->AddExpression(std::move(conjunct));
            };
            // A criterion that is itself an AND is split up, so its parts stand beside the other
            // rows' conditions instead of forming a nested AND.
            if (auto* several = NodeAs<TSQLExpressionAnd>(criterion.get()))
                while (several->GetCount() > 0) add(several->ExtractExpression(0));
            else
                add(std::move(criterion));
        }
        if (TastPtr<TSQLExpressionItem> branch = Unwrapped(std::move(conjunction)))
            branches.push_back(std::move(branch));
    }
    // Null tells the caller that there is no condition, as opposed to an empty one.
    if (branches.empty()) return nullptr;
    if (branches.size() == 1) return ReplaceBooleanComparisons(std::move(branches.front()));
    // The branches need no brackets of their own, since each is a single condition or an AND,
    // which binds tighter than OR.
    TastPtr<TSQLExpressionOr> disjunction = NewNode<TSQLExpressionOr>(SQLContext());
    for (TastPtr<TSQLExpressionItem>& branch : branches) disjunction->AddExpression(std::move(branch));
    return ReplaceBooleanComparisons(std::move(disjunction));
}

TastPtr<TSQLGroupByList> TacSelectList::BuildGroupByList() const {
    TastPtr<TSQLGroupByList> list = groupByList_ != nullptr
                                        ? NodeCast<TSQLGroupByList>(groupByList_->CreateClone(SQLContext()))
                                        : NewNode<TSQLGroupByList>(SQLContext());
    const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
    bool star = false;
    if (provider != nullptr && provider->SupportsGroupByStar()) {
        bool grouped = false;
        // The star is used only if it means the same as the list: every output row without an
        // aggregate is grouped, no hidden row is, and at least one row is grouped. Outputs a, b
        // and COUNT(c) with a and b grouped give a star; if b is not grouped, the list is just a.
        star = true;
        for (const TacSelectItem* item : items_) {
            if (item->Grouping()) grouped = true;
            if ((item->Output() && !item->Grouping() && !item->HasAggregate()) ||
                (!item->Output() && item->Grouping())) {
                star = false;
                break;
            }
        }
        star = star && grouped;
        // Set either way, because the cloned shell may still carry the star from loading although
        // the rows no longer fit it.
        list->AllColumns = star;
    }
    if (!star)
        for (const TacSelectItem* item : items_)
            if (item->Grouping())
                if (TastPtr<TSQLExpressionItem> value = item->BuildExpression()) list->Add(std::move(value));
    // A star has no items, so the count alone would take it for an empty list.
    if (list->GetCount() == 0 && !list->AllColumns) return nullptr;
    return list;
}

TastPtr<TSQLOrderByClause> TacSelectList::BuildOrderBy() const {
    if (sortOrder_.empty()) return nullptr;
    TastPtr<TSQLOrderByClause> clause = orderByShell_ != nullptr
                                            ? NodeCast<TSQLOrderByClause>(orderByShell_->CreateClone(SQLContext()))
                                            : NewNode<TSQLOrderByClause>(SQLContext());
    // Follows sortOrder_, not the grid, and does not ask for output: a hidden row can sort.
    for (const TacSelectItem* item : sortOrder_) clause->Add(item->BuildOrderByItem());
    return clause;
}

void TacSelectList::AfterChange() {
    // While the list is being torn down, rows must not be added and the grid must not be
    // refreshed.
    if (IsDestroying()) return;
    // First ensures an empty last row, then frees the last one as long as the row before it is
    // empty too: x, empty, empty becomes x, empty. Empty rows between filled ones stay.
    if (items_.empty() || !items_.back()->IsEmpty()) AddItem();
    while (GetCount() > 1 && items_[items_.size() - 2]->IsEmpty()) DeleteLastItem();
    // Refreshed after the trim, so the grid is shown the final set of rows; the datasources
    // follow, as their field marks depend on these rows.
    UpdateControl();
    for (TacDatasource* datasource : unionSubQuery_.GetDatasources()) datasource->UpdateFieldsList();
    TacQueryBuilderControlOwner::AfterChange();
}

} // namespace velmar
