#pragma once

#include "querybuilder/Datasource.h"

namespace velmar {

class TacSubQuery;
class TastTokenIdentifier;
class TSQLDatabaseObject;
class TSQLFromObject;

// A datasource named in FROM: a table, view, procedure, synonym or a common table expression.
class TacDataSourceObject : public TacDatasource {
public:
    TacDataSourceObject(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder);
    ~TacDataSourceObject() override;

    // The sub-query of the common table expression the name was resolved to, or null.
    TacSubQuery* CTESubQuery() const { return cteSubQuery_; }
    TSQLFromObject* GetFromObject() const;
    TSQLDatabaseObject* GetObjectName() const;

    bool LoadFromNode(TastPtr<TSQLFromSource> node) override;
    bool HasSubQueryFields() const override { return cteSubQuery_ != nullptr; }
    // With an alias "alias (source)"; a metadata object by its name and qualifier, "name (qualifier)"; else
    // the name as written.
    std::u16string GetDisplayName() override;
    // The common table expression it refers to was renamed: the reference takes the name.
    void RenameCTEReference(const TastTokenIdentifier& name);

protected:
    void AddItemsAfterRemove() override;

private:
    void CTEFieldsChanged();
    void DetachCTE();

    TacSubQuery* cteSubQuery_ = nullptr;
    TacMetadataFieldsList* cteFields_ = nullptr;
    EventToken cteFieldsChangedToken_ = 0;
    EventToken cteFieldsGoneToken_ = 0;
    EventToken cteSubQueryGoneToken_ = 0;
};

} // namespace velmar
