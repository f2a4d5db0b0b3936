/*
 * Copies and writes the CONTAINING and STARTING predicates. Both write the operand, NOT if
 * negated, the keyword and then the searched text. Their flags are copied only from a node of the
 * same class.
 */
#include "dialects/interbase/IBTextSearch.h"

#include "sql/SQLBuilder.h"

namespace velmar::interbase {

namespace {

// Requests the space before the word, so each optional word brings its own separator and an
// omitted one leaves no gap.
void AppendSpaceKeyword(TSQLBuilder& builder, const std::u16string& keyword) {
    builder.RequestSpace(3);
    builder.AppendKeyword(keyword);
}

} // namespace

void TSQLExpressionContaining::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* containing = NodeAs<TSQLExpressionContaining>(source)) Negated = containing->Negated;
}

void TSQLExpressionContaining::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    if (Negated) AppendSpaceKeyword(builder, u"Not");
    AppendSpaceKeyword(builder, u"Containing");
    builder.RequestSpace(3);
    BuildChildSQL(Expression.Get(), builder, format, false);
}

void TSQLExpressionStarting::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* starting = NodeAs<TSQLExpressionStarting>(source)) {
        Negated = starting->Negated;
        WithKeyword = starting->WithKeyword;
    }
}

void TSQLExpressionStarting::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    if (Negated) AppendSpaceKeyword(builder, u"Not");
    AppendSpaceKeyword(builder, u"Starting");
    // With both flags set the result reads NAME NOT STARTING WITH 'A'; with both clear, NAME
    // STARTING 'A'.
    if (WithKeyword) AppendSpaceKeyword(builder, u"With");
    builder.RequestSpace(3);
    BuildChildSQL(Expression.Get(), builder, format, false);
}

} // namespace velmar::interbase
