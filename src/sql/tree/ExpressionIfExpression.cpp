/*
 * Writes the conditional expression from If to EndIf; the Else keyword depends on its value being
 * set, while Then is written whether or not it has one.
 */
#include "sql/tree/ExpressionIfExpression.h"

#include "sql/SQLBuilder.h"

namespace velmar {

void TSQLExpressionIfExpression::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"If");
    builder.RequestSpace(3);
    BuildChildSQL(Condition.Get(), builder, format, true);
    builder.AppendKeyword(u"Then");
    builder.RequestSpace(3);
    BuildChildSQL(ThenValue.Get(), builder, format, true);
    if (ElseValue) {
        builder.AppendKeyword(u"Else");
        builder.RequestSpace(3);
        BuildChildSQL(ElseValue.Get(), builder, format, true);
    }
    builder.AppendKeyword(u"EndIf");
}

} // namespace velmar
