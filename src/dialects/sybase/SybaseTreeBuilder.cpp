/*
 * Turns the parser's records of a SELECT statement into tree nodes: the statement with its WITH,
 * ORDER BY and FOR parts, sub-queries, row limits, select items and FROM sources.
 * MakeSelectStatement and MakeSubSelectStatement both go through FillQueries, which hands the
 * query chain to the shared builder. The overrides below it deal with the Sybase forms and pass
 * other forms on to the shared code. Optional parts are tested with Taken before they are read,
 * and new nodes are handed to their parent through Reset. Sybase extras without a place in the
 * shared nodes go to the extenders that the syntax provider registers.
 */
#include "dialects/sybase/SybaseTreeBuilder.h"

#include "dialects/sybase/SybaseExtenders.h"
#include "dialects/sybase/SybaseScanner.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/JoinKinds.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQueryTopPart.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/WithClause.h"

namespace velmar {

using G = grammar::sybase;

namespace {

// The statement and the sub-query, each read by the names of its own rule, fill their chain and ORDER BY alike.
template <class Rule>
void FillQueries(const SybaseTreeBuilder& builder, const TacRecordView& view, TSQLSubSelectStatement& statement) {
    // The chain is read without a test because both rules require it, while ORDER BY is optional.
    // The ordering is stored on the statement, not on a single query, so it applies to the result
    // of the whole chain.
    builder.MakeSubQueryExpressions(view.Sub(Rule::Chain), statement);
    if (view.Taken(Rule::OrderBy))
        statement.OrderBy.Reset(builder.MakeOrderByClause(view.Construct(Rule::OrderBy).Sub(Rule::Clause)));
}

} // namespace

// OPTION hints steer the server's plan and the closing ';' ends the batch: neither is kept.
TastPtr<TSQLSelectStatement> SybaseTreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    using R = G::SelectStatement;
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    // Without a WITH part the member is left unset, so its absence can be told from a clause that
    // was read.
    if (view.Taken(R::WithPart)) statement->WithClause.Reset(MakeWithClause(view.Construct(R::WithPart).Sub(R::With)));
    // A FOR part is not analysed: its words are stored as written, in the statement's extender.
    // Sub-queries do not read one, which is why this stays outside FillQueries.
    FillQueries<R>(*this, view, *statement);
    if (view.Taken(R::ForPart))
        ExtenderOf<sybase::TSybaseSelectStatementExtender>(*statement)
            .ForClause.Reset(WordsAsWritten(view.Construct(R::ForPart).Sub(R::For), syComma));
    return statement;
}

TastPtr<TSQLWithClause> SybaseTreeBuilder::MakeWithClause(const TacRecordView& view) const {
    return ListOf<TSQLWithClause>(view, [&](const TacRecordView& item) {
        using R = G::WithClauseItem;
        // An item supplies a name and a query; the missing ColumnList label tells the shared
        // reader that this rule has no column names after the item's name.
        return WithClauseItem(item, {.Name = R::Name, .Query = R::Query, .ColumnList = std::nullopt, .Columns = {}},
                              {});
    });
}

TastPtr<TSQLSubSelectStatement> SybaseTreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    // Sub-queries contain expressions and expressions contain sub-queries, so this method can be
    // entered again from within itself. MakeExpression, the other method on that circle, runs
    // inside Descend as well; a new recursive path should do the same.
    return Descend([&] {
        TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
        FillQueries<G::SubSelectStatement>(*this, view, *statement);
        return statement;
    });
}

// FIRST has no count; TOP may start at a later row.
void SybaseTreeBuilder::MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const {
    using R = G::SelectClause;
    if (view.Taken(R::RowLimit)) {
        // The two steps differ: the outer construct is the optional row limit, the inner one the
        // choice between FIRST and TOP. For TOP 10 STARTING AT 5 the count 10 becomes RowCount and
        // 5 becomes StartAt; for FIRST neither is made.
        const TacRecordView limit = view.Construct(R::RowLimit).Construct(R::Limit);
        TastPtr<TSQLSubQueryTopPart> clause;
        if (limit.Decision() == R::First) {
            clause = New<TSQLSubQueryFirstSkipClause>();
        } else {
            TastPtr<TSQLSubQueryTopRows> rows = New<TSQLSubQueryTopRows>();
            // The count is a full expression, whereas the starting row below is one token whose
            // text is copied as a number.
            rows->RowCount.Reset(MakeExpression(limit.Sub(R::Count)));
            if (limit.Taken(R::Starting)) {
                TastPtr<TSQLExpressionConstant> start = New<TSQLExpressionConstant>();
                start->AddNumber(std::u16string(limit.Construct(R::Starting).Text(R::Start)), false, 2);
                rows->StartAt.Reset(std::move(start));
            }
            clause = std::move(rows);
        }
        ExtenderOf<sybase::TSybaseSubQuerySelectExpressionExtender>(block).TopClause.Reset(std::move(clause));
    }
    // The base reads the rest of the clause from the same view and runs with or without a row
    // limit.
    TacSelectTreeBuilder::MakeSelectClause(view, block);
}

