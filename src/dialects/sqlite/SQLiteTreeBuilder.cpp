#include "dialects/sqlite/SQLiteTreeBuilder.h"

#include "dialects/sqlite/SQLiteCollate.h"
#include "dialects/sqlite/SQLiteExtenders.h"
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

TastPtr<TSQLSelectStatement> SQLiteTreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    FillStatement(view, *statement);
    return statement;
}

TastPtr<TSQLSubSelectStatement> SQLiteTreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    return Descend([&] {
        TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
        FillStatement(view, *statement);
        return statement;
    });
}

void SQLiteTreeBuilder::FillStatement(const TacRecordView& view, TSQLSubSelectStatement& statement) const {
    TSQLtSubSelectStatementExtender& extender = ExtenderOf<TSQLtSubSelectStatementExtender>(statement);
    MakeSubQueryExpressions(view.Sub(0), statement);
    if (view.Taken(1)) statement.OrderBy.Reset(MakeOrderByClause(view.Construct(1).Sub(0)));
    if (view.Taken(2)) extender.Limit.Reset(MakeLimit(view.Construct(2).Sub(0)));
}

TastPtr<TSQLSubQueryExpression> SQLiteTreeBuilder::MakeSubQueryExpression(const TacRecordView& view) const {
    return MakeSubQuerySelectExpression(view.Sub(0));
}

TastPtr<TSQLSelectItem> SQLiteTreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    return SelectItem(
        view, [&](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasExpressionAlias(name, alias); });
}

void SQLiteTreeBuilder::MakeAliasExpressionAlias(const TacRecordView& view, TSQLAliasExpression& alias) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0)
        alias.AliasName.Reset(MakeIdentifier(branch.Sub(0)));
    else
        alias.AliasName.Reset(MakeTokenString(branch.Sub(0)));
}

TastPtr<TSQLOrderByItem> SQLiteTreeBuilder::MakeOrderByItem(const TacRecordView& view) const {
    TastPtr<TSQLOrderByItem> item = New<TSQLOrderByItem>();
    TSQLOrderByItemExtender& extender = ExtenderOf<TSQLOrderByItemExtender>(*item);
    item->Expression.Reset(MakeExpression(view.Sub(0)));
    if (view.Taken(1)) {
        TastPtr<TSQLiteCollate> collate = New<TSQLiteCollate>();
        collate->CollationName.Reset(MakeIdentifier(view.Construct(1).Sub(1)));
        extender.Collate.Reset(std::move(collate));
    }
    item->Descending = view.Taken(2) && view.Construct(2).Branch(3) == 1;
    return item;
}

TastPtr<TastTokenIdentifier> SQLiteTreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 1: return Identifier(branch.Token(0), true, u"[", u"]");
    case 2: return Identifier(branch.Token(0), true, u"\"", u"\"");
    case 3: return Identifier(MakeNonReservedWord(branch.Sub(0)), false, u"", u"");
    default: return Identifier(branch.Token(0), false, u"", u"");
    }
}

const TacToken& SQLiteTreeBuilder::MakeNonReservedWord(const TacRecordView& view) const { return FirstToken(view); }

TastPtr<TastTokenString> SQLiteTreeBuilder::MakeTokenString(const TacRecordView& view) const {
    return TokenWithText<TastTokenString>(view, 0);
}

} // namespace velmar
