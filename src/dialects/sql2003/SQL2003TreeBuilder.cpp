#include "dialects/sql2003/SQL2003TreeBuilder.h"

#include "sql/engine/GenericTreeBuilderImpl.h"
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

template class TacGenericTreeBuilder<SQL2003TreeBuilder>;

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

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    return MakeExpression(view.Sub(0));
}

TastPtr<TSQLSelectItem> SQL2003TreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    return SelectItem(view, &SQL2003TreeBuilder::MakeAliasExpression);
}

// A sub-query may name its columns after its alias.
TastPtr<TSQLFromSource> SQL2003TreeBuilder::MakeFromObject(const TacRecordView& view) const {
    TastPtr<TSQLFromSource> source = TacSelectTreeBuilder::MakeFromObject(view);
    const TacRecordView query = view.Construct(1).Construct(2);
    if (view.Branch(1) == 0 && query.Taken(4))
        NodeCast<TSQLFromQuery>(*source).ColumnAliases.Reset(MakeAliasExpressionsList(query.Construct(4).Sub(1)));
    return source;
}

// National, Unicode and hexadecimal strings keep their prefix as written.
TastPtr<TastTokenString> SQL2003TreeBuilder::MakeTokenString(const TacRecordView& view) const {
    return TokenWithText<TastTokenString>(view, FirstToken(view));
}

} // namespace velmar
