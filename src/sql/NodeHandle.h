#pragma once

#include "sql/tree/NodeClass.h"

namespace velmar {

// A node made by a tree builder or a parse entry, owned; empty where the text gave no node. The SQL core's
// parse entries merely pass the nodes on; every node frees itself through its virtual destructor.
using TastNodeHandle = TastPtr<TastNodeBase>;

} // namespace velmar
