#include "dialects/universal/UniversalTreeBuilder.h"

#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/JoinKinds.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

namespace {

// The statement and the sub-query fill their chain and take their ORDER BY alike.
template <class Statement>
void FillStatement(const UniversalTreeBuilder& builder, const TacRecordView& view, Statement& statement) {
    builder.MakeSubQueryExpressions(view.Sub(0), statement);
    if (view.Taken(1)) statement.OrderBy.Reset(builder.MakeOrderByClause(view.Construct(1).Sub(0)));
}

} // namespace

TastPtr<TSQLSelectStatement> UniversalTreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    FillStatement(*this, view, *statement);
    return statement;
}

// Each query after the first carries the set operator before it, as written.
void UniversalTreeBuilder::MakeSubQueryExpressions(const TacRecordView& view, TSQLSubQueryExpressions& chain) const {
    CallWithStackRoom([&] {
        chain.Add(MakeSubQueryExpression(view.Sub(0)));
        for (int round = 1; round <= view.Rounds(1); ++round) {
            const TacRecordView next = view.Round(1, round);
            TastPtr<TSQLSubQueryExpression> query = MakeSubQueryExpression(next.Sub(2));
            query->OperatorText = FirstToken(next).Text;
            query->All = next.Taken(3);
            chain.Add(std::move(query));
        }
    });
}

TastPtr<TSQLOrderByClause> UniversalTreeBuilder::MakeOrderByClause(const TacRecordView& view) const {
    return ListOf<TSQLOrderByClause>(view, [&](const TacRecordView& item) { return MakeOrderByItem(item); });
}

TastPtr<TSQLSubSelectStatement> UniversalTreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
    FillStatement(*this, view, *statement);
    return statement;
}

TastPtr<TSQLOrderByItem> UniversalTreeBuilder::MakeOrderByItem(const TacRecordView& view) const {
    TastPtr<TSQLOrderByItem> item = New<TSQLOrderByItem>();
    item->Expression.Reset(MakeExpression(view.Sub(0)));
    item->Descending = view.Taken(1) && view.Construct(1).Branch(2) == 1;
    return item;
}

TastPtr<TSQLSubQueryExpression> UniversalTreeBuilder::MakeSubQueryExpression(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0) return MakeSubQuerySelectExpression(branch.Sub(0));
    TastPtr<TSQLSubQueryExpressions> chain = New<TSQLSubQueryExpressions>();
    MakeSubQueryExpressions(branch.Sub(1), *chain);
    return chain;
}

TastPtr<TSQLSubQuerySelectExpression>
UniversalTreeBuilder::MakeSubQuerySelectExpression(const TacRecordView& view) const {
    TastPtr<TSQLSubQuerySelectExpression> block = New<TSQLSubQuerySelectExpression>();
    MakeSelectClause(view.Sub(0), *block);
    if (view.Taken(1)) block->FromClause.Reset(MakeFromClause(view.Construct(1).Sub(0)));
    if (view.Taken(2)) block->Where.Reset(MakeSearchCondition(view.Construct(2).Sub(1)));
    if (view.Taken(3)) block->GroupBy.Reset(MakeGroupByList(view.Construct(3).Sub(0)));
    if (view.Taken(4)) block->Having.Reset(MakeSearchCondition(view.Construct(4).Sub(1)));
    return block;
}

void UniversalTreeBuilder::MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const {
    const int mode = view.Branch(1);
    if (mode == 1) block.SelectMode.Reset(New<TSQLSubQuerySelectModeAll>());
    if (mode == 2) block.SelectMode.Reset(New<TSQLSubQuerySelectModeDistinct>());
    block.SelectItems.Reset(MakeSelectItems(view.Sub(2)));
}

