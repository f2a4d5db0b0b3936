/*
 * Runs the shared parser on a grammar built once, on first use, from the SQL-92 text and the
 * scanner's vocabulary.
 */
#include "dialects/sql92/SQL92Parser.h"

#include "dialects/sql92/SQL92Scanner.h"

namespace velmar {

extern const char kSQL92GrammarText[];

SQL92Parser::SQL92Parser(const TacBaseScanner& scanner) : TacBaseParser(SQL92Grammar(), scanner) {}

const TacGrammar& SQL92Parser::SQL92Grammar()
{
    static const TacGrammar grammar(kSQL92GrammarText, SQL92Scanner::Vocabulary());
    return grammar;
}

} // namespace velmar
