#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {

class TastTokenIdentifier;

// COLLATE name after an ORDER BY expression.
class TSQLiteCollate : public TastNode {
    VELMAR_NODE_CLASS(TSQLiteCollate, TastNode)

    TastChild<TastTokenIdentifier> CollationName{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLiteCollate(TacBaseSQLContext& context) : TastNode(context) {}
};

} // namespace velmar
