#include "dialects/access/AccessDialect.h"

#include "dialects/access/AccessScanner.h"
#include "sql/engine/BaseParser.h"

namespace velmar {

namespace grammar_text {
extern const char access[];
} // namespace grammar_text

namespace {

// Jet 4 (4) reads derived tables in FROM, Jet 3 (3) does not; a parser reads as Jet 4, the provider's default,
// until the provider sets its own version.
void ConfigureParser(TacBaseParser& parser) { parser.ServerVersionNumber = 4; }

} // namespace

constinit const TacDialect kAccessDialect("access", 12, grammar_text::access, &ACCESSScanner::Vocabulary,
                                          &TacDialect::MakeScanner<ACCESSScanner>, &ConfigureParser);

} // namespace velmar
