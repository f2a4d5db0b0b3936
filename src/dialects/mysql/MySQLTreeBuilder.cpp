#include "dialects/mysql/MySQLTreeBuilder.h"

#include "dialects/mysql/MySQLExtenders.h"
#include "dialects/mysql/MySQLSelectIntoFile.h"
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
#include "sql/tree/Token.h"

namespace velmar {

TastPtr<TSQLSelectStatement> MySQLTreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    MakeSubQueryExpressions(view.Sub(0), *statement);
    return statement;
}

TastPtr<TSQLSubSelectStatement> MySQLTreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    return Descend([&] {
        TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
        MakeSubQueryExpressions(view.Sub(0), *statement);
        return statement;
    });
}

void MySQLTreeBuilder::SetOperator(const TacRecordView& round, TSQLSubQueryExpression& query) const {
    query.OperatorText = std::u16string(round.Text(0));
    query.All = round.Taken(2);
}

// ORDER BY, LIMIT, PROCEDURE and the lock mode follow the common clauses of each block.
TastPtr<TSQLSubQuerySelectExpression> MySQLTreeBuilder::MakeSubQuerySelectExpression(const TacRecordView& view) const {
    TastPtr<TSQLSubQuerySelectExpression> block = TacSelectTreeBuilder::MakeSubQuerySelectExpression(view);
    TMYSQLSubQuerySelectExpressionExtender& extender = ExtenderOf<TMYSQLSubQuerySelectExpressionExtender>(*block);
    if (view.Taken(5)) block->OrderBy.Reset(MakeOrderByClause(view.Construct(5).Sub(0)));
    if (view.Taken(6)) extender.LimitClause.Reset(MakeLimit(view.Construct(6).Sub(0)));
    if (view.Taken(7)) extender.ProcedureClause.Reset(MakeProcedureClause(view.Construct(7).Sub(0)));
    if (view.Taken(8)) MakeLockMode(view.Construct(8).Sub(0), extender);
    return block;
}

// The options may be written in any order and more than once; each sets its bit.
void MySQLTreeBuilder::MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const {
    TMYSQLSubQuerySelectExpressionExtender& extender = ExtenderOf<TMYSQLSubQuerySelectExpressionExtender>(block);
    switch (view.Branch(1)) {
    case 0: block.SelectMode.Reset(New<TSQLSubQuerySelectModeAll>()); break;
    case 1: block.SelectMode.Reset(New<TSQLSubQuerySelectModeDistinct>()); break;
    case 2: block.SelectMode.Reset(New<TSQLSubQuerySelectModeDistinctRow>()); break;
    default: break;
    }
    for (int round = 1; round <= view.Rounds(2); ++round)
        extender.SetOption(static_cast<TMYSQLSelectOption>(view.Round(2, round).Branch(3)), true);
    block.SelectItems.Reset(MakeSelectItems(view.Sub(3)));
    if (view.Taken(4)) extender.IntoClause.Reset(MakeIntoForm(view.Construct(4).Construct(5)));
}

// FIELDS and LINES may stand without any of their clauses; an absent clause stays null.
TastPtr<TMYSQLSelectIntoFile> MySQLTreeBuilder::MakeIntoForm(const TacRecordView& view) const {
    if (view.Decision() == 1) {
        TastPtr<TMYSQLSelectIntoDumpFile> dump = New<TMYSQLSelectIntoDumpFile>();
        dump->FileName.Reset(MakeStringLiteral(view.Sub(2)));
        return dump;
    }
    TastPtr<TMYSQLSelectIntoOutfile> out = New<TMYSQLSelectIntoOutfile>();
    out->FileName.Reset(MakeStringLiteral(view.Sub(2)));
    const auto clause = [&](const TacRecordView& part, int option, int at) -> TastPtr<TastTokenString> {
        if (!part.Taken(option)) return nullptr;
        return MakeStringLiteral(part.Construct(option).Sub(at));
    };
    if (view.Taken(6)) {
        const TacRecordView fields = view.Construct(6);
        out->FieldsTerminatedBy.Reset(clause(fields, 7, 2));
        out->FieldsEnclosedBy.Reset(clause(fields, 8, 3));
        out->Optionally = fields.Construct(8).Taken(9);
        out->FieldsEscapedBy.Reset(clause(fields, 10, 2));
    }
    if (view.Taken(11)) {
        const TacRecordView lines = view.Construct(11);
        out->LinesStartingBy.Reset(clause(lines, 12, 2));
        out->LinesTerminatedBy.Reset(clause(lines, 13, 2));
    }
    return out;
}

