/*
 * Checks metadata objects on their own: how their names are put together, how synonyms pass on
 * their target's lists, how fields are fetched, and how objects and fields are copied. Fetching
 * draws on two sources, the dialect's catalogue and the connection's probe, which the fixture
 * replaces by functions that a test sets. FieldSources adds a table with no fields loaded and a
 * log of the loading events, so a test can choose which source answers or fails and then look at
 * the fields, the kept error and the events.
 */
#include "MetadataFixture.h"

#include "data/FieldDefs.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/tree/StatsObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

std::string Text(const std::u16string& text) { return Utf16ToUtf8(text); }

// The name written by the context's default printer.
std::string Written(const TSQLQualifiedName& name) { return Text(name.Clone(name.Context())->GetNameStr()); }

TEST(MetadataObjectTest, FullNameJoinsDatabaseSchemaNameAndLink) {
    MetadataModel model;
    TacMetadataObject& customers = *model.Find(u"CUSTOMERS");
    EXPECT_EQ(Written(customers.FullName()), "SALES.dbo.CUSTOMERS");
    // The setters bring the full name up to date themselves; a null schema simply drops that part.
    customers.SetSchema(nullptr);
    EXPECT_EQ(Written(customers.FullName()), "SALES.CUSTOMERS");
    customers.SetSchema(MakeIdentifier(model.context, u"dbo").get());
    customers.DBLink().AddName(u"REMOTE", false);
    // The link is edited in place through a reference, which the object does not notice. Without
    // this call the full name would lack @REMOTE.
    customers.RebuildQualifiedName();
    EXPECT_EQ(Written(customers.FullName()), "SALES.dbo.CUSTOMERS@REMOTE");
}

TEST(MetadataObjectTest, BuildQualifiedNameLeavesOutTheDefaultsAsAsked) {
    MetadataModel model;
    using enum TacObjectPrefixSkipping;
    struct Case {
        std::u16string object;
        TacObjectPrefixSkipping skipping;
        std::string written;
    };
    for (const Case& c : std::vector<Case>{
             {u"SALES.dbo.CUSTOMERS", opsSkipAll, "CUSTOMERS"},
             {u"SALES.dbo.CUSTOMERS", opsSkipDatabase, "dbo.CUSTOMERS"},
             {u"SALES.dbo.CUSTOMERS", opsSkipNone, "SALES.dbo.CUSTOMERS"},
             {u"SALES.app.PRODUCTS", opsSkipAll, "PRODUCTS"},
             // Another database keeps even a default schema.
             {u"ARCHIVE.dbo.ORDERS", opsSkipAll, "ARCHIVE.dbo.ORDERS"},
         }) {
        SCOPED_TRACE(Text(c.object));
        // Both default schemas can be left out: PRODUCTS loses app just as CUSTOMERS loses dbo.
        EXPECT_EQ(Written(*model.Find(c.object)->BuildQualifiedName(true, true, true, c.skipping)), c.written);
    }
    TacMetadataObject& customers = *model.Find(u"CUSTOMERS");
    // The first flag decides on the database by itself. With false it is left out, even though
    // opsSkipNone asks for nothing to be skipped.
    EXPECT_EQ(Written(*customers.BuildQualifiedName(false, true, true, opsSkipNone)), "dbo.CUSTOMERS");
    // An object behind a database link keeps every prefix.
    customers.DBLink().AddName(u"REMOTE", false);
    customers.RebuildQualifiedName();
    EXPECT_EQ(Written(*customers.BuildQualifiedName(true, true, true, opsSkipAll)), "SALES.dbo.CUSTOMERS@REMOTE");
}

