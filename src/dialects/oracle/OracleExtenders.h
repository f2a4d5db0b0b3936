#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar::oracle {

class ToraSQLForUpdateClause;
class ToraSQLHierarchicalQueryClause;
class ToraSQLModelClause;
class ToraSQLPartitionClause;
class ToraSQLSampleClause;
class ToraSQLSubQueryRestrictionClause;

// FOR UPDATE and WITH READ ONLY or WITH CHECK OPTION after a whole statement, each a main part.
class ToraSQLSelectStatementExtender : public TastExtender {
    VELMAR_NODE_CLASS(ToraSQLSelectStatementExtender, TastExtender)

    TastChild<ToraSQLForUpdateClause> ForUpdateClause{*this, StaticClass()};
    TastChild<ToraSQLSubQueryRestrictionClause> RestrictionClause{*this, StaticClass()};

    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLSelectStatementExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// The hierarchical clause after WHERE and the MODEL clause after HAVING of one SELECT block, which it writes whole.
class ToraSQLSubQueryExtender : public TastExtender {
    VELMAR_NODE_CLASS(ToraSQLSubQueryExtender, TastExtender)

    TastChild<ToraSQLHierarchicalQueryClause> HierarchicalClause{*this, StaticClass()};
    TastChild<ToraSQLModelClause> ModelClause{*this, StaticClass()};

    // Raises EInvalidCast for a node that is not a SELECT block.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLSubQueryExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// PARTITION or SUBPARTITION and SAMPLE between a table and its alias. The table's column aliases are not written:
// Oracle has none.
class ToraSQLFromObjectExtender : public TastExtender {
    VELMAR_NODE_CLASS(ToraSQLFromObjectExtender, TastExtender)

    TastChild<ToraSQLPartitionClause> PartitionClause{*this, StaticClass()};
    TastChild<ToraSQLSampleClause> SampleClause{*this, StaticClass()};

    // Raises EInvalidCast for a node that is not a FROM source.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLFromObjectExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// WITH READ ONLY or WITH CHECK OPTION inside the brackets of a derived table, after its statement. No column aliases
// are written.
class ToraSQLFromQueryExtender : public TastExtender {
    VELMAR_NODE_CLASS(ToraSQLFromQueryExtender, TastExtender)

    TastChild<ToraSQLSubQueryRestrictionClause> RestrictionClause{*this, StaticClass()};

    // Raises EInvalidCast for a node that is not a derived table.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLFromQueryExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

} // namespace velmar::oracle
