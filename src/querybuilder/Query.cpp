#include "querybuilder/Query.h"

#include "querybuilder/QueryBuilder.h"

namespace velmar {

TacQuery::TacQuery(TacQueryBuilder& queryBuilder) : TacSubQuery(queryBuilder) {}

TacQuery::~TacQuery() { BeginDestroy(); }

void TacQuery::LoadFromStatement(TastPtr<TSQLSelectStatement> statement) {
    LoadFromNode(TastPtr<TSQLSubSelectStatement>(statement.release()));
}

void TacQuery::AfterChange() {
    TacSubQuery::AfterChange();
    // A query loaded beside the builder's own, to take its place once complete, tells nobody.
    if (!IsDestroying() && &QueryBuilder().Query() == this) QueryBuilder().NotifySQLUpdated();
}

} // namespace velmar
