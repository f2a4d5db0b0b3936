/*
 * Turns parse records of the Firebird grammar into tree nodes for statements, WITH, sub-selects,
 * FROM sources and PLAN. Control enters at MakeSelectStatement and goes down production by
 * production: Taken or Decision tells which form was written, and Sub or Construct gives the part
 * that the next builder reads. What the dialects share is left to TacSelectTreeBuilder, while
 * Firebird's own parts are put on the extender of a node, which therefore has to be made first.
 * Sub-selects and PLAN expressions, which can nest, are built inside Descend.
 */
#include "dialects/firebird/FirebirdTreeBuilder.h"

#include "dialects/firebird/FirebirdExtenders.h"
#include "dialects/firebird/FirebirdForUpdateClause.h"
#include "dialects/firebird/FirebirdScanner.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQueryTopPart.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/WithClause.h"

namespace velmar {

using G = grammar::firebird;

namespace {

// The words of PLAN in the spelling the tree stores.
const TacFixedTexts& PlanWords() {
    // Built once, on the first call. MakePlanPart takes the spelling of its keywords from this
    // table alone, so a word added to the PLAN grammar needs an entry here as well.
    static const TacFixedTexts texts(FBScanner::Vocabulary(), {{"SORT", u"Sort"},
                                                               {"JOIN", u"Join"},
                                                               {"MERGE", u"Merge"},
                                                               {"NATURAL", u"Natural"},
                                                               {"ORDER", u"Order"},
                                                               {"INDEX", u"Index"}});
    return texts;
}

// The statement and the sub-query, each read by the names of its own rule, fill their chain and ORDER BY alike.
template <class Rule>
void FillQueries(const FirebirdTreeBuilder& builder, const TacRecordView& view, TSQLSubSelectStatement& statement) {
    // Rule must offer Chain, OrderBy and Clause. The positions are those of the caller's own
    // production, so a view may be read only with the Rule it was parsed by.
    builder.MakeSubQueryExpressions(view.Sub(Rule::Chain), statement);
    if (view.Taken(Rule::OrderBy))
        statement.OrderBy.Reset(builder.MakeOrderByClause(view.Construct(Rule::OrderBy).Sub(Rule::Clause)));
}

} // namespace

TastPtr<TSQLSelectStatement> FirebirdTreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    using R = G::SelectStatement;
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    // WITH and FOR UPDATE are read here and not in FillQueries, because a sub-select, which shares
    // that helper, takes neither.
    if (view.Taken(R::WithPart)) statement->WithClause.Reset(MakeWithClause(view.Construct(R::WithPart).Sub(R::With)));
    FillQueries<R>(*this, view, *statement);
    if (view.Taken(R::ForUpdate))
        ExtenderOf<TFirebirdSQLSelectStatementExtender>(*statement)
            .ForUpdateClause.Reset(MakeForUpdateClause(view.Construct(R::ForUpdate).Sub(R::Clause)));
    return statement;
}

TastPtr<TSQLWithClause> FirebirdTreeBuilder::MakeWithClause(const TacRecordView& view) const {
    TastPtr<TSQLWithClause> clause = ListOf<TSQLWithClause>(view, [&](const TacRecordView& item) {
        using R = G::WithClauseItem;
        // The shared item builder does not know this grammar's positions, so they are passed by
        // name; the callback lets it fill the alias node it owns through MakeAliasExpression.
        return WithClauseItem(
            item, {.Name = R::Name, .Query = R::Query, .ColumnList = R::ColumnList, .Columns = R::Columns},
            [this](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasExpression(name, alias); });
    });
    // The token is made anew instead of being copied from the text, so the word is stored as
    // Recursive whatever its case was.
    if (view.Taken(G::WithClause::Recursive))
        clause->RecursiveKeyword.Reset(NewToken<TastTokenKeyword>(Context(), u"Recursive"));
    return clause;
}

TastPtr<TastAliasExpressionsList> FirebirdTreeBuilder::MakeAliasExpressionsList(const TacRecordView& view) const {
    return AliasList(
        view, [this](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasExpression(name, alias); });
}

