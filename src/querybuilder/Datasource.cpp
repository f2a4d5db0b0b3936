#include "querybuilder/Datasource.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/UnionSubQuery.h"
#include "sql/MetadataContainer.h"
#include "sql/MetadataField.h"
#include "sql/MetadataFieldsList.h"
#include "sql/MetadataObject.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/FromObject.h"

namespace velmar {

TacDatasource::TacDatasource(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacDatasourceBase(owner, queryBuilder) {}

TacDatasource::~TacDatasource() {
    BeginDestroy();
    if (TacUnionSubQuery* unionSubQuery = UnionSubQuery()) unionSubQuery->DatasourceGone(*this);
}

std::u16string TacDatasource::GetAlias() const {
    const TSQLAliasObjectAlias* alias = GetAliasNode();
    return alias != nullptr && alias->AliasName ? alias->AliasName->Text() : std::u16string();
}

TSQLAliasObjectAlias* TacDatasource::GetAliasNode() const {
    return FromNode() != nullptr ? FromNode()->Alias.Get() : nullptr;
}

void TacDatasource::SetAlias(const std::u16string& text) {
    if (FromNode() == nullptr || text == GetAlias()) return;
    TSQLAliasObjectAlias* alias = GetAliasNode();
    if (text.empty()) {
        FromNode()->Alias.Reset();
    } else if (alias != nullptr && alias->AliasName) {
        alias->AliasName->SetText(text);
        alias->AliasName->CaseSensitive = false;
    } else {
        TastPtr<TSQLAliasObjectAlias> made = NewNode<TSQLAliasObjectAlias>(SQLContext());
        made->AliasName.Reset(TastTokenIdentifier::CreateWithCase(SQLContext(), text, false));
        FromNode()->Alias.Reset(std::move(made));
    }
    if (TacUnionSubQuery* unionSubQuery = UnionSubQuery())
        unionSubQuery->ChangedAll();
    else
        ChangedAll();
}

TacMetadataFieldsList* TacDatasource::GetFields() const {
    return FromNode() != nullptr ? &FromNode()->Fields() : nullptr;
}

TacMetadataObject* TacDatasource::GetMetadataObject() const {
    return FromNode() != nullptr ? FromNode()->GetMetadataObject() : nullptr;
}

std::u16string TacDatasource::GetDisplayName() {
    std::u16string alias = GetAlias();
    if (!alias.empty() || FromNode() == nullptr) return alias;
    return FromNode()->GetSourceSQLText(SQLContext().DefaultPrinter());
}

bool TacDatasource::LoadFromNode(TastPtr<TSQLFromSource> node) {
    bool joined = false;
    WithinUpdate([&] {
        joined = TacDatasourceBase::LoadFromNode(std::move(node));
        LoadSubQueries(*FromNode());
        DetermineKind();
    });
    return joined;
}

void TacDatasource::DetermineKind() {
    TSQLFromSource* node = FromNode();
    if (node == nullptr) {
        objectKind_ = okOther;
        return;
    }
    try {
        TacMetadataContainer& container = QueryBuilder().MetadataContainer();
        if (const auto* object = NodeAs<TSQLFromObject>(node)) {
            const TSQLDatabaseObject* name = object->ObjectName.Get();
            if (name == nullptr)
                objectKind_ = okOther;
            else if (container.FindTable(*name) != nullptr)
                objectKind_ = okTable;
            else if (container.FindView(*name) != nullptr)
                objectKind_ = okView;
            else if (container.FindProcedure(*name) != nullptr)
                objectKind_ = okProcedure;
            else
                objectKind_ = okOther;
        } else if (NodeAs<TSQLFromQuery>(node) != nullptr) {
            objectKind_ = okDerivedTable;
        } else if (const auto* function = NodeAs<TSQLFromFunction>(node)) {
            const TSQLDatabaseObject* name = function->FunctionName.Get();
            objectKind_ = name != nullptr && container.FindProcedure(*name) != nullptr ? okTableFunction : okOther;
        } else {
            objectKind_ = okOther;
        }
    } catch (const std::exception&) {
        objectKind_ = okTable;
    }
}

bool TacDatasource::AskDelete() {
    if (deleteApproved_ || OwnerObject() == nullptr || OwnerObject()->IsDestroying()) return true;
    bool allow = true;
    TacQueryBuilder& builder = QueryBuilder();
    if (builder.OnBeforeDeleteDatasource && UnionSubQuery() != nullptr)
        builder.OnBeforeDeleteDatasource(builder, *UnionSubQuery(), *this, allow);
    if (allow) deleteApproved_ = true;
    return allow;
}

void TacDatasource::CheckAll() {
    TacMetadataFieldsList* fields = GetFields();
    if (fields == nullptr || UnionSubQuery() == nullptr) return;
    TacSelectList& list = UnionSubQuery()->SelectList();
    list.WithinUpdate([&] {
        for (int i = 0; i < fields->GetCount(); ++i) {
            const TSQLQualifiedName& name = fields->GetItem(i).Name();
            TacSelectItem* item = list.FindField(*this, &name);
            (item != nullptr ? *item : list.AddField(*this, &name)).SetOutput(true);
        }
    });
}

void TacDatasource::UncheckAll() {
    TacMetadataFieldsList* fields = GetFields();
    if (fields == nullptr || UnionSubQuery() == nullptr) return;
    TacSelectList& list = UnionSubQuery()->SelectList();
    list.WithinUpdate([&] {
        for (int i = 0; i < fields->GetCount(); ++i) list.RemoveField(*this, &fields->GetItem(i).Name());
    });
}

void TacDatasource::UpdateFieldsList() {
    TacMetadataFieldsList* fields = GetFields();
    if (fields == nullptr || UnionSubQuery() == nullptr) return;
    const TacSelectList& list = UnionSubQuery()->SelectList();
    checkedFields_.clear();
    const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
    if (provider != nullptr && provider->AllowsObjectAllColumns())
        if (const TacSelectItem* all = list.FindField(*this, nullptr); all != nullptr && all->Output())
            checkedFields_.push_back(nullptr);
    for (int i = 0; i < fields->GetCount(); ++i)
        if (const TacSelectItem* item = list.FindField(*this, &fields->GetItem(i).Name());
            item != nullptr && item->Output())
            checkedFields_.push_back(&fields->GetItem(i));
}

void TacDatasource::DeleteClick() {
    if (AskDelete()) Free();
}

} // namespace velmar
