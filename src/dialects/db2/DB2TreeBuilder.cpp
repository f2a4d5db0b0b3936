/*
 * Turns the parser's records of a DB2 text into the shared SQL tree. The Make methods take the
 * view of a production, ask it which optional parts were taken and which alternative was decided,
 * and fill nodes from its sub-views. DB2 clauses that hang on a shared node go into its extender,
 * some of them as token lists in written order. MakeSelectStatement stands at the top, and
 * sub-queries, blocks and FROM sources are built below it, with derived tables leading back to
 * sub-queries. The label table given to the base constructor tells the shared builders how this
 * grammar names its productions.
 */
#include "dialects/db2/DB2TreeBuilder.h"

#include "dialects/db2/DB2Extenders.h"
#include "dialects/db2/DB2Nodes.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"
#include "sql/tree/WithClause.h"

namespace velmar {

using G = grammar::db2;
using namespace db2;

namespace {

// The separator kind of the spaces between the words of the clauses the builders keep as token lists.
constexpr int kWordSpace = 2;

// The shared builders' names, with those of the productions this grammar writes in their shapes under names of
// its own: the query chain and its members, the FROM group and the joins.
constexpr TacSelectLabels DB2SelectLabels() {
    TacSelectLabels labels = SelectLabelsOf<G>();
    using Q = G::QueryExpression;
    // These labels are filled by position, so their order must match the fields of the shared
    // label structure, not the order of the rules in the grammar.
    labels.SubQueryExpressions = {Q::First, Q::Rounds, Q::Operator, Q::All, Q::Union, Q::Except, Q::Intersect};
    using P = G::QueryPrimary;
    labels.SubQueryExpression = {P::Form, P::Block, P::Select, P::Chain};
    labels.FromGroup = FromGroupLabelsOf<G::JoinedTable>();
    labels.Join = JoinLabelsOf<G::JoinClause>();
    return labels;
}

// Computed at compile time, so the table is ready before a builder's constructor hands it to the
// base.
constexpr TacSelectLabels kDB2SelectLabels = DB2SelectLabels();

// The statement and the sub-query, each read by the names of its own rule, fill their chain and ORDER BY alike.
template <class Rule>
void FillQueries(const DB2TreeBuilder& builder, const TacRecordView& view, TSQLSubSelectStatement& statement) {
    builder.MakeSubQueryExpressions(view.Sub(Rule::Chain), statement);
    // This ORDER BY sorts the result of the whole chain: in A UNION B ORDER BY 1 it belongs to the
    // statement and not to B. A block takes an ORDER BY of its own only in
    // MakeSubQuerySelectExpression.
    if (view.Taken(Rule::OrderBy))
        statement.OrderBy.Reset(builder.MakeOrderByClause(view.Construct(Rule::OrderBy).Sub(Rule::Clause)));
}

} // namespace

DB2TreeBuilder::DB2TreeBuilder(TacBaseSQLContext& context) : TacSelectTreeBuilder(context, kDB2SelectLabels) {}

// The closing ';' leaves nothing in the tree.
TastPtr<TSQLSelectStatement> DB2TreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    using R = G::SelectStatement;
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    if (view.Taken(R::WithPart)) statement->WithClause.Reset(MakeWithClause(view.Construct(R::WithPart).Sub(R::With)));
    FillQueries<R>(*this, view, *statement);
    // A plain SELECT leaves here, so ExtenderOf is called only when at least one of the three
    // clauses was written.
    if (!view.Taken(R::ForPart) && !view.Taken(R::Optimized) && !view.Taken(R::Isolated)) return statement;
    TDB2SQLSelectStatementExtender& extender = ExtenderOf<TDB2SQLSelectStatementExtender>(*statement);
    if (view.Taken(R::ForPart)) {
        // ForPart tells whether a FOR clause is there and Kind which one. FOR UPDATE goes one way;
        // FOR READ ONLY and FOR FETCH ONLY share the other, where MakeForReadOnlyClause tells them
        // apart.
        const TacRecordView kind = view.Construct(R::ForPart).Construct(R::Kind);
        if (kind.Decision() == R::ForUpdate)
            extender.ForClause.Reset(MakeForUpdateClause(kind.Sub(R::Update)));
        else
            extender.ForClause.Reset(MakeForReadOnlyClause(kind.Sub(R::ReadOnly)));
    }
    if (view.Taken(R::Optimized))
        extender.OptimizeForClause.Reset(MakeOptimizeForClause(view.Construct(R::Optimized).Sub(R::Optimize)));
    if (view.Taken(R::Isolated))
        extender.IsolationClause.Reset(MakeIsolationClause(view.Construct(R::Isolated).Sub(R::Isolation)));
    return statement;
}

