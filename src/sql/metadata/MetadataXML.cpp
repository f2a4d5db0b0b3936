/*
 * Converts a metadata container and what it holds (objects, fields, relations, parameters,
 * qualified names) to a pugixml tree and back. The two directions are pairs of SaveToXML and
 * LoadFromXML overloads that must agree on element names and on defaults, because several values
 * are left out when they equal the default the reader falls back to. Saving walks down from the
 * container to its objects, from those to their lists, and picks the overload for a list item by
 * its dynamic type; loading takes the same path. XML text is parsed, then loaded into a temporary
 * container, and its content moves to the real container after the whole text has been read.
 * Malformed XML and a wrong root element raise an exception, while unreadable parts of a qualified
 * name are dropped.
 */
#include "sql/metadata/MetadataXML.h"

#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "rtl/StrToNumber.h"
#include "rtl/StringUtils.h"
#include "rtl/Unicode.h"
#include "sql/XMLDom.h"
#include "sql/metadata/FieldTypeNames.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataParameter.h"
#include "sql/metadata/MetadataQualifiedNamesList.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedNamesList.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace velmar {

namespace {

// Written as the document element by GetXMLText and SaveToXMLFile and demanded, letter case
// included, by LoadFromXMLElement.
constexpr const char* RootElementName = "metadata";

// The XML tree holds UTF-8 while the metadata holds UTF-16, so text is converted on the way in
// here and on the way out in TextOf.
std::string Utf8(std::u16string_view text) { return Utf16ToUtf8(text); }

// Writes the element even for an empty text. The cardinalities and expressions rely on this,
// because their readers treat an empty element differently from an absent one.
void AddValue(pugi::xml_node parent, const char* name, std::u16string_view text) {
    CreateValueElement(parent, name, Value(Utf8(text)));
}

// Leaving the element out loses nothing where the reader uses ChildText without a fallback, since
// that gives an empty text for a missing child.
void AddValueUnlessEmpty(pugi::xml_node parent, const char* name, std::u16string_view text) {
    if (!text.empty()) AddValue(parent, name, text);
}

// Negative values are written; zero alone is left out.
void AddIntegerUnlessZero(pugi::xml_node parent, const char* name, int value) {
    if (value != 0) CreateValueElement(parent, name, Value(value));
}

// An element without text gives an empty string, because pugixml returns an empty text, not null,
// in that case.
std::u16string TextOf(pugi::xml_node element) { return Utf8ToUtf16(element.text().get()); }

// The child's text, or the fallback when there is no such child.
std::u16string ChildText(pugi::xml_node node, const char* name, const std::u16string& fallback = {}) {
    // The test is on the element and not on its text: a child that is present but empty gives an
    // empty text and not the fallback.
    pugi::xml_node child = FindChildElement(name, node);
    return child ? TextOf(child) : fallback;
}

// Integers and Booleans raise the value's conversion error for other text.
int ChildInteger(pugi::xml_node node, const char* name) { return GetChildElementValue(node, name).AsInteger(); }

// The fallback has to match what the writer leaves out. A field's nullable element, for instance,
// is written when false, so its reader passes true.
bool ChildBoolean(pugi::xml_node node, const char* name, bool fallback) {
    Value value = GetChildElementValue(node, name);
    return value.IsEmpty() ? fallback : value.AsBoolean();
}

// The number comes from the file, so its range is checked before the cast; one outside the enum
// gives ftUnknown. The writers store these ordinals as plain integers, so renumbering TFieldType
// would change the meaning of files already saved.
TFieldType FieldTypeOfOrdinal(int ordinal) {
    return ordinal >= ftUnknown && ordinal <= ftOraInterval ? static_cast<TFieldType>(ordinal) : ftUnknown;
}

// Same range check and same dependence on stable ordinals as for the field types; a number out of
// range gives ptUnknown.
TParamType ParamTypeOfOrdinal(int ordinal) {
    return ordinal >= ptUnknown && ordinal <= ptResult ? static_cast<TParamType>(ordinal) : ptUnknown;
}

// An ordinal, or else a data type name.
TFieldType FieldTypeOfOrdinalOrName(const std::string& text) {
    std::int32_t number = 0;
    // The text -1 is not taken as an ordinal but goes on to the lookup by name, like any text that
    // is not an integer. Other integers never reach that lookup: one outside the enum is
    // ftUnknown.
    if (TryStrToInt(text, number) && number != -1) return FieldTypeOfOrdinal(number);
    return DbTypeNameToFieldType(Utf8ToUtf16(text));
}

// The "type" element by the numbering its "platform" attribute names.
TFieldType ReadFieldType(pugi::xml_node element) {
    if (!element) return ftUnknown;
    const std::string text = element.text().get();
    const std::string platform = element.attribute("platform").value();
    std::int32_t number = 0;
    const bool isInteger = TryStrToInt(text, number);
    // This is the form the field writer produces. Under this platform a text that is not an
    // integer gives ftUnknown and is not tried as a type name.
    if (SameText(platform, NativeFieldTypePlatform)) return isInteger ? FieldTypeOfOrdinal(number) : ftUnknown;
    if (SameText(platform, "net")) return DbTypeNameToFieldType(Utf8ToUtf16(text));
    // A text that is not an integer is passed on as the largest 32-bit integer, so it is not taken
    // for type code 0.
    if (SameText(platform, "java")) return SQLTypeCodeToFieldType(isInteger ? number : 2147483647);
    // With no platform attribute, or one not handled above, both an ordinal and a type name are
    // accepted.
    return FieldTypeOfOrdinalOrName(text);
}

// The cardinality element: the fallback when absent, rcNone for an empty text.
TacRelationCardinality ReadCardinality(pugi::xml_node node, const char* name, TacRelationCardinality fallback) {
    pugi::xml_node element = FindChildElement(name, node);
    if (!element) return fallback;
    const std::u16string text = TextOf(element);
    return text.empty() ? TacRelationCardinality::rcNone : TextToCardinality(text);
}

// A copy of the identifier element, for the setters that copy.
TastPtr<TastTokenIdentifier> ReadIdentifier(TacBaseSQLContext& context, pugi::xml_node element) {
    TastPtr<TastTokenIdentifier> identifier = NewNode<TastTokenIdentifier>(context);
    LoadFromXML(*identifier, element);
    return identifier;
}

// Callers either move the result into a list or hand its raw pointer to a setter. In the second
// case the name is destroyed at the end of that statement, so such a setter must copy it and not
// keep the pointer.
TastPtr<TSQLQualifiedName> ReadQualifiedName(TacBaseSQLContext& context, pugi::xml_node element) {
    TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(context);
    LoadFromXML(*name, element, "item");
    return name;
}

// The database, schema and name elements of an object, a relation's child or a synonym's target, each given
// to its setter when present.
template <class T>
void ReadNameParts(T& target, pugi::xml_node element, const char* databaseName, const char* schemaName,
                   const char* nameName, void (T::*setDatabase)(const TSQLQualifiedName*),
                   void (T::*setSchema)(const TastTokenIdentifier*), void (T::*setName)(const TastTokenIdentifier*)) {
    TacBaseSQLContext& context = target.Context();
    // A missing element skips the setter instead of passing null, so the target keeps the part it
    // already had.
    if (pugi::xml_node database = FindChildElement(databaseName, element))
        (target.*setDatabase)(ReadQualifiedName(context, database).get());
    if (pugi::xml_node schema = FindChildElement(schemaName, element))
        (target.*setSchema)(ReadIdentifier(context, schema).get());
    if (pugi::xml_node name = FindChildElement(nameName, element))
        (target.*setName)(ReadIdentifier(context, name).get());
}

// Kind names are compared with letter case. Null means the element is not an object, as with
// default_database, which stands beside the objects under the root; the caller then skips it.
std::unique_ptr<TacMetadataObject> NewObjectOfKind(const char* kind, TacMetadataContainer& container) {
    TacBaseSQLContext& context = container.Context();
    if (std::strcmp(kind, "table") == 0) return std::make_unique<TacMetadataTable>(&container, context);
    if (std::strcmp(kind, "view") == 0) return std::make_unique<TacMetadataView>(&container, context);
    if (std::strcmp(kind, "procedure") == 0) return std::make_unique<TacMetadataProcedure>(&container, context);
    if (std::strcmp(kind, "synonym") == 0) return std::make_unique<TacMetadataSynonym>(&container, context);
    return nullptr;
}

// Counts nodes of whatever type, text included, so the result is an upper bound for the items and
// fit for reserving capacity but not as an item count. It walks the children, so the cost grows
// with their number.
std::size_t ChildNodeCount(pugi::xml_node node) {
    return static_cast<std::size_t>(std::distance(node.children().begin(), node.children().end()));
}

} // namespace

