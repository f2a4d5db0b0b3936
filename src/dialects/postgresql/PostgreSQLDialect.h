#pragma once

#include "sql/engine/Dialect.h"

#include <string>
#include <vector>

namespace velmar {

// PostgreSQL's SQL. Its parsers start with the default comparison operators, which a provider may replace
// through the grammar's token-text list kPGSQLComparisonOperatorsList.
extern const TacDialect kPostgreSQLDialect;

inline constexpr std::string_view kPGSQLComparisonOperatorsList = "ComparisonOperators";

// The texts of the comparison operators a parser starts with: =,>,<,>=,<=,<>,!=,~~,~~*,!~~,!~~*,~,~*,!~,!~*.
const std::vector<std::u16string>& DefaultPGSQLComparisonOperators();

} // namespace velmar
