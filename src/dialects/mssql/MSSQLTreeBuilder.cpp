/*
 * Turns the parsed records of a SQL Server SELECT into tree nodes: the statement, its WITH and
 * COMPUTE parts, query blocks, FROM sources and table hints. Each method receives a view of one
 * grammar record, tests which parts were taken or which form was decided, and passes the inner
 * records on to the method for their rule. Parts that the shared nodes have no field for, such as
 * TOP, INTO or COMPUTE, are hung on extenders fetched with ExtenderOf. The overrides let the base
 * builder do the common work and add only what this dialect needs, while operands, names and
 * strings come from the expression methods of the same class.
 */
#include "dialects/mssql/MSSQLTreeBuilder.h"

#include "dialects/mssql/MSSQLExtenders.h"
#include "dialects/mssql/MSSQLNodes.h"
#include "dialects/mssql/MSSQLScanner.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQueryTopPart.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/WithClause.h"

namespace velmar {

using G = grammar::mssql;
using namespace mssql;

namespace {

// The table hints in the spelling the tree stores.
const TacFixedTexts& HintWords() {
    // Built on the first call and shared by the later ones. MakeTableHint looks up the first token
    // of each one-word hint here, so a new hint of that kind in the grammar needs a row too. INDEX
    // has no row because it takes arguments and is built apart.
    static const TacFixedTexts texts(MSSQLScanner::Vocabulary(), {{"FASTFIRSTROW", u"FastFirstRow"},
                                                                  {"HOLDLOCK", u"HoldLock"},
                                                                  {"NOLOCK", u"NoLock"},
                                                                  {"PAGLOCK", u"PagLock"},
                                                                  {"READCOMMITTED", u"ReadCommitted"},
                                                                  {"READPAST", u"ReadPast"},
                                                                  {"READUNCOMMITTED", u"ReadUncommitted"},
                                                                  {"REPEATABLEREAD", u"RepeatableRead"},
                                                                  {"ROWLOCK", u"RowLock"},
                                                                  {"SERIALIZABLE", u"Serializable"},
                                                                  {"TABLOCK", u"TabLock"},
                                                                  {"TABLOCKX", u"TabLockX"},
                                                                  {"UPDLOCK", u"UpdLock"},
                                                                  {"XLOCK", u"XLock"}});
    return texts;
}

// The statement and the sub-query, each read by the names of its own rule, fill their chain and ORDER BY alike.
template <class Rule>
void FillQueries(const MSSQLTreeBuilder& builder, const TacRecordView& view, TSQLSubSelectStatement& statement) {
    // Labels belong to the rule a record was made by, so Rule must be the rule of the view passed
    // in. Labels of the other rule would address the wrong parts of the record.
    builder.MakeSubQueryExpressions(view.Sub(Rule::Chain), statement);
    // Without an ORDER BY the field stays unset. Taken is asked first because the construct has
    // something to read only when the text contained it.
    if (view.Taken(Rule::OrderBy))
        statement.OrderBy.Reset(builder.MakeOrderByClause(view.Construct(Rule::OrderBy).Sub(Rule::Clause)));
}

} // namespace

// OPTION hints, the closing ';' and GO steer or end the batch and are not kept.
TastPtr<TSQLSelectStatement> MSSQLTreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    using R = G::SelectStatement;
    // The same node type serves FillQueries as a sub-select, so the outer statement adds only
    // WITH, COMPUTE and FOR to what a nested query has.
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    if (view.Taken(R::WithPart)) statement->WithClause.Reset(MakeWithClause(view.Construct(R::WithPart).Sub(R::With)));
    FillQueries<R>(*this, view, *statement);
    // The extender is asked for only when COMPUTE or FOR is present, so a plain SELECT is not
    // touched. Both parts go on the one extender, and either may be there without the other.
    if (view.Taken(R::Computed) || view.Taken(R::ForPart)) {
        TMSSQLSelectStatementExtender& extender = ExtenderOf<TMSSQLSelectStatementExtender>(*statement);
        if (view.Taken(R::Computed))
            extender.Compute.Reset(MakeComputeClause(view.Construct(R::Computed).Sub(R::Compute)));
        // FOR gets no structured node. Its words are collected as a list, which is enough to write
        // the clause again.
        if (view.Taken(R::ForPart))
            extender.ForClause.Reset(WordsAsWritten(view.Construct(R::ForPart).Sub(R::For), msComma));
    }
    return statement;
}

