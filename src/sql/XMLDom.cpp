/*
 * Writes values as text elements of a pugixml tree and finds children by name or attribute. Values
 * pass through VariantForXML on the way out and come back as strings, so a reader must know the
 * type: true is written as "1" and read as that text. Failed lookups give an empty node instead of
 * an exception.
 */
#include "sql/XMLDom.h"

#include "rtl/Exception.h"

#include <cstring>

namespace velmar {

Value VariantForXML(const Value& value) {
    if (value.Type() == VarType::Boolean) return Value(value.AsBoolean() ? 1 : 0);
    return value;
}

pugi::xml_node CreateValueElement(pugi::xml_node parent, const char* name, const Value& value) {
    pugi::xml_node element = parent.append_child(name);
    element.text().set(VariantForXML(value).AsString().c_str());
    return element;
}

pugi::xml_node FindChildNode(const char* name, pugi::xml_node node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (std::strcmp(child.name(), name) == 0) return child;
    return {};
}

pugi::xml_node FindChildElement(const char* name, pugi::xml_node node) {
    pugi::xml_node child = FindChildNode(name, node);
    // Just the first child of that name is tested; when it is not an element, later ones are not
    // tried.
    return child.type() == pugi::node_element ? child : pugi::xml_node();
}

Value GetChildElementValue(pugi::xml_node node, const char* name) {
    pugi::xml_node child = FindChildElement(name, node);
    if (!child) return {};
    // An element without text gives an empty string, which differs from the Empty value of a
    // missing child.
    return Value(std::string(child.text().get()));
}

pugi::xml_node FindChildElementByAttribute(pugi::xml_node node, const char* elementName, const char* attributeName,
                                           const Value& value) {
    for (pugi::xml_node child = node.child(elementName); child; child = child.next_sibling(elementName)) {
        pugi::xml_attribute attribute = child.attribute(attributeName);
        if (!attribute) continue;
        try {
            if (value.AsString() == attribute.value()) return child;
        } catch (const Exception&) {
            // A value without a text form equals no attribute.
        }
    }
    return {};
}

} // namespace velmar
