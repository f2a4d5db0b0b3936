#pragma once

#include "querybuilder/Datasource.h"

namespace velmar {

class TacSubQuery;
class TSQLFromQuery;

// A derived table: its sub-query, kept behind the statement proxy of its node, gives its fields.
class TacDataSourceQuery : public TacDatasource {
public:
    TacDataSourceQuery(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder);

    TacSubQuery* SubQuery() const { return subQuery_; }
    TSQLFromQuery* GetFromQuery() const;

    bool LoadFromNode(TastPtr<TSQLFromSource> node) override;
    bool HasSubQueryFields() const override { return true; }

private:
    TacSubQuery* subQuery_ = nullptr;
};

} // namespace velmar
