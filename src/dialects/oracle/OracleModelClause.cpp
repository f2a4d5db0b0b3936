/*
 * Writes Oracle's MODEL clause back as SQL, each node writing its own keywords and handing its
 * children to the builder in the order the syntax needs. ToraSQLModelClause is the outermost: it
 * writes the options, its items and then the main model, which leads on to the column clauses and
 * the rules. Spacing is shared out by two helpers, one putting the space before a child and one
 * after it, so that an absent child leaves none. The Assign methods add the enum fields to what
 * the inherited Assign does.
 */
#include "dialects/oracle/OracleModelClause.h"

#include "dialects/oracle/OracleNodes.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLBuilderSelectFormat.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar::oracle {

namespace {

// Spaces go between the words only, so the caller decides what follows: Unique, Single, Reference
// gives two spaces and none at the end.
void BuildKeywords(TSQLBuilder& builder, std::initializer_list<const char16_t*> words) {
    bool first = true;
    for (const char16_t* word : words) {
        if (!first) builder.RequestSpace(3);
        builder.AppendKeyword(word);
        first = false;
    }
}

// The words of an update mode, each followed by a space; none for None.
void BuildUpdateMode(ToraModelUpdateMode mode, TSQLBuilder& builder) {
    switch (mode) {
    case ToraModelUpdateMode::Update: BuildKeywords(builder, {u"Update"}); break;
    case ToraModelUpdateMode::Upsert: BuildKeywords(builder, {u"Upsert"}); break;
    case ToraModelUpdateMode::UpsertAll: BuildKeywords(builder, {u"Upsert", u"All"}); break;
    // Returns rather than breaks, so that no space is requested when no word was written.
    default: return;
    }
    builder.RequestSpace(3);
}

// The child, then a space; nothing for no child.
void BuildThenSpace(TastNode* child, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    TastNodeBase::BuildChildSQL(child, builder, format, true);
}

// A space, then the child; nothing for no child.
void BuildAfterSpace(TastNode* child, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // Tested before the space is requested, so an absent child leaves no gap.
    if (child == nullptr) return;
    builder.RequestSpace(3);
    child->BuildSQL(builder, format);
}

} // namespace

void ToraSQLModelCellReferenceOptions::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    // A source of another class leaves both modes as the inherited Assign left them. A new mode
    // field has to be added here, or copies will lack it.
    if (const auto* options = NodeAs<ToraSQLModelCellReferenceOptions>(source)) {
        NavMode = options->NavMode;
        UniqueMode = options->UniqueMode;
    }
}

void ToraSQLModelCellReferenceOptions::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    switch (NavMode) {
    case ToraModelNavMode::IgnoreNav: BuildKeywords(builder, {u"Ignore", u"Nav"}); break;
    case ToraModelNavMode::KeepNav: BuildKeywords(builder, {u"Keep", u"Nav"}); break;
    default: break;
    }
    // Tells the second part whether it needs a space in front: KeepNav with UniqueDimension gives
    // Keep Nav Unique Dimension, while UniqueDimension alone starts straight with Unique.
    const bool navWritten = NavMode == ToraModelNavMode::IgnoreNav || NavMode == ToraModelNavMode::KeepNav;
    switch (UniqueMode) {
    case ToraModelUniqueMode::UniqueDimension:
        if (navWritten) builder.RequestSpace(3);
        BuildKeywords(builder, {u"Unique", u"Dimension"});
        break;
    case ToraModelUniqueMode::UniqueSingleReference:
        if (navWritten) builder.RequestSpace(3);
        BuildKeywords(builder, {u"Unique", u"Single", u"Reference"});
        break;
    default: break;
    }
}

void ToraSQLModelReturnRowsClause::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* clause = NodeAs<ToraSQLModelReturnRowsClause>(source)) Kind = clause->Kind;
}

void ToraSQLModelReturnRowsClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    builder.AppendKeyword(u"Return");
    // Kind supplies the middle word: Updated gives Return Updated Rows.
    switch (Kind) {
    case ToraModelReturnRows::All:
        builder.RequestSpace(3);
        builder.AppendKeyword(u"All");
        break;
    case ToraModelReturnRows::Updated:
        builder.RequestSpace(3);
        builder.AppendKeyword(u"Updated");
        break;
    default: break;
    }
    builder.RequestSpace(3);
    builder.AppendKeyword(u"Rows");
}

void ToraSQLQueryPartitionClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildKeywords(builder, {u"Partition", u"By"});
    builder.RequestSpace(3);
    // The clause is itself the list, so it passes itself; the same holds for the columns list, the
    // cell assignment and the rules clause.
    BuildCommaList(*this, builder, format);
}

void ToraSQLModelColumn::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildChildSQL(Expression.Get(), builder, format, false);
    // The alias follows after a space alone, with no As between.
    BuildAfterSpace(Alias.Get(), builder, format);
}

void ToraSQLModelColumnsList::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildCommaList(*this, builder, format);
}

