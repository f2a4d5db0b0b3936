/*
 * Ties a text builder with its own options to a query builder and reports when the resulting SQL
 * may have changed. Initialize must run before the options or SQLText are used, since it makes the
 * text builder. Option changes pass through OptionsChanged, which stays silent while Loading is
 * set.
 */
#include "querybuilder/BaseSQLBuilder.h"

#include "querybuilder/QueryBuilder.h"

namespace velmar {

TacBaseSQLBuilder::~TacBaseSQLBuilder() { SetQueryBuilder(nullptr); }

// CreateSQLBuilder is pure virtual, so this cannot run from the base constructor. The node events
// are looked up at each call, so a host may set them later.
void TacBaseSQLBuilder::Initialize() {
    builder_ = CreateSQLBuilder();
    builder_->OnChange = [this](TacUpdatablePersistent*) { OptionsChanged(); };
    builder_->OnBeginBuildSQLForNode = [this](TacUpdatablePersistent*, TastNode* node) {
        if (OnBeginBuildSQLForNode && node != nullptr) OnBeginBuildSQLForNode(*this, *node);
    };
    builder_->OnEndBuildSQLForNode = [this](TacUpdatablePersistent*, TastNode* node) {
        if (OnEndBuildSQLForNode && node != nullptr) OnEndBuildSQLForNode(*this, *node);
    };
}

void TacBaseSQLBuilder::SetQueryBuilder(TacQueryBuilder* queryBuilder) {
    if (queryBuilder == queryBuilder_) return;
    if (queryBuilder_ != nullptr) queryBuilder_->DetachSQLBuilder(*this);
    queryBuilder_ = queryBuilder;
    if (queryBuilder_ == nullptr) return;
    queryBuilder_->AttachSQLBuilder(*this);
    SQLUpdated();
}

std::u16string TacBaseSQLBuilder::SQLText() {
    if (queryBuilder_ == nullptr) return {};
    // A sleeping query builder answers with its kept text before any statement is asked for.
    if (queryBuilder_->Asleep()) return queryBuilder_->QueryText();
    TSQLSelectStatement& statement = queryBuilder_->GetBoundStatement();
    if (TacQueryBuilder::IsEmptyStatement(statement)) return {};
    return statement.GetSQLText(*builder_);
}

void TacBaseSQLBuilder::SQLUpdated() {
    if (OnSQLUpdated) OnSQLUpdated(*this);
}

void TacBaseSQLBuilder::OptionsChanged() {
    if (!Loading) SQLUpdated();
}

void TacBaseSQLBuilder::Assign(const TacBaseSQLBuilder& source) { builder_->Assign(*source.builder_); }

void TacBaseSQLBuilder::Loaded() {
    Loading = false;
    OptionsChanged();
}

} // namespace velmar