TEST(MetadataObjectTest, ProbeQueriesAskTheDialectPerKind) {
    MetadataModel model;
    // The condition 0<>0 is never true, so the query describes the columns without returning a
    // row.
    EXPECT_EQ(Text(model.Find(u"CUSTOMERS")->GetProbeSQL(u"")), "select * from SALES.dbo.CUSTOMERS a where 0<>0");
    auto& procedure = static_cast<TacMetadataProcedure&>(*model.Find(u"ORDERS_OF"));
    // The call needs one null for each parameter, here CUSTOMER_ID and SINCE, and the given column
    // takes the place of the star.
    EXPECT_EQ(Text(procedure.GetProbeSQL(u"ID")), "select ID from SALES.dbo.ORDERS_OF(null,null) a where 0<>0");
    TacMetadataProcedure& unloaded = model.Add<TacMetadataProcedure>(u"SALES", u"dbo", u"TODAY");
    // Parameters that were not loaded are not the same as none: the number of arguments is
    // unknown, so there is no query to send.
    EXPECT_EQ(unloaded.GetProbeSQL(u""), u"");
    // Marking the empty list as loaded says that the procedure really takes no parameters, which
    // gives the call TODAY().
    unloaded.Parameters().Loaded = true;
    EXPECT_EQ(Text(unloaded.GetProbeSQL(u"")), "select * from SALES.dbo.TODAY() a where 0<>0");
}

TEST(MetadataSynonymTest, AChainReportsTheListsOfItsLastTarget) {
    MetadataModel model;
    auto& clients = static_cast<TacMetadataSynonym&>(*model.Find(u"CLIENTS"));
    TacMetadataObject& customers = *model.Find(u"CUSTOMERS");
    // Gives the next link of the chain and not its end; the lists below go all the way to
    // CUSTOMERS.
    EXPECT_EQ(clients.GetReferencedObject(), model.Find(u"CUSTOMER_LIST"));
    // Comparing addresses shows that it is the very same list and not a copy with equal content.
    EXPECT_EQ(&clients.GetFields(), &customers.GetFields());
    EXPECT_EQ(&clients.GetRelations(), &customers.GetRelations());
    clients.GetFields().AddField().Name().AddName(u"CITY", false);
    // CITY was added through the synonym and lands in the table, next to ID and NAME.
    EXPECT_EQ(customers.GetFields().GetCount(), 3);
    EXPECT_EQ(Written(clients.RefFullName()), "SALES.dbo.CUSTOMER_LIST");
    EXPECT_EQ(Written(clients.RefShortName()), "dbo.CUSTOMER_LIST");
}

TEST(MetadataSynonymTest, ALoopOfSynonymsResolvesToNoObject) {
    MetadataModel model;
    auto& loopA = static_cast<TacMetadataSynonym&>(*model.Find(u"LOOP_A"));
    // LOOP_B does exist, but following it leads back to the start, so a loop counts as having no
    // target.
    EXPECT_EQ(loopA.GetReferencedObject(), nullptr);
    EXPECT_FALSE(loopA.GetFields().Loaded);
    // With no target the synonym's fields are its own, fetched for it by name.
    model.connection.ProbeFields = [](TacMetadataObject& object) {
        object.GetFields().AddField().Name().AddName(u"X", false);
    };
    loopA.LoadFields();
    EXPECT_EQ(model.connection.Probed, std::vector<std::u16string>{u"SALES.dbo.LOOP_A"});
    EXPECT_EQ(loopA.GetFields().GetCount(), 1);

    // A synonym of itself is a loop too.
    auto& self = model.Add<TacMetadataSynonym>(u"SALES", u"dbo", u"SELF");
    model.Refer(self, u"SELF");
    EXPECT_EQ(self.GetReferencedObject(), nullptr);
    // What matters is that the call returns at all: following the reference without noticing the
    // loop would never end.
    EXPECT_EQ(&self.GetRelations(), &self.GetRelations());
}

// A table whose fields are not loaded yet, with catalogue and probe answers to set.
struct FieldSources : MetadataModel {
    // The model is a base class and so is complete by the time this member adds its table to it.
    TacMetadataTable& table = Add<TacMetadataTable>(u"SALES", u"dbo", u"FRESH");
    std::vector<std::string> events;