TastPtr<TSQLSelectItem> MySQLTreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    return SelectItem(view,
                      [&](const TacRecordView& name, TSQLAliasExpression& alias) { MakeExpressionAlias(name, alias); });
}

void MySQLTreeBuilder::MakeExpressionAlias(const TacRecordView& view, TSQLAliasExpression& alias) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0)
        alias.AliasName.Reset(MakeIdentifier(branch.Sub(0)));
    else
        alias.AliasName.Reset(MakeStringLiteral(branch.Sub(0)));
}

// The string keeps its quotes; an introducer before it and a COLLATE after it go to its extender.
TastPtr<TastTokenString> MySQLTreeBuilder::MakeStringLiteral(const TacRecordView& view) const {
    TastPtr<TastTokenString> string = NewToken<TastTokenString>(Context(), std::u16string(view.Text(1)));
    TMYSQLastTokenStringExtender& extender = ExtenderOf<TMYSQLastTokenStringExtender>(*string);
    if (view.Taken(1)) {
        const TacRecordView word = view.Construct(1).Sub(0).Construct(1);
        extender.CharsetIntroducer.Reset(word.Decision() == 0 ? Identifier(word.Token(0), false, u"", u"")
                                                              : MakeIdentifier(word.Sub(0)));
    }
    if (view.Taken(2)) extender.Collation.Reset(MakeIdentifier(view.Construct(2).Sub(1)));
    return string;
}

TastPtr<TSQLGroupByList> MySQLTreeBuilder::MakeGroupByList(const TacRecordView& view) const {
    TastPtr<TSQLGroupByList> list = TacSelectTreeBuilder::MakeGroupByList(view);
    ExtenderOf<TMYSQLGroupByListExtender>(*list).WithRollup = view.Taken(2);
    return list;
}

TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeProcedureClause(const TacRecordView& view) const {
    return MakeFunctionCall(view.Sub(1));
}

void MySQLTreeBuilder::MakeLockMode(const TacRecordView& view, TMYSQLSubQuerySelectExpressionExtender& extender) const {
    extender.LockMode = view.Branch(1) == 0 ? TMYSQLLockMode::ForUpdate : TMYSQLLockMode::LockInShareMode;
}

TastPtr<TSQLFromSource> MySQLTreeBuilder::MakeJoin(const TacRecordView& view) const {
    TastPtr<TSQLFromSource> source = TacSelectTreeBuilder::MakeJoin(view);
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 2 && branch.Branch(2) == 1)
        NodeCast<TSQLJoinKindInner>(*source->JoinKind).InnerWritten = false;
    return source;
}

// At most two parts, the database first; its part may be left empty (.t).
TastPtr<TSQLDatabaseObject> MySQLTreeBuilder::MakeDatabaseObject(const TacRecordView& view) const {
    TastPtr<TSQLDatabaseObject> name = New<TSQLDatabaseObject>();
    if (view.Taken(1)) InsertQualifier(*name, view.Construct(1).Construct(2));
    name->InsertToken(0, MakeIdentifier(view.Sub(1)));
    return name;
}

void MySQLTreeBuilder::InsertQualifier(TastTokenList& name, const TacRecordView& part) const {
    if (part.Decision() == 0)
        name.InsertToken(0, MakeIdentifier(part.Sub(0)));
    else
        name.InsertIdentifier(0, u"", false, 2);
}

// A backquoted name loses its quotes and is case-sensitive; so is a double-quoted one of the ANSI scanner.
// The other scanner gives the quoted kind only to a placeholder word without quotes, kept as it stands.
TastPtr<TastTokenIdentifier> MySQLTreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 1: return Identifier(branch.Token(0), true, u"`", u"`");
    case 2: {
        const TacToken& token = branch.Token(0);
        if (token.Text.starts_with(u'"')) return Identifier(token, true, u"\"", u"\"");
        return Identifier(token, true, u"", u"");
    }
    case 3: return Identifier(FirstToken(branch.Sub(0)), false, u"", u"");
    default: return Identifier(branch.Token(0), false, u"", u"");
    }
}

} // namespace velmar
