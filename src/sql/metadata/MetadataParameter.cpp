/*
 * Copies procedure parameters and their list inside update blocks, and keeps the list's Loaded
 * flag in step with its content.
 */
#include "sql/metadata/MetadataParameter.h"

#include "sql/tree/Token.h"

namespace velmar {

TacMetadataParameter::TacMetadataParameter(TacUpdatablePersistent* owner, TacBaseSQLContext& context)
    : TacMetadataCollectionItemBase(owner, context), name_(NewNode<TastTokenIdentifier>(context)) {}

TacMetadataParameter::~TacMetadataParameter() = default;

void TacMetadataParameter::Assign(const TacUpdatablePersistent& source) {
    WithinUpdate([&] {
        TacMetadataBase::Assign(source);
        const auto* from = dynamic_cast<const TacMetadataParameter*>(&source);
        // A source of another class gives only what the base Assign copies; assigning a parameter
        // to itself stops here too, without a call to Changed.
        if (from == nullptr || from == this) return;
        name_->Assign(*from->name_);
        AltName = from->AltName;
        FieldType = from->FieldType;
        Precision = from->Precision;
        Scale = from->Scale;
        ParamType = from->ParamType;
        Size = from->Size;
        ShortDescription = from->ShortDescription;
        LongDescription = from->LongDescription;
        Changed();
    });
}

TacMetadataParametersList::TacMetadataParametersList(TacUpdatablePersistent* owner, TacBaseSQLContext& context)
    : TacMetadataCollectionBase(owner, &ItemOf<TacMetadataParameter>, context) {}

TacMetadataParameter& TacMetadataParametersList::AddParameter() {
    // Adding even one parameter marks the list as loaded.
    Loaded = true;
    return static_cast<TacMetadataParameter&>(Add());
}

void TacMetadataParametersList::Assign(const TacUpdatablePersistent& source) {
    WithinUpdate([&] {
        TacMetadataCollectionBase::Assign(source);
        if (const auto* from = dynamic_cast<const TacMetadataParametersList*>(&source)) {
            // Set after the base Assign so that the source's flag has the last word: a copy of a
            // list not yet loaded also counts as not loaded.
            Loaded = from->Loaded;
            Changed();
        }
    });
}

} // namespace velmar
