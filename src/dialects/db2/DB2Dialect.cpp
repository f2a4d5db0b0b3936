/*
 * Ties the DB2 grammar text to the vocabulary and factory of DB2Scanner in one constant,
 * initialised before dynamic initialisation.
 */
#include "dialects/db2/DB2Dialect.h"

#include "dialects/db2/DB2Scanner.h"

namespace velmar {

namespace grammar_text {
extern const char db2[];
} // namespace grammar_text

constinit const TacDialect kDB2Dialect("db2", 14, grammar_text::db2, &DB2Scanner::Vocabulary,
                                       &TacDialect::MakeScanner<DB2Scanner>);

} // namespace velmar
