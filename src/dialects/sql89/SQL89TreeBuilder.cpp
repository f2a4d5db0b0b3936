#include "dialects/sql89/SQL89TreeBuilder.h"

#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

TastPtr<TSQLSelectStatement> SQL89TreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    MakeSubQueryExpressions(view.Sub(0), *statement);
    if (view.Taken(1)) statement->OrderBy.Reset(MakeOrderByClause(view.Construct(1).Sub(0)));
    return statement;
}

TastPtr<TSQLSubSelectStatement> SQL89TreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
    MakeSubQueryExpressions(view.Sub(0), *statement);
    if (view.Taken(1)) statement->OrderBy.Reset(MakeOrderByClause(view.Construct(1).Sub(0)));
    return statement;
}

// Each query after the first carries the set operator before it, as written.
void SQL89TreeBuilder::MakeSubQueryExpressions(const TacRecordView& view, TSQLSubQueryExpressions& chain) const {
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

TastPtr<TSQLSubQueryExpression> SQL89TreeBuilder::MakeSubQueryExpression(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0) return MakeSubQuerySelectExpression(branch.Sub(0));
    TastPtr<TSQLSubQueryExpressions> chain = New<TSQLSubQueryExpressions>();
    MakeSubQueryExpressions(branch.Sub(1), *chain);
    return chain;
}

TastPtr<TSQLSubQuerySelectExpression> SQL89TreeBuilder::MakeSubQuerySelectExpression(const TacRecordView& view) const {
    TastPtr<TSQLSubQuerySelectExpression> block = New<TSQLSubQuerySelectExpression>();
    MakeSelectClause(view.Sub(0), *block);
    if (view.Taken(1)) block->FromClause.Reset(MakeFromClause(view.Construct(1).Sub(0)));
    if (view.Taken(2)) block->Where.Reset(MakeSearchCondition(view.Construct(2).Sub(1)));
    if (view.Taken(3)) block->GroupBy.Reset(MakeGroupByList(view.Construct(3).Sub(0)));
    if (view.Taken(4)) block->Having.Reset(MakeSearchCondition(view.Construct(4).Sub(1)));
    return block;
}

void SQL89TreeBuilder::MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const {
    switch (view.Branch(1)) {
    case 1: block.SelectMode.Reset(New<TSQLSubQuerySelectModeAll>()); break;
    case 2: block.SelectMode.Reset(New<TSQLSubQuerySelectModeDistinct>()); break;
    default: break;
    }
    block.SelectItems.Reset(MakeSelectItems(view.Sub(2)));
}

TastPtr<TSQLSelectItems> SQL89TreeBuilder::MakeSelectItems(const TacRecordView& view) const {
    return ListOf<TSQLSelectItems>(view, [&](const TacRecordView& item) { return MakeSelectItem(item); });
}

TastPtr<TSQLSelectItem> SQL89TreeBuilder::MakeSelectItem(const TacRecordView& view) const {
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

void SQL89TreeBuilder::MakeAliasExpression(const TacRecordView& view, TSQLAliasExpression& alias) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0)
        alias.AliasName.Reset(MakeIdentifier(branch.Sub(0)));
    else
        alias.AliasName.Reset(MakeTokenString(branch.Sub(0)));
}

// The clause is made also when nothing follows FROM.
TastPtr<TSQLFromClause> SQL89TreeBuilder::MakeFromClause(const TacRecordView& view) const {
    TastPtr<TSQLFromClause> clause = New<TSQLFromClause>();
    if (view.Taken(1)) MakeFromGroup(view.Construct(1).Sub(0), *clause);
    return clause;
}

void SQL89TreeBuilder::MakeFromGroup(const TacRecordView& view, TSQLFromGroup& group) const {
    CallWithStackRoom([&] {
        group.Add(MakeFromObject(view.Sub(0)));
        for (int round = 1; round <= view.Rounds(1); ++round) group.Add(MakeFromObject(view.Round(1, round).Sub(1)));
    });
}

TastPtr<TSQLFromSource> SQL89TreeBuilder::MakeFromObject(const TacRecordView& view) const {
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
        alias = inner.Construct(3);
        break;
    }
    case 1: {
        TastPtr<TSQLFromFunction> function = New<TSQLFromFunction>();
        function->FunctionName.Reset(MakeDatabaseObject(branch.Sub(0)));
        function->Arguments.Reset(MakeArgumentList(branch.Sub(2)));
        source = std::move(function);
        alias = branch.Construct(4);
        break;
    }
    default: {
        TastPtr<TSQLFromObject> object = New<TSQLFromObject>();
        object->ObjectName.Reset(MakeDatabaseObject(branch.Sub(0)));
        source = std::move(object);
        alias = branch.Construct(5);
        break;
    }
    }
    if (alias.Decision() == 1) source->Alias.Reset(MakeAliasObjectAlias(alias.Sub(0)));
    return source;
}

TastPtr<TSQLAliasObjectAlias> SQL89TreeBuilder::MakeAliasObjectAlias(const TacRecordView& view) const {
    TastPtr<TSQLAliasObjectAlias> alias = New<TSQLAliasObjectAlias>();
    alias->AsWritten = view.Taken(1);
    alias->AliasName.Reset(MakeIdentifier(view.Sub(1)));
    return alias;
}

// Empty brackets give no list.
TastPtr<TSQLExpressionsList> SQL89TreeBuilder::MakeArgumentList(const TacRecordView& view) const {
    if (!view.Taken(1)) return nullptr;
    return MakeExpressionsList(view.Construct(1));
}

TastPtr<TSQLGroupByList> SQL89TreeBuilder::MakeGroupByList(const TacRecordView& view) const {
    return ListOf<TSQLGroupByList>(view, [&](const TacRecordView& item) { return MakeExpression(item); });
}

TastPtr<TSQLOrderByClause> SQL89TreeBuilder::MakeOrderByClause(const TacRecordView& view) const {
    return ListOf<TSQLOrderByClause>(view, [&](const TacRecordView& item) { return MakeOrderByItem(item); });
}

TastPtr<TSQLOrderByItem> SQL89TreeBuilder::MakeOrderByItem(const TacRecordView& view) const {
    TastPtr<TSQLOrderByItem> item = New<TSQLOrderByItem>();
    item->Expression.Reset(MakeExpression(view.Sub(0)));
    item->Descending = view.Taken(1) && view.Construct(1).Branch(2) == 1;
    return item;
}

TastPtr<TSQLDatabaseObject> SQL89TreeBuilder::MakeDatabaseObject(const TacRecordView& view) const {
    return DottedName<TSQLDatabaseObject>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TastTokenIdentifier> SQL89TreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 2) return Identifier(MakeNonReservedWord(branch.Sub(0)), false, u"", u"");
    return Identifier(branch.Token(0), branch.Decision() == 1, u"\"", u"\"");
}

const TacToken& SQL89TreeBuilder::MakeNonReservedWord(const TacRecordView& view) const { return FirstToken(view); }

TastPtr<TastTokenString> SQL89TreeBuilder::MakeTokenString(const TacRecordView& view) const {
    return NewToken<TastTokenString>(Context(), std::u16string(view.Text(0)));
}

} // namespace velmar
