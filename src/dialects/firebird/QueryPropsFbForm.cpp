/*
 * Finds the FIRST/SKIP clause for the dialog model: the child slot in the SELECT's Firebird
 * extender, or null when it has no such extender.
 */
#include "dialects/firebird/QueryPropsFbForm.h"

#include "dialects/firebird/FirebirdExtenders.h"
#include "sql/tree/SubQuerySelectExpression.h"

namespace velmar {

TastChild<TSQLSubQueryFirstSkipClause>*
TacQueryPropsFbForm::FirstSkipField(TSQLSubQuerySelectExpression& select) const {
    auto* extender = NodeAs<TFirebirdSQLSubQuerySelectExpressionExtender>(select.Extender.Get());
    return extender != nullptr ? &extender->FirstSkip : nullptr;
}

} // namespace velmar
