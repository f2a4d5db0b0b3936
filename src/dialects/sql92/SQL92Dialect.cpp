/*
 * Binds the SQL-92 grammar text to the scanner's vocabulary and factory in one constant that needs
 * no start-up code.
 */
#include "dialects/sql92/SQL92Dialect.h"

#include "dialects/sql92/SQL92Scanner.h"

namespace velmar {

namespace grammar_text {
extern const char sql92[];
} // namespace grammar_text

constinit const TacDialect kSQL92Dialect("sql92", 2, grammar_text::sql92, &SQL92Scanner::Vocabulary,
                                         &TacDialect::MakeScanner<SQL92Scanner>);

} // namespace velmar
