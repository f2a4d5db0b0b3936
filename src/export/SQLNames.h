#pragma once

#include <string>
#include <string_view>

namespace velmar {

// Names in the SQL text the script and database writers make.

// True for a word SQL reserves (any case), which names a column or table only between quotes.
bool IsReservedSQLWord(std::string_view word);
// One name as SQL reads it: a plain identifier that is no reserved word as it is, anything else (or,
// with always, everything) between double quotes, a double quote inside doubled.
std::string QuoteSQLIdentifier(std::string_view name, bool always = false);
// A table name that may be qualified ("dbo.orders", "sales.dbo.orders"): each part as QuoteSQLIdentifier
// makes it, so the parts stay parts; a part the user quoted already ("...", [...] or `...`) as written.
std::string QuoteSQLTableName(std::string_view name, bool always = false);
// Where a quoted part that begins at name[start] ends (one past its closing quote); npos when name[start]
// opens no quote or the quote is not closed.
std::size_t QuotedSQLPartEnd(std::string_view name, std::size_t start);

} // namespace velmar
