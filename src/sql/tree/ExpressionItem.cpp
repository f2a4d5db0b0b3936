/*
 * Supplies what an expression does as a criterion when its class has no version of its own: it is
 * compared with True, and its condition text is its plain SQL text.
 */
#include "sql/tree/ExpressionItem.h"

#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionOperation.h"

namespace velmar {

// self = True.
TastPtr<TSQLExpressionItem> TSQLExpressionItem::MakeCriterion(TastPtr<TSQLExpressionItem> self,
                                                              TSQLExpressionItem*& operand) {
    // Has to be read before self is moved into the comparison below. The expression itself stays
    // where it is, so the pointer still names it as the left operand.
    operand = self.get();
    TastPtr<TSQLExpressionConstant> trueValue = NewNode<TSQLExpressionConstant>(Context());
    trueValue->AddKeyword(u"True");
    return TSQLExpressionOperatorBinary::CreateWithOperands(
        Context(), std::move(self), TSQLOperator::CreateWithText(Context(), u"="), std::move(trueValue));
}

void TSQLExpressionItem::BuildCondition(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format,
                                        const TSQLBuilderConditionFormat& /*conditionFormat*/, int /*level*/) {
    BuildSQL(builder, format);
}

TastPtr<TSQLExpressionItem> TSQLExpressionItem::Clone(TacBaseSQLContext& context) const {
    return NodeCast<TSQLExpressionItem>(CreateClone(context));
}

} // namespace velmar