// rcNone becomes an empty text, which TextToCardinality turns back into rcNone.
std::u16string CardinalityToText(TacRelationCardinality cardinality) {
    switch (cardinality) {
    case TacRelationCardinality::rcOne: return u"1";
    case TacRelationCardinality::rcMany: return u"*";
    case TacRelationCardinality::rcNone: break;
    }
    return {};
}

// Blanks around the sign are ignored, so " * " still gives rcMany. Other text, such as "0..1",
// gives rcNone and raises no error.
TacRelationCardinality TextToCardinality(std::u16string_view text) {
    const std::string trimmed = Trim(Utf8(text));
    if (trimmed == "1") return TacRelationCardinality::rcOne;
    if (trimmed == "*") return TacRelationCardinality::rcMany;
    return TacRelationCardinality::rcNone;
}

// Name and case flag go into attributes, not into element text: an identifier Orders that is not
// case-sensitive gets name "Orders" and case_sens "0". The parameter is the base token type, and a
// token that is not a TastTokenIdentifier has no flag to ask, so it is written with "0".
pugi::xml_node SaveToXML(const TastToken& identifier, pugi::xml_node parent, const char* elementName) {
    pugi::xml_node element = parent.append_child(elementName);
    element.append_attribute("name").set_value(Utf8(identifier.Text()).c_str());
    const auto* named = NodeAs<TastTokenIdentifier>(identifier);
    element.append_attribute("case_sens").set_value(named != nullptr && named->CaseSensitive ? "1" : "0");
    return element;
}

