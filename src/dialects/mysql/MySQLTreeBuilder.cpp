/*
 * Turns the parse records of a MySQL SELECT into tree nodes, from the statement and its UNION
 * chain down to clauses, string literals and names. Each builder reads its record by grammar
 * labels: Taken tells whether an optional part was written, Branch or Decision which alternative
 * was chosen, and Construct and Sub lead further down. Clauses shared with other dialects are
 * built by TacSelectTreeBuilder, which works with the label table defined here. What only MySQL
 * has goes into an extender fetched from the finished node, so the node has to exist first.
 * Expressions and function calls are handed to the expression builders of the same class.
 */
#include "dialects/mysql/MySQLTreeBuilder.h"

#include "dialects/mysql/GrammarNames.h"
#include "dialects/mysql/MySQLExtenders.h"
#include "dialects/mysql/MySQLSelectIntoFile.h"
#include "sql/engine/SelectLabels.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/Limit.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"

namespace velmar {

namespace {

using G = grammar::mysql;

// The names of the shared builders: the join, the alias of a source, the argument list and CASE stand in the
// grammar under names of their own.
constexpr TacSelectLabels MySQLSelectLabels() {
    TacSelectLabels labels = SelectLabelsOf<G>();
    labels.Join = JoinLabelsOf<G::JoinedTable>();
    labels.AliasObjectAlias = AliasLabelsOf<G::ObjectAlias>();
    labels.ArgumentList.Items = G::ExpressionsList::Items;
    labels.ExpressionCaseFunction = {G::CaseExpression::Form, G::CaseExpression::ElseBranch,
                                     G::CaseExpression::Searched, G::CaseExpression::Else};
    return labels;
}

// Built by the compiler and alive as long as the program, so the constructor can pass it to the
// base whenever a builder is made, with no initialisation order to mind.
constexpr TacSelectLabels kMySQLSelectLabels = MySQLSelectLabels();

TMYSQLSelectOption SelectOptionOf(int branch) {
    switch (branch) {
    case G::SelectClause::HighPriority: return TMYSQLSelectOption::HighPriority;
    case G::SelectClause::StraightJoin: return TMYSQLSelectOption::StraightJoin;
    case G::SelectClause::SmallResult: return TMYSQLSelectOption::SmallResult;
    case G::SelectClause::BigResult: return TMYSQLSelectOption::BigResult;
    case G::SelectClause::BufferResult: return TMYSQLSelectOption::BufferResult;
    case G::SelectClause::Cache: return TMYSQLSelectOption::Cache;
    case G::SelectClause::NoCache: return TMYSQLSelectOption::NoCache;
    // Every branch without a case of its own ends here, so an option added to the grammar needs
    // its own case above, or it would be recorded as CalcFoundRows.
    default: return TMYSQLSelectOption::CalcFoundRows;
    }
}

} // namespace

MySQLTreeBuilder::MySQLTreeBuilder(TacBaseSQLContext& context) : TacSelectTreeBuilder(context, kMySQLSelectLabels) {}

TastPtr<TSQLSelectStatement> MySQLTreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    MakeSubQueryExpressions(view.Sub(G::SelectStatement::Chain), *statement);
    return statement;
}

TastPtr<TSQLSubSelectStatement> MySQLTreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    // The same filling as in MakeSelectStatement, but from this production's own Chain label and
    // inside Descend. Creating and filling both stay in the lambda, so that the queries nested in
    // this one are built within the call.
    return Descend([&] {
        TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
        MakeSubQueryExpressions(view.Sub(G::SubSelectStatement::Chain), *statement);
        return statement;
    });
}

void MySQLTreeBuilder::SetOperator(const TacRecordView& round, TSQLSubQueryExpression& query) const {
    // The word and the ALL after it are kept apart: "union all" gives the text "union" and All
    // true, while a plain "union" gives All false.
    query.OperatorText = std::u16string(round.Text(G::SubQueryExpressions::SetOperator));
    query.All = round.Taken(G::SubQueryExpressions::All);
}

