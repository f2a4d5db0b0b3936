#pragma once

#include "sql/tree/ExpressionOperation.h"

namespace velmar {

class TastTokenIdentifier;

// An operator written in the OPERATOR(schema.op) form, which names the operator's schema and keeps the
// operator's precedence at that of the other operators.
class TPGSQLOperator : public TSQLOperator {
    VELMAR_NODE_CLASS(TPGSQLOperator, TSQLOperator)

    // Null without a schema.
    TastChild<TastTokenIdentifier> Schema{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TPGSQLOperator(TacBaseSQLContext& context) : TSQLOperator(context) {}
};

} // namespace velmar
