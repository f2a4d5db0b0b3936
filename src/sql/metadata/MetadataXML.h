#pragma once

#include "sql/metadata/MetadataRelation.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace velmar {

class TacMetadataCollectionBase;
class TacMetadataContainer;
class TacMetadataField;
class TacMetadataObject;
class TacMetadataParameter;
class TastToken;
class TastTokenIdentifier;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// The XML form of the metadata model. Each SaveToXML appends the item's element, named by the caller, to the
// parent and returns it; each LoadFromXML reads an element made that way.

// The word every "platform" attribute carries: field types are this program's own ordinals.
inline constexpr const char* NativeFieldTypePlatform = "velmar";

std::u16string CardinalityToText(TacRelationCardinality cardinality);
// "1" and "*" (trimmed); any other text gives rcNone.
TacRelationCardinality TextToCardinality(std::u16string_view text);

// An element without content, with the attributes "name" and "case_sens".
pugi::xml_node SaveToXML(const TastToken& identifier, pugi::xml_node parent, const char* elementName);
void LoadFromXML(TastTokenIdentifier& identifier, pugi::xml_node element);
pugi::xml_node SaveToXML(const TSQLIdentifiersCollection& identifiers, pugi::xml_node parent, const char* elementName,
                         const char* itemName);
// Empties the collection; one identifier per child named itemName.
void LoadFromXML(TSQLIdentifiersCollection& identifiers, pugi::xml_node element, const char* itemName);
// A "dblink" child when the name has a link, then one identifier element per part from the rightmost.
pugi::xml_node SaveToXML(const TSQLQualifiedName& name, pugi::xml_node parent, const char* elementName,
                         const char* itemName);
// Empties the name; a part that fails to read is skipped.
void LoadFromXML(TSQLQualifiedName& name, pugi::xml_node element, const char* itemName);
pugi::xml_node SaveToXML(const TSQLQualifiedNamesList& names, pugi::xml_node parent, const char* elementName,
                         const char* itemElementName);
// Empties the list; a name that fails to read is skipped.
void LoadFromXML(TSQLQualifiedNamesList& names, pugi::xml_node element, const char* itemElementName);

pugi::xml_node SaveToXML(const TacMetadataField& field, pugi::xml_node parent, const char* elementName);
void LoadFromXML(TacMetadataField& field, pugi::xml_node element);
pugi::xml_node SaveToXML(const TacMetadataRelation& relation, pugi::xml_node parent, const char* elementName);
void LoadFromXML(TacMetadataRelation& relation, pugi::xml_node element);
pugi::xml_node SaveToXML(const TacMetadataParameter& parameter, pugi::xml_node parent, const char* elementName);
void LoadFromXML(TacMetadataParameter& parameter, pugi::xml_node element);
// One element per item, named by the list's item element name.
pugi::xml_node SaveToXML(const TacMetadataCollectionBase& list, pugi::xml_node parent, const char* elementName);
// Empties the list and adds one item per child named by the item element name.
void LoadFromXML(TacMetadataCollectionBase& list, pugi::xml_node element);

// Fetches the fields first when they are not loaded and the container is online.
pugi::xml_node SaveToXML(TacMetadataObject& object, pugi::xml_node parent, const char* elementName);
void LoadFromXML(TacMetadataObject& object, pugi::xml_node element);

pugi::xml_node SaveToXML(TacMetadataContainer& container, pugi::xml_node parent, const char* elementName);
// Reads a "metadata" element into the container, adding to what it holds. Raises "Bad XML file: tag
// "metadata" not found." for another element; an error while reading leaves what was read before.
void LoadFromXMLElement(TacMetadataContainer& container, pugi::xml_node element);

} // namespace velmar
