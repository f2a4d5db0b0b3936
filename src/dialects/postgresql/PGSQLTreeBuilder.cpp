/*
 * Turns the grammar records of a parsed PostgreSQL SELECT into syntax tree nodes, from the
 * statement down to its FROM sources and identifiers. A whole statement and a subquery both pass
 * through FillStatement, which builds the chain of SELECT blocks first and then attaches ORDER BY,
 * LIMIT and OFFSET. The shared base builder walks the parts that are common between dialects and
 * calls back into the overrides here for aliases, table sources and names. Clauses the shared
 * nodes have no member for (LIMIT, OFFSET, INTO) are stored on PostgreSQL extenders of those
 * nodes. A clause missing from the text leaves its member unset.
 */
#include "dialects/postgresql/PGSQLTreeBuilder.h"

#include "dialects/postgresql/GrammarNames.h"
#include "dialects/postgresql/PGSQLExtenders.h"
#include "dialects/postgresql/PGSQLFromObjectOnly.h"
#include "dialects/postgresql/PGSQLFromValueFunction.h"
#include "rtl/StrToNumber.h"
#include "rtl/Unicode.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/BuiltinWords.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/Limit.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

namespace {

using G = grammar::postgresql;

// The shared builders' names, with those of the productions this grammar writes in their shapes under names of
// its own.
constexpr TacSelectLabels PGSQLSelectLabels() {
    // Start from the labels found under the shared names, then replace those this grammar spells
    // differently. The replacements must come after the general fill, which would otherwise
    // overwrite them.
    TacSelectLabels labels = SelectLabelsOf<G>();
    labels.Join = JoinLabelsOf<G::JoinedTable>();
    labels.AliasObjectAlias = AliasLabelsOf<G::ObjectAlias>();
    labels.ArgumentList.Items = G::ExpressionsList::Items;
    labels.Overlaps = OverlapsLabelsOf<G::OverlapsPredicate>();
    return labels;
}

// Computed at compile time, so a production or label renamed in the grammar names stops the build
// here instead of misdirecting a read at run time.
constexpr TacSelectLabels kPGSQLSelectLabels = PGSQLSelectLabels();

// Reads the digits of a LIMIT or OFFSET count as a 32-bit integer; the number parser takes UTF-8,
// hence the conversion from the tree's UTF-16 text.
std::int32_t Count(std::u16string_view text) { return StrToInt(Utf16ToUtf8(text)); }

} // namespace

PGSQLTreeBuilder::PGSQLTreeBuilder(TacBaseSQLContext& context) : TacSelectTreeBuilder(context, kPGSQLSelectLabels) {}

TastPtr<TSQLSelectStatement> PGSQLTreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    FillStatement(view, *statement);
    return statement;
}

// Runs inside Descend, as MakeExpression does, because the two recurse through each other: a
// subquery holds expressions, and an expression can hold another subquery.
TastPtr<TSQLSubSelectStatement> PGSQLTreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    return Descend([&] {
        TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
        FillStatement(view, *statement);
        return statement;
    });
}

// A statement and a subquery share one shape up to the statement's closing ';', so that one reader serves both.
void PGSQLTreeBuilder::FillStatement(const TacRecordView& view, TSQLSubSelectStatement& statement) const {
    using S = G::SubSelectStatement;
    // The body below reads either production with the subquery's labels. Should a grammar change
    // move one of these positions in just one of the two, the build fails here rather than the
    // reader picking up the wrong child.
    static_assert(S::Chain.Position == G::SelectStatement::Chain.Position &&
                  S::OrderBy.Number == G::SelectStatement::OrderBy.Number &&
                  S::Limit.Number == G::SelectStatement::Limit.Number &&
                  S::Offset.Number == G::SelectStatement::Offset.Number &&
                  S::Ordering.Position == G::SelectStatement::Ordering.Position &&
                  S::RowLimit.Position == G::SelectStatement::RowLimit.Position &&
                  S::RowOffset.Position == G::SelectStatement::RowOffset.Position);
    TPgSQLSubSelectStatementExtender& extender = ExtenderOf<TPgSQLSubSelectStatementExtender>(statement);
    MakeSubQueryExpressions(view.Sub(S::Chain), statement);
    if (view.Taken(S::OrderBy)) statement.OrderBy.Reset(MakeOrderByClause(view.Construct(S::OrderBy).Sub(S::Ordering)));
    // LIMIT 10 gives a TSQLLimit with RowCount 10. The node is filled before it moves into the
    // extender, since the local pointer gives up ownership there.
    if (view.Taken(S::Limit)) {
        TastPtr<TSQLLimit> limit = New<TSQLLimit>();
        limit->RowCount = Count(view.Construct(S::Limit).Sub(S::RowLimit).Text(G::Limit::Count));
        extender.LimitClause.Reset(std::move(limit));
    }
    if (view.Taken(S::Offset)) {
        TastPtr<TSQLOffset> offset = New<TSQLOffset>();
        offset->Offset = Count(view.Construct(S::Offset).Sub(S::RowOffset).Text(G::Offset::Count));
        extender.OffsetClause.Reset(std::move(offset));
    }
}

