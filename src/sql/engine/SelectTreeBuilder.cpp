#include "sql/engine/SelectTreeBuilder.h"

#include "rtl/StrToNumber.h"
#include "rtl/Unicode.h"

#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionLogicalOperation.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/JoinKinds.h"
#include "sql/tree/Limit.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

// Each query after the first carries the set operator before it.
void TacSelectTreeBuilder::MakeSubQueryExpressions(const TacRecordView& view, TSQLSubQueryExpressions& chain) const {
    CallWithStackRoom([&] {
        chain.Add(MakeSubQueryExpression(view.Sub(0)));
        for (int round = 1; round <= view.Rounds(1); ++round) {
            const TacRecordView next = view.Round(1, round);
            TastPtr<TSQLSubQueryExpression> query = MakeSubQueryExpression(next.Sub(next.Size() - 1));
            SetOperator(next, *query);
            chain.Add(std::move(query));
        }
    });
}

void TacSelectTreeBuilder::SetOperator(const TacRecordView& round, TSQLSubQueryExpression& query) const {
    static constexpr const char16_t* kOperators[] = {u"Union", u"Except", u"Intersect"};
    query.OperatorText = kOperators[round.Branch(2)];
    query.All = round.Taken(3) || round.Construct(2).Taken(3);
}

TastPtr<TSQLSubQueryExpression> TacSelectTreeBuilder::MakeSubQueryExpression(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0) return MakeSubQuerySelectExpression(branch.Sub(0));
    TastPtr<TSQLSubQueryExpressions> chain = New<TSQLSubQueryExpressions>();
    MakeSubQueryExpressions(branch.Sub(1), *chain);
    return chain;
}

TastPtr<TSQLSubQuerySelectExpression>
TacSelectTreeBuilder::MakeSubQuerySelectExpression(const TacRecordView& view) const {
    TastPtr<TSQLSubQuerySelectExpression> block = New<TSQLSubQuerySelectExpression>();
    MakeSelectClause(view.Sub(0), *block);
    if (view.Taken(1)) block->FromClause.Reset(MakeFromClause(view.Construct(1).Sub(0)));
    if (view.Taken(2)) block->Where.Reset(MakeSearchCondition(view.Construct(2).Sub(1)));
    if (view.Taken(3)) block->GroupBy.Reset(MakeGroupByList(view.Construct(3).Sub(0)));
    if (view.Taken(4)) block->Having.Reset(MakeSearchCondition(view.Construct(4).Sub(1)));
    return block;
}

void TacSelectTreeBuilder::MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const {
    switch (view.Branch(1)) {
    case 1: block.SelectMode.Reset(New<TSQLSubQuerySelectModeAll>()); break;
    case 2: block.SelectMode.Reset(New<TSQLSubQuerySelectModeDistinct>()); break;
    default: break;
    }
    block.SelectItems.Reset(MakeSelectItems(view.Sub(2)));
}

TastPtr<TSQLSelectItems> TacSelectTreeBuilder::MakeSelectItems(const TacRecordView& view) const {
    return ListOf<TSQLSelectItems>(view, [&](const TacRecordView& item) { return MakeSelectItem(item); });
}

TastPtr<TSQLGroupByList> TacSelectTreeBuilder::MakeGroupByList(const TacRecordView& view) const {
    return ListOf<TSQLGroupByList>(view, [&](const TacRecordView& item) { return MakeExpression(item); });
}

TastPtr<TSQLOrderByClause> TacSelectTreeBuilder::MakeOrderByClause(const TacRecordView& view) const {
    return ListOf<TSQLOrderByClause>(view, [&](const TacRecordView& item) { return MakeOrderByItem(item); });
}

TastPtr<TSQLOrderByItem> TacSelectTreeBuilder::MakeOrderByItem(const TacRecordView& view) const {
    TastPtr<TSQLOrderByItem> item = New<TSQLOrderByItem>();
    item->Expression.Reset(MakeExpression(view.Sub(0)));
    item->Descending = view.Taken(1) && view.Construct(1).Branch(2) == 1;
    if (view.Taken(3))
        item->NullsOrder = view.Construct(3).Branch(4) == 0 ? TSQLOrderByItem::NullsFirst : TSQLOrderByItem::NullsLast;
    return item;
}

