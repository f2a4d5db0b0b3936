#pragma once

#include "sql/tree/NodeWithList.h"

namespace velmar {

class TSQLAliasExpression;
class TSQLDatabaseObject;
class TSQLExpressionItem;

// One item of a select list.
class TSQLSelectItem : public TastNode {
    VELMAR_NODE_CLASS(TSQLSelectItem, TastNode)

protected:
    explicit TSQLSelectItem(TacBaseSQLContext& context) : TastNode(context) {}
};

// *
class TSQLSelectItemAllColumns : public TSQLSelectItem {
    VELMAR_NODE_CLASS(TSQLSelectItemAllColumns, TSQLSelectItem)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLSelectItemAllColumns(TacBaseSQLContext& context) : TSQLSelectItem(context) {}
};

// t.*; the fix-up pass binds Table to its FROM source.
class TSQLSelectItemAllTableColumns : public TSQLSelectItem {
    VELMAR_NODE_CLASS(TSQLSelectItemAllTableColumns, TSQLSelectItem)

    TastChild<TSQLDatabaseObject> Table{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLSelectItemAllTableColumns(TacBaseSQLContext& context) : TSQLSelectItem(context) {}
};

// An expression with an optional alias: "expression alias", or "alias = expression".
class TSQLSelectItemExpression : public TSQLSelectItem {
    VELMAR_NODE_CLASS(TSQLSelectItemExpression, TSQLSelectItem)

    TastChild<TSQLAliasExpression> Alias{*this, StaticClass()};
    TastChild<TSQLExpressionItem> Expression{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLSelectItemExpression(TacBaseSQLContext& context) : TSQLSelectItem(context) {}
};

// A select list; the SELECT block writes its own list, this writes the items comma-separated.
class TSQLSelectItems : public TastNodeWithList {
    VELMAR_NODE_CLASS(TSQLSelectItems, TastNodeWithList)

    TSQLSelectItem* GetItem(int index) const;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLSelectItems(TacBaseSQLContext& context) : TastNodeWithList(context) {}
};

} // namespace velmar
