#include "dialects/postgresql/PGSQLTreeBuilder.h"

#include "dialects/postgresql/PGSQLExtenders.h"
#include "rtl/StrToNumber.h"
#include "rtl/Unicode.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/Limit.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

namespace {

std::int32_t Count(std::u16string_view text) { return StrToInt(Utf16ToUtf8(text)); }

} // namespace

TastPtr<TSQLSelectStatement> PGSQLTreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    FillStatement(view, *statement);
    return statement;
}

TastPtr<TSQLSubSelectStatement> PGSQLTreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    return Descend([&] {
        TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
        FillStatement(view, *statement);
        return statement;
    });
}

void PGSQLTreeBuilder::FillStatement(const TacRecordView& view, TSQLSubSelectStatement& statement) const {
    TPgSQLSubSelectStatementExtender& extender = ExtenderOf<TPgSQLSubSelectStatementExtender>(statement);
    MakeSubQueryExpressions(view.Sub(0), statement);
    if (view.Taken(1)) statement.OrderBy.Reset(MakeOrderByClause(view.Construct(1).Sub(0)));
    if (view.Taken(2)) {
        TastPtr<TSQLLimit> limit = New<TSQLLimit>();
        limit->RowCount = Count(view.Construct(2).Sub(0).Text(1));
        extender.LimitClause.Reset(std::move(limit));
    }
    if (view.Taken(3)) {
        TastPtr<TSQLOffset> offset = New<TSQLOffset>();
        offset->Offset = Count(view.Construct(3).Sub(0).Text(1));
        extender.OffsetClause.Reset(std::move(offset));
    }
}

TastPtr<TSQLSubQuerySelectExpression> PGSQLTreeBuilder::MakeSubQuerySelectExpression(const TacRecordView& view) const {
    TastPtr<TSQLSubQuerySelectExpression> block = New<TSQLSubQuerySelectExpression>();
    MakeSelectClause(view.Sub(0), *block);
    if (view.Branch(1) == 0)
        ExtenderOf<TPgSQLSubQuerySelectExpressionExtender>(*block).IntoClause.Reset(
            MakeSelectIntoClause(view.Construct(1).Sub(0)));
    if (view.Taken(2)) block->FromClause.Reset(MakeFromClause(view.Construct(2).Sub(0)));
    if (view.Taken(3)) block->Where.Reset(MakeExpression(view.Construct(3).Sub(1)));
    if (view.Taken(4)) block->GroupBy.Reset(MakeGroupByList(view.Construct(4).Sub(0)));
    if (view.Taken(5)) block->Having.Reset(MakeExpression(view.Construct(5).Sub(1)));
    return block;
}

// TEMP is written back as TEMPORARY, and TABLE always.
TastPtr<TPgSQLSelectIntoClause> PGSQLTreeBuilder::MakeSelectIntoClause(const TacRecordView& view) const {
    TastPtr<TPgSQLSelectIntoClause> into = New<TPgSQLSelectIntoClause>();
    into->Temporary = view.Taken(1);
    into->TableName.Reset(MakeQualifiedName(view.Sub(3)));
    return into;
}

TastPtr<TSQLQualifiedName> PGSQLTreeBuilder::MakeQualifiedName(const TacRecordView& view) const {
    return DottedName<TSQLQualifiedName>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLSelectItem> PGSQLTreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    return SelectItem(view, [&](const TacRecordView& name, TSQLAliasExpression& alias) {
        alias.AliasName.Reset(MakeIdentifier(name.Sub(0)));
    });
}

TastPtr<TastTokenIdentifier> PGSQLTreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 1: return Identifier(branch.Token(0), true, u"\"", u"\"");
    case 2: return Identifier(FirstToken(branch.Sub(0)), false, u"", u"");
    default: return Identifier(branch.Token(0), false, u"", u"");
    }
}

} // namespace velmar
