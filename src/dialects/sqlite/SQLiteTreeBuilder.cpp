#include "dialects/sqlite/SQLiteTreeBuilder.h"

#include "dialects/sqlite/SQLiteCollate.h"
#include "dialects/sqlite/SQLiteExtenders.h"
#include "rtl/Exception.h"
#include "rtl/StrToNumber.h"
#include "rtl/Unicode.h"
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

namespace {

// The extender the SQLite provider gives the node; its absence means the node was made under another
// provider, which the SQLite builders are never run with.
template <class Extender>
Extender& SQLiteExtender(TastNode& node) {
    if (!node.Extender)
        throw EInvalidOperation("The node " + std::string(node.ClassType().Name) + " has no SQLite extender");
    return NodeCast<Extender>(*node.Extender);
}

std::int32_t LimitNumber(std::u16string_view text) { return StrToInt(Utf16ToUtf8(text)); }

} // namespace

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
    TSQLtSubSelectStatementExtender& extender = SQLiteExtender<TSQLtSubSelectStatementExtender>(statement);
    MakeSubQueryExpressions(view.Sub(0), statement);
    if (view.Taken(1)) statement.OrderBy.Reset(MakeOrderByClause(view.Construct(1).Sub(0)));
    if (view.Taken(2)) extender.Limit.Reset(MakeLimit(view.Construct(2).Sub(0)));
}

// Each query after the first carries the set operator before it, in its fixed spelling.
void SQLiteTreeBuilder::MakeSubQueryExpressions(const TacRecordView& view, TSQLSubQueryExpressions& chain) const {
    chain.Add(MakeSubQueryExpression(view.Sub(0)));
    for (int round = 1; round <= view.Rounds(1); ++round) {
        const TacRecordView next = view.Round(1, round);
        const TacRecordView op = next.Construct(2);
        TastPtr<TSQLSubQueryExpression> query = MakeSubQueryExpression(next.Sub(1));
        switch (op.Decision()) {
        case 0: query->OperatorText = u"Union"; break;
        case 1: query->OperatorText = u"Except"; break;
        default: query->OperatorText = u"Intersect"; break;
        }
        query->All = op.Decision() == 0 && op.Taken(3);
        chain.Add(std::move(query));
    }
}

TastPtr<TSQLSubQueryExpression> SQLiteTreeBuilder::MakeSubQueryExpression(const TacRecordView& view) const {
    return MakeSubQuerySelectExpression(view.Sub(0));
}

TastPtr<TSQLSubQuerySelectExpression> SQLiteTreeBuilder::MakeSubQuerySelectExpression(const TacRecordView& view) const {
    TastPtr<TSQLSubQuerySelectExpression> block = New<TSQLSubQuerySelectExpression>();
    MakeSelectClause(view.Sub(0), *block);
    if (view.Taken(1)) block->FromClause.Reset(MakeFromClause(view.Construct(1).Sub(0)));
    if (view.Taken(2)) block->Where.Reset(MakeSearchCondition(view.Construct(2).Sub(1)));
    if (view.Taken(3)) block->GroupBy.Reset(MakeGroupByList(view.Construct(3).Sub(0)));
    if (view.Taken(4)) block->Having.Reset(MakeSearchCondition(view.Construct(4).Sub(1)));
    return block;
}

void SQLiteTreeBuilder::MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const {
    switch (view.Branch(1)) {
    case 1: block.SelectMode.Reset(New<TSQLSubQuerySelectModeAll>()); break;
    case 2: block.SelectMode.Reset(New<TSQLSubQuerySelectModeDistinct>()); break;
    default: break;
    }
    block.SelectItems.Reset(MakeSelectItems(view.Sub(2)));
}

TastPtr<TSQLSelectItems> SQLiteTreeBuilder::MakeSelectItems(const TacRecordView& view) const {
    return ListOf<TSQLSelectItems>(view, [&](const TacRecordView& item) { return MakeSelectItem(item); });
}

TastPtr<TSQLSelectItem> SQLiteTreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0: return New<TSQLSelectItemAllColumns>();
    case 1: {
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
            MakeAliasExpressionAlias(aliasPart.Sub(1), *alias);
            item->Alias.Reset(std::move(alias));
        }
        return item;
    }
    }
}

