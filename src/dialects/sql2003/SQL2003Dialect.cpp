/*
 * Joins the SQL:2003 grammar text, scanner and vocabulary into one dialect constant, without a
 * parser set-up function.
 */
#include "dialects/sql2003/SQL2003Dialect.h"

#include "dialects/sql2003/SQL2003Scanner.h"

namespace velmar {

namespace grammar_text {
extern const char sql2003[];
} // namespace grammar_text

constinit const TacDialect kSQL2003Dialect("sql2003", 3, grammar_text::sql2003, &SQL2003Scanner::Vocabulary,
                                           &TacDialect::MakeScanner<SQL2003Scanner>);

} // namespace velmar
