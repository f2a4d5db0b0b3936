/*
 * Exercises the in-memory dataset that is built from field definitions: creation, editing, a
 * one-field index and the XML data packet it writes to its file. Rows go in through Append, the
 * field setters and Post, and come back through a helper that walks the dataset and restores the
 * cursor. The file tests set a file name, let Close or the destructor write the file, and parse it
 * with pugixml. Definitions must be in place before CreateDataSet, and CreateDataSet must succeed
 * before rows can be touched.
 */
#include "support/FormatSettingsGuard.h"
#include "support/RaisedBy.h"

#include "data/ClientDataSet.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace velmar {
namespace {

namespace fs = std::filesystem;
using test::ErrorOf;

// A folder of its own under the temporary folder, removed with its content afterwards.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, which
        // pattern.data() gives.
        std::string pattern = (fs::temp_directory_path() / "velmar-cds-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The error_code overload reports a failed removal through its argument; an exception
        // leaving this destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// The table list's dataset: "name" String 150 and "exporta" String 1.
void DefineTableList(TClientDataSet& list) {
    list.FieldDefs().Add("name", ftString, 150);
    list.FieldDefs().Add("exporta", ftString, 1);
}

void AppendRow(TClientDataSet& list, const std::string& name, const std::string& mark) {
    list.Append();
    list.FieldByName("name")->SetAsString(name);
    list.FieldByName("exporta")->SetAsString(mark);
    list.Post();
}

// Reads one field from the rows in the dataset's current order, index included, and then goes back
// to the row it started on, so a test can look at the content between two steps without losing its
// place.
std::vector<std::string> Column(TClientDataSet& list, const std::string& field) {
    std::vector<std::string> values;
    const TBookmark here = list.GetBookmark();
    for (list.First(); !list.Eof(); list.Next()) values.push_back(list.FieldByName(field)->AsString());
    // A zero bookmark stands for no row, so there is nothing to go back to.
    if (here != 0) list.GotoBookmark(here);
    return values;
}

using Names = std::vector<std::string>;

TEST(ClientDataSet, NeedsFieldDefinitionsAndCreateDataSet) {
    TClientDataSet list;
    EXPECT_EQ(ErrorOf([&] { list.CreateDataSet(); }), "No fields defined. Cannot create dataset");
    DefineTableList(list);
    list.FieldDefs().Update();
    EXPECT_EQ(list.FieldDefs().Count(), 2) << "the user's definitions are the source";
    EXPECT_EQ(ErrorOf([&] { list.Open(); }), "Missing data provider or data packet");
    EXPECT_FALSE(list.Active());
    // On a closed dataset an index name is taken unchecked; the missing field shows when
    // CreateDataSet runs, and that failure leaves the dataset closed. On an open dataset the same
    // mistake fails at once, as the sorting test shows.
    list.SetIndexFieldNames("nome");
    EXPECT_EQ(ErrorOf([&] { list.CreateDataSet(); }), "Field 'nome' not found");
    EXPECT_FALSE(list.Active());
    list.SetIndexFieldNames("name");
    const std::pair<const char*, std::function<void()>> closedOperations[] = {
        {"First", [&] { list.First(); }},
        {"Append", [&] { list.Append(); }},
        {"Edit", [&] { list.Edit(); }},
    };
    for (const auto& [name, operation] : closedOperations) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorOf(operation), "Cannot perform this operation on a closed dataset");
    }
    list.CreateDataSet();
    EXPECT_TRUE(list.Active());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.FieldCount(), 2);
    EXPECT_EQ(list.FieldByName("name")->Size(), 150);
}

TEST(ClientDataSet, EditingAnEmptyListInsertsARow) {
    TClientDataSet list;
    DefineTableList(list);
    list.CreateDataSet();
    // With no row to edit, Edit turns into an insert. The name field is left untouched below, so
    // it stays null and reads as an empty string.
    list.Edit();
    EXPECT_EQ(list.State(), dsInsert);
    list.FieldByName("exporta")->SetAsString("N");
    list.Post();
    EXPECT_EQ(list.RecordCount(), 1);
    EXPECT_FALSE(list.IsEmpty());
    EXPECT_EQ(list.FieldByName("name")->AsString(), "");
    EXPECT_TRUE(list.FieldByName("name")->IsNull());
}

