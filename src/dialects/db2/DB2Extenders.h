#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {
class TastNodeWithList;
class TastTokenKeyword;
} // namespace velmar

namespace velmar::db2 {

class TSQLFetchFirst;
class TDB2SQLIsolationClause;
class TDB2SQLOptimizeForClause;

// The FETCH FIRST clause of one SELECT block, which it writes whole, the clause last.
class TDB2SubQuerySelectExpressionExtender : public TastExtender {
    VELMAR_NODE_CLASS(TDB2SubQuerySelectExpressionExtender, TastExtender)

    TastChild<TSQLFetchFirst> FetchFirst{*this, StaticClass()};

    // Raises EInvalidCast for a node that is not a SELECT block.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    void BuildFetchFirstPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);

protected:
    explicit TDB2SubQuerySelectExpressionExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// The clauses after a whole statement, each a main part, always in the order FOR, OPTIMIZE FOR, isolation.
class TDB2SQLSelectStatementExtender : public TastExtender {
    VELMAR_NODE_CLASS(TDB2SQLSelectStatementExtender, TastExtender)

    // FOR UPDATE, FOR READ ONLY or FOR FETCH ONLY.
    TastChild<TastNode> ForClause{*this, StaticClass()};
    TastChild<TDB2SQLOptimizeForClause> OptimizeForClause{*this, StaticClass()};
    TastChild<TDB2SQLIsolationClause> IsolationClause{*this, StaticClass()};

    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    void BuildForClause(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    void BuildOptimizeForClause(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    void BuildIsolationClause(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);

protected:
    explicit TDB2SQLSelectStatementExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// TABLESAMPLE after a table, and ONLY or OUTER around a table of a typed-table hierarchy: ONLY leaves out the
// rows of the sub-tables and OUTER adds their columns, so the word is kept and written.
class TDB2SQLFromObjectExtender : public TastExtender {
    VELMAR_NODE_CLASS(TDB2SQLFromObjectExtender, TastExtender)

    // The clause's keywords, symbols, spaces and expressions, TABLESAMPLE first.
    TastChild<TastNodeWithList> TableSample{*this, StaticClass()};
    // "Only" or "Outer"; null for a plain table reference.
    TastChild<TastTokenKeyword> HierarchyKeyword{*this, StaticClass()};

    // Raises EInvalidCast for a node that is not a FROM source.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TDB2SQLFromObjectExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// LATERAL or TABLE and the RETURN DATA UNTIL ... WITHIN handler before a derived table.
class TDB2SQLFromQueryExtender : public TastExtender {
    VELMAR_NODE_CLASS(TDB2SQLFromQueryExtender, TastExtender)

    // "Lateral" or "Table".
    TastChild<TastTokenKeyword> Keyword{*this, StaticClass()};
    // The handler's keywords, symbols, spaces and constants, RETURN first and WITHIN last.
    TastChild<TastNodeWithList> ContinueHandler{*this, StaticClass()};

    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TDB2SQLFromQueryExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// TABLE(...) around a table function; no column aliases are written, as DB2 gives a table function none.
class TDB2SQLFromFunctionExtender : public TastExtender {
    VELMAR_NODE_CLASS(TDB2SQLFromFunctionExtender, TastExtender)

    // Raises EInvalidCast for a node that is not a FROM source.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TDB2SQLFromFunctionExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

} // namespace velmar::db2