TastPtr<TSQLWithClause> DB2TreeBuilder::MakeWithClause(const TacRecordView& view) const {
    return ListOf<TSQLWithClause>(view, [&](const TacRecordView& item) {
        using R = G::WithClauseItem;
        // The shared item builder gets this grammar's labels by field name, and a callback into
        // MakeAliasName for reading the names.
        return WithClauseItem(
            item, {.Name = R::Name, .Query = R::Query, .ColumnList = R::ColumnList, .Columns = R::Columns},
            [this](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasName(name, alias); });
    });
}

TastPtr<TSQLSubSelectStatement> DB2TreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    // A derived table leads back here through MakeFromObject, so calls of this method can lie
    // inside one another; the work of each level runs within Descend.
    return Descend([&] {
        TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
        FillQueries<G::SubSelectStatement>(*this, view, *statement);
        return statement;
    });
}

TastPtr<TDB2SQLForUpdateClause> DB2TreeBuilder::MakeForUpdateClause(const TacRecordView& view) const {
    using R = G::ForUpdateClause;
    TastPtr<TDB2SQLForUpdateClause> clause = New<TDB2SQLForUpdateClause>();
    // FOR UPDATE without OF leaves the list empty, which the clause writes as For Update alone.
    if (view.Taken(R::Columns))
        ForEachProduction(view.Construct(R::Columns),
                          [&](const TacRecordView& column) { clause->Add(MakeObjectColumn(column)); });
    return clause;
}

TastPtr<TastNode> DB2TreeBuilder::MakeForReadOnlyClause(const TacRecordView& view) const {
    using R = G::ForReadOnlyClause;
    // DB2 treats the two spellings alike, but they become different node classes so that the word
    // that was read is the one written back.
    if (view.Branch(R::Kind) == R::Fetch) return New<TDB2SQLForFetchOnlyClause>();
    return New<TDB2SQLForReadOnlyClause>();
}

// ROW or ROWS is not kept: the count's text decides which one is written.
TastPtr<TDB2SQLOptimizeForClause> DB2TreeBuilder::MakeOptimizeForClause(const TacRecordView& view) const {
    using R = G::OptimizeForClause;
    TastPtr<TDB2SQLOptimizeForClause> clause = New<TDB2SQLOptimizeForClause>();
    // The text of the count is kept, not its value: 10 is later written as Optimize For 10 Rows
    // and 1 as Optimize For 1 Row.
    clause->RowCount.Reset(TokenWithText<TastTokenNumber>(view, R::Count));
    return clause;
}

// The level and the lock take their fixed spellings, whatever case the text used.
TastPtr<TDB2SQLIsolationClause> DB2TreeBuilder::MakeIsolationClause(const TacRecordView& view) const {
    using R = G::IsolationClause;
    // Both arrays are indexed by the branch number of the parsed alternative, so their order must
    // follow the grammar's: level branch 0 gives RR and 3 gives UR, lock branch 2 gives Exclusive.
    // An alternative added or moved in the grammar needs the same change here.
    static constexpr const char16_t* kLevels[] = {u"RR", u"RS", u"CS", u"UR"};
    static constexpr const char16_t* kLocks[] = {u"Share", u"Update", u"Exclusive"};
    TastPtr<TDB2SQLIsolationClause> clause = New<TDB2SQLIsolationClause>();
    clause->IsolationLevel.Reset(
        NewToken<TastTokenKeyword>(Context(), kLevels[static_cast<std::size_t>(view.Branch(R::Level))]));
    // Without this part LockType stays null, and the clause is written with its level only.
    if (view.Taken(R::Locks))
        clause->LockType.Reset(NewToken<TastTokenKeyword>(
            Context(), kLocks[static_cast<std::size_t>(view.Construct(R::Locks).Branch(R::Lock))]));
    return clause;
}

