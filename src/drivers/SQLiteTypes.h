#pragma once

#include "drivers/ZDriver.h"
#include "rtl/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmar {

// Field type, size and precision of a column declared with this SQLite type name ("VARCHAR(40)",
// "NUMERIC(10,2)", "BIGINT", ...), by the name's words as SQLite's own affinity rules read them. An empty name
// (an expression column) gives ftUnknown: the caller decides from the values.
ZColumnInfo SQLiteDeclaredType(const std::string& declaredType);

// Date and time texts as SQLite's date functions read them: "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.F...]]"
// (also with "T"), "HH:MM[:SS[.F...]]", a fraction of any length (kept to the millisecond), and after a time
// a zone, "Z" or "[+-]HH:MM", which shifts the time to UTC as SQLite does. Nothing for any other text.
std::optional<TDateTime> SQLiteParseDateTime(std::string_view text);
// The text SQLite's date functions read: the date, the time or both, by the field type.
std::string SQLiteFormatDateTime(TDateTime value, TFieldType type);

} // namespace velmar
