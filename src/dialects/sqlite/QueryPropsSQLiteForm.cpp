/*
 * Moves the select mode and the LIMIT and OFFSET entries between the dialog's fields and the query
 * tree. Loading keeps pointers to the two tree nodes involved and saving writes through them, so
 * neither part is written unless LoadProperties found its node. Each override runs its base
 * version before its own part.
 */
#include "dialects/sqlite/QueryPropsSQLiteForm.h"

#include "dialects/sqlite/SQLiteExtenders.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "sql/tree/Limit.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

bool TacQueryPropsSQLiteForm::Edits(TacQueryBuilderControlOwner& object) {
    return dynamic_cast<TacUnionSubQuery*>(&object) != nullptr;
}

void TacQueryPropsSQLiteForm::LoadProperties() {
    TacQBPropertiesForm::LoadProperties();
    // Casting to a reference throws std::bad_cast for any other kind of object, so Edits must have
    // accepted the object before.
    auto& unionSubQuery = dynamic_cast<TacUnionSubQuery&>(*EditedObject());
    selectExpression_ = unionSubQuery.SelectExpression();
    TacSubQuery* parent = unionSubQuery.ParentSubQuery();
    TSQLSubSelectStatement* stored = parent != nullptr ? parent->GetSubQueryExpression() : nullptr;
    // No parent, no stored expression or no SQLite extender all end in null here, and
    // SaveProperties then leaves the LIMIT clause alone.
    limitExtender_ = stored != nullptr ? NodeAs<TSQLtSubSelectStatementExtender>(stored->Extender.Get()) : nullptr;

    SelectType = LoadSelectType(selectExpression_, false);

    LoadLimitClause(limitExtender_ != nullptr ? limitExtender_->Limit.Get() : nullptr);
}

void TacQueryPropsSQLiteForm::ValidateProperties() {
    TacQBPropertiesForm::ValidateProperties();
    ValidateLimitClause();
}

void TacQueryPropsSQLiteForm::SaveProperties() {
    TacQBPropertiesForm::SaveProperties();
    // The offset-first form is written back in the LIMIT ... OFFSET form.
    if (limitExtender_ != nullptr) SaveLimitClause(limitExtender_->Limit, *SQLContext(), OffsetFirst::Rewritten);
    if (selectExpression_ != nullptr) SaveSelectType(*selectExpression_, SelectType, *SQLContext());
}

} // namespace velmar
