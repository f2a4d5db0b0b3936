#include "sql/tree/SubQuerySelectExpression.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/SubQuerySelectMode.h"

namespace velmar {

namespace {

// A main part of a query: a break before it (FROM and WHERE break more readily than the others), its
// keywords, then its content indented within the part.
template <class Keywords, class Content>
void BuildMainPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format, int breakLevel,
                   const Keywords& keywords, const Content& content) {
    builder.NewLineOrSpace(format.MainPartsFromNewLine(), breakLevel);
    keywords();
    builder.BeginBlock(format.IndentInPart());
    builder.NewLineOrSpace(format.NewLineAfterPartKeywords(), 1);
    content();
    builder.EndBlock();
}

} // namespace

void TSQLSubQuerySelectExpression::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildSelectPart(builder, format);
    BuildFromPart(builder, format);
    BuildWherePart(builder, format);
    BuildGroupByPart(builder, format);
    BuildHavingPart(builder, format);
    BuildOrderByPart(builder, format);
}

void TSQLSubQuerySelectExpression::BuildSelectPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Select");
    builder.BeginBlock(format.IndentInPart());
    BuildSelectMode(builder, format);
    if (format.NewLineAfterPartKeywords()) builder.NewLine();
    BuildSelectList(builder, format);
    builder.EndBlock();
}

void TSQLSubQuerySelectExpression::BuildSelectMode(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!SelectMode) return;
    builder.RequestSpace(3);
    SelectMode->BuildSQL(builder, format);
}

void TSQLSubQuerySelectExpression::BuildSelectList(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!SelectItems) return;
    auto& items = NodeCast<TastNodeWithList>(*SelectItems.Node());
    if (items.GetCount() == 0) return;
    if (!format.NewLineAfterPartKeywords()) builder.RequestSpace(3);
    TastPtr<TastNodeWithList> separator = NewCommaSeparator(Context(), format.SelectListFormat().NewLineAfterItem());
    items.BuildSQLSeparated(builder, format, separator.get());
}

void TSQLSubQuerySelectExpression::BuildFromPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!FromClause) return;
    BuildMainPart(
        builder, format, 0, [&] { builder.AppendKeyword(u"From"); }, [&] { FromClause->BuildSQL(builder, format); });
}

void TSQLSubQuerySelectExpression::BuildWherePart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!Where) return;
    BuildMainPart(
        builder, format, 0, [&] { builder.AppendKeyword(u"Where"); },
        [&] { Where->BuildCondition(builder, format, format.WhereFormat(), 0); });
}

void TSQLSubQuerySelectExpression::BuildGroupByPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!GroupBy) return;
    BuildMainPart(
        builder, format, 1,
        [&] {
            builder.AppendKeyword(u"Group");
            builder.RequestSpace(3);
            builder.AppendKeyword(u"By");
        },
        [&] { NodeCast<TastNode>(*GroupBy.Node()).BuildSQL(builder, format); });
}

void TSQLSubQuerySelectExpression::BuildHavingPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!Having) return;
    BuildMainPart(
        builder, format, 1, [&] { builder.AppendKeyword(u"Having"); },
        [&] { Having->BuildCondition(builder, format, format.HavingFormat(), 0); });
}

void TSQLSubQuerySelectExpression::BuildOrderByPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOrderByClause(OrderBy.Node(), builder, format);
}

void TSQLSubQuerySelectExpression::BuildOrderByClause(TastNodeBase* orderBy, TSQLBuilder& builder,
                                                      const TSQLBuilderSelectFormat& format) {
    if (orderBy == nullptr) return;
    BuildMainPart(
        builder, format, 1,
        [&] {
            builder.AppendKeyword(u"Order");
            builder.RequestSpace(3);
            builder.AppendKeyword(u"By");
        },
        [&] {
            TastPtr<TastNodeWithList> separator =
                NewCommaSeparator(orderBy->Context(), format.OrderByFormat().NewLineAfterItem());
            NodeCast<TastNodeWithList>(*orderBy).BuildSQLSeparated(builder, format, separator.get());
        });
}

} // namespace velmar
