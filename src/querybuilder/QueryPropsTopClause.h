#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {

class TacBaseSQLContext;
class TSQLExpressionItem;
class TSQLSubQueryTopRows;

// Sets a ticked TOP n [PERCENT] entry of a query-properties dialog into the SELECT's TOP: a TOP of the kind
// asked for is kept, one of the other kind is replaced by a new node, and the node holds the row count and
// nothing else (no start position, no WITH TIES), so that a TOP never stands without its count.
void SaveTopClause(TastChild<TSQLSubQueryTopRows>& top, bool percent, TastPtr<TSQLExpressionItem> rowCount,
                   TacBaseSQLContext& context);

} // namespace velmar