TastPtr<TSQLWithClause> MSSQLTreeBuilder::MakeWithClause(const TacRecordView& view) const {
    // The shared list code calls this once per item and knows nothing of the dialect's labels, so
    // they are handed over by name. The alias rule goes in as a callback, because a SQL Server
    // alias may be a word or a string.
    return ListOf<TSQLWithClause>(view, [&](const TacRecordView& item) {
        using R = G::WithClauseItem;
        return WithClauseItem(
            item, {.Name = R::Name, .Query = R::Query, .ColumnList = R::ColumnList, .Columns = R::Columns},
            [this](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasExpression(name, alias); });
    });
}

// Each function's name keeps the word as written, a word of the server that is never quoted; the aggregate lists
// give it its spelling when it is written.
TastPtr<TSQLComputeClause> MSSQLTreeBuilder::MakeComputeClause(const TacRecordView& view) const {
    using R = G::ComputeClause;
    TastPtr<TSQLComputeClause> clause = New<TSQLComputeClause>();
    // The first item's labels sit on the clause record itself and those of later items on each
    // round of Rest, so one lambda reads either record. COMPUTE SUM(a), AVG(b) BY c, d gives
    // SUM(a) from the clause, AVG(b) from round 1, then a ByList of c and d.
    const auto addItem = [&](const TacRecordView& at) {
        TastPtr<TSQLComputeItem> item = New<TSQLComputeItem>();
        TastPtr<TSQLQualifiedName> name = New<TSQLQualifiedName>();
        name->AddBuiltin(std::u16string(FirstToken(at.Sub(R::Function)).Text));
        item->FunctionName.Reset(std::move(name));
        item->Expression.Reset(MakeExpression(at.Sub(R::Value)));
        clause->Add(std::move(item));
    };
    addItem(view);
    // Rounds are counted from 1, so the upper bound is included. With a single item there are no
    // rounds and the loop does nothing.
    for (int round = 1; round <= view.Rounds(R::Rest); ++round) addItem(view.Round(R::Rest, round));
    // ByList stays unset without BY, which keeps a missing BY apart from a list with entries.
    if (view.Taken(R::By)) {
        const TacRecordView by = view.Construct(R::By);
        TastPtr<TSQLExpressionsList> list = New<TSQLExpressionsList>();
        list->Add(MakeExpression(by.Sub(R::First)));
        for (int round = 1; round <= by.Rounds(R::More); ++round)
            list->Add(MakeExpression(by.Round(R::More, round).Sub(R::Next)));
        clause->ByList.Reset(std::move(list));
    }
    return clause;
}

TastPtr<TastAliasExpressionsList> MSSQLTreeBuilder::MakeAliasExpressionsList(const TacRecordView& view) const {
    // MakeFromObject uses this for the column names in brackets after a source, as in t (a, b).
    return AliasList(
        view, [this](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasExpression(name, alias); });
}

void MSSQLTreeBuilder::MakeAliasExpression(const TacRecordView& view, TSQLAliasExpression& alias) const {
    using R = G::AliasExpression;
    const TacRecordView form = view.Construct(R::Form);
    // Both forms keep their alias under Name, but the record there is an identifier in one and a
    // string in the other, so the decision has to be tested before the record is read. The node is
    // filled in place, so a caller can pass a more specific alias type, as MakeSelectItem does.
    if (form.Decision() == R::Word)
        alias.AliasName.Reset(MakeIdentifier(form.Sub(R::Name)));
    else
        alias.AliasName.Reset(MakeTokenString(form.Sub(R::Name)));
}

TastPtr<TSQLSubSelectStatement> MSSQLTreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    // A query nested in FROM comes back here through MakeFromObject, so each level of nesting
    // passes through Descend, just as each nested expression does in MakeExpression. A new
    // recursive path should keep to the same pattern.
    return Descend([&] {
        TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
        FillQueries<G::SubSelectStatement>(*this, view, *statement);
        return statement;
    });
}