    FieldSources() {
        // The handlers refer to this object's event list, so a FieldSources has to stay where it
        // was built.
        container.OnObjectMetadataLoading = [&](TacMetadataContainer&, TacMetadataObject&) {
            events.push_back("loading");
        };
        container.OnObjectMetadataLoaded = [&](TacMetadataContainer&, TacMetadataObject&) {
            events.push_back("loaded");
        };
    }
    static std::function<void(TacMetadataObject&)> Gives(const char16_t* column) {
        // Keeps only the pointer, so the text must outlive the function; the tests pass string
        // literals.
        return [column](TacMetadataObject& object) { object.GetFields().AddField().Name().AddName(column, false); };
    }
    static std::function<void(TacMetadataObject&)> Fails(const char* message) {
        return [message](TacMetadataObject&) { throw EDatabaseError(message); };
    }
};

TEST(MetadataObjectFieldsTest, OneFailingSourceDoesNotStopTheOther) {
    struct Case {
        const char* name;
        bool catalogFails, probeFails;
        int fields;
    };
    for (const Case& c : std::vector<Case>{{"catalogue fails", true, false, 1}, {"probe fails", false, true, 1}}) {
        SCOPED_TRACE(c.name);
        FieldSources model;
        // A source that works gives exactly one column, so a count of 1 shows that its answer was
        // kept despite the other's failure.
        model.syntax.CatalogFields = c.catalogFails ? FieldSources::Fails("no catalogue") : FieldSources::Gives(u"A");
        model.connection.ProbeFields = c.probeFails ? FieldSources::Fails("no probe") : FieldSources::Gives(u"B");
        model.table.LoadFields();
        EXPECT_EQ(model.table.GetFields().GetCount(), c.fields);
        // One answer is enough: the list counts as loaded, and the other source's error is not
        // kept.
        EXPECT_TRUE(model.table.GetFields().Loaded);
        EXPECT_EQ(model.table.FieldsLoadError(), "");
        EXPECT_EQ(model.events, (std::vector<std::string>{"loading", "loaded"}));
    }
}

TEST(MetadataObjectFieldsTest, AnObjectWhoseSourcesAllFailRaisesTheirErrorWithItsName) {
    FieldSources model;
    model.syntax.CatalogFields = FieldSources::Fails("permission denied for catalogue");
    model.connection.ProbeFields = FieldSources::Fails("permission denied for table FRESH");
    try {
        model.table.LoadFieldsOnDemand();
        FAIL() << "no error";
    } catch (const Exception& e) {
        // Both sources failed with different texts; the catalogue's is the one reported, after the
        // object's full name.
        EXPECT_STREQ(e.what(), "Cannot load the fields of SALES.dbo.FRESH: permission denied for catalogue");
    }
    // The object keeps the bare message, without the sentence that the exception puts around it.
    EXPECT_EQ(model.table.FieldsLoadError(), "permission denied for catalogue");
    // The list must not count as loaded after a failure, or the second attempt below would do
    // nothing.
    EXPECT_FALSE(model.table.GetFields().Loaded);
    // The loading event has no loaded event to match it when the load fails, so listeners cannot
    // rely on the pair.
    EXPECT_EQ(model.events, std::vector<std::string>{"loading"});

    // Asked again, it tries again; once a source answers, the error is gone.
    model.connection.ProbeFields = FieldSources::Gives(u"ID");
    // The catalogue still fails here; the probe's single column is enough to succeed and to wipe
    // the earlier error.
    model.table.LoadFieldsOnDemand();
    EXPECT_EQ(model.table.GetFields().GetCount(), 1);
    EXPECT_EQ(model.table.FieldsLoadError(), "");

    // An object that truly has no columns raises nothing.
    TacMetadataTable& empty = model.Add<TacMetadataTable>(u"SALES", u"dbo", u"EMPTY");
    // With no function set, the fixture's sources neither add a field nor throw, which stands for
    // a table without columns.
    model.syntax.CatalogFields = nullptr;
    model.connection.ProbeFields = nullptr;
    EXPECT_NO_THROW(empty.LoadFields());
    EXPECT_EQ(empty.GetFields().GetCount(), 0);
}

