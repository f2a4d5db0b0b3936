#include "sql/tree/StatsObjects.h"

namespace velmar {

namespace {

TastPtr<TSQLQualifiedName> CopyOfName(TacBaseSQLContext& context, const TSQLQualifiedName* name) {
    return name != nullptr ? name->Clone(context) : NewNode<TSQLQualifiedName>(context);
}

bool SameName(const TSQLQualifiedName& name, const TSQLQualifiedName* other) {
    return other != nullptr ? name.SameName(*other) : name.IsEmpty();
}

} // namespace

TacStatsObject::TacStatsObject(TacBaseSQLContext& context, TacWeakRef<TacMetadataObject> metadataObject,
                               const TSQLQualifiedName* name)
    : context_(context), metadataObject_(metadataObject), objectName_(CopyOfName(context, name)),
      aliases_(NewNode<TastIdentifiersList>(context)) {}

void TacStatsObject::Assign(const TacStatsObject& source) {
    if (&source == this) return;
    metadataObject_ = source.metadataObject_;
    objectName_->Assign(*source.objectName_);
    aliases_->Assign(*source.aliases_);
}

TacStatsColumn::TacStatsColumn(TacBaseSQLContext& context, TacWeakRef<TacMetadataObject> metadataObject,
                               const TSQLQualifiedName* objectName, TacWeakRef<TacMetadataField> metadataField,
                               const TSQLQualifiedName* fieldName)
    : context_(context), metadataField_(metadataField), metadataObject_(metadataObject),
      objectName_(CopyOfName(context, objectName)), fieldName_(CopyOfName(context, fieldName)) {}

void TacStatsColumn::Assign(const TacStatsColumn& source) {
    if (&source == this) return;
    metadataField_ = source.metadataField_;
    metadataObject_ = source.metadataObject_;
    objectName_->Assign(*source.objectName_);
    fieldName_->Assign(*source.fieldName_);
}

TacStatsObject& TacStatsObjects::GetItem(int index) const {
    CheckListIndex(index, GetCount());
    return *items_[static_cast<std::size_t>(index)];
}

TacStatsObject& TacStatsObjects::Add(TacWeakRef<TacMetadataObject> metadataObject, const TSQLQualifiedName* name) {
    items_.push_back(std::make_unique<TacStatsObject>(context_, metadataObject, name));
    return *items_.back();
}

TacStatsObject* TacStatsObjects::Find(const TacMetadataObject* metadataObject, const TSQLQualifiedName* name) const {
    for (const std::unique_ptr<TacStatsObject>& item : items_) {
        if (metadataObject != nullptr ? item->MetadataObject() == metadataObject
                                      : item->MetadataObject() == nullptr && SameName(item->ObjectName(), name))
            return item.get();
    }
    return nullptr;
}

bool TacStatsObjects::AddObject(TacWeakRef<TacMetadataObject> metadataObject, const TSQLQualifiedName* name,
                                const TastTokenIdentifier* alias) {
    TacStatsObject* entry = Find(metadataObject.Get(), name);
    const bool added = entry == nullptr;
    if (added) entry = &Add(metadataObject, name);
    if (alias != nullptr && !alias->IsEmpty() && entry->Aliases().IndexOf(*alias) < 0)
        entry->Aliases().Add(alias->Clone(context_));
    return added;
}

int TacStatsObjects::Merge(const TacStatsObjects& other) {
    if (&other == this) return 0;
    int added = 0;
    for (const std::unique_ptr<TacStatsObject>& item : other.items_) {
        TacStatsObject* entry = Find(item->MetadataObject(), &item->ObjectName());
        if (entry == nullptr) {
            entry = &Add(item->MetadataObjectRef(), &item->ObjectName());
            ++added;
        }
        for (int i = 0; i < item->Aliases().GetCount(); ++i) {
            const TastTokenIdentifier* alias = item->Aliases().GetIdentifier(i);
            if (entry->Aliases().IndexOf(*alias) < 0) entry->Aliases().Add(alias->Clone(context_));
        }
    }
    return added;
}

void TacStatsObjects::Assign(const TacStatsObjects& other) {
    if (&other == this) return;
    Clear();
    for (const std::unique_ptr<TacStatsObject>& item : other.items_)
        Add(item->MetadataObjectRef(), &item->ObjectName());
}

TacStatsColumn& TacStatsColumns::GetItem(int index) const {
    CheckListIndex(index, GetCount());
    return *items_[static_cast<std::size_t>(index)];
}

TacStatsColumn& TacStatsColumns::Add(TacWeakRef<TacMetadataObject> metadataObject, const TSQLQualifiedName* objectName,
                                     TacWeakRef<TacMetadataField> metadataField, const TSQLQualifiedName* fieldName) {
    items_.push_back(std::make_unique<TacStatsColumn>(context_, metadataObject, objectName, metadataField, fieldName));
    return *items_.back();
}

TacStatsColumn* TacStatsColumns::FindColumn(const TacMetadataObject* metadataObject,
                                            const TSQLQualifiedName* objectName, const TacMetadataField* metadataField,
                                            const TSQLQualifiedName* fieldName) const {
    for (const std::unique_ptr<TacStatsColumn>& item : items_) {
        const bool sameObject = metadataObject != nullptr ? item->MetadataObject() == metadataObject
                                                          : SameName(item->ObjectName(), objectName);
        const bool sameField =
            metadataField != nullptr ? item->MetadataField() == metadataField : SameName(item->FieldName(), fieldName);
        if (sameObject && sameField) return item.get();
    }
    return nullptr;
}

int TacStatsColumns::AddColumn(TacWeakRef<TacMetadataObject> metadataObject, const TSQLQualifiedName* objectName,
                               TacWeakRef<TacMetadataField> metadataField, const TSQLQualifiedName* fieldName) {
    if (FindColumn(metadataObject.Get(), objectName, metadataField.Get(), fieldName) != nullptr) return 0;
    Add(metadataObject, objectName, metadataField, fieldName);
    return 1;
}

int TacStatsColumns::Merge(const TacStatsColumns& other) {
    if (&other == this) return 0;
    int added = 0;
    for (const std::unique_ptr<TacStatsColumn>& item : other.items_)
        added +=
            AddColumn(item->MetadataObjectRef(), &item->ObjectName(), item->MetadataFieldRef(), &item->FieldName());
    return added;
}

void TacStatsColumns::Assign(const TacStatsColumns& other) {
    if (&other == this) return;
    Clear();
    for (const std::unique_ptr<TacStatsColumn>& item : other.items_)
        Add(item->MetadataObjectRef(), &item->ObjectName(), item->MetadataFieldRef(), &item->FieldName());
}

} // namespace velmar
