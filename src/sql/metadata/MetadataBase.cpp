/*
 * Supplies the copying and naming helpers on which the metadata model is built. CloneMetadataItem
 * pairs the virtual CreateNew with the virtual Assign, so a class that overrides both is copied in
 * full through a base reference.
 */
#include "sql/metadata/MetadataBase.h"

#include "sql/tree/QualifiedName.h"

namespace velmar {

void TacMetadataBase::Assign(const TacUpdatablePersistent& source) {
    const auto* from = dynamic_cast<const TacMetadataBase*>(&source);
    // A source that is no metadata item is left to the base class, which raises the conversion
    // error.
    if (from == nullptr) {
        TacUpdatablePersistent::Assign(source);
        return;
    }
    WithinUpdate([&] {
        Tag = from->Tag;
        Changed();
    });
}

std::unique_ptr<TacMetadataBase> CloneMetadataItem(const TacMetadataBase& source, TacUpdatablePersistent* owner,
                                                   TacBaseSQLContext& context) {
    std::unique_ptr<TacMetadataBase> copy = source.CreateNew(owner, context);
    copy->Assign(source);
    return copy;
}

void AssignIdentifier(TastTokenIdentifier& target, const TastTokenIdentifier* source) {
    // Without this test, assigning a name to itself would go through Assign with source and target
    // the same.
    if (source == &target) return;
    if (source != nullptr)
        target.Assign(*source);
    else
        target.Clear();
}

void AssignQualifiedName(TSQLQualifiedName& target, const TSQLQualifiedName* source) {
    if (source == &target) return;
    if (source != nullptr)
        target.Assign(*source);
    else
        target.Clear();
}

void BuildFullName(TSQLQualifiedName& fullName, const TSQLQualifiedName& database, const TastTokenIdentifier& schema,
                   const TastTokenIdentifier& name) {
    // Clearing comes first, so database must not be the same object as fullName.
    fullName.Clear();
    fullName.AppendParts(database);
    if (!schema.IsEmpty()) fullName.AddPart(schema.Clone(fullName.Context()));
    fullName.AddPart(name.Clone(fullName.Context()));
}

} // namespace velmar