// An ORDER BY belongs to the block only together with its FETCH FIRST.
TastPtr<TSQLSubQuerySelectExpression> DB2TreeBuilder::MakeSubQuerySelectExpression(const TacRecordView& view) const {
    using R = G::SubQuerySelectExpression;
    TastPtr<TSQLSubQuerySelectExpression> block = New<TSQLSubQuerySelectExpression>();
    MakeSelectClause(view.Sub(R::Select), *block);
    // The select list and FROM are read without a test, as the rule has them in each block; the
    // parts below are optional and leave their fields null when absent.
    block->FromClause.Reset(MakeFromClause(view.Sub(R::Sources)));
    if (view.Taken(R::Where)) block->Where.Reset(MakeSearchCondition(view.Construct(R::Where).Sub(R::Condition)));
    if (view.Taken(R::GroupBy)) block->GroupBy.Reset(MakeGroupByList(view.Construct(R::GroupBy).Sub(R::Groups)));
    if (view.Taken(R::Having)) block->Having.Reset(MakeSearchCondition(view.Construct(R::Having).Sub(R::Condition)));
    // Without a limit the block is complete and its own OrderBy stays unset; an ORDER BY in the
    // text is then picked up by FillQueries for the statement.
    if (!view.Taken(R::Limited)) return block;
    const TacRecordView limit = view.Construct(R::Limited).Construct(R::LimitForm);
    auto& extender = ExtenderOf<TDB2SubQuerySelectExpressionExtender>(*block);
    // The two forms name their fetch part differently, so OrderedLimit may be read only behind
    // this decision and Limit only in the other branch. ORDER BY A FETCH FIRST 5 ROWS ONLY comes
    // through here and fills both OrderBy on the block and FetchFirst on its extender.
    if (limit.Decision() == R::OrderedFetch) {
        block->OrderBy.Reset(MakeOrderByClause(limit.Sub(R::Order)));
        extender.FetchFirst.Reset(MakeFetchFirst(limit.Sub(R::OrderedLimit)));
    } else {
        extender.FetchFirst.Reset(MakeFetchFirst(limit.Sub(R::Limit)));
    }
    return block;
}

// alias = expression names the item before its value.
TastPtr<TSQLSelectItem> DB2TreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    using R = G::SelectItem;
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::AliasEquals) {
        // The class of the alias node records the written order: N = A + B gets
        // TSQLAliasEqualsExpression with the name N and the value A + B, while the other form goes
        // to the shared SelectItem below. The alias must be filled before it is moved into the
        // item, which owns it from then on.
        TastPtr<TSQLAliasEqualsExpression> alias = New<TSQLAliasEqualsExpression>();
        MakeAliasName(form.Sub(R::EqualsName), *alias);
        TastPtr<TSQLSelectItemExpression> item = New<TSQLSelectItemExpression>();
        item->Expression.Reset(MakeExpression(form.Sub(R::Assigned)));
        item->Alias.Reset(std::move(alias));
        return item;
    }
    return SelectItem(view, [&](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasName(name, alias); });
}

// The count keeps its text as written, leading zeros included; ROW or ROWS is not kept.
TastPtr<TSQLFetchFirst> DB2TreeBuilder::MakeFetchFirst(const TacRecordView& view) const {
    using R = G::FetchFirst;
    TastPtr<TSQLFetchFirst> clause = New<TSQLFetchFirst>();
    const TacRecordView count = view.Construct(R::CountPart);
    // FETCH FIRST 05 ROWS ONLY keeps the text 05; FETCH FIRST ROW ONLY leaves RowCount null, which
    // the clause writes as Row.
    if (count.Decision() == R::Counted) clause->RowCount.Reset(TokenWithText<TastTokenNumber>(count, R::Count));
    return clause;
}