TEST(ClientDataSet, ItsRecordCountIsKnownWithoutFetching) {
    TClientDataSet list;
    DefineTableList(list);
    list.CreateDataSet();
    EXPECT_EQ(list.KnownRecordCount(), 0);
    AppendRow(list, "customers", "S");
    AppendRow(list, "orders", "N");
    EXPECT_EQ(list.KnownRecordCount(), 2);
}

TEST(ClientDataSet, IndexShowsRowsSortedByOneField) {
    TClientDataSet list;
    DefineTableList(list);
    list.CreateDataSet();
    AppendRow(list, "orders", "N");
    AppendRow(list, "customers", "N");
    AppendRow(list, "zeta", "N");
    AppendRow(list, "orders", "N"); // a view of the same name
    AppendRow(list, "", "N");
    AppendRow(list, "Orders", "N");
    AppendRow(list, "Zebra", "N");
    list.SetIndexFieldNames("name");
    // Case is ignored first, which puts Zebra before zeta. Among names that differ in case alone
    // the capitalised one leads: Orders comes before both orders rows although it was added after
    // them.
    EXPECT_EQ(Column(list, "name"), (Names{"", "customers", "Orders", "orders", "orders", "Zebra", "zeta"}));
    // Last stands on zeta and Prior on Zebra; deleting Zebra makes the row after it current, zeta
    // again.
    list.Last();
    list.Prior();
    list.Delete();
    EXPECT_EQ(list.FieldByName("name")->AsString(), "zeta");
    // Two steps from the empty name reach Orders, so this delete takes the capitalised row and
    // leaves the two lower-case ones.
    list.First();
    list.Next();
    list.Next();
    list.Delete();

    list.First();
    // Under an index the appended row does not stay at the end: products sorts behind the empty
    // name, customers and two orders, which makes it row 5.
    list.Append();
    list.FieldByName("name")->SetAsString("products");
    list.Post();
    EXPECT_EQ(list.FieldByName("name")->AsString(), "products");
    EXPECT_EQ(list.RecNo(), 5);
    list.Edit();
    list.FieldByName("name")->SetAsString("accounts");
    list.Post();
    EXPECT_EQ(list.RecNo(), 2); // moved to its sorted place and still current
    EXPECT_EQ(Column(list, "name"), (Names{"", "accounts", "customers", "orders", "orders", "zeta"}));

    // Without an index the rows show in the order they were added. The edited row keeps the last
    // place its append gave it, though its name is now accounts.
    list.SetIndexFieldNames("");
    EXPECT_EQ(Column(list, "name"), (Names{"orders", "customers", "zeta", "orders", "", "accounts"}));
    EXPECT_EQ(ErrorOf([&] { list.SetIndexFieldNames("nope"); }), "Field 'nope' not found");
    // The refused name must not replace the setting that was in force.
    EXPECT_EQ(list.IndexFieldNames(), "");
}

TEST(ClientDataSet, MarkAllThenToggleOneAsTheTableListDoes) {
    TClientDataSet list;
    DefineTableList(list);
    list.CreateDataSet();
    for (const char* name : {"b", "a", "c"}) AppendRow(list, name, "N");
    list.SetIndexFieldNames("name");
    // The edit changes a field the index does not use, so the row keeps its place and the walk can
    // go on from it.
    for (list.First(); !list.Eof(); list.Next()) {
        list.Edit();
        list.FieldByName("exporta")->SetAsString("S");
        list.Post();
    }
    list.First();
    list.Next();
    list.Edit();
    TField* mark = list.FieldByName("exporta");
    // Anything but N counts as marked, so an empty mark would turn into N as well. Row b holds S
    // here and becomes N.
    mark->SetAsString(mark->AsString() != "N" ? "N" : "S");
    list.Post();
    EXPECT_EQ(Column(list, "name"), (Names{"a", "b", "c"}));
    EXPECT_EQ(Column(list, "exporta"), (Names{"S", "N", "S"}));
}

TEST(ClientDataSet, DeleteInsertAndCancel) {
    TClientDataSet list;
    DefineTableList(list);
    list.CreateDataSet();
    AppendRow(list, "a", "N");
    AppendRow(list, "c", "N");
    list.First();
    list.Next();
    // Insert puts the new row before the current one, c, where Append would add it behind.
    list.Insert();
    list.FieldByName("name")->SetAsString("b");
    list.Post();
    EXPECT_EQ(Column(list, "name"), (Names{"a", "b", "c"}));
    list.Append();
    list.FieldByName("name")->SetAsString("dropped");
    list.Cancel();
    // The canceled append leaves no row behind, so this edit works on an existing row, whose old
    // name the second Cancel brings back.
    list.Edit();
    list.FieldByName("name")->SetAsString("dropped too");
    list.Cancel();
    EXPECT_EQ(Column(list, "name"), (Names{"a", "b", "c"}));
    // A delete makes the following row current, so three deletes from the first row empty the
    // list.
    list.First();
    list.Delete();
    EXPECT_EQ(list.FieldByName("name")->AsString(), "b");
    list.Delete();
    list.Delete();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(ErrorOf([&] { list.Delete(); }), "Cannot perform this operation on an empty dataset");
}

