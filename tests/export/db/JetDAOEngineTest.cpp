// The DAO engine over this program's Jet files, driven as the Access writer drives it; the files are read
// back by MDB Tools.
#include "AccessTables.h"
#include "ExportTestData.h"

#include "export/db/JetDAOEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace velmar {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Cells = std::vector<std::vector<std::string>>;

// Passed to CreateDatabase for each new file; OpenDatabase is given no locale, so a reopened file
// has to do with what was written into it.
const std::string Locale = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// GetParam() is the Jet format, so each test runs once per format, with a fixture of its own and
// thus a new folder and engine. A test writes through engine_, closes the database and then has
// outside readers check the file on disk.
class JetDAOEngineTest : public ::testing::TestWithParam<TJetFormat> {
protected:
    void SetUp() override {
        // MDB Tools is the one reader a test cannot do without, because Read takes its rows as the
        // reference. The other reader is optional: Readers leaves it out when it is missing.
        if (const std::string missing = test::MissingAccessReader(test::AccessReader::MdbTools); !missing.empty())
            GTEST_SKIP() << missing;
    }

    std::unique_ptr<TDAODatabase> Create() { return engine_->CreateDatabase(file_, Locale, 0); }

    // The fields are gathered in the definition first, and the table comes into being only with
    // AppendTableDef. The tests expect that call to throw for a name already taken in another case
    // and for an empty field list.
    static void AppendTable(TDAODatabase& database, const std::string& name,
                            const std::vector<std::tuple<std::string, int, int>>& fields) {
        TDAOTableDef tableDef = database.CreateTableDef(name, 0, "", "");
        for (const auto& [fieldName, type, size] : fields)
            tableDef.Fields.push_back(tableDef.CreateField(fieldName, type, size));
        database.AppendTableDef(tableDef);
    }

    // Values go to the fields by position, so their order must follow the table's field list. When
    // a value is refused the exception leaves before the row is finished and nothing cancels it;
    // the next call simply starts again with AddNew.
    static void AddRow(TDAORecordset& recordset, const std::vector<Value>& values) {
        recordset.AddNew();
        for (std::size_t i = 0; i < values.size(); ++i) recordset.SetFieldValue(static_cast<int>(i), values[i]);
        recordset.Update(1, false);
    }

    // The readers that can run here.
    static std::vector<test::AccessReader> Readers() {
        std::vector<test::AccessReader> readers;
        // MDB Tools must stay first in this list, since Read compares the second reader's rows
        // with those the first one left.
        for (const test::AccessReader reader : {test::AccessReader::MdbTools, test::AccessReader::MdbReader})
            if (test::MissingAccessReader(reader).empty()) readers.push_back(reader);
        return readers;
    }
    // The table's rows as every reader finds them; they must agree.
    Cells Read(const std::string& table) const {
        Cells rows;
        for (const test::AccessReader reader : Readers()) {
            const test::AccessTable read = test::ReadAccessTable(reader, file_, table);
            // An ASSERT cannot stand here, as it needs a function returning void; a failed read is
            // recorded and the loop goes on.
            EXPECT_EQ(read.Error, "");
            if (reader == test::AccessReader::MdbTools)
                rows = read.Rows;
            else
                EXPECT_EQ(read.Rows, rows);
        }
        return rows;
    }

    bool Jet4() const { return GetParam() == TJetFormat::Jet4; }

    // The order of these members matters: file_ is built from folder_, and the engine is destroyed
    // before the folder is.
    test::TempFolder folder_;
    std::string file_ = folder_.File("engine.mdb");
    std::unique_ptr<TDAOEngine> engine_ = CreateJetDAOEngine(GetParam());
};

