/*
 * Binds the SQL-89 grammar text to the scanner's vocabulary and factory in one constant that needs
 * no start-up code.
 */
#include "dialects/sql89/SQL89Dialect.h"

#include "dialects/sql89/SQL89Scanner.h"

namespace velmar {

namespace grammar_text {
extern const char sql89[];
} // namespace grammar_text

constinit const TacDialect kSQL89Dialect("sql89", 4, grammar_text::sql89, &SQL89Scanner::Vocabulary,
                                         &TacDialect::MakeScanner<SQL89Scanner>);

} // namespace velmar
