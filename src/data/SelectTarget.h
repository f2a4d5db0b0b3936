#pragma once

#include <string>
#include <vector>

namespace velmar {

// One item of a SELECT statement's list that names what it writes to: a column,
// or every column of the table (* or t.*).
struct TSelectTargetColumn {
    bool AllColumns = false;
    std::string Name;
    // A quoted name names exactly; a plain one in any case.
    bool Quoted = false;
};

// The one base table a SELECT statement reads, as a statement writes it (quoted
// parts between double quotes), and the columns it lists in their order.
struct TSelectTarget {
    std::string TableName;
    std::vector<TSelectTargetColumn> Columns;
};

// Reads a statement whose rows are the rows of one table, or raises EDatabaseError
// saying what stands in the way. The SQL core does the reading: the program installs
// its reader at start-up, so that the table writers, which do not reach the SQL core,
// can read their SELECT targets.
using TSelectTargetReader = TSelectTarget (*)(const std::string& statement);
void SetSelectTargetReader(TSelectTargetReader read);
// Reads the statement with the installed reader; without one the statement is refused.
TSelectTarget ReadSelectTarget(const std::string& statement);
// Raises EDatabaseError for a statement whose rows cannot take new ones, with
// the reason: what "this one" (the statement) does.
[[noreturn]] void RefuseSelectTarget(const std::string& reason);

} // namespace velmar