void FirebirdTreeBuilder::MakeAliasExpression(const TacRecordView& view, TSQLAliasExpression& alias) const {
    using R = G::AliasExpression;
    // A plain alias becomes an identifier, any other form a string token. The caller supplies the
    // node, which lets WITH items, alias lists and select items share this reading.
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::Word)
        alias.AliasName.Reset(MakeIdentifier(form.Sub(R::Name)));
    else
        alias.AliasName.Reset(MakeTokenString(form.Sub(R::Name)));
}

TastPtr<TSQLSubSelectStatement> FirebirdTreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    return Descend([&] {
        TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
        FillQueries<G::SubSelectStatement>(*this, view, *statement);
        return statement;
    });
}

TastPtr<TSQLSubQueryExpression> FirebirdTreeBuilder::MakeSubQueryExpression(const TacRecordView& view) const {
    // The production adds nothing to its SELECT block, so the block's node stands for both.
    return MakeSubQuerySelectExpression(view.Sub(G::SubQueryExpression::Select));
}

TastPtr<TSQLSubQuerySelectExpression>
FirebirdTreeBuilder::MakeSubQuerySelectExpression(const TacRecordView& view) const {
    using R = G::SubQuerySelectExpression;
    // The shared builder has to run first: the plan is stored on the extender of the block it
    // returns. Without a PLAN the extender's Plan is not touched.
    TastPtr<TSQLSubQuerySelectExpression> block = TacSelectTreeBuilder::MakeSubQuerySelectExpression(view);
    if (view.Taken(R::Planned))
        ExtenderOf<TFirebirdSQLSubQuerySelectExpressionExtender>(*block).Plan.Reset(
            MakePlanClause(view.Construct(R::Planned).Sub(R::Plan)));
    return block;
}

void FirebirdTreeBuilder::MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const {
    using R = G::SelectClause;
    // TRANSACTION and FIRST/SKIP are taken off here, and the same view then goes to the shared
    // builder for the rest of the clause. Leaving out that last call would lose what the dialects
    // have in common.
    TFirebirdSQLSubQuerySelectExpressionExtender& extender =
        ExtenderOf<TFirebirdSQLSubQuerySelectExpressionExtender>(block);
    if (view.Taken(R::Named)) extender.Transaction.Reset(MakeIdentifier(view.Construct(R::Named).Sub(R::Transaction)));
    if (view.Taken(R::Limited)) {
        const TacRecordView limited = view.Construct(R::Limited);
        TastPtr<TSQLSubQueryFirstSkipClause> firstSkip = New<TSQLSubQueryFirstSkipClause>();
        firstSkip->FirstCount.Reset(MakePrimary(limited.Sub(R::First)));
        // SKIP is looked for only within the FIRST part, so SkipCount is never set without
        // FirstCount. FIRST 10 SKIP 5 gives 10 and 5; FIRST 10 alone leaves SkipCount unset.
        if (limited.Taken(R::Skipped))
            firstSkip->SkipCount.Reset(MakePrimary(limited.Construct(R::Skipped).Sub(R::Skip)));
        extender.FirstSkip.Reset(std::move(firstSkip));
    }
    TacSelectTreeBuilder::MakeSelectClause(view, block);
}

TastPtr<TSQLSelectItem> FirebirdTreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    return SelectItem(view,
                      [&](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasExpression(name, alias); });
}

TastPtr<TFirebirdSQLForUpdateClause> FirebirdTreeBuilder::MakeForUpdateClause(const TacRecordView& view) const {
    TastPtr<TFirebirdSQLForUpdateClause> clause = New<TFirebirdSQLForUpdateClause>();
    // When no column is listed the clause is returned empty, not null, so a bare FOR UPDATE still
    // leaves its mark on the statement.
    ForEachProduction(view, [&](const TacRecordView& column) { clause->Add(MakeObjectColumn(column)); });
    return clause;
}

