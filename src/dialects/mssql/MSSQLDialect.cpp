#include "dialects/mssql/MSSQLDialect.h"

#include "dialects/mssql/MSSQLScanner.h"
#include "dialects/mssql/MSSQLSyntaxProvider.h"
#include "sql/engine/BaseParser.h"

namespace velmar {

namespace grammar_text {
extern const char mssql[];
} // namespace grammar_text

namespace {

// Until a provider says which server it reads for, a parser reads for the newest, as a provider that has not yet
// learnt its server's version does.
void ConfigureParser(TacBaseParser& parser) {
    parser.ServerVersionNumber = TacMSSQLSyntaxProvider::ParserVersionNumber(TacQBServerVersionMSSQL::svMSSQLAuto);
}

} // namespace

constinit const TacDialect kMSSQLDialect("mssql", 5, grammar_text::mssql, &MSSQLScanner::Vocabulary,
                                         &TacDialect::MakeScanner<MSSQLScanner>, &ConfigureParser);

} // namespace velmar
