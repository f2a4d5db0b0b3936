#pragma once

#include "sql/engine/TreeBuilder.h"

namespace velmar {

// The words of the SQL:2003 grammar that the tree stores in a fixed spelling: keywords of constants, types
// and date-time fields, built-in function names and the value keywords.
const TacFixedTexts& SQL2003FixedTexts();

} // namespace velmar
