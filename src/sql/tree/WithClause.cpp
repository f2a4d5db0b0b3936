/*
 * Writes a WITH clause back as SQL and carries column statistics through its common table
 * expressions. The clause writes its keywords and then its items, separated by commas; each item
 * writes its name, any column aliases and its query in parentheses. In the statistics pass an item
 * draws on the first SELECT block of its query.
 */
#include "sql/tree/WithClause.h"

#include "sql/SQLBuilder.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

namespace {

void BuildColumnAliasList(TastAliasExpressionsList& aliases, TSQLBuilder& builder,
                          const TSQLBuilderSelectFormat& format) {
    builder.AppendSymbol(u"(");
    builder.BeginBlock(format.IndentInPart());
    TastPtr<TastNodeWithList> separator = NewCommaSeparator(aliases.Context());
    aliases.BuildSQLSeparated(builder, format, separator.get());
    builder.EndBlock();
    builder.AppendSymbol(u")");
}

} // namespace

void TSQLWithClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"With");
    if (RecursiveKeyword) {
        builder.RequestSpace(3);
        RecursiveKeyword->BuildSQL(builder, format);
    }
    builder.BeginBlock(format.IndentInPart());
    // The block is closed on the error path too, so an exception from an item leaves BeginBlock
    // and EndBlock paired.
    try {
        builder.NewLineOrSpace(format.NewLineAfterPartKeywords(), 1);
        TastPtr<TastNodeWithList> separator = NewCommaSeparator(Context(), true);
        BuildSQLSeparated(builder, format, separator.get());
    } catch (...) {
        builder.EndBlock();
        throw;
    }
    builder.EndBlock();
}

TSQLWithClauseItem::TSQLWithClauseItem(TacBaseSQLContext& context)
    : TastNode(context), resultFields_(std::make_unique<TacMetadataFieldsList>(context)) {}

// Defined here, where TacMetadataFieldsList is a complete type, as the unique_ptr needs to delete
// it; the header only declares that class.
TSQLWithClauseItem::~TSQLWithClauseItem() = default;

// MakeTreeStatistics may repeat its passes until one returns 0, so the count must include what the
// result fields took. An item without a query adds only the base's count.
int TSQLWithClauseItem::UpdateOwnStatistics() {
    const int added = TastNode::UpdateOwnStatistics();
    const TSQLSubQuerySelectExpression* first = Query ? Query->GetFirstSelect() : nullptr;
    return added + (first != nullptr ? resultFields_->TakeStatistics(first->ResultFields()) : 0);
}

void TSQLWithClauseItem::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildChildSQL(Name.Get(), builder, format, false);
    if (ColumnAliases) BuildColumnAliasList(*ColumnAliases, builder, format);
    builder.RequestSpace(3);
    builder.AppendKeywordAndSpace(u"As", 3);
    builder.AppendSymbol(u"(");
    builder.BeginBlock(format.IndentInPart());
    BuildChildSQL(Query.Get(), builder, builder.CTESubQueryFormat(), false);
    builder.EndBlock();
    builder.AppendSymbol(u")");
}

} // namespace velmar