// The clause is made also when nothing follows FROM.
TastPtr<TSQLFromClause> TacSelectTreeBuilder::MakeFromClause(const TacRecordView& view) const {
    TastPtr<TSQLFromClause> clause = New<TSQLFromClause>();
    if (view.Taken(1)) MakeFromGroup(view.Construct(1).Sub(0), *clause);
    return clause;
}

void TacSelectTreeBuilder::MakeFromGroup(const TacRecordView& view, TSQLFromGroup& group) const {
    CallWithStackRoom([&] {
        group.Add(MakeFromObject(view.Sub(0)));
        for (int round = 1; round <= view.Rounds(1); ++round) group.Add(MakeJoin(view.Round(1, round).Sub(0)));
    });
}

// The alias options stand at the same positions in every grammar, whatever options follow them.
TastPtr<TSQLFromSource> TacSelectTreeBuilder::MakeFromObject(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    TastPtr<TSQLFromSource> source;
    TacRecordView alias;
    switch (branch.Decision()) {
    case 0: {
        const TacRecordView inner = branch.Construct(2);
        if (inner.Decision() == 0) {
            TastPtr<TSQLFromGroup> group = New<TSQLFromGroup>();
            MakeFromGroup(inner.Sub(0), *group);
            return group;
        }
        TastPtr<TSQLFromQuery> query = New<TSQLFromQuery>();
        query->Statement.Reset(MakeSubSelectStatement(inner.Sub(0)));
        source = std::move(query);
        alias = inner.Sub(2);
        break;
    }
    case 1: {
        TastPtr<TSQLFromFunction> function = New<TSQLFromFunction>();
        function->FunctionName.Reset(MakeDatabaseObject(branch.Sub(0)));
        function->Arguments.Reset(MakeArgumentList(branch.Sub(2)));
        source = std::move(function);
        alias = branch.Sub(4);
        break;
    }
    default: {
        TastPtr<TSQLFromObject> object = New<TSQLFromObject>();
        object->ObjectName.Reset(MakeDatabaseObject(branch.Sub(0)));
        source = std::move(object);
        alias = branch.Sub(1);
        break;
    }
    }
    if (alias.Decision() == 1) source->Alias.Reset(MakeAliasObjectAlias(alias.Sub(0)));
    return source;
}

// INNER JOIN and a bare JOIN make the same node. A qualified join whose ON closes a run of nested joins brings
// in a group of the joined source and the nested joins' sources.
TastPtr<TSQLFromSource> TacSelectTreeBuilder::MakeJoin(const TacRecordView& view) const {
    return Descend([&] {
        const TacRecordView branch = view.Construct(1);
        switch (branch.Decision()) {
        case 0: return MakeFromObject(branch.Sub(1));
        case 1: {
            TastPtr<TSQLFromSource> source = MakeFromObject(branch.Sub(2));
            source->JoinKind.Reset(New<TSQLJoinKindCross>());
            return source;
        }
        default: break;
        }
        TastPtr<TSQLJoinKind> kind;
        const TacRecordView side = branch.Construct(2);
        if (side.Decision() == 0 && side.Branch(3) == 1) {
            const TacRecordView outer = side.Construct(3);
            TastPtr<TSQLJoinKindOuter> outerKind;
            switch (outer.Branch(4)) {
            case 0: outerKind = New<TSQLJoinKindLeft>(); break;
            case 1: outerKind = New<TSQLJoinKindRight>(); break;
            default: outerKind = New<TSQLJoinKindFull>(); break;
            }
            outerKind->OuterWritten = outer.Taken(5);
            kind = std::move(outerKind);
        } else {
            kind = New<TSQLJoinKindInner>();
        }
        TastPtr<TSQLFromSource> source = MakeFromObject(branch.Sub(2));
        if (branch.Taken(6)) {
            TastPtr<TSQLFromGroup> group = New<TSQLFromGroup>();
            group->Add(std::move(source));
            ForEachProduction(branch.Construct(6), [&](const TacRecordView& nested) { group->Add(MakeJoin(nested)); });
            source = std::move(group);
        }
        source->JoinKind.Reset(std::move(kind));
        source->JoinCondition.Reset(MakeSearchCondition(branch.Sub(branch.Size() - 1)));
        return source;
    });
}

TastPtr<TSQLAliasObjectAlias> TacSelectTreeBuilder::MakeAliasObjectAlias(const TacRecordView& view) const {
    TastPtr<TSQLAliasObjectAlias> alias = New<TSQLAliasObjectAlias>();
    alias->AsWritten = view.Taken(1);
    alias->AliasName.Reset(MakeIdentifier(view.Sub(1)));
    return alias;
}

