#include "sql/tree/TreeStatistics.h"

#include "sql/tree/FromObject.h"
#include "sql/tree/NodeBase.h"
#include "sql/tree/SelectItem.h"

namespace velmar {

namespace {

// Whether a node's statistics take what another node adds to them later in the same pass: the columns of a
// derived table or of a common table expression are filled as its query is, and the names bound to them read
// those; a select item for all columns is given its sources' columns by its SELECT block after the select
// list above it has merged it.
bool StatisticsFlowSideways(const TastNodeBase& root) {
    bool sideways = false;
    root.ForEachDescendant([&](const TastNodeBase& node) {
        const auto* object = NodeAs<TSQLFromObject>(node);
        if (NodeAs<TSQLFromQuery>(node) != nullptr || (object != nullptr && object->BoundCTE) ||
            NodeAs<TSQLSelectItemAllColumns>(node) != nullptr || NodeAs<TSQLSelectItemAllTableColumns>(node) != nullptr)
            sideways = true;
    });
    return sideways;
}

} // namespace

void MakeTreeStatistics(TastNodeBase& root) {
    root.ResetStatisticsTree();
    // Everything else a node reads is its children's, made before its own, or fixed before statistics are
    // made, so that one pass completes them; where something flows sideways, passes go on until one adds
    // nothing.
    if (!StatisticsFlowSideways(root)) {
        root.UpdateStatistics();
        return;
    }
    while (root.UpdateStatistics() != 0) continue;
}

} // namespace velmar
