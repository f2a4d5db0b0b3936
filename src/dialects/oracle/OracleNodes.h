#pragma once

#include "sql/tree/FromObject.h"
#include "sql/tree/NodeWithList.h"

#include <cstdint>
#include <string>

namespace velmar {
class TSQLExpressionItem;
} // namespace velmar

namespace velmar::oracle {

enum class ToraWaitMode : std::uint8_t { None, NoWait, Wait };

// FOR UPDATE [OF columns] [NOWAIT | WAIT n]; the items are the columns after OF (TSQLObjectColumn nodes).
class ToraSQLForUpdateClause : public TastNodeWithList {
    VELMAR_NODE_CLASS(ToraSQLForUpdateClause, TastNodeWithList)

    ToraWaitMode WaitMode = ToraWaitMode::None;
    int WaitSeconds = 0;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLForUpdateClause(TacBaseSQLContext& context) : TastNodeWithList(context) {}
};

enum class ToraRestrictionKind : std::uint8_t { ReadOnly, CheckOption };

// WITH READ ONLY, or WITH CHECK OPTION [CONSTRAINT name], of a statement or a derived table.
class ToraSQLSubQueryRestrictionClause : public TastNode {
    VELMAR_NODE_CLASS(ToraSQLSubQueryRestrictionClause, TastNode)

    // The name after CONSTRAINT, as the reader built it.
    TastChild<TastNode> Constraint{*this, StaticClass()};
    ToraRestrictionKind Kind = ToraRestrictionKind::ReadOnly;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLSubQueryRestrictionClause(TacBaseSQLContext& context) : TastNode(context) {}
};

// [START WITH condition] CONNECT BY [NOCYCLE] condition, written START WITH first whatever order it was read in.
class ToraSQLHierarchicalQueryClause : public TastNode {
    VELMAR_NODE_CLASS(ToraSQLHierarchicalQueryClause, TastNode)

    TastChild<TSQLExpressionItem> StartWithCondition{*this, StaticClass()};
    TastChild<TSQLExpressionItem> ConnectByCondition{*this, StaticClass()};
    bool NoCycle = false;

    // The conditions stay as they are when the visual builder removes a datasource they name: the hierarchy
    // is the user's to mend, not a criterion the builder owns.
    bool KeepsDatasourceReferences() const override { return true; }
    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLHierarchicalQueryClause(TacBaseSQLContext& context) : TastNode(context) {}
};

// ONLY (table): the table without its sub-tables.
class ToraSQLFromObjectOnly : public TSQLFromObject {
    VELMAR_NODE_CLASS(ToraSQLFromObjectOnly, TSQLFromObject)

    void BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLFromObjectOnly(TacBaseSQLContext& context) : TSQLFromObject(context) {}
};

// TABLE (collection expression) in FROM.
class ToraSQLFromCollection : public TSQLFromSource {
    VELMAR_NODE_CLASS(ToraSQLFromCollection, TSQLFromSource)

    TastChild<TSQLExpressionItem> CollectionExpression{*this, StaticClass()};

    void BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLFromCollection(TacBaseSQLContext& context) : TSQLFromSource(context) {}
};

enum class ToraPartitionKind : std::uint8_t { Partition, SubPartition };

// PARTITION (name) or SUBPARTITION (name) after a table in FROM.
class ToraSQLPartitionClause : public TastNode {
    VELMAR_NODE_CLASS(ToraSQLPartitionClause, TastNode)

    TastChild<TastTokenIdentifier> Name{*this, StaticClass()};
    ToraPartitionKind Kind = ToraPartitionKind::Partition;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLPartitionClause(TacBaseSQLContext& context) : TastNode(context) {}
};

// SAMPLE [BLOCK] (percent) [SEED (seed)] after a table in FROM; the numbers keep the text that was read.
class ToraSQLSampleClause : public TastNode {
    VELMAR_NODE_CLASS(ToraSQLSampleClause, TastNode)

    bool Block = false;
    std::u16string Percent;
    // Empty without SEED.
    std::u16string Seed;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLSampleClause(TacBaseSQLContext& context) : TastNode(context) {}
};

// Each item written in order, with "," and a space between two of them.
void BuildCommaList(const TastNodeWithList& list, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);

} // namespace velmar::oracle
