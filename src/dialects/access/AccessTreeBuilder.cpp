/*
 * Turns the parsed records of Access statements, query blocks and select items into tree nodes. A
 * statement or sub-query fills its chain of blocks and its ORDER BY through FillQueries. For a
 * block, the shared SELECT builder runs first and the Access parts are then added to the node it
 * made, with INTO and TOP going to the block's extender. Row counts, targets and names are left to
 * the builder's expression and name methods.
 */
#include "dialects/access/AccessTreeBuilder.h"

#include "dialects/access/AccessExtenders.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/SubQueryTopPart.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

using G = grammar::access;

namespace {

// The statement and the sub-query, each read by the names of its own rule, fill their chain and ORDER BY alike.
template <class Rule>
void FillQueries(const AccessTreeBuilder& builder, const TacRecordView& view, TSQLSubSelectStatement& statement) {
    builder.MakeSubQueryExpressions(view.Sub(Rule::Chain), statement);
    // The clause's record is opened only when the query has an ORDER BY; otherwise the statement
    // keeps the OrderBy it was created with.
    if (view.Taken(Rule::OrderBy))
        statement.OrderBy.Reset(builder.MakeOrderByClause(view.Construct(Rule::OrderBy).Sub(Rule::Clause)));
}

} // namespace

// The closing ';' leaves nothing in the tree.
TastPtr<TSQLSelectStatement> AccessTreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    FillQueries<G::SelectStatement>(*this, view, *statement);
    return statement;
}

TastPtr<TSQLSubSelectStatement> AccessTreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    return Descend([&] {
        TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
        FillQueries<G::SubSelectStatement>(*this, view, *statement);
        return statement;
    });
}

TastPtr<TSQLSubQuerySelectExpression> AccessTreeBuilder::MakeSubQuerySelectExpression(const TacRecordView& view) const {
    using R = G::SubQuerySelectExpression;
    // The block has to exist before INTO is read, since the target is stored in the block's own
    // extender.
    TastPtr<TSQLSubQuerySelectExpression> block = TacSelectTreeBuilder::MakeSubQuerySelectExpression(view);
    const TacRecordView into = view.Construct(R::IntoPart);
    if (into.Decision() == R::Into)
        ExtenderOf<access::TAccessSubQuerySelectExpressionExtender>(*block).IntoTarget.Reset(
            MakeQualifiedName(into.Sub(R::Target).Sub(G::IntoClause::Target)));
    return block;
}

// DISTINCTROW beside the shared modes; TOP takes any expression as its row count.
void AccessTreeBuilder::MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const {
    using R = G::SelectClause;
    // Runs first, so that the DISTINCTROW mode set below is the one that stays.
    TacSelectTreeBuilder::MakeSelectClause(view, block);
    if (view.Branch(R::Mode) == R::DistinctRow) block.SelectMode.Reset(New<TSQLSubQuerySelectModeDistinctRow>());
    if (!view.Taken(R::Top)) return;
    const TacRecordView top = view.Construct(R::Top);
    // TOP 10 PERCENT makes the percent node and TOP 10 the plain one; both are held through the
    // same base pointer, so the count 10 is set in one place.
    TastPtr<TSQLSubQueryTopRows> rows =
        top.Branch(R::Unit) == R::Percent ? New<TSQLSubQueryTopPercent>() : New<TSQLSubQueryTopRows>();
    rows->RowCount.Reset(MakeExpression(top.Sub(R::Count)));
    ExtenderOf<access::TAccessSubQuerySelectExpressionExtender>(block).Top.Reset(std::move(rows));
}

TastPtr<TSQLSelectItem> AccessTreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    // The callback gives the shared select-item code the Access alias rule, under which a string
    // may be the name.
    return SelectItem(
        view, [&](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasExpressionAlias(name, alias); });
}

// A string may name a select item; it keeps its quotes as written.
void AccessTreeBuilder::MakeAliasExpressionAlias(const TacRecordView& view, TSQLAliasExpression& alias) const {
    using R = G::AliasExpressionAlias;
    // Total becomes an identifier, 'Total' a string token.
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::Word)
        alias.AliasName.Reset(MakeIdentifier(form.Sub(R::Name)));
    else
        alias.AliasName.Reset(MakeTokenString(form.Sub(R::Name)));
}

} // namespace velmar