// The parsed file, failing the test when it does not parse.
pugi::xml_document Load(const std::string& file) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(file.c_str());
    // A failed parse marks the test as failed but does not stop it; the caller still gets a
    // document to look into.
    EXPECT_TRUE(result) << result.description();
    return doc;
}

// The "exporta" value of the first row written to the file.
std::string FirstRowMark(const std::string& file) {
    // pugixml answers a missing node or attribute with an empty one, so a chain broken at some
    // level yields an empty string and the comparison fails instead of the test crashing.
    const pugi::xml_document doc = Load(file);
    return doc.child("DATAPACKET").child("ROWDATA").child("ROW").attribute("exporta").value();
}

TEST(ClientDataSetFile, CloseWritesTheWholeContentAsADataPacket) {
    test::FormatSettingsGuard english;
    TempFolder folder;
    const std::string file = folder.File("velmardatabase.xml");
    TClientDataSet data;
    data.FieldDefs().Add("name", ftString, 150);
    data.FieldDefs().Add("count", ftInteger);
    data.FieldDefs().Add("big", ftLargeint);
    data.FieldDefs().Add("ratio", ftFloat);
    data.FieldDefs().Add("ok", ftBoolean);
    data.FieldDefs().Add("day", ftDate);
    data.FieldDefs().Add("at", ftTime);
    data.FieldDefs().Add("stamp", ftDateTime);
    data.FieldDefs().Add("notes", ftMemo);
    data.FieldDefs().Add("raw", ftBlob);
    // For ftBCD the size is the number of decimals and the precision the number of digits; they
    // come out as DECIMALS 2 and WIDTH 10.
    data.FieldDefs().Add("price", ftBCD, 2).SetPrecision(10);
    data.SetFileName(file);
    data.CreateDataSet();
    data.Append();
    data.FieldByName("name")->SetAsString("Zürich – 東京 & <\"co\">");
    data.FieldByName("count")->SetAsInteger(-3);
    data.FieldByName("big")->SetAsLargeInt(5000000000LL);
    data.FieldByName("ratio")->SetAsFloat(0.1);
    data.FieldByName("ok")->SetAsBoolean(true);
    data.FieldByName("day")->SetAsDateTime(EncodeDate(2023, 12, 31));
    data.FieldByName("at")->SetAsDateTime(EncodeTime(13, 5, 9, 7));
    data.FieldByName("stamp")->SetAsDateTime(EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 58, 250));
    data.FieldByName("notes")->SetAsString("Hi");
    data.FieldByName("raw")->SetAsBytes(std::string("\0\xff\x10", 3));
    data.FieldByName("price")->SetAsFloat(12.5);
    data.Post();
    data.Append();
    data.FieldByName("name")->SetAsString("only a name");
    data.Post();
    data.Close();
    EXPECT_FALSE(data.Active());

    const pugi::xml_document doc = Load(file);
    const pugi::xml_node packet = doc.child("DATAPACKET");
    ASSERT_TRUE(packet);
    EXPECT_STREQ(packet.attribute("Version").value(), "2.0");
    const pugi::xml_node metadata = packet.child("METADATA");
    EXPECT_TRUE(metadata.child("PARAMS"));
    EXPECT_FALSE(metadata.child("PARAMS").first_child());
    EXPECT_FALSE(metadata.child("PARAMS").first_attribute());

    struct FieldCase {
        const char* Name;
        const char* Type;
        const char* Width; // "" when absent
        const char* SubType; // "" when absent
    };
    // Memo and blob fields share the type bin.hex and are told apart by SUBTYPE alone.
    const FieldCase fields[] = {
        {"name", "string", "150", ""},    {"count", "i4", "", ""},       {"big", "i8", "", ""},
        {"ratio", "r8", "", ""},          {"ok", "boolean", "", ""},     {"day", "date", "", ""},
        {"at", "time", "", ""},           {"stamp", "dateTime", "", ""}, {"notes", "bin.hex", "", "Text"},
        {"raw", "bin.hex", "", "Binary"}, {"price", "fixed", "10", ""},
    };
    std::vector<pugi::xml_node> written;
    for (pugi::xml_node node : metadata.child("FIELDS").children("FIELD")) written.push_back(node);
    // Fatal, since the loop below uses the position of a written node as an index into the
    // expected fields.
    ASSERT_EQ(written.size(), std::size(fields));
    for (std::size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(fields[i].Name);
        EXPECT_STREQ(written[i].attribute("attrname").value(), fields[i].Name);
        EXPECT_STREQ(written[i].attribute("fieldtype").value(), fields[i].Type);
        EXPECT_STREQ(written[i].attribute("WIDTH").value(), fields[i].Width);
        EXPECT_STREQ(written[i].attribute("SUBTYPE").value(), fields[i].SubType);
    }
    EXPECT_STREQ(written.back().attribute("DECIMALS").value(), "2");

    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node node : packet.child("ROWDATA").children("ROW")) rows.push_back(node);
    ASSERT_EQ(rows.size(), 2u);
    // Milliseconds follow the seconds as three digits with no separator, so 13:05:09 and 7 ms is
    // 13:05:09007. Memo and blob values are Base64 despite the type name bin.hex: Hi becomes SGk=
    // and the bytes 00 FF 10 become AP8Q.
    const std::pair<const char*, const char*> values[] = {
        {"name", "Zürich – 東京 & <\"co\">"},
        {"count", "-3"},
        {"big", "5000000000"},
        {"ratio", "0.1"},
        {"ok", "TRUE"},
        {"day", "20231231"},
        {"at", "13:05:09007"},
        {"stamp", "20240229T23:59:58250"},
        {"notes", "SGk="},
        {"raw", "AP8Q"},
        {"price", "12.5"},
    };
    for (const auto& [name, text] : values) {
        SCOPED_TRACE(name);
        EXPECT_STREQ(rows[0].attribute(name).value(), text);
    }
    EXPECT_STREQ(rows[1].attribute("name").value(), "only a name");
    int attributes = 0;
    for (pugi::xml_attribute attribute = rows[1].first_attribute(); attribute; attribute = attribute.next_attribute())
        ++attributes;
    EXPECT_EQ(attributes, 1) << "NULL values are left out";
}

