#include "dialects/sql2003/SQL2003TreeBuilder.h"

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
#include "sql/tree/WithClause.h"

namespace velmar {

TastPtr<TSQLSelectStatement> SQL2003TreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    if (view.Taken(1)) statement->WithClause.Reset(MakeWithClause(view.Construct(1).Sub(0)));
    MakeSubQueryExpressions(view.Sub(1), *statement);
    if (view.Taken(2)) statement->OrderBy.Reset(MakeOrderByClause(view.Construct(2).Sub(0)));
    return statement;
}

TastPtr<TSQLWithClause> SQL2003TreeBuilder::MakeWithClause(const TacRecordView& view) const {
    return ListOf<TSQLWithClause>(view, [&](const TacRecordView& item) { return MakeWithClauseItem(item); });
}

// Each query after the first carries the set operator before it, as written.
void SQL2003TreeBuilder::MakeSubQueryExpressions(const TacRecordView& view, TSQLSubQueryExpressions& chain) const {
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

TastPtr<TSQLOrderByClause> SQL2003TreeBuilder::MakeOrderByClause(const TacRecordView& view) const {
    return ListOf<TSQLOrderByClause>(view, [&](const TacRecordView& item) { return MakeOrderByItem(item); });
}

TastPtr<TSQLWithClauseItem> SQL2003TreeBuilder::MakeWithClauseItem(const TacRecordView& view) const {
    TastPtr<TSQLWithClauseItem> item = New<TSQLWithClauseItem>();
    item->Name.Reset(MakeIdentifier(view.Sub(0)));
    if (view.Taken(1)) item->ColumnAliases.Reset(MakeAliasExpressionsList(view.Construct(1).Sub(1)));
    item->Query.Reset(MakeSubSelectStatement(view.Sub(4)));
    return item;
}

TastPtr<TastAliasExpressionsList> SQL2003TreeBuilder::MakeAliasExpressionsList(const TacRecordView& view) const {
    return ListOf<TastAliasExpressionsList>(view, [&](const TacRecordView& item) {
        TastPtr<TSQLAliasExpression> alias = New<TSQLAliasExpression>();
        MakeAliasExpression(item, *alias);
        return alias;
    });
}

void SQL2003TreeBuilder::MakeAliasExpression(const TacRecordView& view, TSQLAliasExpression& alias) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0)
        alias.AliasName.Reset(MakeIdentifier(branch.Sub(0)));
    else
        alias.AliasName.Reset(MakeTokenString(branch.Sub(0)));
}

TastPtr<TastTokenIdentifier> SQL2003TreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 2) return Identifier(MakeNonReservedWord(branch.Sub(0)), false, u"", u"");
    return Identifier(branch.Token(0), branch.Decision() == 1, u"\"", u"\"");
}

TastPtr<TSQLSubSelectStatement> SQL2003TreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
    MakeSubQueryExpressions(view.Sub(0), *statement);
    if (view.Taken(1)) statement->OrderBy.Reset(MakeOrderByClause(view.Construct(1).Sub(0)));
    return statement;
}

TastPtr<TSQLOrderByItem> SQL2003TreeBuilder::MakeOrderByItem(const TacRecordView& view) const {
    TastPtr<TSQLOrderByItem> item = New<TSQLOrderByItem>();
    item->Expression.Reset(MakeExpression(view.Sub(0)));
    item->Descending = view.Taken(1) && view.Construct(1).Branch(2) == 1;
    if (view.Taken(3))
        item->NullsOrder = view.Construct(3).Branch(4) == 0 ? TSQLOrderByItem::NullsFirst : TSQLOrderByItem::NullsLast;
    return item;
}

TastPtr<TSQLSubQueryExpression> SQL2003TreeBuilder::MakeSubQueryExpression(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0) return MakeSubQuerySelectExpression(branch.Sub(0));
    TastPtr<TSQLSubQueryExpressions> chain = New<TSQLSubQueryExpressions>();
    MakeSubQueryExpressions(branch.Sub(1), *chain);
    return chain;
}

TastPtr<TSQLSubQuerySelectExpression>
SQL2003TreeBuilder::MakeSubQuerySelectExpression(const TacRecordView& view) const {
    TastPtr<TSQLSubQuerySelectExpression> block = New<TSQLSubQuerySelectExpression>();
    MakeSelectClause(view.Sub(0), *block);
    if (view.Taken(1)) block->FromClause.Reset(MakeFromClause(view.Construct(1).Sub(0)));
    if (view.Taken(2)) block->Where.Reset(MakeSearchCondition(view.Construct(2).Sub(1)));
    if (view.Taken(3)) block->GroupBy.Reset(MakeGroupByList(view.Construct(3).Sub(0)));
    if (view.Taken(4)) block->Having.Reset(MakeSearchCondition(view.Construct(4).Sub(1)));
    return block;
}

void SQL2003TreeBuilder::MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const {
    switch (view.Branch(1)) {
    case 1: block.SelectMode.Reset(New<TSQLSubQuerySelectModeAll>()); break;
    case 2: block.SelectMode.Reset(New<TSQLSubQuerySelectModeDistinct>()); break;
    default: break;
    }
    block.SelectItems.Reset(MakeSelectItems(view.Sub(2)));
}