// Values, a space, then the rows, each after the first behind a comma and a space.
TastPtr<TastNodeWithList> DB2TreeBuilder::MakeValuesClause(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> values = New<TastNodeWithList>();
    values->AddKeyword(u"Values");
    values->AddSpace(kWordSpace);
    ForEachProduction(view, [&](const TacRecordView& row) {
        // The keyword and the space are already two entries, so a count above 2 means that a row
        // is in the list. For VALUES 1, 2 the count is 2 before the first row, which gets no
        // comma, and 3 before the second, which gets one. Another token added ahead of the rows
        // would have to raise this number.
        if (values->GetCount() > 2) {
            values->AddSymbol(u",");
            values->AddSpace(kWordSpace);
        }
        values->Add(MakeValuesRow(row));
    });
    return values;
}

// A bracketed row reads as one expression (a list or a bracket) first, so only the single form is ever built.
TastPtr<TastNodeWithList> DB2TreeBuilder::MakeValuesRow(const TacRecordView& view) const {
    using R = G::ValuesRow;
    TastPtr<TastNodeWithList> row = New<TastNodeWithList>();
    row->Add(MakeExpression(view.Construct(R::Form).Sub(R::Value)));
    return row;
}

TastPtr<TastAliasExpressionsList> DB2TreeBuilder::MakeAliasExpressionsList(const TacRecordView& view) const {
    return AliasList(view,
                     [this](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasName(name, alias); });
}

// Callers create the alias node and this fills in its name, so WITH items, select items and column
// alias lists read their names in one way.
void DB2TreeBuilder::MakeAliasName(const TacRecordView& view, TSQLAliasExpression& alias) const {
    alias.AliasName.Reset(MakeIdentifier(view.Sub(G::AliasName::Name)));
}