TastPtr<TSQLSubQuerySelectExpression> MSSQLTreeBuilder::MakeSubQuerySelectExpression(const TacRecordView& view) const {
    using R = G::SubQuerySelectExpression;
    // The shared builder makes the block first, as the extender needs a node to hang on. Only Into
    // is set below, because MakeSelectClause puts Top on the same kind of extender.
    TastPtr<TSQLSubQuerySelectExpression> block = TacSelectTreeBuilder::MakeSubQuerySelectExpression(view);
    const TacRecordView into = view.Construct(R::IntoPart);
    // The target is two records deep: Target holds the INTO clause, and the clause holds the name.
    // When another branch was decided, the block is returned as the base made it.
    if (into.Decision() == R::Into)
        ExtenderOf<TMSSQLSubQuerySelectExpressionExtender>(*block).Into.Reset(
            MakeQualifiedName(into.Sub(R::Target).Sub(G::IntoClause::Name)));
    return block;
}

void MSSQLTreeBuilder::MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const {
    using R = G::SelectClause;
    if (view.Taken(R::Top)) {
        const TacRecordView top = view.Construct(R::Top);
        TastPtr<TSQLSubQueryTopRows> rows;
        // The percent node is a kind of rows node, so both keep their number in RowCount. TOP 10
        // PERCENT stores 10 there, and only the node's type says that it is a share and not a
        // count of rows.
        if (top.Branch(R::Unit) == R::Percent)
            rows = New<TSQLSubQueryTopPercent>();
        else
            rows = New<TSQLSubQueryTopRows>();
        rows->RowCount.Reset(MakeExpression(top.Sub(R::Count)));
        // The mere presence of this node stands for WITH TIES; it is given no content.
        if (top.Taken(R::Ties)) rows->WithTies.Reset(New<TSQLSubQueryTopWithTies>());
        ExtenderOf<TMSSQLSubQuerySelectExpressionExtender>(block).Top.Reset(std::move(rows));
    }
    // TOP is all that this dialect adds at this point, so the base reads the rest of the clause
    // from the same view.
    TacSelectTreeBuilder::MakeSelectClause(view, block);
}

TastPtr<TSQLGroupByList> MSSQLTreeBuilder::MakeGroupByList(const TacRecordView& view) const {
    using R = G::GroupByList;
    TastPtr<TSQLGroupByList> list = TacSelectTreeBuilder::MakeGroupByList(view);
    // Unlike the other extenders, this one is fetched for each GROUP BY, since All is written
    // whether it is true or false. Grouping is assigned only when WITH CUBE or WITH ROLLUP was
    // read and otherwise keeps its initial value.
    TMSSQLGroupByListExtender& extender = ExtenderOf<TMSSQLGroupByListExtender>(*list);
    extender.All = view.Taken(R::All);
    if (view.Taken(R::Grouping))
        extender.Grouping =
            view.Construct(R::Grouping).Branch(R::Option) == R::Cube ? TMSSQLGrouping::Cube : TMSSQLGrouping::Rollup;
    return list;
}

// alias = expression names the item before its value.
TastPtr<TSQLSelectItem> MSSQLTreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    using R = G::SelectItem;
    const TacRecordView form = view.Construct(R::Form);
    // For total = price * 2 the alias holds total and the expression holds price * 2, the same two
    // fields as in the usual order. The node type TSQLAliasEqualsExpression is what records that
    // the alias came first.
    if (form.Decision() == R::AliasEquals) {
        TastPtr<TSQLAliasEqualsExpression> alias = New<TSQLAliasEqualsExpression>();
        MakeAliasExpression(form.Sub(R::Named), *alias);
        TastPtr<TSQLSelectItemExpression> item = New<TSQLSelectItemExpression>();
        item->Expression.Reset(MakeExpression(form.Sub(R::Assigned)));
        item->Alias.Reset(std::move(alias));
        return item;
    }
    // Whatever is not alias = expression has the shared shape, and only the reading of the alias
    // is this dialect's own.
    return SelectItem(view,
                      [&](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasExpression(name, alias); });
}