// A missing attribute leaves that property of the identifier as it was. A case_sens text that is
// not a Boolean raises a conversion error, which the loader of qualified names catches for a
// single part.
void LoadFromXML(TastTokenIdentifier& identifier, pugi::xml_node element) {
    if (pugi::xml_attribute name = element.attribute("name")) identifier.SetText(Utf8ToUtf16(name.value()));
    if (pugi::xml_attribute caseSensitive = element.attribute("case_sens"))
        identifier.CaseSensitive = Value(std::string(caseSensitive.value())).AsBoolean();
}

// An empty collection still produces its element; callers that want none, as the container does
// for its default schemas, test the count first.
pugi::xml_node SaveToXML(const TSQLIdentifiersCollection& identifiers, pugi::xml_node parent, const char* elementName,
                         const char* itemName) {
    pugi::xml_node element = parent.append_child(elementName);
    for (int i = 0; i < identifiers.GetCount(); ++i) SaveToXML(identifiers.GetItem(i), element, itemName);
    return element;
}

// Replaces the collection's content. Children with other names are ignored, and the cast relies on
// AddItem creating TastTokenIdentifier items.
void LoadFromXML(TSQLIdentifiersCollection& identifiers, pugi::xml_node element, const char* itemName) {
    identifiers.Clear();
    for (pugi::xml_node child = element.child(itemName); child; child = child.next_sibling(itemName))
        LoadFromXML(static_cast<TastTokenIdentifier&>(identifiers.AddItem()), child);
}

// The database link is itself a qualified name, so it is written by a recursive call into a nested
// dblink element. That name must differ from itemName, or the reader would take the link for one
// of the parts. The parts have no index in the XML; their document order carries it.
pugi::xml_node SaveToXML(const TSQLQualifiedName& name, pugi::xml_node parent, const char* elementName,
                         const char* itemName) {
    pugi::xml_node element = parent.append_child(elementName);
    if (name.DatabaseLink && !name.DatabaseLink->IsEmpty()) SaveToXML(*name.DatabaseLink, element, "dblink", itemName);
    for (int i = 0; i < name.GetCount(); ++i) SaveToXML(*name.GetToken(i), element, itemName);
    return element;
}

void LoadFromXML(TSQLQualifiedName& name, pugi::xml_node element, const char* itemName) {
    name.Clear();
    // The link is read by recursion into a name of its own, whose ownership then passes to the
    // outer name.
    if (pugi::xml_node link = FindChildElement("dblink", element)) {
        TastPtr<TSQLQualifiedName> linkName = NewNode<TSQLQualifiedName>(name.Context());
        LoadFromXML(*linkName, link, itemName);
        name.DatabaseLink.Reset(std::move(linkName));
    }
    for (pugi::xml_node child = element.child(itemName); child; child = child.next_sibling(itemName)) {
        // ReadIdentifier runs before AddQualifier is entered, so a part that fails to read, say
        // for a bad case_sens text, adds nothing. The try stands inside the loop so that the parts
        // after it are still read.
        try {
            name.AddQualifier(ReadIdentifier(name.Context(), child));
        } catch (const Exception&) {
            // A part that does not read is left out; the rest of the name still loads.
        }
    }
}

// The parts of each name are always called "item", because ReadQualifiedName looks for that name
// when the list is loaded; just the element around a whole name varies.
pugi::xml_node SaveToXML(const TSQLQualifiedNamesList& names, pugi::xml_node parent, const char* elementName,
                         const char* itemElementName) {
    pugi::xml_node element = parent.append_child(elementName);
    for (int i = 0; i < names.GetCount(); ++i) SaveToXML(*names.GetItem(i), element, itemElementName, "item");
    return element;
}

