#pragma once

#include "sql/tree/NodeClass.h"

namespace velmar {

// A node made by a tree builder, owned; empty where the text gave no node.
using TastNodeHandle = TastPtr<TastNodeBase>;

} // namespace velmar
