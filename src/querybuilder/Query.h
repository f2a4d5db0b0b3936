#pragma once

#include "querybuilder/SubQuery.h"

namespace velmar {

class TSQLSelectStatement;

// The top query of a builder: the root of the model, where every delivered change turns into the builder's
// notification that the SQL changed.
class TacQuery : public TacSubQuery {
public:
    explicit TacQuery(TacQueryBuilder& queryBuilder);
    ~TacQuery() override;

    void LoadFromStatement(TastPtr<TSQLSelectStatement> statement);
    bool IsInnerQuery() const override { return false; }
    void AfterChange() override;
};

} // namespace velmar
