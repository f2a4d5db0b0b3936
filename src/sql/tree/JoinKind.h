#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {

// The kind of join that brings a FROM source in.
class TSQLJoinKind : public TastNode {
    VELMAR_NODE_CLASS(TSQLJoinKind, TastNode)

    virtual bool IsLeftOuter() const { return false; }
    virtual bool IsRightOuter() const { return false; }

protected:
    explicit TSQLJoinKind(TacBaseSQLContext& context) : TastNode(context) {}
};

} // namespace velmar
