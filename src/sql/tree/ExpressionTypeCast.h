/*
 * Models type conversions as operations whose operand comes from the base class and whose target
 * type is held here as a child node. The derived classes differ in how they write these two, and
 * CONVERT alone adds a child of its own.
 */
#pragma once

#include "sql/tree/ExpressionOperation.h"

namespace velmar {

// Naming the classes is enough for the child slots in this header; code that builds SQL from the
// children includes the full definitions.
class TSQLType;
class TastToken;

// A conversion of the operand to a type.
class TSQLExpressionTypeCast : public TSQLExpressionOperation {
    VELMAR_NODE_CLASS(TSQLExpressionTypeCast, TSQLExpressionOperation)

    TastChild<TSQLType> TypeNode{*this, StaticClass()};

protected:
    // Protected here and in the derived classes, so ordinary outside code cannot construct a
    // conversion node directly.
    explicit TSQLExpressionTypeCast(TacBaseSQLContext& context) : TSQLExpressionOperation(context) {}
};

// CAST(operand AS type).
class TSQLExpressionCast : public TSQLExpressionTypeCast {
    VELMAR_NODE_CLASS(TSQLExpressionCast, TSQLExpressionTypeCast)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionCast(TacBaseSQLContext& context) : TSQLExpressionTypeCast(context) {}
};

// operand::type.
class TSQLExpressionCastOperator : public TSQLExpressionTypeCast {
    VELMAR_NODE_CLASS(TSQLExpressionCastOperator, TSQLExpressionTypeCast)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionCastOperator(TacBaseSQLContext& context) : TSQLExpressionTypeCast(context) {}
};

// CONVERT(type,operand[,style]), without blanks after the commas.
class TSQLExpressionConvert : public TSQLExpressionTypeCast {
    VELMAR_NODE_CLASS(TSQLExpressionConvert, TSQLExpressionTypeCast)

    TastChild<TastToken> Style{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionConvert(TacBaseSQLContext& context) : TSQLExpressionTypeCast(context) {}
};

} // namespace velmar
