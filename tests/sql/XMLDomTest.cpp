/*
 * Checks the helpers that find child elements by name or attribute and that read and write element
 * values. One test queries a parsed pugixml document, the other builds a document and compares its
 * saved text.
 */
#include "sql/XMLDom.h"
#include "rtl/Value.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sstream>
#include <string>

namespace velmar {
namespace {

TEST(XMLDomTest, FindsChildrenByNameAndAttribute) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<root><!--name--><name>text</name><item id=\"1\"/><item id=\"2\" k=\"b\"/>"
                                     "<item k=\"c\"/><empty/></root>"));
    const pugi::xml_node root = document.document_element();

    EXPECT_EQ(std::string(FindChildElement("name", root).text().get()), "text");
    EXPECT_FALSE(FindChildElement("missing", root));
    EXPECT_EQ(GetChildElementValue(root, "name").AsString(), "text");
    // Callers can tell the two cases apart: a missing child gives an empty Value, while a child
    // without text gives a Value holding an empty string.
    EXPECT_TRUE(GetChildElementValue(root, "missing").IsEmpty());
    EXPECT_EQ(GetChildElementValue(root, "empty").AsString(), "");
    EXPECT_FALSE(GetChildElementValue(root, "empty").IsEmpty());

    // Items without the attribute are passed over; the value compares as text.
    EXPECT_EQ(std::string(FindChildElementByAttribute(root, "item", "k", Value("c")).name()), "item");
    // The integer 2 matches the attribute text 2, and the node itself is compared because both
    // items have the same name.
    EXPECT_EQ(FindChildElementByAttribute(root, "item", "id", Value(2)),
              root.find_child_by_attribute("item", "id", "2"));
    EXPECT_FALSE(FindChildElementByAttribute(root, "item", "id", Value(3)));
    EXPECT_FALSE(FindChildElementByAttribute(root, "name", "id", Value(1)));
}

TEST(XMLDomTest, ValueElementsWriteBooleansAsDigits) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("root");
    CreateValueElement(root, "yes", Value(true));
    CreateValueElement(root, "no", Value(false));
    CreateValueElement(root, "number", Value(-42));
    CreateValueElement(root, "text", Value("a<b"));
    std::ostringstream out;
    // Raw output without a declaration has no indentation or header, so the whole document
    // compares as one string.
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    EXPECT_EQ(out.str(), "<root><yes>1</yes><no>0</no><number>-42</number><text>a&lt;b</text></root>");
    EXPECT_EQ(VariantForXML(Value(true)).Type(), VarType::Integer);
}

} // namespace
} // namespace velmar