void LoadFromXML(TSQLQualifiedNamesList& names, pugi::xml_node element, const char* itemElementName) {
    names.Clear();
    for (pugi::xml_node child = element.child(itemElementName); child; child = child.next_sibling(itemElementName)) {
        // Unreadable parts are already dropped inside ReadQualifiedName, so a name with one such
        // part is added without it and does not end up in the handler below.
        try {
            names.Add(ReadQualifiedName(names.Context(), child));
        } catch (const Exception&) {
            // As with the parts of a name: a name that does not read is left out.
        }
    }
}

// Writes what differs from the defaults the reader assumes: a nullable field of size 0 that is
// neither key nor read-only gets no size, primary_key, nullable or readonly element. The type is
// always written, with the platform attribute that makes ReadFieldType read it back as an ordinal.
pugi::xml_node SaveToXML(const TacMetadataField& field, pugi::xml_node parent, const char* elementName) {
    pugi::xml_node element = parent.append_child(elementName);
    SaveToXML(field.Name(), element, "name", "item");
    // Whether the element exists matters as well as its text: the reader calls SetExpression when
    // it finds one, so an empty expression of a calculated field is still written.
    if (field.IsVirtualCalculatedField()) AddValue(element, "expression", field.Expression());
    AddValueUnlessEmpty(element, "type_name", field.FieldTypeName);
    CreateValueElement(element, "type", Value(static_cast<int>(field.FieldType)))
        .append_attribute("platform")
        .set_value(NativeFieldTypePlatform);
    AddIntegerUnlessZero(element, "size", field.Size);
    AddIntegerUnlessZero(element, "precision", field.Precision);
    AddIntegerUnlessZero(element, "scale", field.Scale);
    if (field.PrimaryKey) CreateValueElement(element, "primary_key", Value(true));
    if (!field.Nullable) CreateValueElement(element, "nullable", Value(false));
    if (field.ReadOnly) CreateValueElement(element, "readonly", Value(true));
    AddValueUnlessEmpty(element, "alt_name", field.AltName);
    AddValueUnlessEmpty(element, "descr", field.ShortDescription);
    AddValueUnlessEmpty(element, "long_descr", field.LongDescription);
    return element;
}

// A missing name or expression leaves the field's own as it was, whereas the other properties are
// reset to their defaults when their element is missing. Loading into a field already in use
// therefore overwrites those too.
void LoadFromXML(TacMetadataField& field, pugi::xml_node element) {
    field.WithinUpdate([&] {
        if (pugi::xml_node name = FindChildElement("name", element)) LoadFromXML(field.Name(), name, "item");
        if (pugi::xml_node expression = FindChildElement("expression", element))
            field.SetExpression(TextOf(expression));
        field.FieldType = ReadFieldType(FindChildElement("type", element));
        field.FieldTypeName = ChildText(element, "type_name");
        field.Size = ChildInteger(element, "size");
        field.Precision = ChildInteger(element, "precision");
        field.Scale = ChildInteger(element, "scale");
        field.PrimaryKey = ChildBoolean(element, "primary_key", false);
        field.Nullable = ChildBoolean(element, "nullable", true);
        field.ReadOnly = ChildBoolean(element, "readonly", false);
        field.ShortDescription = ChildText(element, "descr");
        field.LongDescription = ChildText(element, "long_descr");
        field.AltName = ChildText(element, "alt_name");
        field.Changed();
    });
}

// The two field lists are written separately and pair up by position, so their order must be kept.
// The child's name is always written; its database and schema are left out when empty.
pugi::xml_node SaveToXML(const TacMetadataRelation& relation, pugi::xml_node parent, const char* elementName) {
    pugi::xml_node element = parent.append_child(elementName);
    if (relation.ForeignKeySide) element.append_attribute("type").set_value("fk");
    SaveToXML(relation.KeyFields().Names(), element, "key_fields", "field_name");
    // An rcNone cardinality must be written as an empty element. If it were left out, the reader
    // would take the key side as rcOne and the child side as rcMany.
    AddValue(element, "key_cardinality", CardinalityToText(relation.KeyCardinality()));
    if (relation.ChildDatabase().GetCount() > 0) SaveToXML(relation.ChildDatabase(), element, "child_database", "item");
    if (!relation.ChildSchema().IsEmpty()) SaveToXML(relation.ChildSchema(), element, "child_schema");
    SaveToXML(relation.ChildName(), element, "child_name");
    SaveToXML(relation.ChildFields().Names(), element, "child_fields", "field_name");
    AddValue(element, "child_cardinality", CardinalityToText(relation.ChildCardinality()));
    return element;
}

