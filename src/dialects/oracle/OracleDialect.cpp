#include "dialects/oracle/OracleDialect.h"

#include "dialects/oracle/OracleScanner.h"
#include "sql/engine/BaseParser.h"

namespace velmar {

namespace grammar_text {
extern const char oracle[];
} // namespace grammar_text

namespace {

// Until a provider says which server it reads for, a parser reads for the newest (Oracle 10 and later), as a
// provider that has not yet learnt its server's version does.
void ConfigureParser(TacBaseParser& parser) { parser.ServerVersionNumber = 10; }

} // namespace

constinit const TacDialect kOracleDialect("oracle", 9, grammar_text::oracle, &OracleScanner::Vocabulary,
                                          &TacDialect::MakeScanner<OracleScanner>, &ConfigureParser);

} // namespace velmar
