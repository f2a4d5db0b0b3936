#include "querybuilder/DataSourceQuery.h"

#include "querybuilder/SubSelectStatementProxy.h"
#include "sql/tree/FromObject.h"

namespace velmar {

TacDataSourceQuery::TacDataSourceQuery(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacDatasource(owner, queryBuilder) {}

TSQLFromQuery* TacDataSourceQuery::GetFromQuery() const { return NodeAs<TSQLFromQuery>(FromNode()); }

bool TacDataSourceQuery::LoadFromNode(TastPtr<TSQLFromSource> node) {
    bool joined = false;
    WithinUpdate([&] {
        joined = TacDatasource::LoadFromNode(std::move(node));
        const TSQLFromQuery* query = GetFromQuery();
        const auto* proxy = query != nullptr ? NodeAs<TacSubSelectStatementProxy>(query->Statement.Get()) : nullptr;
        subQuery_ = proxy != nullptr ? proxy->SubQuery() : nullptr;
    });
    return joined;
}

} // namespace velmar
