#pragma once

#include "dialects/GrammarCase.h"

namespace velmar::test {

// SELECT * FROM t, decision by decision.
inline constexpr const char* kSelectStarTrace =
    "SubQueryExpressionAlt1=0 SelectClauseAlt1=3 SelectClauseRep2=0 SelectItemsOpt1=1 SelectItemAlt1=0 "
    "SelectItemsRep2=0 SelectClauseOpt4=0 SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=2 "
    "DatabaseObjectOpt1=0 IdentifierAlt1=0 FromObjectOpt5=0 FromGroupRep1=0 SubQuerySelectExpressionOpt2=0 "
    "SubQuerySelectExpressionOpt3=0 SubQuerySelectExpressionOpt4=0 SubQuerySelectExpressionOpt5=0 "
    "SubQuerySelectExpressionOpt6=0 SubQuerySelectExpressionOpt7=0 SubQuerySelectExpressionOpt8=0 "
    "SubQueryExpressionsRep1=0 SelectStatementOpt1=0";

} // namespace velmar::test