// Picks the node class by the decided alternative and leaves the optional alias and column list to
// a common ending. A case stores the constructs that its form has in alias and columns; a view
// that it leaves untouched must count as not taken there, as columns does for functions and
// tables.
TastPtr<TSQLFromSource> DB2TreeBuilder::MakeFromObject(const TacRecordView& view) const {
    using R = G::FromObject;
    const TacRecordView form = view.Construct(R::Form);
    TastPtr<TSQLFromSource> source;
    TacRecordView alias;
    TacRecordView columns;
    switch (form.Decision()) {
    case R::Bracketed: {
        TastPtr<TSQLFromGroup> group = New<TSQLFromGroup>();
        // A group in brackets has no alias or column list to read, so it returns at once and skips
        // the common ending.
        MakeFromGroup(form.Sub(R::Group), *group);
        return group;
    }
    case R::Derived: {
        TastPtr<TSQLFromQuery> query = New<TSQLFromQuery>();
        // A derived table without LATERAL or TABLE needs nothing from the extender, so it is
        // fetched only here. The handler is nested in this prefix and cannot occur without the
        // keyword.
        if (form.Taken(R::Prefix)) {
            const TacRecordView prefix = form.Construct(R::Prefix);
            auto& extender = ExtenderOf<TDB2SQLFromQueryExtender>(*query);
            extender.Keyword.Reset(
                NewToken<TastTokenKeyword>(Context(), prefix.Branch(R::Keyword) == R::Lateral ? u"Lateral" : u"Table"));
            if (prefix.Taken(R::Until)) {
                const TacRecordView until = prefix.Construct(R::Until);
                TastPtr<TastNodeWithList> handler = MakeReturnDataUntilClause(until.Sub(R::Handler));
                // MakeReturnDataUntilClause ends after its last value, so the space and the
                // closing WITHIN are added here. That word is read as the last entry of the Until
                // construct, in the spelling of the text; a grammar change that puts something
                // behind it would change what is picked up. Both additions must come before the
                // handler is moved away.
                handler->AddSpace(kWordSpace);
                handler->AddKeyword(std::u16string(until.Text(until.Size() - 1)));
                extender.ContinueHandler.Reset(std::move(handler));
            }
        }
        query->Statement.Reset(MakeSubSelectStatement(form.Sub(R::Query)));
        source = std::move(query);
        alias = form.Construct(R::QueryAlias);
        columns = form.Construct(R::QueryColumns);
        break;
    }
    case R::ValuesTable: {
        TastPtr<TSQLFromNodesList> values = New<TSQLFromNodesList>();
        TastPtr<TastNodeWithList> body = New<TastNodeWithList>();
        // The brackets are part of the body, so VALUES 1, 2 is kept as (Values 1, 2). This form
        // reads its alias without a test and sets it directly, which leaves only the columns to
        // the common ending.
        body->AddSymbol(u"(");
        body->Add(MakeValuesClause(form.Sub(R::Values)));
        body->AddSymbol(u")");
        values->Body.Reset(std::move(body));
        values->Alias.Reset(MakeAliasObjectAlias(form.Sub(R::ValuesAlias)));
        source = std::move(values);
        columns = form.Construct(R::ValuesColumns);
        break;
    }
    case R::Function: {
        TastPtr<TSQLFromFunction> function = New<TSQLFromFunction>();
        function->FunctionName.Reset(MakeDatabaseObject(form.Sub(R::FunctionName)));
        TastPtr<TSQLExpressionsList> arguments = MakeArgumentList(form.Sub(R::Arguments));
        // A null list and an empty one both leave Arguments null, so later code has a single case
        // to test for a call without arguments. The surrounding TABLE(...) is not recorded here,
        // as the function extender writes it.
        if (arguments && arguments->GetCount() > 0) function->Arguments.Reset(std::move(arguments));
        source = std::move(function);
        alias = form.Construct(R::FunctionAlias);
        break;
    }
    case R::Table: {
        TastPtr<TSQLFromObject> object = New<TSQLFromObject>();
        object->ObjectName.Reset(MakeDatabaseObject(form.Sub(R::Name)));
        // The sample is held by the extender, since it is a DB2 addition to a plain table; without
        // it TableSample stays null.
        if (form.Taken(R::Sampled))
            ExtenderOf<TDB2SQLFromObjectExtender>(*object).TableSample.Reset(
                MakeTableSampleClause(form.Construct(R::Sampled).Sub(R::Sample)));
        source = std::move(object);
        alias = form.Construct(R::TableAlias);
        break;
    }
    // This takes the one form left, a table inside ONLY or OUTER. An alternative added to the
    // grammar would also land here and be read by the wrong labels, so it needs a case of its own.
    default: {
        // ONLY leaves out the rows of the sub-tables of a typed table and OUTER adds their columns: the word is
        // kept and written back.
        TastPtr<TSQLFromObject> object = New<TSQLFromObject>();
        object->ObjectName.Reset(MakeDatabaseObject(form.Sub(R::ScopedName)));
        ExtenderOf<TDB2SQLFromObjectExtender>(*object).HierarchyKeyword.Reset(
            NewToken<TastTokenKeyword>(Context(), form.Branch(R::Scope) == R::Only ? u"Only" : u"Outer"));
        source = std::move(object);
        alias = form.Construct(R::ScopedAlias);
        break;
    }
    }
    // The cases that reach this point have set source. Taken on the construct itself tells whether
    // the part was written: T X gives the alias X, and a bare T leaves the field null.
    if (alias.Taken()) source->Alias.Reset(MakeAliasObjectAlias(alias.Sub(R::Alias)));
    if (columns.Taken()) source->ColumnAliases.Reset(MakeAliasExpressionsList(columns.Sub(R::Columns)));
    return source;
}