TastPtr<TSQLExpressionsList> TacSelectTreeBuilder::MakeArgumentList(const TacRecordView& view) const {
    if (!view.Taken(1)) return nullptr;
    return ListOf<TSQLExpressionsList>(view.Construct(1),
                                       [&](const TacRecordView& item) { return MakeExpression(item); });
}

TastPtr<TSQLDatabaseObject> TacSelectTreeBuilder::MakeDatabaseObject(const TacRecordView& view) const {
    return DottedName<TSQLDatabaseObject>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLSelectItem> TacSelectTreeBuilder::SelectItem(
    const TacRecordView& view,
    const std::function<void(const TacRecordView& view, TSQLAliasExpression& alias)>& makeAlias) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0: return New<TSQLSelectItemAllColumns>();
    case 1: {
        TastPtr<TSQLSelectItemAllTableColumns> item = New<TSQLSelectItemAllTableColumns>();
        item->Table.Reset(MakeDatabaseObject(branch.Sub(0)));
        return item;
    }
    default: {
        TastPtr<TSQLSelectItemExpression> item = New<TSQLSelectItemExpression>();
        item->Expression.Reset(MakeExpression(branch.Sub(0)));
        if (branch.Taken(2)) {
            const TacRecordView aliasPart = branch.Construct(2);
            TastPtr<TSQLAliasExpressionAlias> alias = New<TSQLAliasExpressionAlias>();
            alias->AsWritten = aliasPart.IsToken(0) || aliasPart.Taken(3);
            makeAlias(aliasPart.Sub(1), *alias);
            item->Alias.Reset(std::move(alias));
        }
        return item;
    }
    }
}

namespace {

std::int32_t LimitNumber(std::u16string_view text) { return StrToInt(Utf16ToUtf8(text)); }

} // namespace

TastPtr<TSQLLimit> TacSelectTreeBuilder::MakeLimit(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0: {
        TastPtr<TSQLLimitOffset> limit = New<TSQLLimitOffset>();
        limit->RowCount = LimitNumber(branch.Text(0));
        limit->Offset = LimitNumber(branch.Text(2));
        return limit;
    }
    case 1: {
        TastPtr<TSQLOffsetLimit> limit = New<TSQLOffsetLimit>();
        limit->Offset = LimitNumber(branch.Text(0));
        limit->RowCount = LimitNumber(branch.Text(2));
        return limit;
    }
    default: {
        TastPtr<TSQLLimit> limit = New<TSQLLimit>();
        limit->RowCount = LimitNumber(branch.Text(0));
        return limit;
    }
    }
}

// The simple form's first expression is the operand, then WHEN and THEN expressions alternate.
TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::MakeCaseFunction(const TacRecordView& view) const {
    TastPtr<TSQLExpressionCaseFunction> function = New<TSQLExpressionCaseFunction>();
    const TacRecordView form = view.Construct(1);
    const bool searched = form.Decision() == 1;
    int position = searched ? 1 : 0;
    TastPtr<TSQLCaseFunctionItem> item;
    ForEachProduction(form, [&](const TacRecordView& part) {
        if (position == 0) {
            function->Subject.Reset(MakeExpression(part));
        } else if (position % 2 == 1) {
            item = New<TSQLCaseFunctionItem>();
            item->WhenValue.Reset(searched ? MakeSearchCondition(part) : MakeExpression(part));
        } else {
            item->ThenValue.Reset(MakeExpression(part));
            function->Add(std::move(item));
        }
        ++position;
    });
    if (view.Taken(4)) function->ElseValue.Reset(MakeExpression(view.Construct(4).Sub(1)));
    return function;
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::MakeOverlaps(const TacRecordView& view) const {
    TastPtr<TSQLExpressionOverlaps> overlaps = New<TSQLExpressionOverlaps>();
    overlaps->FirstStart.Reset(MakeExpression(view.Sub(1)));
    overlaps->FirstEnd.Reset(MakeExpression(view.Sub(3)));
    overlaps->SecondStart.Reset(MakeExpression(view.Sub(7)));
    overlaps->SecondEnd.Reset(MakeExpression(view.Sub(9)));
    return overlaps;
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::ColumnOperand(TastPtr<TSQLObjectColumn> column) const {
    TastPtr<TSQLExpressionColumn> operand = New<TSQLExpressionColumn>();
    operand->Column.Reset(std::move(column));
    return operand;
}

} // namespace velmar
