/*
 * Turns the parse records of the InterBase grammar into nodes of the SQL tree. The methods read
 * their production through a TacRecordView, asking Taken for optional parts and Decision for the
 * chosen alternative, and hand nested views to the method for that production. Common clauses go
 * into the nodes themselves, while FOR UPDATE, TRANSACTION, FIRST/SKIP and PLAN go into the nodes'
 * InterBase extenders, which later write them back. The common parts of a query block are left to
 * TacSelectTreeBuilder.
 */
#include "dialects/interbase/IBTreeBuilder.h"

#include "dialects/interbase/GrammarNames.h"
#include "dialects/interbase/IBExtenders.h"
#include "dialects/interbase/IBForUpdateClause.h"
#include "dialects/interbase/IBPlan.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQueryTopPart.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

using G = grammar::interbase;

TastPtr<TSQLSelectStatement> IBTreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    using R = G::SelectStatement;
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    // A reference to the extender belonging to this statement; its ForUpdateClause stays empty
    // when the text has none, and the writer then skips it.
    TIBSQLSelectStatementExtender& extender = ExtenderOf<TIBSQLSelectStatementExtender>(*statement);
    MakeSubQueryExpressions(view.Sub(R::Chain), *statement);
    if (view.Taken(R::OrderBy)) statement->OrderBy.Reset(MakeOrderByClause(view.Construct(R::OrderBy).Sub(R::Clause)));
    if (view.Taken(R::ForUpdate))
        extender.ForUpdateClause.Reset(MakeForUpdateClause(view.Construct(R::ForUpdate).Sub(R::Clause)));
    return statement;
}

// Builds a nested select, which unlike the outer statement reads no FOR UPDATE. The work runs
// inside Descend because a sub-select can contain another, so the calls nest as deeply as the text
// does.
TastPtr<TSQLSubSelectStatement> IBTreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    using R = G::SubSelectStatement;
    return Descend([&] {
        TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
        MakeSubQueryExpressions(view.Sub(R::Chain), *statement);
        if (view.Taken(R::OrderBy))
            statement->OrderBy.Reset(MakeOrderByClause(view.Construct(R::OrderBy).Sub(R::Clause)));
        return statement;
    });
}

TastPtr<TSQLSubQueryExpression> IBTreeBuilder::MakeSubQueryExpression(const TacRecordView& view) const {
    return MakeSubQuerySelectExpression(view.Sub(G::SubQueryExpression::Select));
}

TastPtr<TSQLSubQuerySelectExpression> IBTreeBuilder::MakeSubQuerySelectExpression(const TacRecordView& view) const {
    using R = G::SubQuerySelectExpression;
    // The base class builds the block with its common clauses; only PLAN is added here, to the
    // extender of the block it returns.
    TastPtr<TSQLSubQuerySelectExpression> block = TacSelectTreeBuilder::MakeSubQuerySelectExpression(view);
    if (view.Taken(R::Plan))
        ExtenderOf<TIBSQLSubQuerySelectExpressionExtender>(*block).Plan.Reset(
            MakePlanExpression(view.Construct(R::Plan).Sub(R::Method)));
    return block;
}

void IBTreeBuilder::MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const {
    using R = G::SelectClause;
    TIBSQLSubQuerySelectExpressionExtender& extender = ExtenderOf<TIBSQLSubQuerySelectExpressionExtender>(block);
    if (view.Taken(R::Transaction))
        extender.Transaction.Reset(MakeIdentifier(view.Construct(R::Transaction).Sub(R::Name)));
    // SKIP is read from inside the FIRST part, so it cannot occur alone: FIRST 10 SKIP 20 fills
    // both counts, and FIRST 10 leaves SkipCount empty.
    if (view.Taken(R::First)) {
        const TacRecordView first = view.Construct(R::First);
        TastPtr<TSQLSubQueryFirstSkipClause> clause = New<TSQLSubQueryFirstSkipClause>();
        clause->FirstCount.Reset(MakePrimary(first.Sub(R::Count)));
        if (first.Taken(R::Skip)) clause->SkipCount.Reset(MakePrimary(first.Construct(R::Skip).Sub(R::Skipped)));
        extender.FirstSkip.Reset(std::move(clause));
    }
    // The base class reads the rest of the clause from the same view. The call must stay
    // qualified, or this method would call itself without end.
    TacSelectTreeBuilder::MakeSelectClause(view, block);
}