// ORDER BY, LIMIT, PROCEDURE and the lock mode follow the common clauses of each block.
TastPtr<TSQLSubQuerySelectExpression> MySQLTreeBuilder::MakeSubQuerySelectExpression(const TacRecordView& view) const {
    TastPtr<TSQLSubQuerySelectExpression> block = TacSelectTreeBuilder::MakeSubQuerySelectExpression(view);
    TMYSQLSubQuerySelectExpressionExtender& extender = ExtenderOf<TMYSQLSubQuerySelectExpressionExtender>(*block);
    using P = G::SubQuerySelectExpression;
    // A clause that was not written is skipped and its field keeps the value the node was created
    // with. ORDER BY has a place in the common block, while the other three clauses go to the
    // extender.
    if (view.Taken(P::OrderBy)) block->OrderBy.Reset(MakeOrderByClause(view.Construct(P::OrderBy).Sub(P::Ordering)));
    if (view.Taken(P::RowLimit)) extender.LimitClause.Reset(MakeLimit(view.Construct(P::RowLimit).Sub(P::Rows)));
    if (view.Taken(P::Procedure))
        extender.ProcedureClause.Reset(MakeProcedureClause(view.Construct(P::Procedure).Sub(P::Call)));
    if (view.Taken(P::Lock)) MakeLockMode(view.Construct(P::Lock).Sub(P::Mode), extender);
    return block;
}

// The options may be written in any order and more than once; each sets its bit.
void MySQLTreeBuilder::MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const {
    TMYSQLSubQuerySelectExpressionExtender& extender = ExtenderOf<TMYSQLSubQuerySelectExpressionExtender>(block);
    using P = G::SelectClause;
    // With none of the three words written SelectMode is left unset, so an explicit ALL stays
    // distinguishable from a plain SELECT.
    switch (view.Branch(P::Mode)) {
    case P::All: block.SelectMode.Reset(New<TSQLSubQuerySelectModeAll>()); break;
    case P::Distinct: block.SelectMode.Reset(New<TSQLSubQuerySelectModeDistinct>()); break;
    case P::DistinctRow: block.SelectMode.Reset(New<TSQLSubQuerySelectModeDistinctRow>()); break;
    default: break;
    }
    // Rounds count from 1, so the last one is Rounds() itself, and without options the body does
    // not run. Only the set of options survives: HIGH_PRIORITY SQL_CACHE and SQL_CACHE
    // HIGH_PRIORITY give the same block.
    for (int round = 1; round <= view.Rounds(P::Options); ++round)
        extender.SetOption(SelectOptionOf(view.Round(P::Options, round).Branch(P::Option)), true);
    block.SelectItems.Reset(MakeSelectItems(view.Sub(P::Items)));
    if (view.Taken(P::Into)) extender.IntoClause.Reset(MakeIntoForm(view.Construct(P::Into).Construct(P::Target)));
}

