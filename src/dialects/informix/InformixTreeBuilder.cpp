/*
 * Turns the parse records of a whole SELECT into tree nodes: the statement, its sub-queries, the
 * select clause with its items and aliases, and the sources of FROM. A method receives the record
 * of one production, asks which alternative or optional part was read, and hands nested records on
 * to further Make methods. Most return a new node, while those for the select clause and the alias
 * name fill a node the caller already holds. The methods are const and pass everything through
 * arguments and results, so no state is kept here between calls.
 */
#include "dialects/informix/InformixTreeBuilder.h"

#include "dialects/informix/InformixExtenders.h"
#include "dialects/informix/InformixScanner.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"

namespace velmar {

using G = grammar::informix;

namespace {

// The statement and the sub-query, each read by the names of its own rule, fill their chain and ORDER BY alike.
template <class Rule>
void FillQueries(const InformixTreeBuilder& builder, const TacRecordView& view, TSQLSubSelectStatement& statement) {
    builder.MakeSubQueryExpressions(view.Sub(Rule::Chain), statement);
    // The optional part is opened only after Taken has confirmed it, so a query without ORDER BY
    // leaves the field unset.
    if (view.Taken(Rule::OrderBy))
        statement.OrderBy.Reset(builder.MakeOrderByClause(view.Construct(Rule::OrderBy).Sub(Rule::Clause)));
}

} // namespace

// The closing ';' leaves nothing in the tree.
TastPtr<TSQLSelectStatement> InformixTreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    using R = G::SelectStatement;
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    FillQueries<R>(*this, view, *statement);
    // The extender is asked for only when a FOR part was read. Sub-queries go through FillQueries
    // alone, so the FOR clause belongs to the outer statement.
    if (view.Taken(R::ForPart))
        ExtenderOf<informix::TinfSQLSelectStatementExtender>(*statement)
            .ForClause.Reset(MakeForUpdateClause(view.Construct(R::ForPart).Sub(R::For)));
    return statement;
}

// For Read Only, or For Update Of a, b: the words in their fixed spelling, the columns as read.
TastPtr<TastTokenList> InformixTreeBuilder::MakeForUpdateClause(const TacRecordView& view) const {
    using R = G::ForUpdateClause;
    TastPtr<TastTokenList> clause = New<TastTokenList>();
    clause->AddKeyword(u"For", false, 2);
    const TacRecordView form = view.Construct(R::Form);
    // READ ONLY has no columns, so it returns before the column loop.
    if (form.Decision() == R::ReadOnly) {
        clause->AddKeyword(u"Read", true, 2);
        clause->AddKeyword(u"Only", true, 2);
        return clause;
    }
    clause->AddKeyword(u"Update", true, 2);
    clause->AddKeyword(u"Of", true, 2);
    bool first = true;
    // Only the column records are visited; the commas of the source are passed over and written
    // anew before each column but the first. For a, b the list ends as For, Update, Of, a, comma,
    // b.
    ForEachProduction(form, [&](const TacRecordView& column) {
        if (!first) clause->AddSymbol(u",", false, 2);
        clause->AddNode(MakeIdentifier(column), true, 2);
        first = false;
    });
    return clause;
}

// Expressions can hold sub-queries and sub-queries hold expressions, so this method can be entered
// again while it runs. Its body goes through Descend, as that of MakeExpression does.
TastPtr<TSQLSubSelectStatement> InformixTreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    return Descend([&] {
        TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
        FillQueries<G::SubSelectStatement>(*this, view, *statement);
        return statement;
    });
}

// SKIP and the row limit take integer literals, kept as written; the limit's word takes its fixed spelling.
void InformixTreeBuilder::MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const {
    using R = G::SelectClause;
    // One extender serves both parts and is fetched only if at least one was read.
    if (view.Taken(R::Skipped) || view.Taken(R::RowLimit)) {
        auto& extender = ExtenderOf<informix::TinfSQLSubQuerySelectExpressionExtender>(block);
        if (view.Taken(R::Skipped)) extender.SkipCount = std::u16string(view.Construct(R::Skipped).Text(R::Skip));
        if (view.Taken(R::RowLimit)) {
            const TacRecordView limit = view.Construct(R::RowLimit);
            static constexpr const char16_t* kWords[] = {u"First", u"Limit", u"Middle"};
            // The number of the branch taken indexes kWords, so the words must stay in the order
            // of the grammar's alternatives: LIMIT 10 takes branch 1 and gives Limit, with 10 as
            // the count.
            extender.RowLimitKeyword.Reset(NewToken<TastTokenKeyword>(
                Context(), std::u16string(kWords[static_cast<std::size_t>(limit.Branch(R::LimitWord))])));
            extender.RowLimitCount = std::u16string(limit.Text(R::Count));
        }
    }
    if (view.Branch(R::Mode) == R::Unique) block.SelectMode.Reset(New<TSQLSubQuerySelectModeUnique>());
    // This override adds only the limits and UNIQUE; the rest of the clause is left to the base
    // method, so the call must stay on every path.
    TacSelectTreeBuilder::MakeSelectClause(view, block);
}