// The table definitions list, delete and create by name ignoring case, as DAO's collections do, and the
// file opened again lists what was written.
TEST_P(JetDAOEngineTest, TableDefsListDeleteAndCreateIgnoringCase) {
    {
        auto database = Create();
        AppendTable(*database, "Orders", {{"ID", dbLong, 0}});
        AppendTable(*database, "Kept", {{"ID", dbLong, 0}});
        EXPECT_THROW(AppendTable(*database, "ORDERS", {{"ID", dbLong, 0}}), Exception);
        EXPECT_THROW(AppendTable(*database, "Empty", {}), Exception);
        // Both refused tables must have left no entry behind: two good appends and two failed ones
        // still count 2.
        ASSERT_EQ(database->TableDefCount(), 2);
        EXPECT_EQ(database->TableDefName(0), "Orders");
        EXPECT_EQ(database->TableDefName(1), "Kept");
        database->DeleteTableDef("oRdErS");
        EXPECT_THROW(database->DeleteTableDef("Missing"), Exception);
        database->Close();
    }
    auto database = engine_->OpenDatabase(file_, "");
    ASSERT_EQ(database->TableDefCount(), 1);
    EXPECT_EQ(database->TableDefName(0), "Kept");
    AddRow(*database->OpenRecordset("KEPT", 1, 0, 2), {Value(7)});
    database->Close();
    EXPECT_THAT(test::AccessTableNames(test::AccessReader::MdbTools, file_), ElementsAre("Kept"));
    EXPECT_EQ(Read("Kept"), (Cells{{"7"}}));
}

// Every DAO field type the writer uses, with values given as they are and as texts an event wrote; a
// 64-bit integer keeps every digit.
TEST_P(JetDAOEngineTest, FieldTypesTakeTheirValuesAndTexts) {
    auto database = Create();
    // BIG has to stay the last of the twelve fields, because the row helper below puts its value
    // after eleven nulls.
    AppendTable(*database, "T",
                {{"B", dbBoolean, 0},
                 {"I", dbInteger, 0},
                 {"L", dbLong, 0},
                 {"C", dbCurrency, 0},
                 {"D", dbDouble, 0},
                 {"T", dbDate, 0},
                 {"BIN", dbBinary, 4},
                 {"TXT", dbText, 0},
                 {"OLE", dbLongBinary, 0},
                 {"M", dbMemo, 0},
                 {"G", dbGUID, 0},
                 {"BIG", dbBigInt, 0}});
    auto recordset = database->OpenRecordset("T", 1, 0, 2);
    const std::string guid = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
    // The first row goes to the limits: the lowest 16-bit, highest 32-bit and lowest 64-bit
    // integers, and 255 characters of text. Currency counts ten-thousandths, so -12345 is -1.2345.
    // The bytes are given with their length, as a plain literal would end at its first zero.
    AddRow(*recordset,
           {Value(true), Value(std::int32_t{-32768}), Value(std::int32_t{2147483647}), Value(Currency{-12345}),
            Value(0.1), Value::FromDateTime(45322.5), Value::FromBytes(std::string("\0\1\0\2", 4)),
            Value(std::string(255, 'x')), Value::FromBytes(std::string(70000, '\0')), Value(""), Value(guid),
            Value(std::int64_t{-9223372036854775807 - 1})});
    // "1.5" must come back as Currency{15000}, and the plain number 45322.25 as a date and time,
    // its fraction being 06:00.
    AddRow(*recordset, {Value("False"), Value("12"), Value("-7"), Value("1.5"), Value("2.25"), Value(45322.25),
                        Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value("123")});
    // A 64-bit integer field keeps whole numbers whatever their kind, and refuses a fraction it cannot hold.
    const std::vector<Value> nulls(11, Value::Null());
    auto row = [&](const Value& big) {
        std::vector<Value> values = nulls;
        values.push_back(big);
        return values;
    };
    // Currency{20000} is 2.0000, a whole number, so the field takes it as 2.
    AddRow(*recordset, row(Value(Currency{20000})));
    AddRow(*recordset, row(Value(3.0)));
    // Currency{15000} is 1.5. Only Jet 4 is held to the refusal, since there the field is a
    // Decimal while Jet 3 keeps it as Text. The refused rows must not show up among the four
    // expected below.
    if (Jet4()) {
        EXPECT_THROW(AddRow(*recordset, row(Value(Currency{15000}))), Exception);
        EXPECT_THROW(AddRow(*recordset, row(Value(2.5))), Exception);
    }
    recordset->Close();
    database->Close();

    const std::vector<std::string> types = {"Boolean",    "Integer",  "Long",   "Currency",
                                            "Double",     "DateTime", "Binary", "Text",
                                            "LongBinary", "Memo",     "GUID",   Jet4() ? "Decimal" : "Text"};
    // The texts and numbers as the values they stand for.
    const std::vector<std::vector<Value>> stored = {
        {Value(true), Value(-32768), Value(2147483647), Value(Currency{-12345}), Value(0.1),
         Value::FromDateTime(45322.5), Value::FromBytes(std::string("\0\1\0\2", 4)), Value(std::string(255, 'x')),
         Value::FromBytes(std::string(70000, '\0')), Value(""), Value(guid),
         Value(std::int64_t{-9223372036854775807 - 1})},
        {Value(false), Value(12), Value(-7), Value(Currency{15000}), Value(2.25), Value::FromDateTime(45322.25),
         Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value(std::int64_t{123})},
        row(Value(std::int64_t{2})),
        row(Value(std::int64_t{3}))};
    // The expected cells are made anew for each reader, because AccessCells takes the reader as
    // well as the column types.
    for (const test::AccessReader reader : Readers()) {
        const test::AccessTable table = test::ReadAccessTable(reader, file_, "T");
        ASSERT_EQ(table.Error, "");
        EXPECT_EQ(table.Types, types);
        test::ExpectAccessRows(table.Rows, test::AccessCells(stored, types, reader));
    }
}

