/*
 * Checks how a metadata provider learns a table's or a query's fields by sending SQL and reading
 * the field definitions of the resulting dataset. A fake provider hands out fake datasets that
 * look up their definitions by the exact SQL text, so no database is involved. A test first
 * registers columns under the text it expects to be sent, then calls the loader and compares the
 * fields; a text not registered acts as a server error. The last tests cover the connection
 * events, the wording of errors and the base provider's refusal to list objects.
 */
#include "sql/metadata/MetadataFixture.h"

#include "data/TDataSet.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/QueryBuilderError.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// A query whose field definitions come from the text it was given: the provider's Columns of that text, or an
// error of the server for a text it does not know.
class ProbeDataSet : public TDataSet {
public:
    // Keeps a reference to the provider's map and not a copy, so the provider must outlive its
    // datasets.
    explicit ProbeDataSet(const std::map<std::u16string, std::vector<TFieldDef>>& columns) : columns_(columns) {}
    // Closes here because the overrides below can no longer be reached once the base destructor
    // runs.
    ~ProbeDataSet() override { Close(); }
    std::u16string SQL;

protected:
    void InternalInitFieldDefs() override {
        // The match is on the whole text, so an empty or slightly different query fails as well.
        const auto found = columns_.find(SQL);
        if (found == columns_.end()) throw EDatabaseError("no such table");
        for (const TFieldDef& def : found->second) {
            // Add takes no read-only flag or precision, so these two are copied separately; the
            // decimal test depends on the precision.
            TFieldDef& added = FieldDefs().Add(def.Name(), def.DataType(), def.Size(), def.Required());
            added.SetReadOnly(def.ReadOnly());
            added.SetPrecision(def.Precision());
        }
    }
    void InternalOpen() override {}
    // Reports the end of the data at once, since the tests look only at definitions and never at
    // rows.
    bool InternalFetch(std::vector<Value>&) override { return false; }
    void InternalClose() override {}

private:
    const std::map<std::u16string, std::vector<TFieldDef>>& columns_;
};

class ProbeProvider : public TacBaseMetadataProvider {
public:
    std::unique_ptr<TDataSet> CreateDataset(bool, bool) override { return std::make_unique<ProbeDataSet>(Columns); }
    void SetDatasetSQL(TDataSet& dataSet, const std::u16string& sql, const TParams*) override {
        // Logged before the text can be rejected, so Sent also counts probes that fail.
        Sent.push_back(sql);
        // Closed before the text changes, so the dataset is never open with a text other than the
        // one it was opened for.
        dataSet.Close();
        // The cast is valid because CreateDataset makes nothing but ProbeDataSet; a dataset from
        // elsewhere must not be passed in.
        static_cast<ProbeDataSet&>(dataSet).SQL = sql;
    }

    std::map<std::u16string, std::vector<TFieldDef>> Columns;
    std::vector<std::u16string> Sent;
};

// The context is given the addresses of the members around it, and the container is built from the
// context, so the order of declaration must stay as it is.
struct ProbeFixture {
    MetadataSyntaxProvider syntax;
    ProbeProvider provider;
    TacBaseSQLContext context;
    TacMetadataContainer container{nullptr, context};

    ProbeFixture() {
        syntax.Databases = false;
        context.SetSyntaxProvider(&syntax);
        context.SetMetadataProvider(&provider);
        context.SetMetadataContainer(&container);
    }
    TacMetadataTable& Table(const std::u16string& name) {
        auto table = std::make_unique<TacMetadataTable>(&container, context);
        table->SetName(MakeIdentifier(context, name, true).get());
        // Taken before the move, which hands ownership to the container and leaves the local
        // pointer null.
        TacMetadataTable& added = *table;
        container.AddObject(std::move(table));
        return added;
    }
};

// The required flag is the opposite of a field's Nullable: a definition with required true yields
// a field listed without null.
TFieldDef Def(const std::string& name, TFieldType type, int size, bool required, bool readOnly = false) {
    TFieldDef def(name, type, size, required);
    def.SetReadOnly(readOnly);
    return def;
}

// Turns each field into name, type number and size, with null and ro added only when set, so a
// whole list can be compared at once.
std::vector<std::string> Fields(const TacMetadataFieldsList& fields) {
    std::vector<std::string> all;
    for (int i = 0; i < fields.GetCount(); ++i) {
        const TacMetadataField& f = fields.GetField(i);
        all.push_back(Utf16ToUtf8(f.Name().GetToken(0)->Text()) + " " + std::to_string(f.FieldType) + " " +
                      std::to_string(f.Size) + (f.Nullable ? " null" : "") + (f.ReadOnly ? " ro" : ""));
    }
    return all;
}

TEST(MetadataProviderTest, AProbeMakesFieldsAndOnlyNarrowsWhatACatalogueGave) {
    ProbeFixture fixture;
    TacMetadataTable& table = fixture.Table(u"a\"b");
    // Using the table's own text as the key also checks that the loader sends exactly this probe.
    // The quote in the table name must appear doubled in it, as the last check confirms.
    const std::u16string probe = table.GetProbeSQL({});
    fixture.provider.Columns[probe] = {Def("KEPT", ftString, 10, true, true), Def("x'y", ftInteger, 0, false)};
    // Stands for a field the catalogue gave: size 40 and nullable. The probe reports size 10,
    // required and read-only, so the size stays 40 while the field loses null and gains ro; the
    // unknown x'y is appended after it.
    TacMetadataField& kept = table.GetFields().AddField();
    kept.Name().AddName(u"KEPT", true);
    kept.Size = 40;
    kept.Nullable = true;
    fixture.provider.LoadFieldsByProbe(fixture.context, table);
    // A catalogue's size stays; nullable and writable can only narrow.
    EXPECT_EQ(Fields(table.GetFields()), (std::vector<std::string>{"KEPT " + std::to_string(ftString) + " 40 ro",
                                                                   "x'y " + std::to_string(ftInteger) + " 0 null"}));
    EXPECT_NE(probe.find(u"\"a\"\"b\""), std::u16string::npos) << Utf16ToUtf8(probe);
}