// TableSample Bernoulli (percent) or TableSample System(percent), then Repeatable(seed).
TastPtr<TastNodeWithList> DB2TreeBuilder::MakeTableSampleClause(const TacRecordView& view) const {
    using R = G::TableSampleClause;
    TastPtr<TastNodeWithList> clause = New<TastNodeWithList>();
    clause->AddKeyword(u"TableSample");
    clause->AddSpace(kWordSpace);
    // The two methods differ in their spacing: a percentage of 10 gives Bernoulli (10) with a
    // space, but System(10) without one.
    if (view.Branch(R::Method) == R::Bernoulli) {
        clause->AddKeyword(u"Bernoulli");
        clause->AddSpace(kWordSpace);
    } else {
        clause->AddKeyword(u"System");
    }
    clause->AddSymbol(u"(");
    clause->Add(MakeExpression(view.Sub(R::Percent)));
    clause->AddSymbol(u")");
    // The seed part brings its own leading space, so a clause without it ends at the bracket:
    // TableSample System(10) against TableSample System(10) Repeatable(5).
    if (view.Taken(R::Repeatable)) {
        clause->AddSpace(kWordSpace);
        clause->AddKeyword(u"Repeatable");
        clause->AddSymbol(u"(");
        clause->Add(MakeExpression(view.Construct(R::Repeatable).Sub(R::Seed)));
        clause->AddSymbol(u")");
    }
    return clause;
}

TastPtr<TastNodeWithList> DB2TreeBuilder::MakeReturnDataUntilClause(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> clause = New<TastNodeWithList>();
    // The words carry their space behind them, so the first value can follow Until directly.
    for (const char16_t* word : {u"Return", u"Data", u"Until"}) {
        clause->AddKeyword(word);
        clause->AddSpace(kWordSpace);
    }
    // A flag marks the first value because the list already holds the keywords and spaces. Commas
    // are set from the second value on, and nothing follows the last, as MakeFromObject continues
    // the list.
    bool first = true;
    ForEachProduction(view, [&](const TacRecordView& value) {
        if (!first) {
            clause->AddSymbol(u",");
            clause->AddSpace(kWordSpace);
        }
        clause->Add(MakeFederatedConditionValue(value));
        first = false;
    });
    return clause;
}

// Federated SQLState [Value] 'state' [SQLCode n, m]: the codes keep their texts as written.
TastPtr<TastNodeWithList> DB2TreeBuilder::MakeFederatedConditionValue(const TacRecordView& view) const {
    using R = G::FederatedConditionValue;
    TastPtr<TastNodeWithList> value = New<TastNodeWithList>();
    value->AddKeyword(u"Federated");
    value->AddSpace(kWordSpace);
    value->AddKeyword(u"SQLState");
    value->AddSpace(kWordSpace);
    // The word VALUE is optional, and it is kept only where it was written.
    if (view.Taken(R::ValueWord)) {
        value->AddKeyword(u"Value");
        value->AddSpace(kWordSpace);
    }
    value->Add(MakeTokenString(view.Sub(R::State)));
    // Without codes the value ends at the state, with no trailing space before a comma or WITHIN.
    if (!view.Taken(R::Codes)) return value;
    value->AddSpace(kWordSpace);
    value->AddKeyword(u"SQLCode");
    const TacRecordView codes = view.Construct(R::Codes);
    value->AddSpace(kWordSpace);
    value->Add(TokenWithText<TastTokenNumber>(codes, R::FirstCode));
    // The first code lies outside the repeated part, and rounds are counted from 1, so the upper
    // bound is included. SQLCODE 100, 200, 300 is the first code and two rounds, each adding a
    // comma, a space and its code.
    for (int round = 1; round <= codes.Rounds(R::MoreCodes); ++round) {
        value->AddSymbol(u",");
        value->AddSpace(kWordSpace);
        value->Add(TokenWithText<TastTokenNumber>(codes.Round(R::MoreCodes, round), R::NextCode));
    }
    return value;
}

// The string as written: its apostrophes, doubled apostrophes and the N of a national string kept.
TastPtr<TastTokenString> DB2TreeBuilder::MakeTokenString(const TacRecordView& view) const {
    using R = G::TokenString;
    // The form is not asked for: the one label Text serves whichever form was read.
    return TokenWithText<TastTokenString>(view.Construct(R::Form), R::Text);
}

} // namespace velmar