TEST(MetadataObjectFieldsTest, LoadMissingFieldsLoadsTheOthersAfterAFailure) {
    FieldSources model;
    // Added after FRESH, so it is reached only if the loop goes on past the failure.
    TacMetadataTable& later = model.Add<TacMetadataTable>(u"SALES", u"dbo", u"LATER");
    model.connection.ProbeFields = [](TacMetadataObject& object) {
        if (object.GetNameText() == u"FRESH") throw EDatabaseError("gone");
        object.GetFields().AddField().Name().AddName(u"ID", false);
    };
    // The error is still raised, but only once the other objects have had their turn.
    EXPECT_THROW(model.container.LoadMissingFields(), Exception);
    EXPECT_EQ(later.GetFields().GetCount(), 1);
    EXPECT_FALSE(model.table.GetFields().Loaded);
}

TEST(MetadataObjectFieldsTest, OfflineFetchesOnlyWhenAskedExplicitly) {
    FieldSources model;
    model.connection.ProbeFields = FieldSources::Gives(u"ID");
    model.container.SetOffline(true);
    // Loading on demand does nothing while offline: no probe, no error, and the fields remain
    // unloaded.
    model.table.LoadFieldsOnDemand();
    EXPECT_TRUE(model.connection.Probed.empty());
    EXPECT_FALSE(model.table.GetFields().Loaded);
    // An explicit request goes to the connection even though the container is offline.
    model.table.LoadFields();
    EXPECT_EQ(model.table.GetFields().GetCount(), 1);
    // Loaded fields are not fetched again.
    model.table.LoadFields();
    EXPECT_EQ(model.connection.Probed.size(), 1u);

    model.context.SetMetadataProvider(nullptr);
    // A new table is needed, because FRESH has its fields and would not ask for a provider.
    TacMetadataTable& other = model.Add<TacMetadataTable>(u"SALES", u"dbo", u"OTHER");
    try {
        other.LoadFields();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Metadata provider is not specified");
    }
}

TEST(MetadataObjectTest, AVirtualObjectTakesTheColumnsOfItsExpression) {
    MetadataModel model;
    TacMetadataTable& recent = model.Add<TacMetadataTable>(u"SALES", u"dbo", u"RECENT");
    // A text that does not parse is refused with an error, and the object stays an ordinary table,
    // as the next check shows.
    EXPECT_THROW(recent.SetExpression(u"from where"), Exception);
    EXPECT_FALSE(recent.IsVirtualObject());
    // The expression is written like a source in a from clause, with an alias if wanted.
    recent.SetExpression(u"dbo.ORDERS o");
    EXPECT_TRUE(recent.IsVirtualObject());
    recent.LoadFields();
    // These are ID, CUSTOMER_ID and AMOUNT of dbo.ORDERS in their order, which puts CUSTOMER_ID at
    // index 1. They come from the model, without a probe.
    EXPECT_EQ(recent.GetFields().GetCount(), 3);
    EXPECT_EQ(recent.GetFields().IndexOfName(u"CUSTOMER_ID"), 1);
    EXPECT_TRUE(model.connection.Probed.empty());
}

TEST(MetadataObjectTest, ACloneCopiesNamesListsAndParameters) {
    MetadataModel model;
    TacMetadataContainer other(nullptr, model.context);
    const auto& procedure = static_cast<const TacMetadataProcedure&>(*model.Find(u"ORDERS_OF"));
    // The result has the base type but must be a real procedure, which the cast below proves. The
    // container is passed as the owner, while the caller holds the pointer.
    std::unique_ptr<TacMetadataBase> copy = CloneMetadataItem(procedure, &other, model.context);
    auto* cloned = dynamic_cast<TacMetadataProcedure*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->Container(), &other);
    EXPECT_EQ(Written(cloned->FullName()), "SALES.dbo.ORDERS_OF");
    EXPECT_EQ(cloned->Parameters().GetCount(), 2);
    EXPECT_TRUE(cloned->Parameters().Loaded);
    EXPECT_EQ(cloned->Parameters().GetParameter(1).ParamType, ptInput);
    EXPECT_EQ(cloned->GetFields().GetCount(), 1);
    // The copied fields are new objects, so changing the clone leaves the model's procedure as it
    // was.
    EXPECT_NE(&cloned->GetFields().GetItem(0), &model.Find(u"ORDERS_OF")->GetFields().GetItem(0));

    // An object belongs to a container or to nothing.
    TacMetadataFieldsList notAContainer(model.context);
    EXPECT_THROW(TacMetadataTable(&notAContainer, model.context), EInvalidCast);
}

