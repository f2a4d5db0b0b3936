#pragma once

#include "sql/tree/SubQueryExpressions.h"

namespace velmar {

class TSQLOrderByClause;
class TSQLWithClause;

// A complete query: an optional WITH clause, the chain of query expressions and the ORDER BY of the whole
// chain.
class TSQLSubSelectStatement : public TSQLSubQueryExpressions {
    VELMAR_NODE_CLASS(TSQLSubSelectStatement, TSQLSubQueryExpressions)

    TastChild<TSQLWithClause> WithClause{*this, StaticClass()};
    TastChild<TSQLOrderByClause> OrderBy{*this, StaticClass()};

    void BuildWithPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    void BuildQueryExpressionsPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    void BuildOrderByPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    bool IsSubSelectStatement() const override { return true; }
    // The WITH clause first, so that its common table expressions are complete before the datasources bound
    // to them take their statistics.
    int UpdateStatistics() override;
    TastPtr<TSQLSubSelectStatement> Clone(TacBaseSQLContext& context) const;

protected:
    explicit TSQLSubSelectStatement(TacBaseSQLContext& context) : TSQLSubQueryExpressions(context) {}
};

// The statement at the root of every parse.
class TSQLSelectStatement : public TSQLSubSelectStatement {
    VELMAR_NODE_CLASS(TSQLSelectStatement, TSQLSubSelectStatement)

protected:
    explicit TSQLSelectStatement(TacBaseSQLContext& context) : TSQLSubSelectStatement(context) {}
};

// Stands in the tree for a sub-query that the visual query builder keeps in its own model: it writes and
// clones itself from a statement the model makes on demand, and holds no chain or children of its own.
class TSQLSubSelectStatementProxy : public TSQLSubSelectStatement {
    VELMAR_NODE_CLASS(TSQLSubSelectStatementProxy, TSQLSubSelectStatement)

    // A new, real statement for the sub-query as the model holds it now.
    virtual TastPtr<TSQLSubSelectStatement> CreateStatement(TacBaseSQLContext& context) const = 0;

    // Writes a statement made for this write; the proxy itself sends no begin or end notification.
    void BuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    // Cloning turns the proxy into a real statement.
    TastPtr<TastNodeBase> CreateClone(TacBaseSQLContext& context) const override;
    void Assign(const TastNodeBase& source) override;
    void GetChildren(TastNodeList& list) const override;

    TSQLSubQueryExpression* GetItem(int index) const override;
    int GetCount() const override;
    int Add(TastPtr<TSQLSubQueryExpression> item) override;
    int Remove(const TSQLSubQueryExpression* item) override;
    void Delete(int index) override;
    TastPtr<TSQLSubQueryExpression> ExtractItem(const TSQLSubQueryExpression* item) override;
    TastPtr<TSQLSubQueryExpression> Extract(int index) override;
    void Clear() override;
    TSQLSubQuerySelectExpression* GetFirstSelect() override;

protected:
    // The base keeps none of what it is made from; the implementing class takes over the statement.
    explicit TSQLSubSelectStatementProxy(TacBaseSQLContext& context) : TSQLSubSelectStatement(context) {}
};

} // namespace velmar
