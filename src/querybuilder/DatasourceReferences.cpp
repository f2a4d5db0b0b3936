/*
 * Removes from a clause part whatever uses something that is going away. Both public functions
 * first try the part as a list or an AND, dropping whole items, and differ only in how they treat
 * any other part. A part left with nothing becomes null, so callers must expect their pointer to
 * be reset.
 */
#include "querybuilder/DatasourceReferences.h"

#include "sql/tree/ConditionNormalization.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/FromSource.h"
#include "sql/tree/NodeWithList.h"

#include <algorithm>
#include <vector>

namespace velmar {
namespace {

// Matches by node address, so another FROM node for the same table does not count as a use.
bool Uses(TastNodeBase* part, const TSQLFromSource& node) {
    if (part == nullptr) return false;
    std::vector<TSQLFromSource*> used;
    part->CollectUsedDatasourcesTree(used);
    return std::find(used.begin(), used.end(), &node) != used.end();
}

// Takes the items that use out of a list or an AND; false when the part is neither.
bool RemoveUsingItems(TastPtr<TastNodeBase>& part, const TacUsesPredicate& uses) {
    if (auto* list = NodeAs<TastNodeWithList>(part.get())) {
        // Counting down keeps the remaining indexes valid: deleting item 2 of 4 moves only item 3,
        // which was already tested.
        for (int i = list->GetCount() - 1; i >= 0; --i)
            if (uses(*list->GetItem(i))) list->Delete(i);
        if (list->GetCount() == 0) part.reset();
        return true;
    }
    if (auto* conjunction = NodeAs<TSQLExpressionAnd>(part.get())) {
        for (int i = conjunction->GetCount() - 1; i >= 0; --i)
            if (uses(*conjunction->GetItem(i))) conjunction->Extract(i);
        // With three conjuncts of which two use the node, one remains and the AND goes through
        // normalization; with none left the part becomes null.
        if (conjunction->GetCount() == 0)
            part.reset();
        else
            part = NormalizeLogicalExpression(NodeCast<TSQLExpressionItem>(std::move(part)));
        return true;
    }
    return false;
}

} // namespace

void RemoveUsesIn(TastPtr<TastNodeBase>& part, const TacUsesPredicate& uses) {
    if (part == nullptr || RemoveUsingItems(part, uses)) return;
    if (uses(*part)) part.reset();
}

void RemoveReferencesIn(TastPtr<TastNodeBase>& part, const TSQLFromSource& node) {
    if (part == nullptr || RemoveUsingItems(part, [&](TastNodeBase& item) { return Uses(&item, node); })) return;
    // A false result means the part cannot stand without the node, so it goes whole.
    if (!part->RemoveDatasourceReferences(node)) part.reset();
}

} // namespace velmar
