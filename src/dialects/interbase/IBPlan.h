#pragma once

#include "sql/tree/NodeWithList.h"

#include <cstdint>

namespace velmar {

class TSQLDatabaseObject;

// The access method of a PLAN expression and its members, in text order: plan items and nested plan
// expressions.
class TIBSQLPlanExpression : public TastNodeWithList {
    VELMAR_NODE_CLASS(TIBSQLPlanExpression, TastNodeWithList)

    enum : std::uint8_t { PlanPlain = 0, PlanJoin = 1, PlanMerge = 2, PlanSort = 3, PlanSortMerge = 4 };

    std::uint8_t PlanKind = PlanPlain;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TIBSQLPlanExpression(TacBaseSQLContext& context) : TastNodeWithList(context) {}
};

// One table of a plan and how it is read; the items are the index names (one or more for INDEX, one for
// ORDER, none for NATURAL).
class TIBSQLPlanItem : public TastNodeWithList {
    VELMAR_NODE_CLASS(TIBSQLPlanItem, TastNodeWithList)

    enum : std::uint8_t { AccessNatural = 0, AccessIndex = 1, AccessOrder = 2 };

    TastChild<TSQLDatabaseObject> Table{*this, StaticClass()};
    std::uint8_t AccessKind = AccessNatural;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TIBSQLPlanItem(TacBaseSQLContext& context) : TastNodeWithList(context) {}
};

} // namespace velmar
