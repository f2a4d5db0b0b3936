#pragma once

#include "rtl/Event.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

class TacQueryBuilder;
class TacQueryBuilderControlOwner;
class TacSubQuery;

// What a model object hands to the proxies made while it loads a node: itself, the node and the builder.
struct TInternalSubqueriesLoader {
    TacQueryBuilderControlOwner& Owner;
    TastNodeBase& Node;
    TacQueryBuilder& QueryBuilder;
};

// Stands where a sub-select stood in a node that a model object keeps. It owns the sub-query that now holds
// the sub-select and answers for it whenever the tree around it is written, copied or asked for its first
// SELECT.
class TacSubSelectStatementProxy : public TSQLSubSelectStatementProxy {
    VELMAR_NODE_CLASS(TacSubSelectStatementProxy, TSQLSubSelectStatementProxy)

    ~TacSubSelectStatementProxy() override;

    // A proxy whose new sub-query has taken statement over; parent is the node whose field held it.
    static TastPtr<TastNode> Make(const TInternalSubqueriesLoader& loader, TastNodeBase& parent,
                                  TastPtr<TastNode> statement);

    TacSubQuery* SubQuery() const { return subQuery_; }
    TacQueryBuilderControlOwner* OwnerObject() const { return ownerObject_; }
    TastNodeBase* LoadedNode() const { return loadedNode_; }

    TSQLSubQuerySelectExpression* GetFirstSelect() override;
    TastPtr<TSQLSubSelectStatement> CreateStatement(TacBaseSQLContext& context) const override;

protected:
    TacSubSelectStatementProxy(TacBaseSQLContext& context, const TInternalSubqueriesLoader& loader);

private:
    void Load(TastNodeBase& parent, TastPtr<TSQLSubSelectStatement> statement);
    // Refills the sub-query's result fields from a copy of its statement bound where the proxy stands.
    void SubQueryChanged();

    TacSubQuery* subQuery_ = nullptr;
    TacQueryBuilderControlOwner* ownerObject_;
    TastNodeBase* loadedNode_;
    EventToken changeToken_ = 0;
    EventToken subQueryGoneToken_ = 0;
    EventToken ownerGoneToken_ = 0;
};

} // namespace velmar
