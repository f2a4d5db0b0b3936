#include "dialects/firebird/FirebirdDialect.h"

#include "dialects/firebird/FirebirdScanner.h"
#include "dialects/firebird/FirebirdSyntaxProvider.h"
#include "sql/engine/BaseParser.h"

namespace velmar {

namespace grammar_text {
extern const char firebird[];
} // namespace grammar_text

namespace {

// A parser reads for the provider's default server, Firebird 2, until the provider sets its own.
void ConfigureParser(TacBaseParser& parser) {
    parser.ServerVersionNumber = TacFirebirdSyntaxProvider::ParserVersionNumber(
        TacFirebirdSyntaxProvider::TacFirebirdServerVersion::svFirebird2);
}

} // namespace

constinit const TacDialect kFirebirdDialect("firebird", 10, grammar_text::firebird, &FBScanner::Vocabulary,
                                            &TacDialect::MakeScanner<FBScanner>, &ConfigureParser);

} // namespace velmar
