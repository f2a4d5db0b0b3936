/*
 * Joins the Informix grammar text, vocabulary and scanner factory in one constant, initialised at
 * compile time so other static initialisers can use it.
 */
#include "dialects/informix/InformixDialect.h"

#include "dialects/informix/InformixScanner.h"

namespace velmar {

namespace grammar_text {
extern const char informix[];
} // namespace grammar_text

constinit const TacDialect kInformixDialect("informix", 11, grammar_text::informix, &INFORMIXScanner::Vocabulary,
                                            &TacDialect::MakeScanner<INFORMIXScanner>);

} // namespace velmar
