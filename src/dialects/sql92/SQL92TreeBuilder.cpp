/*
 * Turns the parse records of SELECT statements, select items and aliases into nodes of the common
 * tree. Each method picks sub-records by the grammar's names and hands them to other builders,
 * many of them inherited from the generic template instantiated here.
 */
#include "dialects/sql92/SQL92TreeBuilder.h"

#include "dialects/sql92/SQL92Scanner.h"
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

namespace velmar {

template class TacGenericTreeBuilder<SQL92TreeBuilder>;

TastPtr<TSQLSelectStatement> SQL92TreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    using P = Grammar::SelectStatement;
    MakeSubQueryExpressions(view.Sub(P::Queries), *statement);
    // The ORDER BY construct is read only when the parse took it; otherwise the OrderBy child
    // stays as New left it.
    if (view.Taken(P::OrderBy)) statement->OrderBy.Reset(MakeOrderByClause(view.Construct(P::OrderBy).Sub(P::Clause)));
    return statement;
}

TastPtr<TSQLSelectItem> SQL92TreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    // Passing MakeAlias as a member pointer lets the shared SelectItem code fill in an alias by
    // this dialect's rule.
    return SelectItem(view, &SQL92TreeBuilder::MakeAlias);
}

void SQL92TreeBuilder::MakeAlias(const TacRecordView& view, TSQLAliasExpression& alias) const {
    using P = Grammar::Alias;
    // The decision tells a name, kept as an identifier, from the other branch, kept as a token
    // string; both fill the same AliasName child.
    const TacRecordView branch = view.Construct(P::Kind);
    if (branch.Decision() == P::Named)
        alias.AliasName.Reset(MakeIdentifier(branch.Sub(P::Name)));
    else
        alias.AliasName.Reset(MakeTokenString(branch.Sub(P::Name)));
}

} // namespace velmar
