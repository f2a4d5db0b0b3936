#pragma once

#include "rtl/Value.h"

#include <pugixml.hpp>

namespace velmar {

// Small DOM helpers shared by the writers and readers of the XML forms of the SQL core.

// A Boolean becomes the integer 1 or 0; any other value is copied.
Value VariantForXML(const Value& value);
// A new element of that name, appended to the parent, whose text is the value as VariantForXML gives it.
pugi::xml_node CreateValueElement(pugi::xml_node parent, const char* name, const Value& value);
// The first child of the node with that name, walking from the first child through the next siblings; an
// empty node when there is none.
pugi::xml_node FindChildNode(const char* name, pugi::xml_node node);
// The same, when that child is an element.
pugi::xml_node FindChildElement(const char* name, pugi::xml_node node);
// The text of the child element as a string value; Empty when there is no such child.
Value GetChildElementValue(pugi::xml_node node, const char* name);
// The first child element of that name whose attribute equals the value; a child whose attribute is missing
// or does not compare is skipped.
pugi::xml_node FindChildElementByAttribute(pugi::xml_node node, const char* elementName, const char* attributeName,
                                           const Value& value);

} // namespace velmar
