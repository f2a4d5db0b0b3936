#pragma once

#include "sql/tree/NodeBase.h"

#include <string>

namespace velmar {
class TastNodeWithList;
class TastTokenKeyword;
} // namespace velmar

namespace velmar::informix {

// The row limits of one SELECT block, SKIP n and FIRST, LIMIT or MIDDLE m, which it writes before the select
// mode; it writes the whole block.
class TinfSQLSubQuerySelectExpressionExtender : public TastExtender {
    VELMAR_NODE_CLASS(TinfSQLSubQuerySelectExpressionExtender, TastExtender)

    // The count after SKIP as it was read; empty without SKIP.
    std::u16string SkipCount;
    // First, Limit or Middle; null without a row limit.
    TastChild<TastTokenKeyword> RowLimitKeyword{*this, StaticClass()};
    // The count after the row-limit keyword as it was read.
    std::u16string RowLimitCount;

    void Assign(const TastNodeBase& source) override;
    // Raises EInvalidCast for a node that is not a SELECT block.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TinfSQLSubQuerySelectExpressionExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// The FOR READ ONLY or FOR UPDATE [OF columns] clause of a whole statement, kept as written and written after its
// ORDER BY, inside the statement's indentation.
class TinfSQLSelectStatementExtender : public TastExtender {
    VELMAR_NODE_CLASS(TinfSQLSelectStatementExtender, TastExtender)

    // The clause's keywords, symbols, spaces and names, FOR first.
    TastChild<TastNodeWithList> ForClause{*this, StaticClass()};

    // Raises EInvalidCast for a node that is not a statement.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TinfSQLSelectStatementExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

} // namespace velmar::informix