TastPtr<TSQLSelectItem> IBTreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    // The shared SelectItem builds the item and calls back for the alias, whose grammar is the
    // dialect's own.
    return SelectItem(
        view, [&](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasExpressionAlias(name, alias); });
}

void IBTreeBuilder::MakeAliasExpressionAlias(const TacRecordView& view, TSQLAliasExpression& alias) const {
    using R = G::AliasExpressionAlias;
    const TacRecordView form = view.Construct(R::Form);
    // Both alternatives keep their content under R::Name, so the decision has to be read first to
    // know whether it is an identifier or a string.
    if (form.Decision() == R::Word)
        alias.AliasName.Reset(MakeIdentifier(form.Sub(R::Name)));
    else
        alias.AliasName.Reset(MakeTokenString(form.Sub(R::Name)));
}

TastPtr<TIBSQLForUpdateClause> IBTreeBuilder::MakeForUpdateClause(const TacRecordView& view) const {
    TastPtr<TIBSQLForUpdateClause> clause = New<TIBSQLForUpdateClause>();
    // A bare FOR UPDATE leaves the list empty, and the writer then omits OF.
    if (view.Taken(G::ForUpdateClause::Columns))
        ForEachProduction(view.Construct(G::ForUpdateClause::Columns),
                          [&](const TacRecordView& column) { clause->Add(MakeObjectColumn(column)); });
    return clause;
}

// Part 0 is the column, 1 its qualifier.
TastPtr<TSQLObjectColumn> IBTreeBuilder::MakeObjectColumn(const TacRecordView& view) const {
    using R = G::ObjectColumn;
    TastPtr<TSQLObjectColumn> column = New<TSQLObjectColumn>();
    // Both inserts go to index 0, so the column, inserted last, pushes the qualifier to index 1.
    // For T.C the parts are first T, then C and T; swapping the two steps would swap their roles.
    if (view.Taken(R::Qualifier)) column->InsertToken(0, MakeIdentifier(view.Construct(R::Qualifier).Sub(R::Table)));
    column->InsertToken(0, MakeIdentifier(view.Sub(R::Name)));
    return column;
}

// A group in brackets takes no alias.
TastPtr<TSQLFromSource> IBTreeBuilder::MakeFromObject(const TacRecordView& view) const {
    using R = G::FromObject;
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::Grouped) {
        TastPtr<TSQLFromGroup> group = New<TSQLFromGroup>();
        MakeFromGroup(form.Sub(R::Group), *group);
        return group;
    }
    TastPtr<TSQLFromSource> source;
    // Functions and tables hold their alias in different constructs; each branch stores its own
    // here, so that one test after the branches serves both.
    TacRecordView alias;
    if (form.Decision() == R::Function) {
        TastPtr<TSQLFromFunction> function = New<TSQLFromFunction>();
        function->FunctionName.Reset(MakeDatabaseObject(form.Sub(R::Name)));
        function->Arguments.Reset(MakeArgumentList(form.Sub(R::Arguments)));
        source = std::move(function);
        alias = form.Construct(R::FunctionAlias);
    } else {
        TastPtr<TSQLFromObject> object = New<TSQLFromObject>();
        object->ObjectName.Reset(MakeDatabaseObject(form.Sub(R::Name)));
        source = std::move(object);
        alias = form.Construct(R::TableAlias);
    }
    if (alias.Taken()) source->Alias.Reset(MakeAliasObjectAlias(alias.Sub(R::Alias)));
    return source;
}