// FROM with nothing after it gives an empty clause.
TastPtr<TSQLFromClause> UniversalTreeBuilder::MakeFromClause(const TacRecordView& view) const {
    TastPtr<TSQLFromClause> clause = New<TSQLFromClause>();
    if (view.Taken(1)) MakeFromGroup(view.Construct(1).Sub(0), *clause);
    return clause;
}

TastPtr<TSQLGroupByList> UniversalTreeBuilder::MakeGroupByList(const TacRecordView& view) const {
    return ListOf<TSQLGroupByList>(view, [&](const TacRecordView& item) { return MakeExpression(item); });
}

TastPtr<TSQLSelectItems> UniversalTreeBuilder::MakeSelectItems(const TacRecordView& view) const {
    return ListOf<TSQLSelectItems>(view, [&](const TacRecordView& item) { return MakeSelectItem(item); });
}

TastPtr<TSQLSelectItem> UniversalTreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0) return New<TSQLSelectItemAllColumns>();
    if (branch.Decision() == 2) {
        TastPtr<TSQLSelectItemAllTableColumns> item = New<TSQLSelectItemAllTableColumns>();
        item->Table.Reset(MakeDatabaseObject(branch.Sub(0)));
        return item;
    }
    TastPtr<TSQLSelectItemExpression> item = New<TSQLSelectItemExpression>();
    if (branch.Decision() == 1) {
        TastPtr<TSQLAliasEqualsExpression> alias = New<TSQLAliasEqualsExpression>();
        MakeAliasExpression(branch.Sub(0), *alias);
        item->Expression.Reset(MakeExpression(branch.Sub(2)));
        item->Alias.Reset(std::move(alias));
        return item;
    }
    item->Expression.Reset(MakeExpression(branch.Sub(0)));
    if (branch.Taken(2)) {
        const TacRecordView aliasPart = branch.Construct(2);
        TastPtr<TSQLAliasExpressionAlias> alias = New<TSQLAliasExpressionAlias>();
        alias->AsWritten = aliasPart.Taken(3);
        MakeAliasExpression(aliasPart.Sub(1), *alias);
        item->Alias.Reset(std::move(alias));
    }
    return item;
}

void UniversalTreeBuilder::MakeAliasExpression(const TacRecordView& view, TSQLAliasExpression& alias) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0)
        alias.AliasName.Reset(MakeIdentifier(branch.Sub(0)));
    else
        alias.AliasName.Reset(MakeTokenString(branch.Sub(0)));
}

