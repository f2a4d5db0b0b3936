#pragma once

#include "sql/tree/NodeBase.h"

#include <cstdint>

namespace velmar {

// LIMIT n, written after the query on a line of its own (or after a space) by the dialects that have it.
class TSQLLimit : public TastNode {
    VELMAR_NODE_CLASS(TSQLLimit, TastNode)

    std::int32_t RowCount = 0;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLLimit(TacBaseSQLContext& context) : TastNode(context) {}
};

// LIMIT offset, n: the offset comes first.
class TSQLOffsetLimit : public TSQLLimit {
    VELMAR_NODE_CLASS(TSQLOffsetLimit, TSQLLimit)

    std::int32_t Offset = 0;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLOffsetLimit(TacBaseSQLContext& context) : TSQLLimit(context) {}
};

// LIMIT n OFFSET offset.
class TSQLLimitOffset : public TSQLOffsetLimit {
    VELMAR_NODE_CLASS(TSQLLimitOffset, TSQLOffsetLimit)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLLimitOffset(TacBaseSQLContext& context) : TSQLOffsetLimit(context) {}
};

// OFFSET n on its own.
class TSQLOffset : public TastNode {
    VELMAR_NODE_CLASS(TSQLOffset, TastNode)

    std::int32_t Offset = 0;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLOffset(TacBaseSQLContext& context) : TastNode(context) {}
};

} // namespace velmar