// Builds a plan and, through addMember, the plans nested in it, each level inside its own Descend.
// For SORT (JOIN (A NATURAL, B NATURAL)) the outer node has PlanSort and a single member, a
// PlanJoin node with two items.
TastPtr<TIBSQLPlanExpression> IBTreeBuilder::MakePlanExpression(const TacRecordView& view) const {
    using R = G::PlanExpression;
    return Descend([&] {
        TastPtr<TIBSQLPlanExpression> plan = New<TIBSQLPlanExpression>();
        const TacRecordView method = view.Construct(R::Method);
        switch (method.Decision()) {
        case R::Join: plan->PlanKind = TIBSQLPlanExpression::PlanJoin; break;
        case R::Merge: plan->PlanKind = TIBSQLPlanExpression::PlanMerge; break;
        case R::Sort:
            // SORT and SORT MERGE are one alternative of the grammar, told apart by the optional
            // part after SORT.
            plan->PlanKind =
                method.Taken(R::SortMerge) ? TIBSQLPlanExpression::PlanSortMerge : TIBSQLPlanExpression::PlanSort;
            break;
        // Without a method word the plan keeps its initial PlanPlain.
        default: break;
        }
        const auto addMember = [&](const TacRecordView& member) {
            if (member.Decision() == R::Item)
                plan->Add(MakePlanItem(member.Sub(R::Member)));
            else
                plan->Add(MakePlanExpression(member.Sub(R::Member)));
        };
        // The first member has a slot of its own and the others are rounds counted from 1, so
        // three members are First and rounds 1 and 2. Adding them in this order keeps the order of
        // the text, and a single member runs no round.
        addMember(view.Construct(R::First));
        for (int round = 1; round <= view.Rounds(R::Members); ++round)
            addMember(view.Round(R::Members, round).Construct(R::Next));
        return plan;
    });
}

TastPtr<TIBSQLPlanItem> IBTreeBuilder::MakePlanItem(const TacRecordView& view) const {
    using R = G::PlanItem;
    TastPtr<TIBSQLPlanItem> item = New<TIBSQLPlanItem>();
    item->Table.Reset(MakeDatabaseObject(view.Sub(R::Table)));
    const TacRecordView access = view.Construct(R::Access);
    switch (access.Decision()) {
    case R::Index:
        item->AccessKind = TIBSQLPlanItem::AccessIndex;
        // Adds the index names in text order; ORDER below has a single name and so needs no loop.
        ForEachProduction(access, [&](const TacRecordView& index) { item->Add(MakeIdentifier(index)); });
        break;
    case R::Order:
        item->AccessKind = TIBSQLPlanItem::AccessOrder;
        item->Add(MakeIdentifier(access.Sub(R::Name)));
        break;
    // Whatever is neither INDEX nor ORDER becomes NATURAL, with no names in the list.
    default: item->AccessKind = TIBSQLPlanItem::AccessNatural; break;
    }
    return item;
}

TastPtr<TastTokenIdentifier> IBTreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    using R = G::Identifier;
    const TacRecordView form = view.Construct(R::Form);
    // Only the quoted form is flagged as quoted and given quote marks; the other two pass empty
    // ones.
    switch (form.Decision()) {
    case R::Quoted: return Identifier(form.Token(R::Name), true, u"\"", u"\"");
    // A non-reserved keyword used as a name is a production of its own, so the name is that
    // production's first token rather than a token of this form.
    case R::NonReserved: return Identifier(FirstToken(form.Sub(R::Name)), false, u"", u"");
    default: return Identifier(form.Token(R::Name), false, u"", u"");
    }
}

TastPtr<TastTokenString> IBTreeBuilder::MakeTokenString(const TacRecordView& view) const {
    return TokenWithText<TastTokenString>(view, view.Token(G::TokenString::Text));
}

} // namespace velmar