// A value the field cannot hold fails its row with a message naming the field; the rows before and after
// are kept.
TEST_P(JetDAOEngineTest, AValueTheFieldCannotHoldFailsItsRowOnly) {
    auto database = Create();
    TDAOTableDef tableDef = database->CreateTableDef("T", 0, "", "");
    tableDef.Fields.push_back(tableDef.CreateField("AMOUNT", dbInteger, 0));
    TDAOField name = tableDef.CreateField("LABEL", dbText, 3);
    // Required must be set before push_back, which stores a copy of the field.
    name.Required = true;
    tableDef.Fields.push_back(name);
    database->AppendTableDef(tableDef);
    auto recordset = database->OpenRecordset("T", 1, 0, 2);
    AddRow(*recordset, {Value(1), Value("one")});
    // Each row breaks one rule and is otherwise valid, so just one field can be to blame: 40000 is
    // past the 16-bit limit of 32767, "x" is no number, "four" has four characters for a size of
    // 3, and the null meets a required field.
    const std::vector<std::pair<std::vector<Value>, std::string>> failures = {
        {{Value(40000), Value("big")}, "AMOUNT"},
        {{Value("x"), Value("abc")}, "AMOUNT"},
        {{Value(2), Value("four")}, "LABEL"},
        {{Value(2), Value::Null()}, "LABEL"},
    };
    for (const auto& [values, field] : failures) {
        try {
            AddRow(*recordset, values);
            // ADD_FAILURE does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << values[0].AsString() << " " << values[1].AsString();
        } catch (const Exception& e) {
            EXPECT_THAT(e.Message(), HasSubstr(field));
        }
    }
    // This row follows four abandoned ones on the same recordset, and none of their values may
    // leak into it.
    AddRow(*recordset, {Value(3), Value("two")});
    recordset->Close();
    database->Close();
    EXPECT_EQ(Read("T"), (Cells{{"1", "one"}, {"3", "two"}}));
}

// An existing file is never created anew.
TEST_P(JetDAOEngineTest, CreatingOverAnExistingFileFailsAndKeepsIt) {
    // The stream is a temporary, so the text is written and the file closed before Create runs.
    std::ofstream(file_, std::ios::binary) << "kept";
    EXPECT_THROW(Create(), Exception);
    EXPECT_EQ(test::ReadFile(file_), "kept");
}

// The lambda gives each format a readable suffix in the test names, where GoogleTest would
// otherwise put an index.
INSTANTIATE_TEST_SUITE_P(Formats, JetDAOEngineTest, ::testing::Values(TJetFormat::Jet4, TJetFormat::Jet3),
                         [](const auto& format) { return format.param == TJetFormat::Jet4 ? "Jet4" : "Jet3"; });

} // namespace
} // namespace velmar