void ToraSQLModelColumnClauses::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // Partitioning is optional, so each of its two parts brings its own trailing space and leaves
    // nothing behind when absent.
    BuildThenSpace(PartitionBy.Get(), builder, format);
    BuildThenSpace(PartitionAlias.Get(), builder, format);
    BuildKeywords(builder, {u"Dimension", u"By"});
    builder.RequestSpace(3);
    // The brackets are written here because ToraSQLModelColumnsList writes only its items; the
    // same goes for Measures below.
    builder.AppendSymbol(u"(");
    BuildChildSQL(Dimensions.Get(), builder, format, false);
    builder.AppendSymbol(u")");
    builder.RequestSpace(3);
    builder.AppendKeyword(u"Measures");
    builder.RequestSpace(3);
    builder.AppendSymbol(u"(");
    BuildChildSQL(Measures.Get(), builder, format, false);
    builder.AppendSymbol(u")");
}

void ToraSQLModelReference::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Reference");
    BuildAfterSpace(Name.Get(), builder, format);
    builder.RequestSpace(3);
    builder.AppendKeyword(u"On");
    builder.RequestSpace(3);
    builder.AppendSymbol(u"(");
    // The query is laid out in the format for sub-queries in FROM, not in the one passed in, which
    // still serves the clauses after the bracket.
    BuildChildSQL(Query.Get(), builder, builder.FromSubQueryFormat(), false);
    builder.AppendSymbol(u")");
    BuildAfterSpace(ColumnClauses.Get(), builder, format);
    BuildAfterSpace(CellReferenceOptions.Get(), builder, format);
}

void ToraSQLModelCellAssignment::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildChildSQL(MeasureColumn.Get(), builder, format, false);
    // No space is requested before the bracket, so a measure sales with the single item 2003 comes
    // out as sales[2003].
    builder.AppendSymbol(u"[");
    BuildCommaList(*this, builder, format);
    builder.AppendSymbol(u"]");
}

void ToraSQLModelRuleItem::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* item = NodeAs<ToraSQLModelRuleItem>(source)) UpdateMode = item->UpdateMode;
}

// ORDER BY is written with its keywords: the clause alone writes only its items.
void ToraSQLModelRuleItem::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // Brings its own trailing space, so the cell follows directly: Upsert sales[2003] = and then
    // the value. Without a mode the rule starts with the cell.
    BuildUpdateMode(UpdateMode, builder);
    BuildChildSQL(CellAssignment.Get(), builder, format, false);
    if (OrderBy) {
        builder.RequestSpace(3);
        // This is the clause's own method, not the helper of the same name above.
        OrderBy->BuildKeywords(builder);
        builder.RequestSpace(3);
        OrderBy->BuildSQL(builder, format);
    }
    builder.RequestSpace(3);
    builder.AppendSymbol(u"=");
    builder.RequestSpace(2);
    BuildChildSQL(Value.Get(), builder, format, false);
}

void ToraSQLModelRulesClause::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* clause = NodeAs<ToraSQLModelRulesClause>(source)) {
        UpdateMode = clause->UpdateMode;
        OrderMode = clause->OrderMode;
    }
}

void ToraSQLModelRulesClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Rules");
    builder.RequestSpace(3);
    // This mode stands for the whole clause, while each rule item can write one of its own in
    // front of its cell.
    BuildUpdateMode(UpdateMode, builder);
    switch (OrderMode) {
    case ToraModelOrderMode::Automatic: BuildKeywords(builder, {u"Automatic", u"Order"}); break;
    case ToraModelOrderMode::Sequental: BuildKeywords(builder, {u"Sequental", u"Order"}); break;
    default: break;
    }
    builder.RequestSpace(3);
    if (IterateCount) {
        builder.AppendKeyword(u"Iterate");
        builder.AppendSymbol(u"(");
        IterateCount->BuildSQL(builder, format);
        builder.AppendSymbol(u")");
        builder.RequestSpace(3);
        // Nested on purpose of the syntax: Until is part of Iterate, so a condition without a
        // count is not written. With a count of 100 the text runs Iterate(100), then Until with
        // the condition in brackets, then the rules.
        if (UntilCondition) {
            builder.AppendKeyword(u"Until");
            builder.AppendSymbol(u"(");
            // The condition is laid out by the format's HAVING settings.
            UntilCondition->BuildCondition(builder, format, format.HavingFormat(), 0);
            builder.AppendSymbol(u")");
            builder.RequestSpace(3);
        }
    }
    // The brackets are written even when there are no rules.
    builder.AppendSymbol(u"(");
    BuildCommaList(*this, builder, format);
    builder.AppendSymbol(u")");
}

void ToraSQLModelMain::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // The keyword goes with the name: a main model without a name starts directly with its column
    // clauses.
    if (MainName) {
        builder.AppendKeyword(u"MAIN");
        builder.RequestSpace(3);
        BuildThenSpace(MainName.Get(), builder, format);
    }
    BuildThenSpace(ColumnClauses.Get(), builder, format);
    BuildThenSpace(CellReferenceOptions.Get(), builder, format);
    // Comes last, so it asks for no trailing space, unlike the children before it.
    BuildChildSQL(RulesClause.Get(), builder, format, false);
}

void ToraSQLModelClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Model");
    BuildAfterSpace(CellReferenceOptions.Get(), builder, format);
    BuildAfterSpace(ReturnRows.Get(), builder, format);
    // The items go before the main model, where Oracle's syntax has the reference models; each
    // brings the space in front of it, so an empty list changes nothing.
    for (int i = 0; i < GetCount(); ++i) BuildAfterSpace(GetItem(i), builder, format);
    BuildAfterSpace(MainModel.Get(), builder, format);
}

} // namespace velmar::oracle
