/*
 * Ties the Sybase grammar text to SybaseScanner's vocabulary and scanner factory in one constant,
 * initialised before any dynamic initialisation runs.
 */
#include "dialects/sybase/SybaseDialect.h"

#include "dialects/sybase/SybaseScanner.h"

namespace velmar {

namespace grammar_text {
extern const char sybase[];
} // namespace grammar_text

constinit const TacDialect kSybaseDialect("sybase", 13, grammar_text::sybase, &SybaseScanner::Vocabulary,
                                          &TacDialect::MakeScanner<SybaseScanner>);

} // namespace velmar