void LoadFromXML(TacMetadataRelation& relation, pugi::xml_node element) {
    relation.WithinUpdate([&] {
        pugi::xml_attribute type = element.attribute("type");
        // Letter case does not matter here. A missing attribute or another value clears the flag,
        // so a relation loaded again does not keep an old one.
        relation.ForeignKeySide = type && UpperCase(type.value()) == "FK";
        if (pugi::xml_node keyFields = FindChildElement("key_fields", element))
            LoadFromXML(relation.KeyFields().Names(), keyFields, "field_name");
        // A text without cardinalities describes a one-to-many relation: rcOne here and rcMany for
        // the child side below.
        relation.SetKeyCardinality(ReadCardinality(element, "key_cardinality", TacRelationCardinality::rcOne));
        ReadNameParts(relation, element, "child_database", "child_schema", "child_name",
                      &TacMetadataRelation::SetChildDatabase, &TacMetadataRelation::SetChildSchema,
                      &TacMetadataRelation::SetChildName);
        if (pugi::xml_node childFields = FindChildElement("child_fields", element))
            LoadFromXML(relation.ChildFields().Names(), childFields, "field_name");
        relation.SetChildCardinality(ReadCardinality(element, "child_cardinality", TacRelationCardinality::rcMany));
        relation.Changed();
    });
}

// Unlike a field's, the type element has no platform attribute, and the reader of parameters does
// not look for one. Both type and param_type are written even when unknown.
pugi::xml_node SaveToXML(const TacMetadataParameter& parameter, pugi::xml_node parent, const char* elementName) {
    pugi::xml_node element = parent.append_child(elementName);
    SaveToXML(parameter.Name(), element, "name");
    AddValueUnlessEmpty(element, "alt_name", parameter.AltName);
    CreateValueElement(element, "type", Value(static_cast<int>(parameter.FieldType)));
    AddIntegerUnlessZero(element, "size", parameter.Size);
    AddIntegerUnlessZero(element, "precision", parameter.Precision);
    AddIntegerUnlessZero(element, "scale", parameter.Scale);
    CreateValueElement(element, "param_type", Value(static_cast<int>(parameter.ParamType)));
    AddValueUnlessEmpty(element, "descr", parameter.ShortDescription);
    AddValueUnlessEmpty(element, "long_descr", parameter.LongDescription);
    return element;
}

void LoadFromXML(TacMetadataParameter& parameter, pugi::xml_node element) {
    parameter.WithinUpdate([&] {
        if (pugi::xml_node name = FindChildElement("name", element)) LoadFromXML(parameter.Name(), name);
        parameter.AltName = ChildText(element, "alt_name");
        pugi::xml_node type = FindChildElement("type", element);
        // Takes an ordinal or a type name, such as one from a file written by hand. ReadFieldType
        // is not used, so a platform attribute on this element has no effect.
        parameter.FieldType = type ? FieldTypeOfOrdinalOrName(type.text().get()) : ftUnknown;
        parameter.Size = ChildInteger(element, "size");
        parameter.Precision = ChildInteger(element, "precision");
        parameter.Scale = ChildInteger(element, "scale");
        parameter.ParamType = ParamTypeOfOrdinal(ChildInteger(element, "param_type"));
        parameter.ShortDescription = ChildText(element, "descr");
        parameter.LongDescription = ChildText(element, "long_descr");
        parameter.Changed();
    });
}

// The list names its own item element. Items are held by base type, so the casts choose the
// overload.
pugi::xml_node SaveToXML(const TacMetadataCollectionBase& list, pugi::xml_node parent, const char* elementName) {
    pugi::xml_node element = parent.append_child(elementName);
    const std::string itemName = list.GetItemElementName();
    // Without an item name there is nothing to call the children, so just the empty list element
    // is written.
    if (itemName.empty()) return element;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TacMetadataCollectionItemBase& item = list.GetItem(i);
        if (const auto* field = dynamic_cast<const TacMetadataField*>(&item))
            SaveToXML(*field, element, itemName.c_str());
        else if (const auto* relation = dynamic_cast<const TacMetadataRelation*>(&item))
            SaveToXML(*relation, element, itemName.c_str());
        else if (const auto* parameter = dynamic_cast<const TacMetadataParameter*>(&item))
            SaveToXML(*parameter, element, itemName.c_str());
        else
            element.append_child(itemName.c_str());
    }
    return element;
}

