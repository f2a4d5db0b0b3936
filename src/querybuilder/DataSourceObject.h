#pragma once

#include "querybuilder/Datasource.h"

namespace velmar {

class TacSubQuery;
class TSQLDatabaseObject;
class TSQLFromObject;

// A datasource named in FROM: a table, view, procedure, synonym or a common table expression.
class TacDataSourceObject : public TacDatasource {
public:
    TacDataSourceObject(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder);

    // The sub-query of the common table expression the name was resolved to, or null.
    TacSubQuery* CTESubQuery() const { return cteSubQuery_; }
    TSQLFromObject* GetFromObject() const;
    TSQLDatabaseObject* GetObjectName() const;

    bool LoadFromNode(TastPtr<TSQLFromSource> node) override;
    bool HasSubQueryFields() const override { return cteSubQuery_ != nullptr; }

private:
    TacSubQuery* cteSubQuery_ = nullptr;
};

} // namespace velmar
