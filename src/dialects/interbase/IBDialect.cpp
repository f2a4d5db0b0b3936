/*
 * Binds the InterBase grammar text, token vocabulary and scanner factory into one dialect object,
 * constant-initialized so that it needs no startup order.
 */
#include "dialects/interbase/IBDialect.h"

#include "dialects/interbase/IBScanner.h"

namespace velmar {

namespace grammar_text {
extern const char interbase[];
} // namespace grammar_text

constinit const TacDialect kIBDialect("interbase", 8, grammar_text::interbase, &IBScanner::Vocabulary,
                                      &TacDialect::MakeScanner<IBScanner>);

} // namespace velmar