// A decimal definition's size is its scale: it completes a scale the catalogue left at 0 and is no length.
TEST(MetadataProviderTest, AProbedDecimalGivesItsScaleNotALength) {
    ProbeFixture fixture;
    TacMetadataTable& table = fixture.Table(u"T");
    const std::u16string probe = table.GetProbeSQL({});
    TFieldDef amount = Def("AMOUNT", ftFMTBcd, 2, false);
    amount.SetPrecision(10);
    TFieldDef price = Def("PRICE", ftBCD, 4, false);
    price.SetPrecision(12);
    fixture.provider.Columns[probe] = {amount, price};
    // PRICE is already in the list, so it stays at index 0 although the probe reports it second.
    // Its scale of 3 is kept against the probed 4, while the new AMOUNT takes precision 10 and
    // scale 2 from its definition.
    TacMetadataField& kept = table.GetFields().AddField();
    kept.Name().AddName(u"PRICE", true);
    kept.Precision = 12;
    kept.Scale = 3;
    fixture.provider.LoadFieldsByProbe(fixture.context, table);
    const auto shape = [&table](int i) {
        const TacMetadataField& f = table.GetFields().GetField(i);
        return std::vector<int>{f.Size, f.Precision, f.Scale};
    };
    EXPECT_EQ(shape(0), (std::vector<int>{0, 12, 3}));
    EXPECT_EQ(shape(1), (std::vector<int>{0, 10, 2}));
}

TEST(MetadataProviderTest, AFailingProbeCompletesCatalogueFieldsOneByOne) {
    ProbeFixture fixture;
    TacMetadataTable& table = fixture.Table(u"T");
    for (const char16_t* name : {u"A", u"B"}) table.GetFields().AddField().Name().AddName(name, true);
    // Only the probe for A alone is known. The probe of the whole table fails first, and the
    // loader then tries each field by itself.
    fixture.provider.Columns[table.GetProbeSQL(u"A")] = {Def("A", ftFloat, 0, true)};
    fixture.provider.LoadFieldsByProbe(fixture.context, table);
    // B's own probe fails as well and B keeps what it had.
    EXPECT_EQ(Fields(table.GetFields()), (std::vector<std::string>{"A " + std::to_string(ftFloat) + " 0",
                                                                   "B " + std::to_string(ftUnknown) + " 0 null"}));
    // One probe for the whole table, one for A and one for B.
    EXPECT_EQ(fixture.provider.Sent.size(), 3u);

    // With no field from anywhere, the probe's error passes on for the object to keep.
    TacMetadataTable& empty = fixture.Table(u"EMPTY");
    EXPECT_THROW(fixture.provider.LoadFieldsByProbe(fixture.context, empty), EDatabaseError);
}

TEST(MetadataProviderTest, QueryFieldsOfARejectedTextLeaveAnEmptyListNotLoaded) {
    ProbeFixture fixture;
    fixture.provider.Columns[u"select 1 as one"] = {Def("one", ftInteger, 0, false)};
    // The same list is used for every load, so the rejected texts must clear both the field and
    // the Loaded flag left by the first one. No exception reaches the caller.
    TacMetadataFieldsList fields(fixture.context);
    fixture.provider.LoadFieldsOfSQL(fixture.context, u"select 1 as one", fields);
    EXPECT_EQ(fields.GetCount(), 1);
    EXPECT_TRUE(fields.Loaded);
    for (const std::u16string& rejected : {std::u16string(u"select nonsense"), std::u16string()}) {
        fixture.provider.LoadFieldsOfSQL(fixture.context, rejected, fields);
        EXPECT_EQ(fields.GetCount(), 0);
        EXPECT_FALSE(fields.Loaded);
    }
}

TEST(MetadataProviderTest, ConnectingCallsTheEventsOnceAndErrorsNameTheQuery) {
    ProbeProvider provider;
    std::vector<std::string> calls;
    provider.OnBeforeConnect = [&](TacBaseMetadataProvider&) { calls.push_back("before"); };
    provider.OnAfterConnect = [&](TacBaseMetadataProvider&) { calls.push_back("after"); };
    try {
        // Opening a query connects by itself, so both events have already fired when the error
        // arrives.
        provider.OpenSQL(u"select * from missing");
        ADD_FAILURE() << "the query opened";
    } catch (const EacQueryBuilderError& e) {
        EXPECT_STREQ(e.what(), "Error executing query:\rselect * from missing\rMessage:\rno such table");
    }
    // The provider is connected by now, so this call must add nothing to the recorded events.
    provider.Connect();
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
}

TEST(MetadataProviderTest, TheBaseCannotListObjects) {
    ProbeFixture fixture;
    // The plain base class is called directly, while the fixture's context keeps its own provider.
    TacBaseMetadataProvider base;
    TastPtr<TSQLQualifiedName> sales = MakeName(fixture.context, {u"sales"});
    // A null database gives the general message; a named one appears in the text.
    for (const auto& [database, message] : std::vector<std::pair<const TSQLQualifiedName*, std::string>>{
             {nullptr, "Automatic loading of metadata is not supported by this metadata provider"},
             {sales.get(), "Automatic loading of metadata is not supported for database sales by this metadata "
                           "provider"}}) {
        try {
            base.LoadObjects(fixture.context, fixture.container, nullptr, database);
            ADD_FAILURE() << message;
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

} // namespace
} // namespace velmar::test
