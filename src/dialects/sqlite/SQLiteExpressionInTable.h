#pragma once

#include "sql/tree/ExpressionLogicalOperation.h"

namespace velmar {

class TSQLDatabaseObject;

// operand [NOT] IN table: the rows of a table as the set, written without brackets.
class TSQLiteExpressionInTable : public TSQLExpressionIn {
    VELMAR_NODE_CLASS(TSQLiteExpressionInTable, TSQLExpressionIn)

    TastChild<TSQLDatabaseObject> TableObject{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLiteExpressionInTable(TacBaseSQLContext& context) : TSQLExpressionIn(context) {}
};

} // namespace velmar
