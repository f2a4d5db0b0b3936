#pragma once

#include "sql/tree/NodeWithList.h"

#include <memory>

namespace velmar {

class TacMetadataFieldsList;
class TSQLSubSelectStatement;

// WITH [RECURSIVE] and its common table expressions (TSQLWithClauseItem), one per line.
class TSQLWithClause : public TastNodeWithList {
    VELMAR_NODE_CLASS(TSQLWithClause, TastNodeWithList)

    // Set when the clause was written WITH RECURSIVE.
    TastChild<TastTokenKeyword> RecursiveKeyword{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLWithClause(TacBaseSQLContext& context) : TastNodeWithList(context) {}
};

// One common table expression: name [(column aliases)] AS (query).
class TSQLWithClauseItem : public TastNode {
    VELMAR_NODE_CLASS(TSQLWithClauseItem, TastNode)

    TastChild<TastTokenIdentifier> Name{*this, StaticClass()};
    TastChild<TastAliasExpressionsList> ColumnAliases{*this, StaticClass()};
    TastChild<TSQLSubSelectStatement> Query{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    // The expression's output columns, as the fix-up pass computed them.
    TacMetadataFieldsList& ResultFields() const { return *resultFields_; }
    // The output columns take what the output columns of the query's first SELECT block come from.
    int UpdateOwnStatistics() override;
    ~TSQLWithClauseItem() override;

protected:
    explicit TSQLWithClauseItem(TacBaseSQLContext& context);

private:
    std::unique_ptr<TacMetadataFieldsList> resultFields_;
};

} // namespace velmar