// FIELDS and LINES may stand without any of their clauses; an absent clause stays null.
TastPtr<TMYSQLSelectIntoFile> MySQLTreeBuilder::MakeIntoForm(const TacRecordView& view) const {
    using P = G::SelectClause;
    // DUMPFILE carries nothing but its file name, so it returns early; the FIELDS and LINES parts
    // are read for OUTFILE alone.
    if (view.Decision() == P::Dumpfile) {
        TastPtr<TMYSQLSelectIntoDumpFile> dump = New<TMYSQLSelectIntoDumpFile>();
        dump->FileName.Reset(MakeStringLiteral(view.Sub(P::FileName)));
        return dump;
    }
    TastPtr<TMYSQLSelectIntoOutfile> out = New<TMYSQLSelectIntoOutfile>();
    out->FileName.Reset(MakeStringLiteral(view.Sub(P::FileName)));
    // Terminator names the string of both FIELDS TERMINATED BY and LINES TERMINATED BY. Looking it
    // up under the given part and option is what keeps the two apart.
    const auto clause = [&](const TacRecordView& part, TacConstructLabel option,
                            TacItemLabel string) -> TastPtr<TastTokenString> {
        if (!part.Taken(option)) return nullptr;
        return MakeStringLiteral(part.Construct(option).Sub(string));
    };
    if (view.Taken(P::Fields)) {
        const TacRecordView fields = view.Construct(P::Fields);
        out->FieldsTerminatedBy.Reset(clause(fields, P::FieldsTerminated, P::Terminator));
        out->FieldsEnclosedBy.Reset(clause(fields, P::FieldsEnclosed, P::Encloser));
        // OPTIONALLY is written inside the ENCLOSED BY option, so its flag is read from there and
        // not from FIELDS: OPTIONALLY ENCLOSED BY '"' sets both FieldsEnclosedBy and Optionally.
        out->Optionally = fields.Construct(P::FieldsEnclosed).Taken(P::Optionally);
        out->FieldsEscapedBy.Reset(clause(fields, P::FieldsEscaped, P::Escaper));
    }
    if (view.Taken(P::Lines)) {
        const TacRecordView lines = view.Construct(P::Lines);
        out->LinesStartingBy.Reset(clause(lines, P::LinesStarting, P::Starter));
        out->LinesTerminatedBy.Reset(clause(lines, P::LinesTerminated, P::Terminator));
    }
    return out;
}

TastPtr<TSQLSelectItem> MySQLTreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    // The shared helper builds the item and calls back for the alias, because a MySQL alias may
    // also be a string.
    return SelectItem(view,
                      [&](const TacRecordView& name, TSQLAliasExpression& alias) { MakeExpressionAlias(name, alias); });
}

void MySQLTreeBuilder::MakeExpressionAlias(const TacRecordView& view, TSQLAliasExpression& alias) const {
    using P = G::ExpressionAlias;
    const TacRecordView branch = view.Construct(P::Form);
    // The form written decides the kind of token: AS total gives an identifier, AS 'total' a
    // string token that still has its quotes.
    if (branch.Decision() == P::Named)
        alias.AliasName.Reset(MakeIdentifier(branch.Sub(P::Name)));
    else
        alias.AliasName.Reset(MakeStringLiteral(branch.Sub(P::Text)));
}

// The string keeps its quotes; an introducer before it and a COLLATE after it go to its extender.
TastPtr<TastTokenString> MySQLTreeBuilder::MakeStringLiteral(const TacRecordView& view) const {
    using P = G::StringLiteral;
    using I = G::StringIntroducer;
    TastPtr<TastTokenString> string = NewToken<TastTokenString>(Context(), std::u16string(view.Text(P::Text)));
    TMYSQLastTokenStringExtender& extender = ExtenderOf<TMYSQLastTokenStringExtender>(*string);
    if (view.Taken(P::Introduced)) {
        // In _utf8'abc' COLLATE utf8_bin the token's text is 'abc', while _utf8 and utf8_bin go to
        // the extender. The introducer is either a token directly in this record or a word with a
        // record of its own, whose first token is taken. It is stored without quotes, since a
        // quoted one would be a name.
        const TacRecordView word = view.Construct(P::Introduced).Sub(P::Introducer).Construct(I::Form);
        const TacToken& introducer =
            word.Decision() == I::Charset ? word.Token(I::Introducer) : FirstToken(word.Construct(I::Word));
        extender.CharsetIntroducer.Reset(Identifier(introducer, false, u"", u""));
    }
    if (view.Taken(P::Collate)) extender.Collation.Reset(MakeIdentifier(view.Construct(P::Collate).Sub(P::Collation)));
    return string;
}

