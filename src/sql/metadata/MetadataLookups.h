#pragma once

#include "rtl/WeakRef.h"
#include "sql/NameParts.h"

#include <string>
#include <vector>

namespace velmar {

class TacMetadataContainer;
class TacMetadataFieldsList;
class TacMetadataObject;
class TastTokenIdentifier;
class TSQLFromSource;
class TSQLQualifiedName;

// What the syntax tree asks of the metadata container and its objects when it binds names.

// The object's alternate (display) name; empty for none.
std::u16string MetadataObjectAltName(const TacMetadataObject& object);
// The object's own name, without database and schema.
const TastTokenIdentifier& MetadataObjectName(const TacMetadataObject& object);
// The parsed FROM expression of a virtual object; null for a database object.
TSQLFromSource* MetadataObjectExpression(const TacMetadataObject& object);
// The object's qualified name, copied into the name.
void CopyMetadataObjectName(const TacMetadataObject& object, TSQLQualifiedName& name);
// The object's columns, loaded on demand; null while they are not loaded (the container is offline).
const TacMetadataFieldsList* LoadMetadataObjectFields(TacMetadataObject& object);

// The first object whose alternate name, upper-cased, equals the text upper-cased.
TacWeakRef<TacMetadataObject> FindMetadataObjectByAltName(TacMetadataContainer& container,
                                                          const std::u16string& altName);
// The object the name denotes, or null.
TacWeakRef<TacMetadataObject> FindMetadataObject(TacMetadataContainer& container, const TSQLQualifiedName& name);
bool MetadataContainerOffline(const TacMetadataContainer& container);
// The connection's current database and default schemas as the container knows them.
TacQualifiedNameParts MetadataDefaultDatabase(const TacMetadataContainer& container);
std::vector<TacNamePart> MetadataDefaultSchemas(const TacMetadataContainer& container);

} // namespace velmar
