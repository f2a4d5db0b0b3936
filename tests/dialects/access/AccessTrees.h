#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/access/AccessSyntaxProvider.h"

namespace velmar::test {

// A context reading Access SQL through the dialect's tree builders, with the provider at its defaults (Jet 4), as
// the main window holds it.
struct AccessTrees : DialectTrees<TacMSAccessSyntaxProvider> {};

} // namespace velmar::test
