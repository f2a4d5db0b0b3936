#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {

class TastToken;

// An alias name: an identifier or a string token.
class TSQLAliasExpression : public TastNode {
    VELMAR_NODE_CLASS(TSQLAliasExpression, TastNode)

    TastChild<TastToken> AliasName{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLAliasExpression(TacBaseSQLContext& context) : TastNode(context) {}
};

// An expression alias after the expression; AsWritten: AS stood in the SQL text.
class TSQLAliasExpressionAlias : public TSQLAliasExpression {
    VELMAR_NODE_CLASS(TSQLAliasExpressionAlias, TSQLAliasExpression)

    bool AsWritten = false;

    void Assign(const TastNodeBase& source) override;
    // AS when the dialect requires it or the builder's AsKeywordInExpressionAlias asks for it, then the name.
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLAliasExpressionAlias(TacBaseSQLContext& context) : TSQLAliasExpression(context) {}
};

// An alias written before the expression: alias = expression.
class TSQLAliasEqualsExpression : public TSQLAliasExpression {
    VELMAR_NODE_CLASS(TSQLAliasEqualsExpression, TSQLAliasExpression)

protected:
    explicit TSQLAliasEqualsExpression(TacBaseSQLContext& context) : TSQLAliasExpression(context) {}
};

} // namespace velmar
