/*
 * Represents a named source in FROM and, when the name is bound to a common table expression,
 * follows that expression. LoadFromNode finds the expression's sub-query and field list and
 * subscribes to both; later field changes are copied into this datasource, and the end of either
 * one frees it. DetachCTE undoes the subscriptions and runs on each load and in the destructor, so
 * no handler outlives the object it captured.
 */
#include "querybuilder/DataSourceObject.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/SubSelectStatementProxy.h"
#include "sql/SQLContext.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/WithClause.h"

namespace velmar {

TacDataSourceObject::TacDataSourceObject(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacDatasource(owner, queryBuilder) {}

TacDataSourceObject::~TacDataSourceObject() { DetachCTE(); }

TSQLFromObject* TacDataSourceObject::GetFromObject() const { return NodeAs<TSQLFromObject>(FromNode()); }

TSQLDatabaseObject* TacDataSourceObject::GetObjectName() const {
    TSQLFromObject* object = GetFromObject();
    return object != nullptr ? object->ObjectName.Get() : nullptr;
}

bool TacDataSourceObject::LoadFromNode(TastPtr<TSQLFromSource> node) {
    bool joined = false;
    WithinUpdate([&] {
        joined = TacDatasource::LoadFromNode(std::move(node));
        // Handlers from an earlier load go first; otherwise a second load would overwrite their
        // tokens and leave them registered.
        DetachCTE();
        const TSQLFromObject* object = GetFromObject();
        TSQLWithClauseItem* cte = object != nullptr ? object->BoundCTE.Get() : nullptr;
        const auto* proxy = cte != nullptr ? NodeAs<TacSubSelectStatementProxy>(cte->Query.Get()) : nullptr;
        // Without a bound expression whose query stands for a live sub-query, the source stays a
        // plain object and CTESubQuery() stays null.
        if (proxy == nullptr || proxy->SubQuery() == nullptr) return;
        cteSubQuery_ = proxy->SubQuery();
        cteFields_ = &cte->ResultFields();
        cteFieldsChangedToken_ = cteFields_->AddChangeHandler([this](TacUpdatablePersistent*) { CTEFieldsChanged(); });
        // A reference to a common table expression goes with it.
        cteFieldsGoneToken_ = cteFields_->AddDestroyHandler([this](TacUpdatablePersistent*) {
            // Cleared before FreeSelf so that DetachCTE does not touch the list being destroyed;
            // the sub-query's handler is still removed. The handler below does the same the other
            // way round.
            cteFields_ = nullptr;
            FreeSelf();
        });
        cteSubQueryGoneToken_ = cteSubQuery_->DestroyNotification().Add([this](TacQueryBuilderControlOwner*) {
            cteSubQuery_ = nullptr;
            FreeSelf();
        });
    });
    return joined;
}

void TacDataSourceObject::DetachCTE() {
    if (cteFields_ != nullptr) {
        cteFields_->RemoveChangeHandler(cteFieldsChangedToken_);
        cteFields_->RemoveDestroyHandler(cteFieldsGoneToken_);
    }
    if (cteSubQuery_ != nullptr) cteSubQuery_->DestroyNotification().Remove(cteSubQueryGoneToken_);
    cteFields_ = nullptr;
    cteSubQuery_ = nullptr;
}

// The copy brings the expression's field order, so the fields are sorted again within the same
// update.
void TacDataSourceObject::CTEFieldsChanged() {
    TacMetadataFieldsList* fields = GetFields();
    if (fields == nullptr || cteFields_ == nullptr) return;
    fields->WithinUpdate([&] {
        fields->Assign(*cteFields_);
        SortFields();
    });
}

// The first case that applies wins: alias, then alternative name, then metadata name with its
// qualifier, then the name as written.
std::u16string TacDataSourceObject::GetDisplayName() {
    TSQLDatabaseObject* name = GetObjectName();
    if (name == nullptr) return TacDatasource::GetDisplayName();
    TSQLBuilderFast& printer = SQLContext().DefaultPrinter();
    const std::u16string alias = GetAlias();
    if (!alias.empty()) return alias + u" (" + FromNode()->GetSourceSQLText(printer) + u")";
    if (const TacMetadataObject* object = GetMetadataObject()) {
        if (QueryBuilder().UseAltNames() && !object->AltName().empty()) return FromNode()->GetSourceSQLText(printer);
        std::u16string text = object->GetNameText();
        TastPtr<TSQLQualifiedName> qualifier =
            object->BuildQualifiedName(true, true, false, printer.ObjectPrefixSkipping());
        const std::u16string qualifierText = qualifier != nullptr ? qualifier->GetNameStrNotQuoted() : u"";
        if (!qualifierText.empty()) text += u" (" + qualifierText + u")";
        return text;
    }
    // Token 0 is the object's own name and the later ones qualify it: tokens Orders and dbo give
    // "Orders (dbo)". The qualifiers are cloned, so the name in the query tree keeps its own
    // tokens.
    if (name->GetCount() <= 1) return name->GetNameStrNotQuoted();
    TastPtr<TSQLQualifiedName> rest = NewNode<TSQLQualifiedName>(SQLContext());
    for (int i = 1; i < name->GetCount(); ++i)
        rest->AddQualifier(NodeCast<TastToken>(name->GetToken(i)->CreateClone(SQLContext())));
    return name->GetToken(0)->Text() + u" (" + rest->GetNameStrNotQuoted() + u")";
}

// Clearing drops every part, so a qualified reference ends up with the one new part, a clone of
// the caller's token.
void TacDataSourceObject::RenameCTEReference(const TastTokenIdentifier& name) {
    TSQLDatabaseObject* objectName = GetObjectName();
    if (objectName == nullptr) return;
    WithinUpdate([&] {
        objectName->Clear();
        objectName->AddPart(NodeCast<TastToken>(name.CreateClone(SQLContext())));
        Changed();
    });
}

void TacDataSourceObject::AddItemsAfterRemove() {
    // The menu action captures the sub-query, not this object, because deleting the expression
    // also frees this datasource.
    TacSubQuery* cte = cteSubQuery_;
    if (cte == nullptr) return;
    QueryBuilder().AddPopupMenuItem(nullptr, MenuCaption(acQBDeleteCTE), true, false, false,
                                    [cte] { cte->DeleteCTEClick(); });
}

} // namespace velmar
