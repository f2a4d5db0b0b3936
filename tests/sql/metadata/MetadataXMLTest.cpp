/*
 * Tests how a metadata container and its parts are written to XML and read back. The round-trip
 * tests fill a container from the fixture, write it, read the text into a second container in the
 * same context, and compare the text written again; object checks follow, because two equal texts
 * say nothing about a value the writer left out. Other tests feed in small hand-written documents
 * to pin down defaults, accepted spellings, errors and exact output. Offline mode matters
 * throughout: an online container fetches missing fields while it is being saved, which would
 * change the text under comparison.
 */
#include "MetadataFixture.h"

#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/Unicode.h"
#include "sql/metadata/MetadataXML.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// A second, empty container in the model's context, to read into.
struct ReadBack {
    TacMetadataContainer container;
    // Offline, so that writing this container again shows what was read and fetches nothing more.
    // It shares the model's context, so names made there can be used to search it, and the model
    // has to be declared first.
    explicit ReadBack(MetadataModel& model) : container(nullptr, model.context) { container.SetOffline(true); }
};

// The parts of the name, leftmost first, joined by ".".
std::u16string Dotted(const TSQLQualifiedName& name) {
    std::u16string text;
    // Token 0 is the rightmost part, so the loop runs downwards: for SALES.dbo.ORDERS it appends
    // token 2 "SALES.", token 1 "dbo." and token 0 "ORDERS" without a dot. Text() carries no
    // quotes, unlike GetNameStr(), so case-sensitive parts look plain here.
    for (int i = name.GetCount() - 1; i >= 0; --i) text += name.GetToken(i)->Text() + (i > 0 ? u"." : u"");
    return text;
}

// Set the container offline first if the text is to be compared: online, this call can add fetched
// fields to the objects.
std::string Xml(TacMetadataContainer& container) { return Utf16ToUtf8(container.GetXMLText()); }

