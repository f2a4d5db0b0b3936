#pragma once

namespace velmar {

class TacBaseSQLContext;
class TSQLSubQuerySelectExpression;

// The select-mode choice of the query-properties dialogs.
enum class TQueryPropsSelectType { rbNone, rbDistinct, rbAll };

// ALL or DISTINCT as the block has it, DISTINCTROW too where the dialect reads it as DISTINCT; any other mode,
// no mode or no block is rbNone.
TQueryPropsSelectType LoadSelectType(TSQLSubQuerySelectExpression* select, bool distinctRowIsDistinct);
// A new mode node of the choice in place of the block's, or none for rbNone.
void SaveSelectType(TSQLSubQuerySelectExpression& select, TQueryPropsSelectType type, TacBaseSQLContext& context);

} // namespace velmar