// Replaces the list's content with the children that bear the list's item name; other children are
// ignored.
void LoadFromXML(TacMetadataCollectionBase& list, pugi::xml_node element) {
    list.Clear();
    const std::string itemName = list.GetItemElementName();
    list.WithinUpdate([&] {
        // An upper bound, since the count includes nodes that are not items.
        list.SetCapacity(static_cast<int>(ChildNodeCount(element)));
        for (pugi::xml_node child = element.child(itemName.c_str()); child;
             child = child.next_sibling(itemName.c_str())) {
            // The list creates the item in its own type and already holds it while it is being
            // read. If reading throws, the partly filled item stays in the list; ReadXMLText
            // confines this to its temporary container.
            TacMetadataCollectionItemBase& item = list.Add();
            if (auto* field = dynamic_cast<TacMetadataField*>(&item))
                LoadFromXML(*field, child);
            else if (auto* relation = dynamic_cast<TacMetadataRelation*>(&item))
                LoadFromXML(*relation, child);
            else if (auto* parameter = dynamic_cast<TacMetadataParameter*>(&item))
                LoadFromXML(*parameter, child);
        }
    });
}

// The object is not const because writing it may first load its fields.
pugi::xml_node SaveToXML(TacMetadataObject& object, pugi::xml_node parent, const char* elementName) {
    pugi::xml_node element = parent.append_child(elementName);
    if (object.DBLink().GetCount() > 0) SaveToXML(object.DBLink(), element, "dblink", "item");
    if (object.Database().GetCount() > 0) SaveToXML(object.Database(), element, "database", "item");
    if (!object.Schema().IsEmpty()) SaveToXML(object.Schema(), element, "schema");
    SaveToXML(object.Name(), element, "name");
    AddValueUnlessEmpty(element, "alt_name", object.AltName());
    if (object.IsVirtualObject()) AddValue(element, "expression", object.Expression());
    // Both flags are written whatever their value, because the reader falls back to the object's
    // current value and not to a fixed default.
    CreateValueElement(element, "system", Value(object.System));
    CreateValueElement(element, "visible", Value(object.Visible));
    AddValueUnlessEmpty(element, "descr", object.ShortDescription);
    AddValueUnlessEmpty(element, "long_descr", object.LongDescription);
    const TacMetadataContainer* container = object.Container();
    // Must come before the test of Loaded below, which then sees the fields just loaded. In an
    // offline container, or without a container, fields that are not loaded stay so, and the
    // object is written without a fields element.
    if (!object.GetFields().Loaded && container != nullptr && !container->Offline()) object.LoadFields();
    if (object.GetFields().Loaded) SaveToXML(object.OwnFields(), element, "fields");
    if (object.GetRelations().GetCount() > 0) SaveToXML(object.OwnRelations(), element, "relations");
    if (const auto* synonym = dynamic_cast<const TacMetadataSynonym*>(&object)) {
        if (synonym->RefDatabase().GetCount() > 0) SaveToXML(synonym->RefDatabase(), element, "ref_database", "item");
        if (!synonym->RefSchema().IsEmpty()) SaveToXML(synonym->RefSchema(), element, "ref_schema");
        if (!synonym->RefName().IsEmpty()) SaveToXML(synonym->RefName(), element, "ref_name");
    }
    return element;
}

