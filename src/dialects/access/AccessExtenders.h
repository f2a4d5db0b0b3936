#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {
class TSQLQualifiedName;
class TSQLSubQueryTopRows;
} // namespace velmar

namespace velmar::access {

// The two clauses of an Access SELECT block that the common block has no field for: TOP n [PERCENT] after the
// select mode and the INTO target after the select list. It writes the whole block.
class TAccessSubQuerySelectExpressionExtender : public TastExtender {
    VELMAR_NODE_CLASS(TAccessSubQuerySelectExpressionExtender, TastExtender)

    // TOP n, or its subclass TOP n PERCENT; null without a row limit.
    TastChild<TSQLSubQueryTopRows> Top{*this, StaticClass()};
    // The table SELECT ... INTO creates; null without INTO.
    TastChild<TSQLQualifiedName> IntoTarget{*this, StaticClass()};

    // Raises EInvalidCast for a node that is not a SELECT block.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TAccessSubQuerySelectExpressionExtender(TacBaseSQLContext& context) : TastExtender(context) {}

private:
    void BuildIntoPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
};

} // namespace velmar::access
