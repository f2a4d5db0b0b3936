#pragma once

#include "ReadBack.h"

#include <string>
#include <vector>

namespace velmar::test {

// Access databases as the two independent readers see them.

// MDB Tools: the user tables (mdb-tables), the schema (mdb-schema) and one table's rows (mdb-export), each
// row's fields as text: NULL as "<NULL>", binary as upper-case hex, dates as "YYYY-MM-DD hh:mm:ss".
std::vector<std::string> MdbToolsTables(const std::string& file);
std::string MdbToolsSchema(const std::string& file);
std::vector<std::vector<std::string>> MdbToolsRows(const std::string& file, const std::string& table);

// mdb-reader (npm, installed by scripts/setup in .cache/node): why it cannot run here, or "" when it can.
std::string MdbReaderMissing();
// The lines read_mdb.js prints: per table a JSON line of its columns, then a JSON array per row.
CommandResult MdbReaderLines(const std::string& file, const std::string& password = "");
// The text as JSON.stringify writes a string.
std::string JsonString(const std::string& text);

} // namespace velmar::test
