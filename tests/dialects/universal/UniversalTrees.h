#pragma once

#include "dialects/DialectTrees.h"
#include "dialects/universal/UniversalSyntaxProvider.h"

namespace velmar::test {

using UniversalTrees = DialectTrees<TacUniversalSyntaxProvider>;

} // namespace velmar::test
