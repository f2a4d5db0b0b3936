/*
 * Turns the parse records of SQL:2003 statements, WITH clauses, aliases, select items and FROM
 * sources into nodes of the common SQL tree. MakeSelectStatement drives the work: it builds the
 * optional WITH clause, then the queries, then the optional ORDER BY, handing each part's record
 * to its own builder. The shared builders do the common work and are given this grammar's labels
 * or alias builder where the dialect matters. New nodes are passed up through owning pointers.
 */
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
    using P = Grammar::SelectStatement;
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    // An optional part is read only after Taken confirms that it was written; otherwise the
    // statement's WithClause stays unset.
    if (view.Taken(P::With)) statement->WithClause.Reset(MakeWithClause(view.Construct(P::With).Sub(P::Clause)));
    MakeSubQueryExpressions(view.Sub(P::Queries), *statement);
    if (view.Taken(P::OrderBy)) statement->OrderBy.Reset(MakeOrderByClause(view.Construct(P::OrderBy).Sub(P::Clause)));
    return statement;
}

TastPtr<TSQLWithClause> SQL2003TreeBuilder::MakeWithClause(const TacRecordView& view) const {
    return ListOf<TSQLWithClause>(view, [&](const TacRecordView& item) {
        using R = Grammar::WithClauseItem;
        // The labels tell the shared item builder where this grammar keeps the name, the query and
        // the column names. The callback sends names through MakeAliasExpression, so they are
        // built just as other aliases are.
        return WithClauseItem(
            item, {.Name = R::Name, .Query = R::Query, .ColumnList = R::Aliases, .Columns = R::Columns},
            [this](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasExpression(name, alias); });
    });
}

TastPtr<TastAliasExpressionsList> SQL2003TreeBuilder::MakeAliasExpressionsList(const TacRecordView& view) const {
    return AliasList(
        view, [this](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasExpression(name, alias); });
}

void SQL2003TreeBuilder::MakeAliasExpression(const TacRecordView& view, TSQLAliasExpression& alias) const {
    using P = Grammar::AliasExpression;
    const TacRecordView branch = view.Construct(P::Kind);
    // Both branches keep their content under the same label, so the decision alone tells an
    // identifier (total) from a string token ('total'). Either way the result goes into AliasName.
    if (branch.Decision() == P::Named)
        alias.AliasName.Reset(MakeIdentifier(branch.Sub(P::Name)));
    else
        alias.AliasName.Reset(MakeTokenString(branch.Sub(P::Name)));
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    return MakeExpression(view.Sub(Grammar::SearchCondition::Value));
}

TastPtr<TSQLSelectItem> SQL2003TreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    return SelectItem(view, &SQL2003TreeBuilder::MakeAliasExpression);
}

// A sub-query may name its columns after its alias.
TastPtr<TSQLFromSource> SQL2003TreeBuilder::MakeFromObject(const TacRecordView& view) const {
    TastPtr<TSQLFromSource> source = TacSelectTreeBuilder::MakeFromObject(view);
    using P = Grammar::FromObject;
    const TacRecordView query = view.Construct(P::Form).Construct(P::Inside);
    // The form is tested first, so that column aliases are looked for only in a bracketed source;
    // the cast relies on the base builder having made a TSQLFromQuery for it. For (Select a, b
    // From t) q (x, y), the list x, y is added to the node already built for q.
    if (view.Branch(P::Form) == P::Bracketed && query.Taken(P::ColumnAliases))
        NodeCast<TSQLFromQuery>(*source).ColumnAliases.Reset(
            MakeAliasExpressionsList(query.Construct(P::ColumnAliases).Sub(P::ColumnNames)));
    return source;
}

// National, Unicode and hexadecimal strings keep their prefix as written.
TastPtr<TastTokenString> SQL2003TreeBuilder::MakeTokenString(const TacRecordView& view) const {
    return TokenWithText<TastTokenString>(view, FirstToken(view));
}

} // namespace velmar