TEST(ClientDataSetFile, DestructionWritesTheFileAndAWriteErrorKeepsTheRows) {
    TempFolder folder;
    const std::string file = folder.File("list.xml");
    {
        // The inner scope ends the dataset's life without a Close, so the file can come from
        // nowhere but its destructor.
        TClientDataSet list;
        DefineTableList(list);
        list.SetFileName(file);
        list.CreateDataSet();
        AppendRow(list, "orders", "S");
    }
    EXPECT_EQ(FirstRowMark(file), "S");

    const std::string unwritable = folder.File("missing/list.xml");
    TClientDataSet list;
    DefineTableList(list);
    list.SetFileName(unwritable);
    list.CreateDataSet();
    AppendRow(list, "orders", "N");
    try {
        list.Close();
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const EFCreateError& e) {
        EXPECT_NE(e.Message().find(unwritable), std::string::npos) << e.Message();
    }
    // Close has to fail before it gives up the rows: the dataset stays open, and once the file
    // name points to an existing folder a second Close saves the same row, replacing the S written
    // above with N.
    EXPECT_TRUE(list.Active());
    EXPECT_EQ(list.RecordCount(), 1);
    list.SetFileName(file);
    list.Close();
    EXPECT_FALSE(list.Active());
    EXPECT_EQ(FirstRowMark(file), "N");
}

TEST(ClientDataSetFile, RecreatingStartsEmptyAndWithoutAFileNameNothingIsWritten) {
    TempFolder folder;
    TClientDataSet list;
    DefineTableList(list);
    list.CreateDataSet();
    AppendRow(list, "a", "N");
    // On an open dataset CreateDataSet starts over without an error and drops the row added
    // before.
    list.CreateDataSet();
    EXPECT_TRUE(list.IsEmpty());
    list.Close();
    // An empty name joined to the folder's path gives the folder itself, so a file of whatever
    // name would be noticed.
    EXPECT_TRUE(fs::is_empty(folder.File("")));
}

} // namespace
} // namespace velmar
