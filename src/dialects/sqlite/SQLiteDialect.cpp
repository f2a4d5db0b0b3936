/*
 * Ties SQLite's grammar text, vocabulary and scanner factory into one constant; constinit
 * guarantees static initialisation, so other globals may use it during start-up.
 */
#include "dialects/sqlite/SQLiteDialect.h"

#include "dialects/sqlite/SQLiteScanner.h"

namespace velmar {

namespace grammar_text {
extern const char sqlite[];
} // namespace grammar_text

constinit const TacDialect kSQLiteDialect("sqlite", 7, grammar_text::sqlite, &SQLiteScanner::Vocabulary,
                                          &TacDialect::MakeScanner<SQLiteScanner>);

} // namespace velmar
