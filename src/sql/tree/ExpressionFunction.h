#pragma once

#include "sql/tree/ExpressionItem.h"

#include <cstdint>

namespace velmar {

class TSQLQualifiedName;
class TastNodeWithList;

// A function call: the name, then the arguments comma-separated in brackets; the brackets are written also
// without arguments.
class TSQLExpressionFunction : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TSQLExpressionFunction, TSQLExpressionItem)

    TastChild<TSQLQualifiedName> Name{*this, StaticClass()};
    TastChild<TastNodeWithList> Arguments{*this, StaticClass()};
    // Written with a blank between the name and its '(': a server that reads a built-in function's name only
    // right before its '(' takes the call for another function's.
    bool BlankBeforeArguments = false;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionFunction(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}

    // The argument at the index, or null when there is none.
    TastNode* Argument(int index) const;
};

// SUBSTRING(value FROM start [FOR length]).
class TSQLExpressionFunctionSubString : public TSQLExpressionFunction {
    VELMAR_NODE_CLASS(TSQLExpressionFunctionSubString, TSQLExpressionFunction)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionFunctionSubString(TacBaseSQLContext& context) : TSQLExpressionFunction(context) {}
};

// An aggregate call: COUNT(*) when it has no argument list, else the quantifier and the arguments.
class TSQLExpressionAggregate : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TSQLExpressionAggregate, TSQLExpressionItem)

    enum : std::uint8_t { QuantifierNone = 0, QuantifierDistinct = 1, QuantifierUnique = 2 };

    std::uint8_t Quantifier = QuantifierNone;
    TastChild<TSQLQualifiedName> Name{*this, StaticClass()};
    TastChild<TastNodeWithList> Arguments{*this, StaticClass()};
    // As a function call's.
    bool BlankBeforeArguments = false;

    // A standard aggregate's name in the form the dialect lists it; a user-defined one with its qualifiers.
    void BuildFunctionName(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionAggregate(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}
};

} // namespace velmar
