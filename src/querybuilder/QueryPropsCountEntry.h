#pragma once

#include "sql/tree/NodeBase.h"

#include <string>

namespace velmar {

class TacBaseSQLContext;
class TSQLExpressionItem;

// The expression a row-count entry of a query-properties dialog (FIRST, SKIP, TOP) stands for, as the clause
// before the select list will hold it. An unsigned integer and a parameter stand as they are; any other
// expression is put in brackets, so that TOP 3 + 2 cannot be read back as TOP 3 followed by the select item +2.
// Raises EConvertError, naming the clause, for a negative integer and for a text that does not parse as an
// expression.
TastPtr<TSQLExpressionItem> QueryPropsCountEntry(TacBaseSQLContext& context, const std::u16string& text,
                                                 const char* clause);

} // namespace velmar
