/*
 * Binds the parsing engine to the SQLite grammar, which is built from its text on first use and
 * then shared by every SQLiteParser.
 */
#include "dialects/sqlite/SQLiteParser.h"

#include "dialects/sqlite/SQLiteScanner.h"

namespace velmar {

extern const char kSQLiteGrammarText[];

SQLiteParser::SQLiteParser(const TacBaseScanner& scanner) : TacBaseParser(SQLiteGrammar(), scanner) {}

const TacGrammar& SQLiteParser::SQLiteGrammar()
{
    static const TacGrammar grammar(kSQLiteGrammarText, SQLiteScanner::Vocabulary());
    return grammar;
}

} // namespace velmar
