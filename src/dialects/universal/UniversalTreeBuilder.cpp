/*
 * Turns the parser's records into nodes of the common SQL tree for statements, select items,
 * aliases, arguments and names. Each builder receives a view of one record, asks it which
 * alternative was read or whether an optional part was taken, and passes the views of inner parts
 * to the builder for them. Names and aliases end in MakeIdentifier or MakeTokenString, which work
 * on tokens. The labels under G must belong to the rule whose record the view shows, as each rule
 * has its own set.
 */
#include "dialects/universal/UniversalTreeBuilder.h"

#include "dialects/universal/GrammarNames.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

using G = grammar::universal;

namespace {

// The statement and the sub-query, each read by the names of its own rule, fill their chain and take their ORDER BY
// alike.
template <class Rule, class Statement>
void FillStatement(const UniversalTreeBuilder& builder, const TacRecordView& view, Statement& statement) {
    // The chain fills the statement in place. OrderBy stays unset when the text has no such
    // clause, so readers of the tree must expect it empty.
    builder.MakeSubQueryExpressions(view.Sub(Rule::Chain), statement);
    if (view.Taken(Rule::OrderBy))
        statement.OrderBy.Reset(builder.MakeOrderByClause(view.Construct(Rule::OrderBy).Sub(Rule::Clause)));
}

} // namespace

TastPtr<TSQLSelectStatement> UniversalTreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    FillStatement<G::SelectStatement>(*this, view, *statement);
    return statement;
}

// The operator is the first token of its round, and ALL is kept as a flag: "union all" gives the
// text "union" with All set.
void UniversalTreeBuilder::SetOperator(const TacRecordView& round, TSQLSubQueryExpression& query) const {
    query.OperatorText = FirstToken(round).Text;
    query.All = round.Taken(G::SubQueryExpressions::All);
}

TastPtr<TSQLSubSelectStatement> UniversalTreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
    FillStatement<G::SubSelectStatement>(*this, view, *statement);
    return statement;
}

// Tells four forms apart: a star, a table with a star, "alias = value", and a value with an
// optional alias. The first two return early because they carry neither expression nor alias.
TastPtr<TSQLSelectItem> UniversalTreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    using R = G::SelectItem;
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::Star) return New<TSQLSelectItemAllColumns>();
    if (form.Decision() == R::TableStar) {
        TastPtr<TSQLSelectItemAllTableColumns> item = New<TSQLSelectItemAllTableColumns>();
        item->Table.Reset(MakeDatabaseObject(form.Sub(R::Table)));
        return item;
    }
    TastPtr<TSQLSelectItemExpression> item = New<TSQLSelectItemExpression>();
    // For "total = a + b" the left side becomes the alias and the right side the expression. The
    // separate alias class records that the name was written in front with an equals sign.
    if (form.Decision() == R::Assignment) {
        TastPtr<TSQLAliasEqualsExpression> alias = New<TSQLAliasEqualsExpression>();
        MakeAliasExpression(form.Sub(R::AssignedAlias), *alias);
        item->Expression.Reset(MakeExpression(form.Sub(R::AssignedValue)));
        item->Alias.Reset(std::move(alias));
        return item;
    }
    item->Expression.Reset(MakeExpression(form.Sub(R::Value)));
    if (form.Taken(R::Aliased)) {
        const TacRecordView aliasPart = form.Construct(R::Aliased);
        TastPtr<TSQLAliasExpressionAlias> alias = New<TSQLAliasExpressionAlias>();
        // Remembers whether AS stood in the text, so "a AS b" and "a b" stay distinguishable in
        // the tree.
        alias->AsWritten = aliasPart.Taken(R::As);
        MakeAliasExpression(aliasPart.Sub(R::Alias), *alias);
        item->Alias.Reset(std::move(alias));
    }
    return item;
}

// Fills an alias node that the caller created, since the caller knows which of the two alias
// classes fits. A word goes through MakeIdentifier; the other form is a string token used as the
// name.
void UniversalTreeBuilder::MakeAliasExpression(const TacRecordView& view, TSQLAliasExpression& alias) const {
    using R = G::AliasExpression;
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::Word)
        alias.AliasName.Reset(MakeIdentifier(form.Sub(R::Name)));
    else
        alias.AliasName.Reset(MakeTokenString(form.Sub(R::Name)));
}

// Satisfies the base builder's hook with the argument rule of this grammar, so both entry points
// give the same list.
TastPtr<TSQLExpressionsList> UniversalTreeBuilder::MakeArgumentList(const TacRecordView& view) const {
    return MakeFunctionArguments(view);
}

// Empty brackets give an empty list; only the first argument may be a condition.
TastPtr<TSQLExpressionsList> UniversalTreeBuilder::MakeFunctionArguments(const TacRecordView& view) const {
    using R = G::FunctionArguments;
    TastPtr<TSQLExpressionsList> list = New<TSQLExpressionsList>();
    // Has to come before Construct, because without arguments there is no Items part to look into.
    if (!view.Taken(R::Items)) return list;
    const TacRecordView arguments = view.Construct(R::Items);
    const TacRecordView first = arguments.Construct(R::First);
    list->Add(first.Decision() == R::Value ? MakeExpression(first.Sub(R::Argument))
                                           : MakeSearchCondition(first.Sub(R::Argument)));
    // Rounds count from 1 and leave out the first argument: f(a, b, c) has a under First, then b
    // in round 1 and c in round 2.
    for (int round = 1; round <= arguments.Rounds(R::More); ++round)
        list->Add(MakeExpression(arguments.Round(R::More, round).Sub(R::Next)));
    return list;
}

// A delimited name loses its delimiters, reads a doubled closing one as one and is case-sensitive.
TastPtr<TastTokenIdentifier> UniversalTreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    using R = G::Identifier;
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    // With these delimiters [a]]b] becomes the name a]b. The pair given must match the token kind
    // read by the scanner.
    case R::Bracketed: return Identifier(form.Token(R::Name), true, u"[", u"]");
    case R::Quoted: return Identifier(form.Token(R::Name), true, u"\"", u"\"");
    case R::Backquoted: return Identifier(form.Token(R::Name), true, u"`", u"`");
    // A keyword used as a name sits one production deeper, so its token is fetched through
    // MakeKeywordIdentifier and then treated like a plain name.
    case R::Keyword: return Identifier(MakeKeywordIdentifier(form.Sub(R::Name)), false, u"", u"");
    default: return Identifier(form.Token(R::Name), false, u"", u"");
    }
}

TastPtr<TastTokenString> UniversalTreeBuilder::MakeTokenString(const TacRecordView& view) const {
    return TokenWithText<TastTokenString>(view, view.Token(G::TokenString::Text));
}

// Returns a reference to the token itself and not a copy, so it must not be kept longer than the
// tokens behind the view.
const TacToken& UniversalTreeBuilder::MakeKeywordIdentifier(const TacRecordView& view) const {
    return FirstToken(view);
}

} // namespace velmar
