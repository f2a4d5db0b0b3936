#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/interbase/IBSyntaxProvider.h"

namespace velmar::test {

// A context reading InterBase's SQL through the dialect's tree builders.
using IBTrees = DialectTrees<TacIBSyntaxProvider>;

} // namespace velmar::test