TastPtr<TSQLGroupByList> MySQLTreeBuilder::MakeGroupByList(const TacRecordView& view) const {
    TastPtr<TSQLGroupByList> list = TacSelectTreeBuilder::MakeGroupByList(view);
    // Assigned whether or not the words were written, so a list without WITH ROLLUP gets an
    // explicit false.
    ExtenderOf<TMYSQLGroupByListExtender>(*list).WithRollup = view.Taken(G::GroupByList::Rollup);
    return list;
}

TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeProcedureClause(const TacRecordView& view) const {
    // The clause is read as an ordinary call, so PROCEDURE ANALYSE(10, 2000) follows the rules of
    // MakeFunctionCall for names and for a blank before the bracket.
    return MakeFunctionCall(view.Sub(G::ProcedureClause::Call));
}

void MySQLTreeBuilder::MakeLockMode(const TacRecordView& view, TMYSQLSubQuerySelectExpressionExtender& extender) const {
    // Whatever is not FOR UPDATE counts as LOCK IN SHARE MODE. The absence of a lock cannot be
    // expressed here, so the caller has to test for the clause first.
    extender.LockMode = view.Branch(G::LockMode::Mode) == G::LockMode::ForUpdate ? TMYSQLLockMode::ForUpdate
                                                                                 : TMYSQLLockMode::LockInShareMode;
}

// At most two parts, the database first; its part may be left empty (.t).
TastPtr<TSQLDatabaseObject> MySQLTreeBuilder::MakeDatabaseObject(const TacRecordView& view) const {
    using P = G::DatabaseObject;
    TastPtr<TSQLDatabaseObject> name = New<TSQLDatabaseObject>();
    if (view.Taken(P::Qualified)) {
        const TacRecordView part = view.Construct(P::Qualified).Construct(P::Qualifier);
        // An empty part is passed as a view without a record, which InsertQualifier recognises.
        InsertQualifier(*name, part.Decision() == P::Named ? part.Sub(P::Part) : TacRecordView());
    }
    // Parts are stored from right to left, so the name is inserted at 0 last and pushes the
    // database up: db.t goes from [db] to [t, db]. Inserting in the other order would swap table
    // and database.
    name->InsertToken(0, MakeIdentifier(view.Sub(P::Name)));
    return name;
}

void MySQLTreeBuilder::InsertQualifier(TastTokenList& name, const TacRecordView& identifier) const {
    // The empty identifier keeps its position, so .t has two parts and stays different from a
    // plain t. MakeObjectColumn relies on the same for .t.c.
    if (identifier)
        name.InsertToken(0, MakeIdentifier(identifier));
    else
        name.InsertIdentifier(0, u"", false, 2);
}

// A backquoted name loses its quotes and is case-sensitive; so is a double-quoted one of the ANSI scanner.
// The other scanner gives the quoted kind only to a placeholder word without quotes, kept as it stands.
TastPtr<TastTokenIdentifier> MySQLTreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    using P = G::Identifier;
    const TacRecordView branch = view.Construct(P::Kind);
    // The flag given to Identifier marks the name as case-sensitive, and the last two arguments
    // are the quotes around it. The expression builders also read that flag to tell a quoted name
    // from a bare word that may be the server's own function or type, so a quoted kind must pass
    // true.
    switch (branch.Decision()) {
    case P::Backquoted: return Identifier(branch.Token(P::Word), true, u"`", u"`");
    case P::Quoted: {
        const TacToken& token = branch.Token(P::Word);
        // Both scanners use this token kind, so the first character decides: "Ord" becomes the
        // name Ord, while a text without the quote has nothing to strip.
        if (token.Text.starts_with(u'"')) return Identifier(token, true, u"\"", u"\"");
        return Identifier(token, true, u"", u"");
    }
    // A keyword allowed as a name has a record of its own, hence the first token of that record
    // instead of a Word token in this one.
    case P::Keyword: return Identifier(FirstToken(branch.Sub(P::KeywordName)), false, u"", u"");
    default: return Identifier(branch.Token(P::Word), false, u"", u"");
    }
}

} // namespace velmar
