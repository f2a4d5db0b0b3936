#include "dialects/firebird/FirebirdDialect.h"

#include "dialects/firebird/FirebirdScanner.h"

namespace velmar {

namespace grammar_text {
extern const char firebird[];
} // namespace grammar_text

constinit const TacDialect kFirebirdDialect("firebird", 10, grammar_text::firebird, &FBScanner::Vocabulary,
                                            &TacDialect::MakeScanner<FBScanner>);

} // namespace velmar