TastPtr<TSQLFromSource> MSSQLTreeBuilder::MakeFromObject(const TacRecordView& view) const {
    using R = G::FromObject;
    const TacRecordView form = view.Construct(R::Form);
    TastPtr<TSQLFromSource> source;
    // A branch that reaches the end of the method leaves here the record of its alias and, if that
    // record can hold a column list, the label of the list. A label whose Number is still 0 means
    // there is no such list to look for.
    TacRecordView alias;
    TacConstructLabel columnList;
    if (form.Decision() == R::OpenQuery) {
        TastPtr<TSQLFromBuiltInFunction> function = New<TSQLFromBuiltInFunction>();
        TastPtr<TSQLDatabaseObject> name = New<TSQLDatabaseObject>();
        // This form stands for one function alone, so the name is written as a fixed keyword and
        // not read from the record.
        name->Add(NewToken<TastTokenKeyword>(Context(), u"OpenQuery"));
        function->FunctionName.Reset(std::move(name));
        function->Arguments.Reset(MakeArgumentList(form.Sub(R::OpenQueryArguments)));
        source = std::move(function);
        alias = form.Construct(R::OpenQueryAlias);
    } else {
        const TacRecordView branch = form.Construct(R::Source);
        switch (branch.Decision()) {
        case R::Bracketed: {
            const TacRecordView inner = branch.Construct(R::InBrackets);
            // A join in brackets is complete once its group is filled. It returns at once, since
            // this form has no alias to pick up below.
            if (inner.Decision() == R::Grouped) {
                TastPtr<TSQLFromGroup> group = New<TSQLFromGroup>();
                MakeFromGroup(inner.Sub(R::Group), *group);
                return group;
            }
            TastPtr<TSQLFromQuery> query = New<TSQLFromQuery>();
            query->Statement.Reset(MakeSubSelectStatement(inner.Sub(R::Query)));
            source = std::move(query);
            alias = inner.Construct(R::QueryAlias);
            // A derived table's column list stands beside its alias and not inside it, so it is
            // read here. columnList stays at 0, which keeps the common ending from looking for the
            // list in the alias record.
            if (inner.Taken(R::QueryColumns))
                source->ColumnAliases.Reset(MakeAliasExpressionsList(inner.Construct(R::QueryColumns).Sub(R::Columns)));
            break;
        }
        case R::Function: {
            TastPtr<TSQLFromFunction> function = New<TSQLFromFunction>();
            // The name goes through the object reader, so it may have an owner, as in dbo.f(1).
            // The arguments lie one level deeper than for the other functions: their rule wraps
            // the list in a Form.
            function->FunctionName.Reset(MakeDatabaseObject(branch.Sub(R::Name)));
            function->Arguments.Reset(MakeArgumentList(branch.Sub(R::Arguments)
                                                           .Construct(G::TableFunctionArguments::Form)
                                                           .Sub(G::TableFunctionArguments::List)));
            source = std::move(function);
            alias = branch.Construct(R::FunctionAlias);
            columnList = R::FunctionColumns;
            break;
        }
        // A plain table sets its own alias and returns before the common ending, because its alias
        // lies under TableAlias and it takes hints but no column list.
        case R::Table: {
            TastPtr<TSQLFromObject> object = New<TSQLFromObject>();
            object->ObjectName.Reset(MakeDatabaseObject(branch.Sub(R::Name)));
            if (branch.Taken(R::TableAlias))
                object->Alias.Reset(MakeAliasObjectAlias(branch.Construct(R::TableAlias).Sub(R::Alias)));
            if (branch.Taken(R::Hinted))
                ExtenderOf<TMSSQLFromSourceExtender>(*object).Hints.Reset(
                    MakeTableHints(branch.Construct(R::Hinted).Sub(R::Hints)));
            return object;
        }
        case R::FullText: {
            // CONTAINSTABLE(docs, body, 'word', 10) gives ObjectName docs, Column body, SearchText
            // 'word' and TopCount 10.
            TastPtr<TSQLFromFullTextQuery> query = New<TSQLFromFullTextQuery>();
            query->Keyword.Reset(NewToken<TastTokenKeyword>(
                Context(), branch.Branch(R::Keyword) == R::ContainsTable ? u"ContainsTable" : u"FreeTextTable"));
            query->ObjectName.Reset(MakeDatabaseObject(branch.Sub(R::SearchedTable)));
            const TacRecordView column = branch.Construct(R::ColumnChoice);
            // Column stays unset when the choice was not a named column, so a reader of the node
            // must allow for null.
            if (column.Decision() == R::Column) query->Column.Reset(MakeObjectColumn(column.Sub(R::Searched)));
            query->SearchText.Reset(MakeTokenString(branch.Sub(R::Text)));
            // The limit is optional and keeps its digits as text; it is not converted to a number,
            // so there is no range to overflow here.
            if (branch.Taken(R::Limited))
                query->TopCount.Reset(
                    NewToken<TastTokenNumber>(Context(), std::u16string(branch.Construct(R::Limited).Text(R::Top))));
            source = std::move(query);
            alias = branch.Construct(R::FullTextAlias);
            columnList = R::FullTextColumns;
            break;
        }
        // This branch takes whatever the cases above do not name, so a source form added to the
        // grammar needs its own case or it would be read with these labels. It has an alias but no
        // column list, hence columnList is left at 0.
        default: {
            // After '@@' the function is the server's own; the name alone would call a function of the user's.
            TastPtr<TSQLFromBuiltInFunction> function = New<TSQLFromBuiltInFunction>();
            function->AtAtWritten = true;
            function->FunctionName.Reset(MakeDatabaseObject(branch.Sub(R::BuiltInName)));
            function->Arguments.Reset(MakeArgumentList(branch.Sub(R::BuiltInArguments)));
            source = std::move(function);
            alias = branch.Construct(R::BuiltInAlias);
            break;
        }
        }
    }
    // Common ending for the forms that did not return early. For f(1) AS t (a, b) the alias
    // becomes t and ColumnAliases a and b. Number is tested before the label is used, since an
    // unset label points to nothing in the record, and the list is looked for only within an alias
    // that was taken.
    if (alias.Taken()) {
        source->Alias.Reset(MakeAliasObjectAlias(alias.Sub(R::Alias)));
        if (columnList.Number != 0 && alias.Taken(columnList))
            source->ColumnAliases.Reset(MakeAliasExpressionsList(alias.Construct(columnList).Sub(R::Columns)));
    }
    return source;
}