// The name ends at index 0 and a qualifier stands at index 1.
TastPtr<TSQLObjectColumn> FirebirdTreeBuilder::MakeObjectColumn(const TacRecordView& view) const {
    // For T.ID this puts ID at index 0 and T at index 1.
    return DottedName<TSQLObjectColumn>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLFromSource> FirebirdTreeBuilder::MakeFromObject(const TacRecordView& view) const {
    using R = G::FromObject;
    const TacRecordView form = view.Construct(R::Form);
    TastPtr<TSQLFromSource> source;
    TacRecordView alias;
    switch (form.Decision()) {
    case R::Derived: {
        TastPtr<TSQLFromQuery> query = New<TSQLFromQuery>();
        query->Statement.Reset(MakeSubSelectStatement(form.Sub(R::Query)));
        source = std::move(query);
        alias = form.Construct(R::QueryAlias);
        break;
    }
    case R::Grouped: {
        // A group returns at once. It fills neither source nor alias, so a break here would reach
        // the shared ending with a null source and lose the group.
        TastPtr<TSQLFromGroup> group = New<TSQLFromGroup>();
        MakeFromGroup(form.Sub(R::Group), *group);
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
    // Each form that gets here has set source and its own alias construct. The three constructs
    // differ, but the alias inside is read at the same position, so one line serves them all.
    if (alias.Taken()) source->Alias.Reset(MakeAliasObjectAlias(alias.Sub(G::FromObject::Alias)));
    return source;
}

TastPtr<TastNodeWithList> FirebirdTreeBuilder::MakePlanClause(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> plan = New<TastNodeWithList>();
    plan->Add(MakePlanExpression(view.Sub(G::PlanClause::Expression)));
    return plan;
}

TastPtr<TastNode> FirebirdTreeBuilder::MakePlanExpression(const TacRecordView& view) const {
    return Descend([&] { return MakePlanPart(view); });
}

// A production that holds one sub-production alone is that production's node; any other is a list of its parts,
// a space between two of them but after '(' and before ',' and ')'. Names and indexes keep the text's spelling.
TastPtr<TastNode> FirebirdTreeBuilder::MakePlanPart(const TacRecordView& view) const {
    // The first pass only counts the parts and remembers the last one that is a production; the
    // choice between passing through and making a list needs the total.
    int leaves = 0;
    TacRecordView lone;
    ForEachLeaf(view, [&](const TacRecordItem& item) {
        ++leaves;
        if (!item.IsToken()) lone = item.Record();
    });
    const int databaseObject = ProductionIndex(view, "DatabaseObject");
    const int identifier = ProductionIndex(view, "Identifier");
    // Names are excluded because they have their own builders: a production holding just one
    // identifier still becomes a list with that identifier in it. Passing any other lone
    // production through avoids a chain of one-element lists.
    if (leaves == 1 && lone.Production() != databaseObject && lone.Production() != identifier)
        return MakePlanExpression(lone);
    TastPtr<TastNodeWithList> list = New<TastNodeWithList>();
    // Starting as if after a bracket keeps a space from leading the list. The parts SORT ( x )
    // become Sort (x), with a space before the bracket, and ( a , b ) becomes (a, b).
    bool afterOpening = true;
    ForEachLeaf(view, [&](const TacRecordItem& item) {
        if (item.IsToken()) {
            const TacToken& token = item.Token();
            const bool closing = token.Kind == fbRParen || token.Kind == fbComma;
            if (!afterOpening && !closing) list->AddSpace(2);
            if (token.Kind == fbLParen || closing)
                list->AddSymbol(std::u16string(token.Text));
            else
                list->AddKeyword(PlanWords()[token]);
            // A comma clears the flag too, which is what puts the space after it.
            afterOpening = token.Kind == fbLParen;
            return;
        }
        if (!afterOpening) list->AddSpace(2);
        const TacRecordView part = item.Record();
        if (part.Production() == databaseObject)
            list->Add(MakeDatabaseObject(part));
        else if (part.Production() == identifier)
            list->Add(MakeIdentifier(part));
        else
            list->Add(MakePlanExpression(part));
        afterOpening = false;
    });
    return list;
}

} // namespace velmar
