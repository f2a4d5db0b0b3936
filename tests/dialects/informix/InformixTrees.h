#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/informix/InformixSyntaxProvider.h"

namespace velmar::test {

// A context reading Informix SQL through the dialect's tree builders, with the provider at its defaults, as the
// main window holds it.
struct InformixTrees : DialectTrees<TacInformixSyntaxProvider> {};

} // namespace velmar::test