// alias = expression names the item before its value.
TastPtr<TSQLSelectItem> InformixTreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    using R = G::SelectItem;
    const TacRecordView form = view.Construct(R::Form);
    // In total = price * 2 the name total goes into the alias node and price * 2 into the item's
    // expression. The alias class of its own tells this form from an alias written after the
    // value.
    if (form.Decision() == R::AliasEquals) {
        TastPtr<TSQLAliasEqualsExpression> alias = New<TSQLAliasEqualsExpression>();
        MakeAliasName(form.Sub(R::Named), *alias);
        TastPtr<TSQLSelectItemExpression> item = New<TSQLSelectItemExpression>();
        item->Expression.Reset(MakeExpression(form.Sub(R::Assigned)));
        item->Alias.Reset(std::move(alias));
        return item;
    }
    // MakeAliasName is lent to the shared SelectItem as a callback, so both forms read their names
    // by the same rule.
    return SelectItem(view, [&](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasName(name, alias); });
}

// Fills the alias the caller made, which leaves the choice of alias class to MakeSelectItem. A
// word becomes an identifier, the other form a string token.
void InformixTreeBuilder::MakeAliasName(const TacRecordView& view, TSQLAliasExpression& alias) const {
    using R = G::AliasName;
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::Word)
        alias.AliasName.Reset(MakeIdentifier(form.Sub(R::Name)));
    else
        alias.AliasName.Reset(MakeTokenString(form.Sub(R::Name)));
}

// Stores the name back to front: each part is inserted at position 0, so the last one read ends up
// first and its qualifiers follow. Reading a, separator, separator, b gives b, an empty part, a.
TastPtr<TSQLDatabaseObject> InformixTreeBuilder::MakeDatabaseObject(const TacRecordView& view) const {
    TastPtr<TSQLDatabaseObject> name = New<TSQLDatabaseObject>();
    bool partRead = false;
    ForEachLeaf(view, [&](const TacRecordItem& leaf) {
        if (!leaf.IsToken()) {
            name->InsertToken(0, MakeIdentifier(leaf.Record()));
            partRead = true;
            return;
        }
        // A token leaf is a separator. One at the start, or a second in a row, means a part was
        // left out; the empty identifier holds its position so that the parts around it do not
        // shift.
        if (!partRead) name->InsertToken(0, NewToken<TastTokenIdentifier>(Context(), std::u16string()));
        partRead = false;
    });
    return name;
}

// A bracket holds a group of sources and takes no alias; there are no derived tables.
TastPtr<TSQLFromSource> InformixTreeBuilder::MakeFromObject(const TacRecordView& view) const {
    using R = G::FromObject;
    const TacRecordView form = view.Construct(R::Form);
    TastPtr<TSQLFromSource> source;
    TacRecordView alias;
    switch (form.Decision()) {
    case R::Bracketed: {
        TastPtr<TSQLFromGroup> group = New<TSQLFromGroup>();
        MakeFromGroup(form.Sub(R::Group), *group);
        // Returning here passes by the alias step below.
        return group;
    }
    case R::Function: {
        TastPtr<TSQLFromFunction> function = New<TSQLFromFunction>();
        function->FunctionName.Reset(MakeDatabaseObject(form.Sub(R::Name)));
        function->Arguments.Reset(MakeArgumentList(form.Sub(R::Arguments)));
        source = std::move(function);
        alias = form.Construct(R::FunctionAlias);
        break;
    }
    default: {
        TastPtr<TSQLFromObject> object = New<TSQLFromObject>();
        object->ObjectName.Reset(MakeDatabaseObject(form.Sub(R::Name)));
        source = std::move(object);
        alias = form.Construct(R::TableAlias);
        break;
    }
    }
    // Both paths that get here have set alias from their own alternative, as functions and tables
    // label it differently. If none was written, the source's Alias stays unset.
    if (alias.Taken()) source->Alias.Reset(MakeAliasObjectAlias(alias.Sub(R::Alias)));
    return source;
}

} // namespace velmar
