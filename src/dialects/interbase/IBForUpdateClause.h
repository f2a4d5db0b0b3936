#pragma once

#include "sql/tree/NodeWithList.h"

namespace velmar {

// FOR UPDATE at the end of a statement; the items are the columns named after OF, none for a bare FOR UPDATE.
class TIBSQLForUpdateClause : public TastNodeWithList {
    VELMAR_NODE_CLASS(TIBSQLForUpdateClause, TastNodeWithList)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TIBSQLForUpdateClause(TacBaseSQLContext& context) : TastNodeWithList(context) {}
};

} // namespace velmar
