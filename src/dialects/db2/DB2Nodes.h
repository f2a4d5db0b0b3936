#pragma once

#include "sql/tree/NodeBase.h"
#include "sql/tree/NodeWithList.h"

namespace velmar {
class TastTokenKeyword;
class TastTokenNumber;
} // namespace velmar

namespace velmar::db2 {

// FETCH FIRST [n] ROW | ROWS ONLY at the end of a SELECT block.
class TSQLFetchFirst : public TastNode {
    VELMAR_NODE_CLASS(TSQLFetchFirst, TastNode)

    // The count as it was read or typed; null for FETCH FIRST ROW ONLY.
    TastChild<TastTokenNumber> RowCount{*this, StaticClass()};

    // Row after the count text 1 (as written, so 01 gives Rows) and without a count, Rows otherwise.
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLFetchFirst(TacBaseSQLContext& context) : TastNode(context) {}
};

// FOR UPDATE [OF columns]; the list holds the columns.
class TDB2SQLForUpdateClause : public TastNodeWithList {
    VELMAR_NODE_CLASS(TDB2SQLForUpdateClause, TastNodeWithList)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TDB2SQLForUpdateClause(TacBaseSQLContext& context) : TastNodeWithList(context) {}
};

// FOR READ ONLY.
class TDB2SQLForReadOnlyClause : public TastNode {
    VELMAR_NODE_CLASS(TDB2SQLForReadOnlyClause, TastNode)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TDB2SQLForReadOnlyClause(TacBaseSQLContext& context) : TastNode(context) {}
};

// FOR FETCH ONLY.
class TDB2SQLForFetchOnlyClause : public TastNode {
    VELMAR_NODE_CLASS(TDB2SQLForFetchOnlyClause, TastNode)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TDB2SQLForFetchOnlyClause(TacBaseSQLContext& context) : TastNode(context) {}
};

// OPTIMIZE FOR n ROW | ROWS.
class TDB2SQLOptimizeForClause : public TastNode {
    VELMAR_NODE_CLASS(TDB2SQLOptimizeForClause, TastNode)

    TastChild<TastTokenNumber> RowCount{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TDB2SQLOptimizeForClause(TacBaseSQLContext& context) : TastNode(context) {}
};

// WITH RR | RS | CS | UR [USE AND KEEP SHARE | UPDATE | EXCLUSIVE LOCKS].
class TDB2SQLIsolationClause : public TastNode {
    VELMAR_NODE_CLASS(TDB2SQLIsolationClause, TastNode)

    // "RR", "RS", "CS" or "UR".
    TastChild<TastTokenKeyword> IsolationLevel{*this, StaticClass()};
    // "Share", "Update" or "Exclusive"; null without USE AND KEEP.
    TastChild<TastTokenKeyword> LockType{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TDB2SQLIsolationClause(TacBaseSQLContext& context) : TastNode(context) {}
};

} // namespace velmar::db2
