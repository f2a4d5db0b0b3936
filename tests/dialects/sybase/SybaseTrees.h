#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/sybase/SybaseSyntaxProvider.h"

namespace velmar::test {

// A context reading Sybase's SQL through the dialect's tree builders, with the provider at its defaults (ASA), as
// the main window holds it.
struct SybaseTrees : DialectTrees<TacSybaseSyntaxProvider> {};

} // namespace velmar::test