void SQLiteTreeBuilder::MakeAliasExpressionAlias(const TacRecordView& view, TSQLAliasExpression& alias) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0)
        alias.AliasName.Reset(MakeIdentifier(branch.Sub(0)));
    else
        alias.AliasName.Reset(MakeTokenString(branch.Sub(0)));
}

TastPtr<TSQLGroupByList> SQLiteTreeBuilder::MakeGroupByList(const TacRecordView& view) const {
    return ListOf<TSQLGroupByList>(view, [&](const TacRecordView& item) { return MakeExpression(item); });
}

TastPtr<TSQLOrderByClause> SQLiteTreeBuilder::MakeOrderByClause(const TacRecordView& view) const {
    return ListOf<TSQLOrderByClause>(view, [&](const TacRecordView& item) { return MakeOrderByItem(item); });
}

TastPtr<TSQLOrderByItem> SQLiteTreeBuilder::MakeOrderByItem(const TacRecordView& view) const {
    TastPtr<TSQLOrderByItem> item = New<TSQLOrderByItem>();
    TSQLOrderByItemExtender& extender = SQLiteExtender<TSQLOrderByItemExtender>(*item);
    item->Expression.Reset(MakeExpression(view.Sub(0)));
    if (view.Taken(1)) {
        TastPtr<TSQLiteCollate> collate = New<TSQLiteCollate>();
        collate->CollationName.Reset(MakeIdentifier(view.Construct(1).Sub(1)));
        extender.Collate.Reset(std::move(collate));
    }
    item->Descending = view.Taken(2) && view.Construct(2).Branch(3) == 1;
    return item;
}

TastPtr<TSQLLimit> SQLiteTreeBuilder::MakeLimit(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0: {
        TastPtr<TSQLLimitOffset> limit = New<TSQLLimitOffset>();
        limit->RowCount = LimitNumber(branch.Text(0));
        limit->Offset = LimitNumber(branch.Text(2));
        return limit;
    }
    case 1: {
        TastPtr<TSQLOffsetLimit> limit = New<TSQLOffsetLimit>();
        limit->Offset = LimitNumber(branch.Text(0));
        limit->RowCount = LimitNumber(branch.Text(2));
        return limit;
    }
    default: {
        TastPtr<TSQLLimit> limit = New<TSQLLimit>();
        limit->RowCount = LimitNumber(branch.Text(0));
        return limit;
    }
    }
}

TastPtr<TSQLFromClause> SQLiteTreeBuilder::MakeFromClause(const TacRecordView& view) const {
    TastPtr<TSQLFromClause> clause = New<TSQLFromClause>();
    if (view.Taken(1)) MakeFromGroup(view.Construct(1).Sub(0), *clause);
    return clause;
}

void SQLiteTreeBuilder::MakeFromGroup(const TacRecordView& view, TSQLFromGroup& group) const {
    CallWithStackRoom([&] {
        group.Add(MakeFromObject(view.Sub(0)));
        for (int round = 1; round <= view.Rounds(1); ++round) group.Add(MakeJoin(view.Round(1, round).Sub(0)));
    });
}

TastPtr<TSQLFromSource> SQLiteTreeBuilder::MakeFromObject(const TacRecordView& view) const {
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
        function->Arguments.Reset(MakeFunctionArguments(branch.Sub(2)));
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

// INNER JOIN and a bare JOIN make the same node.
TastPtr<TSQLFromSource> SQLiteTreeBuilder::MakeJoin(const TacRecordView& view) const {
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
    source->JoinKind.Reset(std::move(kind));
    source->JoinCondition.Reset(MakeSearchCondition(branch.Sub(4)));
    return source;
}

TastPtr<TSQLAliasObjectAlias> SQLiteTreeBuilder::MakeAliasObjectAlias(const TacRecordView& view) const {
    TastPtr<TSQLAliasObjectAlias> alias = New<TSQLAliasObjectAlias>();
    alias->AsWritten = view.Taken(1);
    alias->AliasName.Reset(MakeIdentifier(view.Sub(1)));
    return alias;
}

TastPtr<TSQLDatabaseObject> SQLiteTreeBuilder::MakeDatabaseObject(const TacRecordView& view) const {
    return DottedName<TSQLDatabaseObject>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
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
    return NewToken<TastTokenString>(Context(), std::u16string(view.Text(0)));
}

} // namespace velmar