// Unlike a field, an object keeps its present flags and descriptions where the element is missing.
// The fields are the exception: without a fields element the list is emptied.
void LoadFromXML(TacMetadataObject& object, pugi::xml_node element) {
    TacBaseSQLContext& context = object.Context();
    object.WithinUpdate([&] {
        if (pugi::xml_node link = FindChildElement("dblink", element)) {
            // The link comes in two forms: a single identifier whose name attribute sits on the
            // dblink element itself, or a list of item children, which is what the writer
            // produces. The first form adds to the link the object has, the second replaces it.
            if (link.attribute("name"))
                object.DBLink().AddQualifier(ReadIdentifier(context, link));
            else
                LoadFromXML(object.DBLink(), link, "item");
        }
        ReadNameParts(object, element, "database", "schema", "name", &TacMetadataObject::SetDatabase,
                      &TacMetadataObject::SetSchema, &TacMetadataObject::SetName);
        // Has to follow the link, database, schema and name above, as these are the parts of the
        // qualified name; called earlier it would work from the old ones.
        object.RebuildQualifiedName();

        if (pugi::xml_node altName = FindChildElement("alt_name", element)) object.SetAltName(TextOf(altName));
        if (pugi::xml_node expression = FindChildElement("expression", element))
            object.SetExpression(TextOf(expression));
        object.System = ChildBoolean(element, "system", object.System);
        object.Visible = ChildBoolean(element, "visible", object.Visible);
        object.ShortDescription = ChildText(element, "descr", object.ShortDescription);
        object.LongDescription = ChildText(element, "long_descr", object.LongDescription);

        TacMetadataFieldsList& fields = object.GetFields();
        if (pugi::xml_node fieldsElement = FindChildElement("fields", element)) {
            LoadFromXML(fields, fieldsElement);
            // An empty fields element does not count as loaded, so an object saved with a loaded
            // but empty list comes back with Loaded false.
            fields.Loaded = fields.GetCount() > 0;
        } else {
            fields.Clear();
        }
        // Without this element the object's relations are left alone, in contrast to its fields.
        if (pugi::xml_node relations = FindChildElement("relations", element))
            LoadFromXML(object.GetRelations(), relations);

        if (auto* synonym = dynamic_cast<TacMetadataSynonym*>(&object))
            ReadNameParts(*synonym, element, "ref_database", "ref_schema", "ref_name",
                          &TacMetadataSynonym::SetRefDatabase, &TacMetadataSynonym::SetRefSchema,
                          &TacMetadataSynonym::SetRefName);
        // Comes last, when the fields, relations and synonym target are already in place.
        object.Changed();
    });
}

pugi::xml_node SaveToXML(TacMetadataContainer& container, pugi::xml_node parent, const char* elementName) {
    pugi::xml_node element = parent.append_child(elementName);
    // Saving an object can load its fields and so change the container's content, which is why
    // even this direction runs within an update.
    container.WithinUpdate([&] {
        // Declares the xsi prefix that the next attribute uses. Both attributes are for XML tools;
        // the loader does not look at them.
        element.append_attribute("xmlns:xsi").set_value("http://www.w3.org/2001/XMLSchema-instance");
        element.append_attribute("xsi:noNamespaceSchemaLocation").set_value("velmar-metadata.xsd");
        if (!container.DefaultDatabase().IsEmpty())
            SaveToXML(container.DefaultDatabase(), element, "default_database", "item");
        if (container.DefaultSchemas().GetCount() > 0)
            SaveToXML(container.DefaultSchemas(), element, "default_schemas", "item");
        if (container.CustomAggregateFunctions().GetCount() > 0)
            SaveToXML(container.CustomAggregateFunctions().Names(), element, "custom_aggregate_functions",
                      "custom_aggregate_function");
        for (int i = 0; i < container.GetCount(); ++i) {
            TacMetadataObject& object = container.GetObject(i);
            // The kind name becomes the element name, so a new kind of object also needs a branch
            // in NewObjectOfKind, or its elements are skipped on loading.
            SaveToXML(object, element, object.GetKindName().c_str());
        }
    });
    return element;
}

void LoadFromXMLElement(TacMetadataContainer& container, pugi::xml_node element) {
    // A null element has an empty name in pugixml and so fails this test as well.
    if (std::strcmp(element.name(), RootElementName) != 0)
        throw Exception(Format("Bad XML file: tag \"%s\" not found.", {RootElementName}));
    container.WithinUpdate([&] {
        TacBaseSQLContext& context = container.Context();
        // Defaults and aggregate functions that the text does not mention keep the values the
        // container came with. ReadXMLText uses this by filling its temporary container
        // beforehand.
        if (pugi::xml_node database = FindChildElement("default_database", element))
            container.SetDefaultDatabase(ReadQualifiedName(context, database).get());
        if (pugi::xml_node schemas = FindChildElement("default_schemas", element))
            LoadFromXML(container.DefaultSchemas(), schemas, "item");
        if (pugi::xml_node aggregates = FindChildElement("custom_aggregate_functions", element))
            LoadFromXML(container.CustomAggregateFunctions().Names(), aggregates, "custom_aggregate_function");

        // Room for the present objects plus one per child node: with 10 objects and 7 nodes the
        // capacity becomes at least 17. It is never reduced, and the settings elements among the
        // nodes make it slightly too large.
        const int capacity = container.GetCount() + static_cast<int>(ChildNodeCount(element));
        if (container.GetCapacity() < capacity) container.SetCapacity(capacity);
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            std::unique_ptr<TacMetadataObject> object = NewObjectOfKind(child.name(), container);
            // Skips the settings elements read above as well as unknown ones, without an error.
            if (!object) continue;
            // The reference is taken before the pointer is moved away. The object joins the
            // container first and is filled afterwards, so it already belongs there while its
            // parts are read; this needs AddObject to keep this same object.
            TacMetadataObject& added = *object;
            container.AddObject(std::move(object));
            LoadFromXML(added, child);
        }
    });
}

