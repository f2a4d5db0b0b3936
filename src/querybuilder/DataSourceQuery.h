#pragma once

#include "querybuilder/Datasource.h"

namespace velmar {

class TacSubQuery;
class TSQLFromQuery;

// A derived table: its sub-query, kept behind the statement proxy of its node, gives its fields.
class TacDataSourceQuery : public TacDatasource {
public:
    TacDataSourceQuery(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder);
    ~TacDataSourceQuery() override;

    TacSubQuery* SubQuery() const { return subQuery_; }
    TSQLFromQuery* GetFromQuery() const;

    bool LoadFromNode(TastPtr<TSQLFromSource> node) override;
    bool HasSubQueryFields() const override { return true; }
    void ReloadFields() override { LoadFieldsFromSubQuery(); }
    // The fields are the sub-query's output, named by the column aliases of the entry where it has them; the
    // alias list grows and shrinks to the number of fields.
    void LoadFieldsFromSubQuery();

    TacPopupMenu* GetPopupMenu(TControl* forControl) override;
    // Shows the derived table's own diagram.
    void SwitchToDerivedTableClick();

private:
    void DetachSubQuery();

    TacSubQuery* subQuery_ = nullptr;
    EventToken resultFieldsToken_ = 0;
};

} // namespace velmar
