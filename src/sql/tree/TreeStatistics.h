#pragma once

namespace velmar {

class TastNodeBase;

// Empties the statistics of every node of the tree, then merges them upward until they are complete.
void MakeTreeStatistics(TastNodeBase& root);

} // namespace velmar
