#pragma once

#include "sql/UpdatablePersistent.h"

namespace velmar {

class TacBaseSyntaxProvider;

// A dialect's case rule as a published option, stored by the names of its values. It goes through the
// provider's virtual accessors, so a dialect that reads the rule elsewhere publishes what it reads, and a
// written rule notifies the contexts.
TacPublishedProperty IdentCaseSensProperty(TacBaseSyntaxProvider& provider);

} // namespace velmar
