#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {

class TastNode;
class TastTokenList;

// A data type in a type conversion.
class TSQLType : public TastNode {
    VELMAR_NODE_CLASS(TSQLType, TastNode)

protected:
    explicit TSQLType(TacBaseSQLContext& context) : TastNode(context) {}
};

// A built-in type as written, with its size and scale.
class TSQLTypeStandard : public TSQLType {
    VELMAR_NODE_CLASS(TSQLTypeStandard, TSQLType)

    TastChild<TastTokenList> Tokens{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLTypeStandard(TacBaseSQLContext& context) : TSQLType(context) {}
};

// A user-defined type, by its name.
class TSQLTypeUser : public TSQLType {
    VELMAR_NODE_CLASS(TSQLTypeUser, TSQLType)

    TastChild<TastNode> Name{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLTypeUser(TacBaseSQLContext& context) : TSQLType(context) {}
};

} // namespace velmar