TastPtr<TSQLSubQuerySelectExpression> PGSQLTreeBuilder::MakeSubQuerySelectExpression(const TacRecordView& view) const {
    using S = G::SubQuerySelectExpression;
    TastPtr<TSQLSubQuerySelectExpression> block = New<TSQLSubQuerySelectExpression>();
    MakeSelectClause(view.Sub(S::Clause), *block);
    // INTO is tested by its branch, not merely by being taken, and goes to the block's extender;
    // the clauses after it are members of the block itself.
    if (view.Branch(S::Into) == S::WithInto)
        ExtenderOf<TPgSQLSubQuerySelectExpressionExtender>(*block).IntoClause.Reset(
            MakeSelectIntoClause(view.Construct(S::Into).Sub(S::Target)));
    if (view.Taken(S::From)) block->FromClause.Reset(MakeFromClause(view.Construct(S::From).Sub(S::Sources)));
    if (view.Taken(S::Where)) block->Where.Reset(MakeExpression(view.Construct(S::Where).Sub(S::Condition)));
    if (view.Taken(S::GroupBy)) block->GroupBy.Reset(MakeGroupByList(view.Construct(S::GroupBy).Sub(S::Groups)));
    if (view.Taken(S::Having)) block->Having.Reset(MakeExpression(view.Construct(S::Having).Sub(S::Condition)));
    return block;
}

// TEMP is written back as TEMPORARY, and TABLE always.
TastPtr<TPgSQLSelectIntoClause> PGSQLTreeBuilder::MakeSelectIntoClause(const TacRecordView& view) const {
    TastPtr<TPgSQLSelectIntoClause> into = New<TPgSQLSelectIntoClause>();
    into->Temporary = view.Taken(G::SelectIntoClause::Temporary);
    into->TableName.Reset(MakeQualifiedName(view.Sub(G::SelectIntoClause::Table)));
    return into;
}

// The base reads the item and calls back with the alias record, so the one PostgreSQL-specific
// step is building the alias name through MakeIdentifier.
TastPtr<TSQLSelectItem> PGSQLTreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    return SelectItem(view, [&](const TacRecordView& name, TSQLAliasExpression& alias) {
        alias.AliasName.Reset(MakeIdentifier(name.Sub(G::ExpressionAlias::Name)));
    });
}

TastPtr<TSQLFromSource> PGSQLTreeBuilder::MakeFromObject(const TacRecordView& view) const {
    using F = G::FromObject;
    const TacRecordView form = view.Construct(F::Form);
    TastPtr<TSQLFromSource> source;
    // Both cases that leave the switch by break assign this view, and the default returns at once,
    // so the test after the switch reads a view that was set.
    TacRecordView alias;
    switch (form.Decision()) {
    case F::Table:
    case F::Descendants: {
        TastPtr<TSQLDatabaseObject> name = MakeDatabaseObject(form.Sub(F::Name));
        // A name is looked at as a value word just in the plain table form; the descendants form
        // is a table whatever its name. A null here also means a table.
        TastTokenIdentifier* word = form.Decision() == F::Table ? LoneBarePart(name.get()) : nullptr;
        if (word != nullptr && TPGSQLFromValueFunction::IsValueFunctionWord(word->Text())) {
            TastPtr<TPGSQLFromValueFunction> call = New<TPGSQLFromValueFunction>();
            // The word points into the name, so its text has to be read, as the condition above
            // does, before the name is moved away.
            call->FunctionName.Reset(std::move(name));
            source = std::move(call);
        } else {
            TastPtr<TSQLFromObject> table = New<TSQLFromObject>();
            table->ObjectName.Reset(std::move(name));
            source = std::move(table);
        }
        // Each form keeps its alias under a construct label of its own, so the label must match
        // the form that was decided on.
        alias = form.Construct(form.Decision() == F::Table ? F::TableAlias : F::DescendantsAlias);
        break;
    }
    case F::Only: {
        // ONLY t and ONLY (t) give the same node; the brackets are not recorded in it.
        const TacRecordView named = form.Construct(F::OnlyForm);
        TastPtr<TPGSQLFromObjectOnly> table = New<TPGSQLFromObjectOnly>();
        table->ObjectName.Reset(
            MakeDatabaseObject(named.Decision() == F::OnlyBare ? named.Sub(F::OnlyName) : named.Sub(F::BracketedName)));
        source = std::move(table);
        alias = form.Construct(F::OnlyAlias);
        break;
    }
    // Joins, subqueries or whatever else the form may hold are left to the base, which also takes
    // care of their aliases, as this return skips the alias step below.
    default: return TacSelectTreeBuilder::MakeFromObject(view);
    }
    if (alias.Taken()) source->Alias.Reset(MakeAliasObjectAlias(alias.Sub(F::Alias)));
    return source;
}

TastPtr<TastTokenIdentifier> PGSQLTreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    using I = G::Identifier;
    const TacRecordView branch = view.Construct(I::Kind);
    switch (branch.Decision()) {
    // The delimiters are passed apart from the name for a quoted identifier and are empty for the
    // bare ones. A non-reserved word sits in a production of its own, so its token is fetched from
    // there rather than from the branch.
    case I::Quoted: return Identifier(branch.Token(I::Name), true, u"\"", u"\"");
    case I::NonReserved: return Identifier(FirstToken(branch.Sub(I::Word)), false, u"", u"");
    default: return Identifier(branch.Token(I::Name), false, u"", u"");
    }
}

} // namespace velmar