TEST(MetadataFieldTest, NamesAndDefinitionsSetTheFieldAsTheDialectReadsThem) {
    MetadataModel model;
    TacMetadataFieldsList fields(model.context);
    TacMetadataField& field = fields.AddField();
    int changes = 0;
    // The handler sits on the list, so a change to one of its fields has to be passed up to reach
    // it.
    fields.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });

    // The text is read as SQL: a qualifier T and a quoted name that keeps its mixed case.
    field.SetNameStr(u"T.\"Amount\"");
    EXPECT_EQ(changes, 1);
    // Setting the name it already has is no change, so the count stays at 1.
    field.SetNameStr(field.GetNameStr());
    EXPECT_EQ(changes, 1);
    // The quote is never closed, so the text is refused, and the earlier name must survive the
    // error.
    EXPECT_THROW(field.SetNameStr(u"a\"b"), Exception);
    EXPECT_EQ(Text(field.GetNameStr()), "T.\"Amount\"");

    // The last argument marks the column as required, which the field keeps the other way round,
    // as not nullable.
    TFieldDef required("total", ftInteger, 0, true);
    field.AssignFieldDef(required);
    EXPECT_FALSE(field.Nullable);
    EXPECT_EQ(field.FieldType, ftInteger);
    // Dataset field names are exact in a dialect that tells case.
    EXPECT_TRUE(static_cast<TastTokenIdentifier*>(field.Name().GetToken(0))->CaseSensitive);

    // Unlike a faulty name, an unfinished expression raises no error; the field just does not
    // become a calculated one.
    field.SetExpression(u"1 +");
    EXPECT_FALSE(field.IsVirtualCalculatedField());
    field.SetExpression(u"PRICE * 2");
    EXPECT_TRUE(field.IsVirtualCalculatedField());
    TacMetadataField copy(model.context);
    copy.Assign(field);
    EXPECT_TRUE(copy.IsVirtualCalculatedField());
    // Each field has its own expression tree; a shared one would tie the copy to the original
    // field.
    EXPECT_NE(copy.ExpressionAST(), field.ExpressionAST());
}

// Statements take their derived tables' and CTEs' field statistics on every pass until a pass adds nothing:
// taking the same statistics again must add nothing.
TEST(MetadataFieldTest, TakingStatisticsCountsOnlyWhatTheFieldsGained) {
    MetadataModel model;
    TacMetadataFieldsList source(model.context);
    TacMetadataFieldsList fields(model.context);
    // Statistics pass between fields of the same name, so both lists get an ID.
    fields.AddFieldByNameText(u"ID");
    TacMetadataField& from = source.AddFieldByNameText(u"ID");
    TastPtr<TSQLQualifiedName> orders = NewNode<TSQLQualifiedName>(model.context);
    orders->AddName(u"ORDERS", false);
    from.StatsObjects().AddObject(nullptr, orders.get(), nullptr);
    // The result is the number of entries gained. The second call finds the object already there
    // and answers 0, which is what lets repeated passes come to an end.
    EXPECT_EQ(fields.TakeStatistics(source), 1);
    EXPECT_EQ(fields.TakeStatistics(source), 0);
    from.StatsColumns().AddColumn(nullptr, orders.get(), nullptr, orders.get());
    // Only the new column entry counts; the object entry taken before is not counted again.
    EXPECT_EQ(fields.TakeStatistics(source), 1);
    EXPECT_EQ(fields.GetItem(0).StatsColumns().GetCount(), 1);
}

} // namespace
} // namespace velmar::test
