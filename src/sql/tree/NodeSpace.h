#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {

// Asks the builder for a space of a break level (3 unless given).
class TastNodeSpace : public TastNode {
    VELMAR_NODE_CLASS(TastNodeSpace, TastNode)

    int Kind = 3;

    static TastPtr<TastNodeSpace> CreateWithKind(TacBaseSQLContext& context, int kind);
    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TastNodeSpace(TacBaseSQLContext& context) : TastNode(context) {}
};

// Asks the builder for a line break.
class TastNodeNewLine : public TastNode {
    VELMAR_NODE_CLASS(TastNodeNewLine, TastNode)
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TastNodeNewLine(TacBaseSQLContext& context) : TastNode(context) {}
};

} // namespace velmar