// With ( hint, hint ): a space after each comma, and WITH written where the text left it out.
TastPtr<TastNodeWithList> MSSQLTreeBuilder::MakeTableHints(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> hints = New<TastNodeWithList>();
    hints->AddKeyword(u"With");
    hints->AddSymbol(u"(");
    ForEachProduction(view, [&](const TacRecordView& hint) {
        // With and the opening bracket make a count of 2, so the first hint gets no comma and
        // later ones do. For WITH (NOLOCK, ROWLOCK) the count is 2 before NoLock and 3 before
        // RowLock. Anything more put in front of the hints would have to change this 2.
        if (hints->GetCount() > 2) {
            hints->AddSymbol(u",");
            hints->AddSpace(2);
        }
        hints->Add(MakeTableHint(hint));
    });
    hints->AddSymbol(u")");
    return hints;
}

TastPtr<TastNode> MSSQLTreeBuilder::MakeTableHint(const TacRecordView& view) const {
    using R = G::TableHint;
    const TacRecordView form = view.Construct(R::Form);
    // Apart from INDEX, a hint is a single word, so its first token is the whole hint and the
    // table gives its spelling.
    if (form.Decision() != R::Index) return NewToken<TastTokenKeyword>(Context(), HintWords()[FirstToken(form)]);
    TastPtr<TastNodeWithList> index = New<TastNodeWithList>();
    index->AddKeyword(u"Index");
    const TacRecordView indexForm = form.Construct(R::IndexForm);
    // INDEX = name takes one name and no brackets, so it ends here and never reaches the bracketed
    // list.
    if (indexForm.Decision() == R::Equals) {
        index->AddSymbol(u"=");
        index->Add(MakeIdentifier(indexForm.Sub(R::Name)));
        return index;
    }
    // An index may be given by name or by number. The two positions have labels of their own, so
    // the caller passes the decision that means a name along with the label of the value.
    // INDEX(ix_a, 2) comes out as an identifier, a comma and a number.
    const auto addValue = [&](const TacRecordView& value, int named, TacItemLabel label) {
        if (value.Decision() == named)
            index->Add(MakeIdentifier(value.Sub(label)));
        else
            index->AddNumber(std::u16string(value.Text(label)));
    };
    index->AddSymbol(u"(");
    addValue(indexForm.Construct(R::First), R::FirstName, R::FirstValue);
    // Pair is read once and not in rounds, so the list holds one or two indexes.
    if (indexForm.Taken(R::Pair)) {
        index->AddSymbol(u",");
        index->AddSpace(2);
        addValue(indexForm.Construct(R::Pair).Construct(R::Second), R::SecondName, R::SecondValue);
    }
    index->AddSymbol(u")");
    return index;
}

} // namespace velmar
