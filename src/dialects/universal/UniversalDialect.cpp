/*
 * Defines the constant that ties the dialect's name to its grammar text, its token vocabulary and
 * the factory of its scanner.
 */
#include "dialects/universal/UniversalDialect.h"

#include "dialects/universal/UNIVERSALScanner.h"

namespace velmar {

namespace grammar_text {
extern const char universal[];
} // namespace grammar_text

// constinit makes the compiler reject any initializer that would have to run at startup, so other
// static objects can use the dialect while they are being built.
constinit const TacDialect kUniversalDialect("universal", 1, grammar_text::universal, &UNIVERSALScanner::Vocabulary,
                                             &TacDialect::MakeScanner<UNIVERSALScanner>);

} // namespace velmar
