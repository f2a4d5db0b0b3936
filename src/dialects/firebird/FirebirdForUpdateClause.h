#pragma once

#include "sql/tree/NodeWithList.h"

namespace velmar {

// FOR UPDATE [OF columns]: the list holds the columns after OF as TSQLObjectColumn nodes, none for a bare
// FOR UPDATE.
class TFirebirdSQLForUpdateClause : public TastNodeWithList {
    VELMAR_NODE_CLASS(TFirebirdSQLForUpdateClause, TastNodeWithList)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TFirebirdSQLForUpdateClause(TacBaseSQLContext& context) : TastNodeWithList(context) {}
};

} // namespace velmar
