#pragma once

#include "sql/tree/NodeBase.h"

#include <string>
#include <string_view>

namespace velmar {

class TacBaseSQLContext;
class TSQLExpressionItem;

// What may follow the clause's keyword without brackets: FIRST and SKIP take a parameter as it is, SQL Server's
// TOP only in brackets.
enum class TCountStandsAlone { NumberOrParameter, NumberOnly };

// The expression a row-count entry of a query-properties dialog (FIRST, SKIP, TOP) stands for, as the clause
// before the select list will hold it. An unsigned integer (and, where the clause takes one, a parameter) stands as
// it is; any other expression is put in brackets, so that TOP 3 + 2 cannot be read back as TOP 3 followed by the
// select item +2. Raises EConvertError, naming the clause, for a negative integer and for a text that does not
// parse as an expression.
TastPtr<TSQLExpressionItem> QueryPropsCountEntry(TacBaseSQLContext& context, const std::u16string& text,
                                                 const char* clause,
                                                 TCountStandsAlone alone = TCountStandsAlone::NumberOrParameter);

// A count that the clause takes only as an unsigned integer constant: the entry must be digits alone, with no
// sign, blank, radix prefix or fraction, which the integer conversion would let through. Raises EConvertError
// "<clause> must be an unsigned integer" otherwise.
void QueryPropsDigitsEntry(std::u16string_view text, const char* clause);

} // namespace velmar
