/*
 * Defines the MySQL dialect object, joining the grammar text with the scanner's token vocabulary
 * and a scanner factory.
 */
#include "dialects/mysql/MySQLDialect.h"

#include "dialects/mysql/MySQLScanner.h"

namespace velmar {

namespace grammar_text {
extern const char mysql[];
} // namespace grammar_text

constinit const TacDialect kMySQLDialect("mysql", 9, grammar_text::mysql, &MySQLScanner::Vocabulary,
                                         &TacDialect::MakeScanner<MySQLScanner>);

} // namespace velmar
