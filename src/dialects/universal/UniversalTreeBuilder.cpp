#include "dialects/universal/UniversalTreeBuilder.h"

#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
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

void UniversalTreeBuilder::SetOperator(const TacRecordView& round, TSQLSubQueryExpression& query) const {
    query.OperatorText = FirstToken(round).Text;
    query.All = round.Taken(3);
}

TastPtr<TSQLSubSelectStatement> UniversalTreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
    FillStatement(*this, view, *statement);
    return statement;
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

TastPtr<TSQLExpressionsList> UniversalTreeBuilder::MakeArgumentList(const TacRecordView& view) const {
    return MakeFunctionArguments(view);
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
    return TokenWithText<TastTokenString>(view, 0);
}

const TacToken& UniversalTreeBuilder::MakeKeywordIdentifier(const TacRecordView& view) const {
    return FirstToken(view);
}

} // namespace velmar
