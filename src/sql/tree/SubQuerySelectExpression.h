#pragma once

#include "sql/tree/SubQueryExpressions.h"

#include <memory>

namespace velmar {

class TacMetadataFieldsList;
class TSQLExpressionItem;
class TSQLFromClause;
class TSQLGroupByList;
class TSQLOrderByClause;
class TSQLSelectItems;
class TSQLSubQuerySelectMode;

// One SELECT block. It writes itself part by part through public part writers, so that a dialect's extender
// can write the block in its own order and put its clauses between the parts.
class TSQLSubQuerySelectExpression : public TSQLSubQueryExpression {
    VELMAR_NODE_CLASS(TSQLSubQuerySelectExpression, TSQLSubQueryExpression)

    TastChild<TSQLSubQuerySelectMode> SelectMode{*this, StaticClass()};
    TastChild<TSQLSelectItems> SelectItems{*this, StaticClass()};
    TastChild<TSQLFromClause> FromClause{*this, StaticClass()};
    TastChild<TSQLExpressionItem> Where{*this, StaticClass()};
    TastChild<TSQLGroupByList> GroupBy{*this, StaticClass()};
    TastChild<TSQLExpressionItem> Having{*this, StaticClass()};
    TastChild<TSQLOrderByClause> OrderBy{*this, StaticClass()};

    // SELECT, the select mode, the row limit that some dialects write after the mode when one is given, and the
    // select list.
    void BuildSelectPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format, TastNode* rowLimit = nullptr);
    void BuildSelectMode(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    void BuildSelectList(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    void BuildFromPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    void BuildWherePart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    void BuildGroupByPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    void BuildHavingPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    void BuildOrderByPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

    // The block's output columns, as the fix-up pass computed them.
    TacMetadataFieldsList& ResultFields() const;
    // The children's statistics; then each output column receives the statistics of the select item it
    // comes from: an item with an alias or a column, and every column of t.* and *.
    int UpdateOwnStatistics() override;
    // The FROM clause's first, so that its datasources' columns carry what they come from before the columns
    // bound to them take it; then the other children's and the block's own.
    int UpdateStatistics() override;
    ~TSQLSubQuerySelectExpression() override;

    // An ORDER BY clause on its own line (or after a space), its keywords and its items; the statement writes
    // the ORDER BY of a whole chain the same way.
    static void BuildOrderByClause(TSQLOrderByClause* orderBy, TSQLBuilder& builder,
                                   const TSQLBuilderSelectFormat& format);

protected:
    explicit TSQLSubQuerySelectExpression(TacBaseSQLContext& context);

private:
    // Made when first asked for: most blocks of a parsed statement never are.
    mutable std::unique_ptr<TacMetadataFieldsList> resultFields_;
};

} // namespace velmar
