/*
 * Builds the tree nodes for SQLite statements, sub-queries, VALUES rows, select items, ORDER BY
 * items and names from the parser's records. Each builder gets a view of one record, reads its
 * parts by the names in grammar::sqlite and passes nested parts on to the next builder. LIMIT and
 * COLLATE are stored in extenders attached to the nodes, so the nodes must be made under a
 * provider that registers those extenders.
 */
#include "dialects/sqlite/SQLiteTreeBuilder.h"

#include "dialects/sqlite/GrammarNames.h"
#include "dialects/sqlite/SQLiteCollate.h"
#include "dialects/sqlite/SQLiteExtenders.h"
#include "dialects/sqlite/SQLiteValues.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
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

using G = grammar::sqlite;

namespace {

// The statement and the sub-query, each read by the names of its own rule, fill their chain, ORDER BY and LIMIT
// alike.
template <class Rule>
void FillStatement(const SQLiteTreeBuilder& builder, const TacRecordView& view, TSQLSubSelectStatement& statement) {
    // A TSQLSelectStatement arrives here through its base class, so the extender registered for
    // TSQLSubSelectStatement has to be found for both.
    TSQLtSubSelectStatementExtender& extender =
        SQLiteTreeBuilder::ExtenderOf<TSQLtSubSelectStatementExtender>(statement);
    builder.MakeSubQueryExpressions(view.Sub(Rule::Chain), statement);
    // An optional part may be constructed only after Taken confirms it; otherwise the member is
    // left untouched.
    if (view.Taken(Rule::OrderBy))
        statement.OrderBy.Reset(builder.MakeOrderByClause(view.Construct(Rule::OrderBy).Sub(Rule::Clause)));
    if (view.Taken(Rule::Limit)) extender.Limit.Reset(builder.MakeLimit(view.Construct(Rule::Limit).Sub(Rule::Clause)));
}

} // namespace

TastPtr<TSQLSelectStatement> SQLiteTreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    FillStatement<G::SelectStatement>(*this, view, *statement);
    return statement;
}

TastPtr<TSQLSubSelectStatement> SQLiteTreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    // Sub-queries can contain further sub-queries, so the recursion goes through Descend here,
    // unlike in the outermost statement.
    return Descend([&] {
        TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
        FillStatement<G::SubSelectStatement>(*this, view, *statement);
        return statement;
    });
}

TastPtr<TSQLSubQueryExpression> SQLiteTreeBuilder::MakeSubQueryExpression(const TacRecordView& view) const {
    using R = G::SubQueryExpression;
    const TacRecordView form = view.Construct(R::Form);
    // A SELECT block is left to the shared builder; the other form is VALUES.
    if (form.Decision() == R::Block) return MakeSubQuerySelectExpression(form.Sub(R::Select));
    TastPtr<TSQLiteValues> values = New<TSQLiteValues>();
    values->Rows.Reset(New<TastNodeWithList>());
    values->Rows->Add(MakeValuesRow(form.Sub(R::Row)));
    // The first row stands apart from the repeated part, and rounds count from 1: VALUES (1), (2),
    // (3) adds one row above and two here.
    for (int round = 1; round <= form.Rounds(R::MoreRows); ++round)
        values->Rows->Add(MakeValuesRow(form.Round(R::MoreRows, round).Sub(R::Row)));
    return values;
}

TastPtr<TSQLExpressionsList> SQLiteTreeBuilder::MakeValuesRow(const TacRecordView& view) const {
    return MakeExpressionsList(view.Sub(G::ValuesRow::Values));
}

TastPtr<TSQLSelectItem> SQLiteTreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    return SelectItem(
        view, [&](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasExpressionAlias(name, alias); });
}

void SQLiteTreeBuilder::MakeAliasExpressionAlias(const TacRecordView& view, TSQLAliasExpression& alias) const {
    using R = G::AliasExpressionAlias;
    const TacRecordView form = view.Construct(R::Form);
    // SQLite also takes a string literal as an alias, as in select a 'total'; that one is kept as
    // a string token, not as an identifier.
    if (form.Decision() == R::Word)
        alias.AliasName.Reset(MakeIdentifier(form.Sub(R::Name)));
    else
        alias.AliasName.Reset(MakeTokenString(form.Sub(R::Name)));
}

TastPtr<TSQLOrderByItem> SQLiteTreeBuilder::MakeOrderByItem(const TacRecordView& view) const {
    TastPtr<TSQLOrderByItem> item = New<TSQLOrderByItem>();
    TSQLOrderByItemExtender& extender = ExtenderOf<TSQLOrderByItemExtender>(*item);
    using R = G::OrderByItem;
    item->Expression.Reset(MakeExpression(view.Sub(R::Value)));
    if (view.Taken(R::Collate)) {
        TastPtr<TSQLiteCollate> collate = New<TSQLiteCollate>();
        collate->CollationName.Reset(MakeIdentifier(view.Construct(R::Collate).Sub(R::Collation)));
        extender.Collate.Reset(std::move(collate));
    }
    // Ascending covers both ASC and no direction, so the tree does not keep a written ASC. Taken
    // has to be tested before the branch is read.
    item->Descending = view.Taken(R::Direction) && view.Construct(R::Direction).Branch(R::Order) == R::Desc;
    return item;
}

TastPtr<TastTokenIdentifier> SQLiteTreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    using R = G::Identifier;
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    case R::Bracketed: return BracketedIdentifier(form.Token(R::Name));
    case R::Quoted: return DoubleQuotedIdentifier(form.Token(R::Name));
    // The quotes are stored with the name, so it can be told apart from the unquoted forms below,
    // which carry empty ones.
    case R::Backquoted: return Identifier(form.Token(R::Name), true, u"`", u"`");
    case R::NonReserved: return Identifier(MakeNonReservedWord(form.Sub(R::Name)), false, u"", u"");
    default: return Identifier(form.Token(R::Name), false, u"", u"");
    }
}

// A non-reserved word is a single token, so the record's first token is the whole name.
const TacToken& SQLiteTreeBuilder::MakeNonReservedWord(const TacRecordView& view) const { return FirstToken(view); }

TastPtr<TastTokenString> SQLiteTreeBuilder::MakeTokenString(const TacRecordView& view) const {
    return TokenWithText<TastTokenString>(view, view.Token(G::TokenString::Text));
}

} // namespace velmar