// The element the container writes for its first object, as a document of its own.
std::string ObjectXml(TacMetadataContainer& container, int index) {
    pugi::xml_document document;
    // The element is named after the object's kind, such as "table", as it would be inside the
    // container's own document.
    SaveToXML(container.GetObject(index), document, container.GetObject(index).GetKindName().c_str());
    std::ostringstream out;
    // Raw format without a declaration gives one unindented line, which a test can compare with a
    // plain string literal.
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

TEST(MetadataXMLTest, WritesReadsAndWritesTheSameText) {
    MetadataModel model;
    model.container.SetOffline(true);
    // Gives the list of custom aggregates an entry, so that the round trip covers it along with
    // the fixture's objects.
    model.container.CustomAggregateFunctions().Add(*MakeName(model.context, {u"STATS", u"MEDIAN"}));
    const std::string written = Xml(model.container);

    ReadBack back(model);
    back.container.ReplaceFromXMLText(Utf8ToUtf16(written));
    EXPECT_EQ(Xml(back.container), written);
    // The loop below indexes both containers with the model's count, so a difference has to end
    // the test here.
    ASSERT_EQ(back.container.GetCount(), model.container.GetCount());
    for (int i = 0; i < model.container.GetCount(); ++i) {
        EXPECT_EQ(back.container.GetObject(i).ClassName(), model.container.GetObject(i).ClassName());
        EXPECT_EQ(back.container.GetObject(i).GetQualifiedNameStr(),
                  model.container.GetObject(i).GetQualifiedNameStr());
    }
    EXPECT_EQ(Dotted(back.container.DefaultDatabase()), u"SALES");
    EXPECT_EQ(back.container.DefaultSchemas().GetCount(), 2);
    EXPECT_EQ(back.container.CustomAggregateFunctions().GetItem(0).GetNameStr(), u"STATS.MEDIAN");

    // Names are found through the hash of the container read back.
    TacMetadataObject* customers = back.container.FindObject(*MakeName(model.context, {u"CUSTOMERS"}));
    ASSERT_NE(customers, nullptr);
    EXPECT_TRUE(customers->GetFields().Loaded);
    EXPECT_TRUE(customers->GetFields().GetItem(0).PrimaryKey);
    ASSERT_EQ(customers->GetRelations().GetCount(), 1);
    EXPECT_EQ(Dotted(customers->GetRelations().GetRelation(0).ChildFullName()), u"SALES.dbo.ORDERS");
    // The synonym refers to its target again; a procedure's parameters are not part of the form.
    auto* clients =
        dynamic_cast<TacMetadataSynonym*>(back.container.FindObject(*MakeName(model.context, {u"CLIENTS"})));
    ASSERT_NE(clients, nullptr);
    // Compares addresses within the container read back: the synonym must resolve to the view
    // object there, not to the one in the model.
    EXPECT_EQ(clients->GetReferencedObject(), back.container.FindObject(*MakeName(model.context, {u"CUSTOMER_LIST"})));
    auto* ordersOf =
        dynamic_cast<TacMetadataProcedure*>(back.container.FindObject(*MakeName(model.context, {u"ORDERS_OF"})));
    ASSERT_NE(ordersOf, nullptr);
    EXPECT_EQ(ordersOf->Parameters().GetCount(), 0);
    // Loaded stays false, so the zero count above means that the parameters were not read, not
    // that the procedure is known to have none.
    EXPECT_FALSE(ordersOf->Parameters().Loaded);
}

TEST(MetadataXMLTest, EveryValueKindComesBack) {
    MetadataModel model;
    model.container.SetOffline(true);
    // Removes the fixture's objects and defaults, so that the table, view and synonym added below
    // are objects 0, 1 and 2 when read back. The values that follow are chosen to differ from what
    // an absent element gives, such as Visible and Nullable being false, so a lost element shows.
    model.container.Clear();
    TacMetadataTable& table = model.Add<TacMetadataTable>(u"SALES", u"dbo", u"ALL_KINDS");
    table.DBLink().AddName(u"remote", true);
    table.SetAltName(u"Every kind");
    table.System = true;
    table.Visible = false;
    // Needs escaping on the way out. The literal already contains the five characters of an
    // entity, and these must come back as they are, not shortened to a single ampersand.
    table.ShortDescription = u"short <b>&amp;</b> \"quoted\"";
    // XML parsers turn a carriage return and line feed into a lone line feed unless the return is
    // written as a character reference, and trailing spaces are easily trimmed. The exact
    // comparison after reading catches both.
    table.LongDescription = u"line one\r\nline two\ttabbed  ";
    TacMetadataField& field = table.GetFields().AddField();
    field.Name().AddName(u"Mixed Case", true);
    field.SetExpression(u"PRICE * 2");
    field.FieldTypeName = u"NUMERIC";
    field.FieldType = ftBCD;
    field.Size = 18;
    field.Precision = 12;
    field.Scale = -2;
    field.PrimaryKey = true;
    field.Nullable = false;
    field.ReadOnly = true;
    field.AltName = u"Doubled";
    // Text of white space alone is dropped by pugixml under its default parse options, so a single
    // space is the hard case for a description.
    field.ShortDescription = u" ";
    field.LongDescription = u"long";
    TacMetadataRelation& relation = table.GetRelations().AddRelation();
    relation.ForeignKeySide = true;
    relation.KeyFields().Add(*MakeName(model.context, {u"A"}));
    relation.KeyFields().Add(*MakeName(model.context, {u"B"}));
    // An absent key cardinality reads as rcOne and an absent child cardinality as rcMany, so
    // rcNone here and rcOne for the child below both have to be written to survive.
    relation.SetKeyCardinality(TacRelationCardinality::rcNone);
    relation.SetChildDatabase(MakeName(model.context, {u"LINKED", u"ARCHIVE"}).get());
    relation.SetChildSchema(MakeIdentifier(model.context, u"hist").get());
    relation.SetChildName(MakeIdentifier(model.context, u"Child", true).get());
    relation.ChildFields().Add(*MakeName(model.context, {u"X"}));
    relation.ChildFields().Add(*MakeName(model.context, {u"Y"}));
    relation.SetChildCardinality(TacRelationCardinality::rcOne);
    // The empty schema leaves a gap between database and name, and the expression set next is what
    // makes the view a virtual object.
    TacMetadataView& view = model.Add<TacMetadataView>(u"SALES", u"", u"VIRTUAL");
    view.SetExpression(u"SALES.dbo.ORDERS");
    TacMetadataSynonym& synonym = model.Add<TacMetadataSynonym>(u"SALES", u"dbo", u"ALIAS");
    // Refers to the table added above by database, schema and name, so that after reading the
    // reference can be followed to object 0.
    synonym.SetRefDatabase(MakeName(model.context, {u"SALES"}).get());
    synonym.SetRefSchema(MakeIdentifier(model.context, u"dbo").get());
    synonym.SetRefName(MakeIdentifier(model.context, u"ALL_KINDS").get());
    const std::string written = Xml(model.container);

    ReadBack back(model);
    back.container.ReplaceFromXMLText(Utf8ToUtf16(written));
    EXPECT_EQ(Xml(back.container), written);

    ASSERT_EQ(back.container.GetCount(), 3);
    const TacMetadataObject& readTable = back.container.GetObject(0);
    // The quotes show that the case-sensitive mark came back with the text.
    EXPECT_EQ(readTable.DBLink().GetNameStr(), u"\"remote\"");
    EXPECT_EQ(readTable.AltName(), u"Every kind");
    EXPECT_TRUE(readTable.System);
    EXPECT_FALSE(readTable.Visible);
    EXPECT_EQ(readTable.ShortDescription, table.ShortDescription);
    EXPECT_EQ(readTable.LongDescription, table.LongDescription);
    const TacMetadataField& readField = readTable.OwnFields().GetItem(0);
    EXPECT_EQ(readField.GetNameStr(), u"\"Mixed Case\"");
    EXPECT_TRUE(readField.IsVirtualCalculatedField());
    EXPECT_EQ(readField.Expression(), u"PRICE * 2");
    EXPECT_EQ(readField.FieldTypeName, u"NUMERIC");
    EXPECT_EQ(readField.FieldType, ftBCD);
    EXPECT_EQ(readField.Size, 18);
    EXPECT_EQ(readField.Precision, 12);
    EXPECT_EQ(readField.Scale, -2);
    EXPECT_TRUE(readField.PrimaryKey);
    EXPECT_FALSE(readField.Nullable);
    EXPECT_TRUE(readField.ReadOnly);
    EXPECT_EQ(readField.AltName, u"Doubled");
    EXPECT_EQ(readField.ShortDescription, u" ");
    EXPECT_EQ(readField.LongDescription, u"long");
    const TacMetadataRelation& readRelation = readTable.OwnRelations().GetRelation(0);
    EXPECT_TRUE(readRelation.ForeignKeySide);
    EXPECT_EQ(readRelation.KeyFields().GetCount(), 2);
    EXPECT_EQ(readRelation.KeyCardinality(), TacRelationCardinality::rcNone);
    // A database of two parts, LINKED and ARCHIVE, followed by schema and name gives four parts in
    // all.
    EXPECT_EQ(Dotted(readRelation.ChildFullName()), u"LINKED.ARCHIVE.hist.Child");
    // Looks at the second item, so a reversed order would fail as well as a lost one.
    EXPECT_EQ(readRelation.ChildFields().GetItem(1).GetNameStr(), u"Y");
    EXPECT_EQ(readRelation.ChildCardinality(), TacRelationCardinality::rcOne);
    EXPECT_TRUE(back.container.GetObject(1).IsVirtualObject());
    EXPECT_EQ(back.container.GetObject(1).Expression(), u"SALES.dbo.ORDERS");
    const auto& readSynonym = dynamic_cast<const TacMetadataSynonym&>(back.container.GetObject(2));
    EXPECT_EQ(readSynonym.GetReferencedObject(), &readTable);
}

// Parameters are left out of an object's form, so the list is written and read here by calling
// SaveToXML and LoadFromXML on it directly.
TEST(MetadataXMLTest, ParametersListRoundTrips) {
    MetadataModel model;
    TacMetadataParametersList parameters(nullptr, model.context);
    TacMetadataParameter& parameter = parameters.AddParameter();
    parameter.Name().SetText(u"Amount");
    parameter.Name().CaseSensitive = true;
    parameter.AltName = u"Sum";
    parameter.FieldType = ftCurrency;
    // Size, precision and scale get three different values, so that two of them exchanged in
    // writing or reading would be noticed.
    parameter.Size = 8;
    parameter.Precision = 19;
    parameter.Scale = 4;
    parameter.ParamType = ptInputOutput;
    parameter.ShortDescription = u"short";
    parameter.LongDescription = u"long";
    pugi::xml_document document;
    // The returned node is a handle into the document, which must stay alive until the list has
    // been read. The list nests its own "parameters" element inside "params", and LoadFromXML
    // takes the outer one.
    pugi::xml_node element = SaveToXML(parameters, document, "params");
    EXPECT_EQ(element.first_child().name(), std::string("parameters"));

    TacMetadataParametersList read(nullptr, model.context);
    LoadFromXML(read, element);
    ASSERT_EQ(read.GetCount(), 1);
    const TacMetadataParameter& back = read.GetParameter(0);
    EXPECT_EQ(back.Name().Text(), u"Amount");
    EXPECT_TRUE(back.Name().CaseSensitive);
    EXPECT_EQ(back.AltName, u"Sum");
    EXPECT_EQ(back.FieldType, ftCurrency);
    EXPECT_EQ(back.Size, 8);
    EXPECT_EQ(back.Precision, 19);
    EXPECT_EQ(back.Scale, 4);
    EXPECT_EQ(back.ParamType, ptInputOutput);
    EXPECT_EQ(back.ShortDescription, u"short");
    EXPECT_EQ(back.LongDescription, u"long");
}

TEST(MetadataXMLTest, NonAsciiNamesAndTextsComeBack) {
    MetadataModel model;
    model.container.SetOffline(true);
    model.container.Clear();
    TacMetadataTable& table = model.Add<TacMetadataTable>(u"Продажи", u"données", u"注文", true);
    // The emoji lies outside the basic plane: it is a surrogate pair in UTF-16 and four bytes in
    // UTF-8, so both conversions must treat the pair as one character.
    table.GetFields().AddField().Name().AddName(u"Größe 😀", true);
    table.ShortDescription = u"Ελληνικά & <ß>";
    const std::string written = Xml(model.container);

    ReadBack back(model);
    back.container.ReplaceFromXMLText(Utf8ToUtf16(written));
    EXPECT_EQ(Xml(back.container), written);
    const TacMetadataObject& read = back.container.GetObject(0);
    EXPECT_EQ(read.Database().GetToken(0)->Text(), u"Продажи");
    EXPECT_EQ(read.Schema().Text(), u"données");
    EXPECT_EQ(read.Name().Text(), u"注文");
    EXPECT_TRUE(read.Name().CaseSensitive);
    EXPECT_EQ(read.OwnFields().GetItem(0).Name().GetToken(0)->Text(), u"Größe 😀");
    EXPECT_EQ(read.ShortDescription, u"Ελληνικά & <ß>");
    // Searches with the names just read, so the hash has to work for non-ASCII text too; the
    // predicate narrows the search to tables.
    EXPECT_EQ(back.container.FindObjectInHash(read.Name(), read.Schema(), &read.Database(),
                                              &IsMetadataObjectOf<TacMetadataTable>),
              &read);
}

TEST(MetadataXMLTest, BadTextRaisesAndKeepsTheMetadata) {
    struct Case {
        const char* name;
        std::u16string text;
        std::string message; // empty: only that it raises
    };
    // The cases fail at different stages: parsing, looking for the root, and converting values. In
    // the bad integer case the table GOOD is complete before "big" fails, so a reader that filled
    // the container as it went would leave GOOD behind.
    const std::vector<Case> cases{
        {"unclosed", u"<metadata>\n  <table>\n    <name name=\"T\"/>\n", "Error parsing XML: "},
        {"mismatched tag", u"<metadata>\n<table>\n</view>\n</metadata>", "at line 3"},
        {"empty", u"", "Error parsing XML: "},
        {"foreign root", u"<schema><table><name name=\"T\"/></table></schema>",
         "Bad XML file: tag \"metadata\" not found."},
        {"bad integer after a good object",
         u"<metadata><table><name name=\"GOOD\"/></table>"
         u"<table><name name=\"BAD\"/><fields><field><size>big</size></field></fields></table></metadata>",
         ""},
        {"bad Boolean", u"<metadata><table><name name=\"T\" case_sens=\"maybe\"/></table></metadata>", ""},
        {"bad expression",
         u"<metadata><view><name name=\"V\"/><expression>select from (</expression></view></metadata>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both ways of loading must leave the container untouched on failure, the replacing one
        // and the adding one.
        for (bool replace : {true, false}) {
            MetadataModel model;
            model.container.SetOffline(true);
            const std::string before = Xml(model.container);
            try {
                if (replace)
                    model.container.ReplaceFromXMLText(c.text);
                else
                    model.container.LoadFromXMLString(c.text);
                // Records the failure without leaving the test, so the checks on the container
                // below still run.
                ADD_FAILURE() << "no error";
            } catch (const Exception& error) {
                // An empty expected message is found at position 0 of whatever text there is, so
                // such cases pass on the exception alone.
                EXPECT_NE(error.Message().find(c.message), std::string::npos) << error.Message();
            }
            EXPECT_EQ(Xml(model.container), before);
            // Equal text does not prove that lookup still works, so a fixture object is searched
            // for as well.
            EXPECT_NE(model.Find(u"CUSTOMERS"), nullptr);
        }
    }
}

TEST(MetadataXMLTest, ParseErrorNamesTheLine) {
    MetadataModel model;
    try {
        model.container.ReplaceFromXMLText(u"<metadata>\n<table>\n<name name=\"T\">\n</table>\n</metadata>");
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_NE(error.Message().find("line 4"), std::string::npos) << error.Message();
    }
}

TEST(MetadataXMLTest, LoadFromXMLStringAddsToTheContainer) {
    MetadataModel model;
    model.container.SetOffline(true);
    const int count = model.container.GetCount();
    // The document names a default schema but no default database. The schema list is therefore
    // replaced, leaving one entry instead of the fixture's two, while the default database stays
    // SALES. EXTRA is in the new default schema and is found by its bare name; CUSTOMERS is looked
    // up with dbo.
    model.container.LoadFromXMLString(
        u"<metadata><default_schemas><item name=\"app\" case_sens=\"0\"/></default_schemas>"
        u"<table><database><item name=\"SALES\" case_sens=\"0\"/></database><schema name=\"app\" case_sens=\"0\"/>"
        u"<name name=\"EXTRA\" case_sens=\"0\"/></table></metadata>");
    EXPECT_EQ(model.container.GetCount(), count + 1);
    EXPECT_EQ(Dotted(model.container.DefaultDatabase()), u"SALES");
    EXPECT_EQ(model.container.DefaultSchemas().GetCount(), 1);
    EXPECT_NE(model.Find(u"EXTRA"), nullptr);
    EXPECT_NE(model.Find(u"dbo.CUSTOMERS"), nullptr);
}

// One object element read on its own, and the part of it the case looks at.
struct Read {
    MetadataModel model;
    // Initialised from model, so it must stay declared after it.
    ReadBack back{model};
    TacMetadataObject& Object(const std::u16string& objectXml) {
        // Replaces the whole content on each call, so finish with a reference from an earlier call
        // before making another. The text must hold at least one object the reader knows, or there
        // is no object 0.
        back.container.ReplaceFromXMLText(u"<metadata>" + objectXml + u"</metadata>");
        return back.container.GetObject(0);
    }
    TacMetadataField& Field(const std::u16string& fieldXml) {
        return Object(u"<table><name name=\"T\"/><fields><field>" + fieldXml + u"</field></fields></table>")
            .OwnFields()
            .GetItem(0);
    }
    // The attributes are pasted straight after the tag name, so a non-empty string has to begin
    // with a space.
    TacMetadataRelation& Relation(const std::u16string& attributes, const std::u16string& relationXml) {
        return Object(u"<table><name name=\"T\"/><relations><relation" + attributes + u">" + relationXml +
                      u"</relation></relations></table>")
            .OwnRelations()
            .GetRelation(0);
    }
};

TEST(MetadataXMLTest, ReadsFieldTypesByPlatform) {
    struct Case {
        std::u16string type;
        TFieldType expected;
    };
    // Without a platform both a name and an ordinal are accepted: "String" gives ftWideString and
    // 3 gives ftInteger. Under "velmar" 24 gives ftWideString but "String" gives ftUnknown.
    // "VELMAR" shows that the platform's letter case is ignored, and the last case has no type
    // element at all.
    for (const Case& c : std::vector<Case>{
             {u"<type platform=\"java\">12</type>", ftString},
             {u"<type platform=\"JAVA\">twelve</type>", ftUnknown},
             {u"<type platform=\"net\">Int32</type>", ftInteger},
             {u"<type>String</type>", ftWideString},
             {u"<type>3</type>", ftInteger},
             {u"<type platform=\"other\">-1</type>", ftUnknown},
             {u"<type platform=\"VELMAR\">24</type>", ftWideString},
             {u"<type platform=\"velmar\">String</type>", ftUnknown},
             // Ordinals outside the field types are no type at all.
             {u"<type platform=\"velmar\">9999</type>", ftUnknown},
             {u"<type>-5</type>", ftUnknown},
             {u"", ftUnknown},
         }) {
        SCOPED_TRACE(Utf16ToUtf8(c.type));
        Read read;
        EXPECT_EQ(read.Field(u"<name><item name=\"F\"/></name>" + c.type).FieldType, c.expected);
    }
}

TEST(MetadataXMLTest, ReadsRelationFlagsAndCardinalities) {
    struct Case {
        std::u16string attributes;
        std::u16string body;
        bool foreignKey;
        TacRelationCardinality key;
        TacRelationCardinality child;
    };
    using enum TacRelationCardinality;
    // An absent cardinality and an empty one differ: without the element the key side is rcOne and
    // the child side rcMany, while an empty element gives rcNone. Spaces around "*" are ignored,
    // and the unknown word "many" gives rcNone, not an error. The relation type matches in either
    // letter case.
    for (const Case& c : std::vector<Case>{
             {u"", u"", false, rcOne, rcMany},
             {u" type=\"FK\"", u"<key_cardinality></key_cardinality>", true, rcNone, rcMany},
             {u" type=\"fk\"", u"<key_cardinality> * </key_cardinality><child_cardinality>1</child_cardinality>", true,
              rcMany, rcOne},
             {u" type=\"pk\"", u"<child_cardinality>many</child_cardinality>", false, rcOne, rcNone},
         }) {
        SCOPED_TRACE(Utf16ToUtf8(c.attributes + c.body));
        Read read;
        const TacMetadataRelation& relation = read.Relation(c.attributes, c.body);
        EXPECT_EQ(relation.ForeignKeySide, c.foreignKey);
        EXPECT_EQ(relation.KeyCardinality(), c.key);
        EXPECT_EQ(relation.ChildCardinality(), c.child);
    }
}

TEST(MetadataXMLTest, ReadsWhatTheElementsLeaveOut) {
    Read read;
    // A default field: only its name and type are written, and Nullable comes back True.
    TacMetadataField& field = read.Field(u"<name><item name=\"F\"/></name>");
    EXPECT_TRUE(field.Nullable);
    EXPECT_FALSE(field.PrimaryKey);
    EXPECT_EQ(field.Size, 0);
    pugi::xml_document document;
    // Has to come before the next call on read, which replaces the container that holds this
    // field.
    SaveToXML(field, document, "field");
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    EXPECT_EQ(out.str(),
              "<field><name><item name=\"F\" case_sens=\"0\"/></name><type platform=\"velmar\">0</type></field>");

    // An empty fields element leaves the fields to be fetched later; unknown elements are skipped.
    TacMetadataObject& object = read.Object(u"<unknown/><table><name name=\"T\"/><fields/><colour>red</colour></table>"
                                            u"<index><name name=\"I\"/></index>");
    // Neither the unknown element before the table nor the index after it becomes an object.
    EXPECT_EQ(read.back.container.GetCount(), 1);
    EXPECT_FALSE(object.OwnFields().Loaded);
    EXPECT_EQ(object.OwnFields().GetCount(), 0);
    EXPECT_TRUE(object.Visible);
    EXPECT_FALSE(object.System);

    // A link written as one identifier.
    EXPECT_EQ(read.Object(u"<table><dblink name=\"LNK\"/><name name=\"T\"/></table>").DBLink().GetNameStr(), u"LNK");
    // A part that does not read is left out of its name.
    EXPECT_EQ(read.Object(u"<table><database><item name=\"A\" case_sens=\"x\"/><item name=\"B\"/></database>"
                          u"<name name=\"T\"/></table>")
                  .Database()
                  .GetToken(0)
                  ->Text(),
              u"B");
}

TEST(MetadataXMLTest, WritesTheDocumentedElementsOfATable) {
    MetadataModel model;
    model.container.SetOffline(true);
    model.container.Clear();
    model.Add<TacMetadataTable>(u"DB", u"dbo", u"T");
    // The system and visible flags are written even at their default values, whereas the empty
    // fields and relations leave no element.
    EXPECT_EQ(ObjectXml(model.container, 0),
              "<table><database><item name=\"DB\" case_sens=\"0\"/></database><schema name=\"dbo\" case_sens=\"0\"/>"
              "<name name=\"T\" case_sens=\"0\"/><system>0</system><visible>1</visible></table>");

    model.container.Clear();
    // Clear also drops the default database and schemas, so the root is left without children.
    EXPECT_EQ(Xml(model.container), "<metadata xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                    "xsi:noNamespaceSchemaLocation=\"velmar-metadata.xsd\" />\n");
}

TEST(MetadataXMLTest, SavingOnlineFetchesMissingFields) {
    MetadataModel model;
    TacMetadataTable& table = model.Add<TacMetadataTable>(u"SALES", u"dbo", u"LATE");
    // The container is left online here, so saving asks this hook for fields that are not loaded.
    // It compares addresses and adds a field to LATE alone; finding that field in the text shows
    // that the fetch came before the object was written.
    model.syntax.CatalogFields = [&](TacMetadataObject& object) {
        if (&object == &table) object.GetFields().AddField().Name().AddName(u"FETCHED", false);
    };
    EXPECT_NE(Xml(model.container).find("FETCHED"), std::string::npos);
    EXPECT_TRUE(table.GetFields().Loaded);
}

TEST(MetadataXMLTest, FileFormCarriesTheDeclaration) {
    TempFolder folder;
    MetadataModel model;
    model.container.SetOffline(true);
    const std::string path = folder.File("metadata.xml");
    model.container.SaveToXMLFile(path);
    const std::string content = ReadFileBytes(path);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // The text from GetXMLText has no such declaration; the file form adds it.
    EXPECT_EQ(content.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadata ", 0), 0u) << content;

    ReadBack back(model);
    back.container.LoadFromXMLText(Utf8ToUtf16(content));
    EXPECT_EQ(Xml(back.container), Xml(model.container));
    // The folder "missing" was never created, so the file cannot be created and the save must
    // raise.
    EXPECT_THROW(model.container.SaveToXMLFile(folder.File("missing/metadata.xml")), EFCreateError);
}

TEST(MetadataXMLTest, TenThousandObjectsRoundTrip) {
    MetadataModel model;
    model.container.SetOffline(true);
    for (int i = 0; i < 10000; ++i) {
        const std::u16string number = Utf8ToUtf16(std::to_string(i));
        // Even numbers become tables T0 to T9998 and odd ones views V1 to V9999, so no name
        // repeats and V9999 is the last object. The cast to the base class gives both branches a
        // common type, without which the conditional would not compile.
        TacMetadataObject& object =
            i % 2 == 0 ? static_cast<TacMetadataObject&>(model.Add<TacMetadataTable>(u"SALES", u"bulk", u"T" + number))
                       : model.Add<TacMetadataView>(u"SALES", u"bulk", u"V" + number);
        model.Fields(object, {u"ID", u"VALUE_" + number});
    }
    const std::string written = Xml(model.container);

    ReadBack back(model);
    back.container.ReplaceFromXMLText(Utf8ToUtf16(written));
    EXPECT_EQ(back.container.GetCount(), model.container.GetCount());
    EXPECT_EQ(Xml(back.container), written);
    // Looks up the last object by its full name, then its second field, whose number must match
    // the object's.
    TacMetadataObject* last = back.container.FindObject(*MakeName(model.context, {u"SALES", u"bulk", u"V9999"}));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->OwnFields().GetItem(1).GetNameStr(), u"VALUE_9999");
}

} // namespace
} // namespace velmar::test
