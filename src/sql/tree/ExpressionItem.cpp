#include "sql/tree/ExpressionItem.h"

#include "rtl/Exception.h"

namespace velmar {

// The criterion self = True needs the binary operator and constant nodes, which come with the predicate
// nodes; until then this raises.
TastPtr<TSQLExpressionItem> TSQLExpressionItem::MakeCriterion(TastPtr<TSQLExpressionItem> /*self*/,
                                                              TSQLExpressionItem*& operand) {
    operand = nullptr;
    throw EInvalidOperation("MakeCriterion needs the predicate nodes");
}

void TSQLExpressionItem::BuildCondition(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format,
                                        const TSQLBuilderConditionFormat& /*conditionFormat*/, int /*level*/) {
    BuildSQL(builder, format);
}

TastPtr<TSQLExpressionItem> TSQLExpressionItem::Clone(TacBaseSQLContext& context) const {
    return NodeCast<TSQLExpressionItem>(CreateClone(context));
}

} // namespace velmar
