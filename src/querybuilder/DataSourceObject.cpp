#include "querybuilder/DataSourceObject.h"

#include "querybuilder/SubSelectStatementProxy.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/WithClause.h"

namespace velmar {

TacDataSourceObject::TacDataSourceObject(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacDatasource(owner, queryBuilder) {}

TSQLFromObject* TacDataSourceObject::GetFromObject() const { return NodeAs<TSQLFromObject>(FromNode()); }

TSQLDatabaseObject* TacDataSourceObject::GetObjectName() const {
    TSQLFromObject* object = GetFromObject();
    return object != nullptr ? object->ObjectName.Get() : nullptr;
}

bool TacDataSourceObject::LoadFromNode(TastPtr<TSQLFromSource> node) {
    bool joined = false;
    WithinUpdate([&] {
        joined = TacDatasource::LoadFromNode(std::move(node));
        cteSubQuery_ = nullptr;
        const TSQLFromObject* object = GetFromObject();
        const TSQLWithClauseItem* cte = object != nullptr ? object->BoundCTE.Get() : nullptr;
        if (cte == nullptr) return;
        if (const auto* proxy = NodeAs<TacSubSelectStatementProxy>(cte->Query.Get())) cteSubQuery_ = proxy->SubQuery();
    });
    return joined;
}

} // namespace velmar