namespace {

// pugixml may hand over its output in several pieces, so write appends to the text and must not
// replace it.
class StringWriter : public pugi::xml_writer {
public:
    std::string Text;
    void write(const void* data, std::size_t size) override { Text.append(static_cast<const char*>(data), size); }
};

std::string RenderXML(const pugi::xml_document& document, unsigned int flags) {
    StringWriter writer;
    document.save(writer, "  ", flags, pugi::encoding_utf8);
    // Text is a member and not a local variable, so without the explicit move the return would
    // copy the whole string.
    return std::move(writer.Text);
}

// The parse error names the line, counted from 1, at which the parser stopped.
void ParseXML(pugi::xml_document& document, const std::u16string& text) {
    const std::string utf8 = Utf16ToUtf8(text);
    // Line ends stay as written, so a CR LF in a description comes back; a value of blanks alone stays too.
    const unsigned int flags = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
    // The encoding is given explicitly because the text has just been converted to UTF-8; an
    // encoding named in its XML declaration therefore does not matter.
    const pugi::xml_parse_result result = document.load_buffer(utf8.data(), utf8.size(), flags, pugi::encoding_utf8);
    if (result) return;
    // The offset counts bytes of the UTF-8 text, hence the search in that string and not in the
    // UTF-16 one. The clamp keeps the iterator within the string.
    const auto stop = utf8.begin() + std::clamp<std::ptrdiff_t>(result.offset, 0, std::ssize(utf8));
    const std::ptrdiff_t line = 1 + std::count(utf8.begin(), stop, '\n');
    const std::string reason = result.description();
    throw Exception(Format("Error parsing XML: %s",
                           {(reason.empty() ? "Unknown error" : reason) + " at line " + std::to_string(line)}));
}

// Reads the whole text into a container of its own first; only a text read without error changes the
// container.
void ReadXMLText(TacMetadataContainer& container, const std::u16string& text, bool replace) {
    pugi::xml_document document;
    ParseXML(document, text);
    // Shares the target's context, so that the objects created here can later be handed over to
    // the target.
    TacMetadataContainer staged(nullptr, container.Context());
    staged.SetOffline(true);
    // Copied in both modes: even a replacing load keeps the container's aggregate functions when
    // the text has no element for them.
    staged.CustomAggregateFunctions().Assign(container.CustomAggregateFunctions());
    // When adding, the present defaults are the starting point, so a text that omits them leaves
    // them unchanged. When replacing, they start from those of a new container.
    if (!replace) {
        staged.SetDefaultDatabase(&container.DefaultDatabase());
        staged.DefaultSchemas().Assign(container.DefaultSchemas());
    }
    // The last step that reads the XML. An exception up to here leaves the target untouched and
    // discards the temporary container.
    LoadFromXMLElement(staged, document.document_element());

    container.WithinUpdate([&] {
        // Must precede the steps below, since clearing later would remove the objects just taken
        // over.
        if (replace) container.Clear();
        container.SetDefaultDatabase(&staged.DefaultDatabase());
        container.DefaultSchemas().Assign(staged.DefaultSchemas());
        container.CustomAggregateFunctions().Assign(staged.CustomAggregateFunctions());
        container.TakeObjects(staged);
    });
}

} // namespace

// Without the flag pugixml would put an XML declaration of its own in front of the text. As in
// SaveToXMLFile, the call can load missing fields of the objects and is therefore not const.
std::u16string TacMetadataContainer::GetXMLText() {
    pugi::xml_document document;
    SaveToXML(*this, document, RootElementName);
    return Utf8ToUtf16(RenderXML(document, pugi::format_default | pugi::format_no_declaration));
}

void TacMetadataContainer::SaveToXMLFile(const std::string& fileName) {
    pugi::xml_document document;
    // The declaration has to be the first node of the document. As it is present, pugixml does not
    // add its default one, which would lack the encoding.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    SaveToXML(*this, document, RootElementName);
    // The text is rendered completely before WriteFileBytes is called, so an error while building
    // it leaves an existing file as it was.
    WriteFileBytes(fileName, RenderXML(document, pugi::format_default));
}

// Adds the objects of the text to those already in the container.
void TacMetadataContainer::LoadFromXMLString(const std::u16string& text) { ReadXMLText(*this, text, false); }

// Clears the container first, but not before the new text has been read without error, so a bad
// text does not cost the old content.
void TacMetadataContainer::ReplaceFromXMLText(const std::u16string& text) { ReadXMLText(*this, text, true); }

} // namespace velmar
