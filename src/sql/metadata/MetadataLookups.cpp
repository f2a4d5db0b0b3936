/*
 * Answers questions about a metadata container and its objects through free functions, so that
 * callers need only forward declarations and not the container and object headers. Most pass
 * straight to one member; loading fields and collecting default schemas take a little more work.
 */
#include "sql/metadata/MetadataLookups.h"

#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedName.h"

namespace velmar {

std::u16string MetadataObjectAltName(const TacMetadataObject& object) { return object.AltName(); }

const TastTokenIdentifier& MetadataObjectName(const TacMetadataObject& object) { return object.Name(); }

TSQLFromSource* MetadataObjectExpression(const TacMetadataObject& object) { return object.ExpressionAST(); }

void CopyMetadataObjectName(const TacMetadataObject& object, TSQLQualifiedName& name) {
    name.Assign(object.FullName());
}

const TacMetadataFieldsList* LoadMetadataObjectFields(TacMetadataObject& object) {
    // Must come before Loaded is read, since this call is what may fill the list.
    object.LoadFieldsOnDemand();
    const TacMetadataFieldsList& fields = object.GetFields();
    // Null means not loaded, which differs from a loaded list with no fields: that one is
    // returned, empty. The caller gets a pointer to the list, not a copy.
    return fields.Loaded ? &fields : nullptr;
}

TacWeakRef<TacMetadataObject> FindMetadataObjectByAltName(TacMetadataContainer& container,
                                                          const std::u16string& altName) {
    return container.FindObjectByAltName(altName);
}

TacWeakRef<TacMetadataObject> FindMetadataObject(TacMetadataContainer& container, const TSQLQualifiedName& name) {
    return container.FindObject(name);
}

bool MetadataContainerOffline(const TacMetadataContainer& container) { return container.Offline(); }

TacQualifiedNameParts MetadataDefaultDatabase(const TacMetadataContainer& container) {
    return container.DefaultDatabase().NameParts();
}

std::vector<TacNamePart> MetadataDefaultSchemas(const TacMetadataContainer& container) {
    // Collected by value in the container's order, so the result does not follow later changes to
    // the default schemas.
    std::vector<TacNamePart> schemas;
    for (int i = 0; i < container.DefaultSchemas().GetCount(); ++i)
        schemas.push_back(container.DefaultSchemas().GetItem(i).NamePart());
    return schemas;
}

} // namespace velmar