// alias = expression names the item before its value.
TastPtr<TSQLSelectItem> SybaseTreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    using R = G::SelectItem;
    const TacRecordView form = view.Construct(R::Form);
    // In Total = Price * 2 the part Named is Total and Assigned is Price * 2. The special alias
    // node records that the alias stood in front, so this form stays distinct from Price * 2 AS
    // Total.
    if (form.Decision() == R::AliasEquals) {
        TastPtr<TSQLAliasEqualsExpression> alias = New<TSQLAliasEqualsExpression>();
        MakeAliasName(form.Sub(R::Named), *alias);
        TastPtr<TSQLSelectItemExpression> item = New<TSQLSelectItemExpression>();
        item->Expression.Reset(MakeExpression(form.Sub(R::Assigned)));
        item->Alias.Reset(std::move(alias));
        return item;
    }
    // Other items use the shared reader, with a callback so that their aliases also pass through
    // MakeAliasName.
    return SelectItem(view, [&](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasName(name, alias); });
}

void SybaseTreeBuilder::MakeAliasName(const TacRecordView& view, TSQLAliasExpression& alias) const {
    using R = G::AliasName;
    const TacRecordView form = view.Construct(R::Form);
    // R::Name covers a different production in each form, an identifier or a string, so the
    // decision must be checked before it is read. An alias written as a string stays a string
    // token and does not become an identifier.
    if (form.Decision() == R::Word)
        alias.AliasName.Reset(MakeIdentifier(form.Sub(R::Name)));
    else
        alias.AliasName.Reset(MakeTokenString(form.Sub(R::Name)));
}

// Table hints only steer the server's locks and are not kept; a function after '@@' is the server's own.
TastPtr<TSQLFromSource> SybaseTreeBuilder::MakeFromObject(const TacRecordView& view) const {
    using R = G::FromObject;
    const TacRecordView form = view.Construct(R::Form);
    // Ordinary tables, sub-queries and other sources are left to the base with the original view,
    // not the inner form.
    if (form.Decision() != R::BuiltIn) return TacSelectTreeBuilder::MakeFromObject(view);
    TastPtr<TSQLFromBuiltInFunction> function = New<TSQLFromBuiltInFunction>();
    // The flag records the marks apart from the function's name. The alias is optional, and Alias
    // stays unset without one.
    function->AtAtWritten = true;
    function->FunctionName.Reset(MakeDatabaseObject(form.Sub(R::BuiltInName)));
    function->Arguments.Reset(MakeArgumentList(form.Sub(R::BuiltInArguments)));
    if (form.Taken(R::BuiltInAlias))
        function->Alias.Reset(MakeAliasObjectAlias(form.Construct(R::BuiltInAlias).Sub(R::Alias)));
    return function;
}

// JOIN without ON is the server's join along a foreign key, not a cross product: an inner join without a
// condition, whose INNER the text did not hold.
TastPtr<TSQLFromSource> SybaseTreeBuilder::MakeJoin(const TacRecordView& view) const {
    using R = G::Join;
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() != R::Keyed) return TacSelectTreeBuilder::MakeJoin(view);
    // The source goes through this class's MakeFromObject, so a function after '@@' is accepted
    // here too. In A JOIN B the join kind is attached to B, the source on the right.
    TastPtr<TSQLFromSource> source = MakeFromObject(form.Sub(R::KeyedSource));
    TastPtr<TSQLJoinKindInner> kind = New<TSQLJoinKindInner>();
    kind->InnerWritten = false;
    // This mark is what tells the foreign key join from an ordinary inner join that merely has no
    // condition.
    kind->Keyed = true;
    source->JoinKind.Reset(std::move(kind));
    return source;
}

} // namespace velmar
