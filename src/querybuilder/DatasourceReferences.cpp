#include "querybuilder/DatasourceReferences.h"

#include "sql/tree/ConditionNormalization.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/FromSource.h"
#include "sql/tree/NodeWithList.h"

#include <algorithm>
#include <vector>

namespace velmar {
namespace {

bool Uses(TastNodeBase* part, const TSQLFromSource& node) {
    if (part == nullptr) return false;
    std::vector<TSQLFromSource*> used;
    part->CollectUsedDatasourcesTree(used);
    return std::find(used.begin(), used.end(), &node) != used.end();
}

} // namespace

void RemoveReferencesIn(TastPtr<TastNodeBase>& part, const TSQLFromSource& node) {
    if (part == nullptr) return;
    if (auto* list = NodeAs<TastNodeWithList>(part.get())) {
        for (int i = list->GetCount() - 1; i >= 0; --i)
            if (Uses(list->GetItem(i), node)) list->Delete(i);
        if (list->GetCount() == 0) part.reset();
        return;
    }
    if (auto* conjunction = NodeAs<TSQLExpressionAnd>(part.get())) {
        for (int i = conjunction->GetCount() - 1; i >= 0; --i)
            if (Uses(conjunction->GetItem(i), node)) conjunction->Extract(i);
        if (conjunction->GetCount() == 0)
            part.reset();
        else
            part = NormalizeLogicalExpression(NodeCast<TSQLExpressionItem>(std::move(part)));
        return;
    }
    if (!part->RemoveDatasourceReferences(node)) part.reset();
}

} // namespace velmar