// The clause is made also when nothing follows FROM.
TastPtr<TSQLFromClause> SQL2003TreeBuilder::MakeFromClause(const TacRecordView& view) const {
    TastPtr<TSQLFromClause> clause = New<TSQLFromClause>();
    if (view.Taken(1)) MakeFromGroup(view.Construct(1).Sub(0), *clause);
    return clause;
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    return MakeExpression(view.Sub(0));
}

TastPtr<TSQLGroupByList> SQL2003TreeBuilder::MakeGroupByList(const TacRecordView& view) const {
    return ListOf<TSQLGroupByList>(view, [&](const TacRecordView& item) { return MakeExpression(item); });
}

TastPtr<TSQLSelectItems> SQL2003TreeBuilder::MakeSelectItems(const TacRecordView& view) const {
    return ListOf<TSQLSelectItems>(view, [&](const TacRecordView& item) { return MakeSelectItem(item); });
}

TastPtr<TSQLSelectItem> SQL2003TreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0: return New<TSQLSelectItemAllColumns>();
    case 1: {
        TastPtr<TSQLAliasEqualsExpression> alias = New<TSQLAliasEqualsExpression>();
        MakeAliasExpression(branch.Sub(0), *alias);
        TastPtr<TSQLSelectItemExpression> item = New<TSQLSelectItemExpression>();
        item->Expression.Reset(MakeExpression(branch.Sub(2)));
        item->Alias.Reset(std::move(alias));
        return item;
    }
    case 2: {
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
            alias->AsWritten = aliasPart.Taken(3);
            MakeAliasExpression(aliasPart.Sub(1), *alias);
            item->Alias.Reset(std::move(alias));
        }
        return item;
    }
    }
}

TastPtr<TSQLDatabaseObject> SQL2003TreeBuilder::MakeDatabaseObject(const TacRecordView& view) const {
    return DottedName<TSQLDatabaseObject>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

void SQL2003TreeBuilder::MakeFromGroup(const TacRecordView& view, TSQLFromGroup& group) const {
    CallWithStackRoom([&] {
        group.Add(MakeFromObject(view.Sub(0)));
        for (int round = 1; round <= view.Rounds(1); ++round) group.Add(MakeJoin(view.Round(1, round).Sub(0)));
    });
}

TastPtr<TSQLFromSource> SQL2003TreeBuilder::MakeFromObject(const TacRecordView& view) const {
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
        if (inner.Taken(4)) query->ColumnAliases.Reset(MakeAliasExpressionsList(inner.Construct(4).Sub(1)));
        source = std::move(query);
        alias = inner.Construct(3);
        break;
    }
    case 1: {
        TastPtr<TSQLFromFunction> function = New<TSQLFromFunction>();
        function->FunctionName.Reset(MakeDatabaseObject(branch.Sub(0)));
        function->Arguments.Reset(MakeArgumentList(branch.Sub(2)));
        source = std::move(function);
        alias = branch.Construct(5);
        break;
    }
    default: {
        TastPtr<TSQLFromObject> object = New<TSQLFromObject>();
        object->ObjectName.Reset(MakeDatabaseObject(branch.Sub(0)));
        source = std::move(object);
        alias = branch.Construct(6);
        break;
    }
    }
    if (alias.Decision() == 1) source->Alias.Reset(MakeAliasObjectAlias(alias.Sub(0)));
    return source;
}

// A qualified join whose ON closes a run of nested joins brings in a group of the joined source and the
// nested joins' sources.
TastPtr<TSQLFromSource> SQL2003TreeBuilder::MakeJoin(const TacRecordView& view) const {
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
        source->JoinCondition.Reset(MakeSearchCondition(branch.Sub(5)));
        return source;
    });
}

TastPtr<TSQLAliasObjectAlias> SQL2003TreeBuilder::MakeAliasObjectAlias(const TacRecordView& view) const {
    TastPtr<TSQLAliasObjectAlias> alias = New<TSQLAliasObjectAlias>();
    alias->AsWritten = view.Taken(1);
    alias->AliasName.Reset(MakeIdentifier(view.Sub(1)));
    return alias;
}

// Empty brackets give no list.
TastPtr<TSQLExpressionsList> SQL2003TreeBuilder::MakeArgumentList(const TacRecordView& view) const {
    if (!view.Taken(1)) return nullptr;
    return MakeExpressionsList(view.Construct(1));
}

// National, Unicode and hexadecimal strings keep their prefix as written.
TastPtr<TastTokenString> SQL2003TreeBuilder::MakeTokenString(const TacRecordView& view) const {
    return NewToken<TastTokenString>(Context(), std::u16string(FirstToken(view).Text));
}

TastPtr<TSQLExpressionsList> SQL2003TreeBuilder::MakeExpressionsList(const TacRecordView& view) const {
    return ListOf<TSQLExpressionsList>(view, [&](const TacRecordView& item) { return MakeExpression(item); });
}

const TacToken& SQL2003TreeBuilder::MakeNonReservedWord(const TacRecordView& view) const { return FirstToken(view); }

} // namespace velmar