TastPtr<TSQLDatabaseObject> UniversalTreeBuilder::MakeDatabaseObject(const TacRecordView& view) const {
    return DottedName<TSQLDatabaseObject>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

void UniversalTreeBuilder::MakeFromGroup(const TacRecordView& view, TSQLFromGroup& group) const {
    CallWithStackRoom([&] {
        group.Add(MakeFromObject(view.Sub(0)));
        for (int round = 1; round <= view.Rounds(1); ++round) group.Add(MakeJoin(view.Round(1, round).Sub(0)));
    });
}

// A bracketed group never has an alias.
TastPtr<TSQLFromSource> UniversalTreeBuilder::MakeFromObject(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    TastPtr<TSQLFromSource> source;
    TacRecordView alias;
    if (branch.Decision() == 0) {
        const TacRecordView inner = branch.Construct(2);
        if (inner.Decision() == 0) {
            TastPtr<TSQLFromGroup> group = New<TSQLFromGroup>();
            MakeFromGroup(inner.Sub(0), *group);
            return group;
        }
        TastPtr<TSQLFromQuery> query = New<TSQLFromQuery>();
        query->Statement.Reset(MakeSubSelectStatement(inner.Sub(0)));
        source = std::move(query);
        alias = inner.Construct(3);
    } else if (branch.Decision() == 1) {
        TastPtr<TSQLFromFunction> function = New<TSQLFromFunction>();
        function->FunctionName.Reset(MakeDatabaseObject(branch.Sub(0)));
        function->Arguments.Reset(MakeFunctionArguments(branch.Sub(2)));
        source = std::move(function);
        alias = branch.Construct(4);
    } else {
        TastPtr<TSQLFromObject> object = New<TSQLFromObject>();
        object->ObjectName.Reset(MakeDatabaseObject(branch.Sub(0)));
        source = std::move(object);
        alias = branch.Construct(5);
    }
    if (alias.Decision() == 1) source->Alias.Reset(MakeAliasObjectAlias(alias.Sub(0)));
    return source;
}

// A qualified join whose ON closes a run of nested joins brings in a group of the joined source and the
// nested joins' sources; the join kind and the condition then belong to the group.
TastPtr<TSQLFromSource> UniversalTreeBuilder::MakeJoin(const TacRecordView& view) const {
    return Descend([&] {
        const TacRecordView branch = view.Construct(1);
        if (branch.Decision() == 0) return MakeFromObject(branch.Sub(1));
        if (branch.Decision() == 1) {
            TastPtr<TSQLFromSource> source = MakeFromObject(branch.Sub(2));
            source->JoinKind.Reset(New<TSQLJoinKindCross>());
            return source;
        }
        TastPtr<TSQLJoinKind> kind;
        const TacRecordView side = branch.Construct(2);
        if (side.Decision() == 0 && side.Branch(3) == 1) {
            const TacRecordView outer = side.Construct(3);
            TastPtr<TSQLJoinKindOuter> outerKind;
            if (outer.Branch(4) == 0)
                outerKind = New<TSQLJoinKindLeft>();
            else if (outer.Branch(4) == 1)
                outerKind = New<TSQLJoinKindRight>();
            else
                outerKind = New<TSQLJoinKindFull>();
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
        source->JoinCondition.Reset(MakeSearchCondition(branch.Sub(5)));
        return source;
    });
}

TastPtr<TSQLAliasObjectAlias> UniversalTreeBuilder::MakeAliasObjectAlias(const TacRecordView& view) const {
    TastPtr<TSQLAliasObjectAlias> alias = New<TSQLAliasObjectAlias>();
    alias->AsWritten = view.Taken(1);
    alias->AliasName.Reset(MakeIdentifier(view.Sub(1)));
    return alias;
}

// Empty brackets give an empty list; only the first argument may be a condition.
TastPtr<TSQLExpressionsList> UniversalTreeBuilder::MakeFunctionArguments(const TacRecordView& view) const {
    TastPtr<TSQLExpressionsList> list = New<TSQLExpressionsList>();
    if (!view.Taken(1)) return list;
    const TacRecordView arguments = view.Construct(1);
    const TacRecordView first = arguments.Construct(2);
    list->Add(first.Decision() == 0 ? MakeExpression(first.Sub(0)) : MakeSearchCondition(first.Sub(0)));
    for (int round = 1; round <= arguments.Rounds(3); ++round)
        list->Add(MakeExpression(arguments.Round(3, round).Sub(1)));
    return list;
}

// A delimited name loses its delimiters, reads a doubled closing one as one and is case-sensitive.
TastPtr<TastTokenIdentifier> UniversalTreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 1: return Identifier(branch.Token(0), true, u"[", u"]");
    case 2: return Identifier(branch.Token(0), true, u"\"", u"\"");
    case 3: return Identifier(branch.Token(0), true, u"`", u"`");
    case 4: return Identifier(MakeKeywordIdentifier(branch.Sub(0)), false, u"", u"");
    default: return Identifier(branch.Token(0), false, u"", u"");
    }
}

TastPtr<TastTokenString> UniversalTreeBuilder::MakeTokenString(const TacRecordView& view) const {
    return NewToken<TastTokenString>(Context(), std::u16string(view.Text(0)));
}

const TacToken& UniversalTreeBuilder::MakeKeywordIdentifier(const TacRecordView& view) const {
    return FirstToken(view);
}

} // namespace velmar
