/*
 * Answers each metadata lookup as though there were nothing to find: names, default database and
 * schemas come back empty, fields and objects as null, and a container is reported as not offline.
 * The arguments are ignored, so the name given to CopyMetadataObjectName stays as it was.
 */
#include "sql/MetadataLookups.h"

namespace velmar {

std::u16string MetadataObjectAltName(const TacMetadataObject& /*object*/) { return {}; }

void CopyMetadataObjectName(const TacMetadataObject& /*object*/, TSQLQualifiedName& /*name*/) {}

const TacMetadataFieldsList* LoadMetadataObjectFields(TacMetadataObject& /*object*/) { return nullptr; }

TacWeakRef<TacMetadataObject> FindMetadataObjectByAltName(TacMetadataContainer& /*container*/,
                                                          const std::u16string& /*altName*/) {
    return nullptr;
}

TacWeakRef<TacMetadataObject> FindMetadataObject(TacMetadataContainer& /*container*/,
                                                 const TSQLQualifiedName& /*name*/) {
    return nullptr;
}

bool MetadataContainerOffline(const TacMetadataContainer& /*container*/) { return false; }

TacQualifiedNameParts MetadataDefaultDatabase(const TacMetadataContainer& /*container*/) { return {}; }

std::vector<TacNamePart> MetadataDefaultSchemas(const TacMetadataContainer& /*container*/) { return {}; }

} // namespace velmar
