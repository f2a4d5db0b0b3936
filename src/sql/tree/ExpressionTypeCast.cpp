/*
 * Writes three spellings of a type conversion from the same two children, the operand and the
 * type. CONVERT puts the type first, while the other two put it last.
 */
#include "sql/tree/ExpressionTypeCast.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/Token.h"

namespace velmar {

void TSQLExpressionCast::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Cast");
    builder.AppendSymbol(u"(");
    BuildOperand(builder, format);
    builder.RequestSpace(3);
    builder.AppendKeyword(u"As");
    builder.RequestSpace(3);
    BuildChildSQL(TypeNode.Get(), builder, format, false);
    builder.AppendSymbol(u")");
}

void TSQLExpressionCastOperator::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    builder.AppendSymbol(u"::");
    BuildChildSQL(TypeNode.Get(), builder, format, false);
}

void TSQLExpressionConvert::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Convert");
    builder.AppendSymbol(u"(");
    BuildChildSQL(TypeNode.Get(), builder, format, false);
    builder.AppendSymbol(u",");
    BuildOperand(builder, format);
    // The style is optional and brings its own comma: type T and operand x give Convert(T,x), and
    // a style token 1 makes it Convert(T,x,1).
    if (Style) {
        builder.AppendSymbol(u",");
        Style->BuildSQL(builder, format);
    }
    builder.AppendSymbol(u")");
}

} // namespace velmar
