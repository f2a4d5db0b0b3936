/*
 * Copies the two text-search predicates and writes them back as SQL. DoBuildSQL goes strictly left
 * to right: operand, optional Not, keyword, searched text. A Starting node with both flags set
 * therefore gives operand Not Starting With text.
 */
#include "dialects/firebird/FirebirdTextSearch.h"

#include "sql/SQLBuilder.h"

namespace velmar::firebird {

namespace {

void BuildNegation(bool negated, TSQLBuilder& builder) {
    if (!negated) return;
    builder.RequestSpace(3);
    builder.AppendKeyword(u"Not");
}

} // namespace

void TSQLExpressionContaining::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    // From a node of another class only what the base copies is taken over, and Negated keeps its
    // present value.
    if (const auto* same = NodeAs<TSQLExpressionContaining>(source)) Negated = same->Negated;
}

void TSQLExpressionContaining::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    BuildNegation(Negated, builder);
    builder.RequestSpace(3);
    builder.AppendKeyword(u"Containing");
    builder.RequestSpace(3);
    BuildChildSQL(Expression.Get(), builder, format, false);
}

void TSQLExpressionStarting::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* same = NodeAs<TSQLExpressionStarting>(source)) {
        Negated = same->Negated;
        WithKeyword = same->WithKeyword;
    }
}

void TSQLExpressionStarting::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    BuildNegation(Negated, builder);
    builder.RequestSpace(3);
    builder.AppendKeyword(u"Starting");
    // With is written only if the flag is set; the space requested after this block separates the
    // text in both spellings.
    if (WithKeyword) {
        builder.RequestSpace(3);
        builder.AppendKeyword(u"With");
    }
    builder.RequestSpace(3);
    BuildChildSQL(Expression.Get(), builder, format, false);
}

} // namespace velmar::firebird
