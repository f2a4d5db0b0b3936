/*
 * Checks how a metadata container finds, loads, clears and copies its objects. Tests work on a
 * fresh MetadataModel, whose constructor fills one container with tables, a view, a procedure and
 * synonyms, and then change settings or objects and ask again. Lookups by text go through the
 * model's Find, which parses the text as SQL first, and Found turns the answer into dotted text,
 * so that a miss compares as "-". Dialect settings and default names take effect at lookup, which
 * is why a test can change them after the model is filled.
 */
#include "MetadataFixture.h"

#include "rtl/Exception.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// The parts of the object's full name, leftmost first, joined by "."; "-" for no object.
std::string Found(const TacMetadataObject* object) {
    if (object == nullptr) return "-";
    const TSQLQualifiedName& name = object->FullName();
    std::string text;
    // Index 0 is the last part of a name, so the loop counts down to write the leftmost part
    // first. SALES.dbo.CUSTOMERS is read at 2, 1 and 0, and index 0 gets no dot after it.
    for (int i = name.GetCount() - 1; i >= 0; --i) text += Utf16ToUtf8(name.GetToken(i)->Text()) + (i > 0 ? "." : "");
    return text;
}

TEST(MetadataContainerTest, FindsObjectsByNamesCompletedWithTheDefaults) {
    MetadataModel model;
    // The empty schema puts FLAT directly under its database, so its full name has two parts,
    // SALES.FLAT.
    model.Add<TacMetadataTable>(u"SALES", u"", u"FLAT");
    struct Case {
        std::u16string text;
        std::string found;
    };
    for (const Case& c : std::vector<Case>{
             {u"CUSTOMERS", "SALES.dbo.CUSTOMERS"},
             // The second default schema when the first has no such object.
             {u"PRODUCTS", "SALES.app.PRODUCTS"},
             {u"dbo.ORDERS", "SALES.dbo.ORDERS"},
             {u"ARCHIVE.dbo.ORDERS", "ARCHIVE.dbo.ORDERS"},
             {u"SALES.dbo.CUSTOMERS", "SALES.dbo.CUSTOMERS"},
             {u"app.CUSTOMERS", "-"},
             {u"ARCHIVE.app.ORDERS", "-"},
             {u"BIG_ORDERS", "SALES.dbo.BIG_ORDERS"},
             {u"NOWHERE", "-"},
             // Without a schema the name only reads as the schema defaults give it.
             {u"FLAT", "-"},
             {u"SALES.FLAT", "SALES.FLAT"},
         }) {
        SCOPED_TRACE(Utf16ToUtf8(c.text));
        EXPECT_EQ(Found(model.Find(c.text)), c.found);
    }

    // A table in the first default schema comes before one of the same name in the second.
    model.Add<TacMetadataTable>(u"SALES", u"dbo", u"PRODUCTS");
    EXPECT_EQ(Found(model.Find(u"PRODUCTS")), "SALES.dbo.PRODUCTS");
    // The new table hides the older one only from the short name; a written schema still reaches
    // it.
    EXPECT_EQ(Found(model.Find(u"app.PRODUCTS")), "SALES.app.PRODUCTS");
}

TEST(MetadataContainerTest, CompletesNamesAsTheDialectSupportsDatabasesAndSchemas) {
    MetadataModel model;
    model.Add<TacMetadataTable>(u"SALES", u"", u"FLAT");
    model.syntax.Schemas = false;
    // With schemas off only the default database completes a name: FLAT becomes SALES.FLAT, which
    // exists.
    EXPECT_EQ(Found(model.Find(u"FLAT")), "SALES.FLAT");
    // Without schemas the qualifier is the database, so dbo.ORDERS names database dbo.
    EXPECT_EQ(Found(model.Find(u"dbo.ORDERS")), "-");
    // The same completion gives SALES.CUSTOMERS, which does not match the table kept under schema
    // dbo.
    EXPECT_EQ(Found(model.Find(u"CUSTOMERS")), "-");

    model.syntax.Schemas = true;
    model.syntax.Databases = false;
    // With databases off SALES is no longer filled in, so the short name fails, while the full
    // name below still matches part by part.
    EXPECT_EQ(Found(model.Find(u"CUSTOMERS")), "-");
    EXPECT_EQ(Found(model.Find(u"SALES.dbo.CUSTOMERS")), "SALES.dbo.CUSTOMERS");

    model.syntax.Databases = true;
    model.container.DefaultSchemas().Clear();
    // An empty schema list leaves a bare name without a schema. The default database is still
    // applied, as the next lookup shows by needing only dbo.
    EXPECT_EQ(Found(model.Find(u"CUSTOMERS")), "-");
    EXPECT_EQ(Found(model.Find(u"dbo.CUSTOMERS")), "SALES.dbo.CUSTOMERS");
}

TEST(MetadataContainerTest, ComparesNamesByTheDialectsCaseRule) {
    struct Case {
        TacIdentCaseSensitivity rule;
        std::u16string text;
        std::string found;
    };
    using enum TacIdentCaseSensitivity;
    for (const Case& c : std::vector<Case>{
             {icsSensitiveUpperCase, u"customers", "SALES.dbo.CUSTOMERS"},
             {icsSensitiveUpperCase, u"\"CUSTOMERS\"", "SALES.dbo.CUSTOMERS"},
             {icsSensitiveUpperCase, u"\"customers\"", "-"},
             {icsSensitiveUpperCase, u"Notes", "-"},
             {icsSensitiveUpperCase, u"\"Notes\"", "SALES.dbo.Notes"},
             {icsSensitiveLowerCase, u"customers", "SALES.dbo.CUSTOMERS"},
             {icsSensitiveLowerCase, u"\"CUSTOMERS\"", "-"},
             {icsSensitiveLowerCase, u"\"customers\"", "SALES.dbo.CUSTOMERS"},
             {icsNonSensitive, u"\"customers\"", "SALES.dbo.CUSTOMERS"},
             {icsNonSensitive, u"notes", "SALES.dbo.Notes"},
         }) {
        SCOPED_TRACE(Utf16ToUtf8(c.text) + " with case rule " + std::to_string(static_cast<int>(c.rule)));
        MetadataModel model;
        // The rule changes after the objects were added, so it must apply to stored names as well
        // as to the text. Under the lower-case rule the unquoted CUSTOMERS counts as customers:
        // quoted "customers" finds it and quoted "CUSTOMERS" does not. Under the upper-case rule
        // an unquoted Notes folds to NOTES and misses the table stored quoted.
        model.syntax.SetIdentCaseSens(c.rule);
        EXPECT_EQ(Found(model.Find(c.text)), c.found);
    }
}

TEST(MetadataContainerTest, FindsOnlyObjectsOfTheAskedKind) {
    MetadataModel model;
    TacBaseSQLContext& context = model.context;
    // BIG_ORDERS exists, but as a view. The kind is part of the question, so the table lookup
    // answers null instead of an object of another kind.
    EXPECT_EQ(model.container.FindTable(*MakeName(context, {u"BIG_ORDERS"})), nullptr);
    EXPECT_EQ(Found(model.container.FindView(*MakeName(context, {u"BIG_ORDERS"}))), "SALES.dbo.BIG_ORDERS");
    EXPECT_EQ(Found(model.container.FindProcedure(*MakeName(context, {u"ORDERS_OF"}))), "SALES.dbo.ORDERS_OF");
    EXPECT_EQ(model.container.FindProcedure(*MakeName(context, {u"ORDERS"})), nullptr);

    // A name ending in something other than an identifier names no object.
    TastPtr<TSQLQualifiedName> star = MakeName(context, {u"dbo"});
    star->AddPart(NewToken<TastTokenSymbol>(context, u"*"));
    EXPECT_EQ(model.container.FindObject(*star), nullptr);
    // A name with no parts at all is answered with null too, not with an error.
    EXPECT_EQ(model.container.FindObject(*NewNode<TSQLQualifiedName>(context)), nullptr);

    // The exact lookup applies no defaults.
    EXPECT_EQ(model.container.FindObjectAnyKind(*MakeIdentifier(context, u"CUSTOMERS"),
                                                *MakeIdentifier(context, u"dbo"), nullptr),
              nullptr);
    // Leaving out the defaults does not turn off the case rule: customers, DBO and sales are
    // unquoted here, so they fold to match the stored names.
    EXPECT_EQ(
        Found(model.container.FindObjectAnyKind(*MakeIdentifier(context, u"customers"),
                                                *MakeIdentifier(context, u"DBO"), MakeName(context, {u"sales"}).get())),
        "SALES.dbo.CUSTOMERS");
}

TEST(MetadataContainerTest, RenamedObjectsAreFoundByTheirNewNamesOnly) {
    MetadataModel model;
    // The reference stays good through the renames below, because the object is changed in place
    // and not replaced.
    TacMetadataObject& products = *model.Find(u"PRODUCTS");
    products.SetName(MakeIdentifier(model.context, u"ARTICLES").get());
    // A lookup goes through buckets, so a renamed object must leave its old place and be found
    // under the new name, without being added again.
    EXPECT_EQ(model.Find(u"PRODUCTS"), nullptr);
    EXPECT_EQ(model.Find(u"ARTICLES"), &products);
    products.SetSchema(MakeIdentifier(model.context, u"dbo").get());
    EXPECT_EQ(Found(model.Find(u"ARTICLES")), "SALES.dbo.ARTICLES");
}

TEST(MetadataContainerTest, ClearTellsOfEveryObjectAndKeepsTheAggregateNames) {
    MetadataModel model;
    TacMetadataContainer& container = model.container;
    container.CustomAggregateFunctions().Add(*MakeName(model.context, {u"MEDIAN"}));
    std::vector<std::string> removed;
    // The handler reads the object's full name, so the event has to come while the object and its
    // names still exist.
    container.OnObjectRemoved = [&](TacMetadataContainer&, TacMetadataObject& object) {
        removed.push_back(Found(&object));
    };
    int multicast = 0;
    // The single handler and the event list are separate ways to listen, and both must be told of
    // each object.
    container.ObjectRemovedEvent().Add([&](TacMetadataContainer&, TacMetadataObject&) { ++multicast; });
    // Taken before Clear, since the container reports 0 afterwards.
    const int count = container.GetCount();
    EXPECT_TRUE(container.HasMetadata);

    container.Clear();
    EXPECT_EQ(static_cast<int>(removed.size()), count);
    EXPECT_EQ(multicast, count);
    // LOOP_B is the last object the model adds, so its coming first shows that removal runs from
    // the end of the list.
    EXPECT_EQ(removed.front(), "SALES.dbo.LOOP_B");
    EXPECT_EQ(container.GetCount(), 0);
    EXPECT_FALSE(container.HasMetadata);
    EXPECT_TRUE(container.DefaultDatabase().IsEmpty());
    EXPECT_EQ(container.DefaultSchemas().GetCount(), 0);
    EXPECT_EQ(container.CustomAggregateFunctions().GetCount(), 1);
    // The full name needs no defaults, so a miss here means that the object is gone and not just
    // that the defaults were cleared.
    EXPECT_EQ(model.Find(u"SALES.dbo.CUSTOMERS"), nullptr);
}

TEST(MetadataContainerTest, AssignCopiesObjectsAndDefaultsButNotAggregateNames) {
    MetadataModel model;
    model.container.CustomAggregateFunctions().Add(*MakeName(model.context, {u"MEDIAN"}));
    model.Find(u"CUSTOMERS")->SetAltName(u"Kunden");
    TacMetadataContainer copy(nullptr, model.context);
    int changes = 0;
    // Counts notifications: copying eleven objects and the defaults must reach listeners as one
    // change, not one per object.
    copy.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });

    copy.Assign(model.container);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(copy.GetCount(), model.container.GetCount());
    EXPECT_EQ(copy.CustomAggregateFunctions().GetCount(), 0);
    EXPECT_EQ(copy.DefaultSchemas().GetCount(), 2);
    TacMetadataTable* customers = copy.FindTable(*MakeName(model.context, {u"CUSTOMERS"}));
    ASSERT_NE(customers, nullptr);
    // The copy holds objects of its own, and their owner is the new container.
    EXPECT_NE(customers, model.Find(u"CUSTOMERS"));
    EXPECT_EQ(customers->Container(), &copy);
    // The alternate name Kunden is copied along and is found by KUNDEN, so letter case does not
    // matter here.
    EXPECT_EQ(copy.FindObjectByAltName(u"KUNDEN"), customers);
    EXPECT_EQ(customers->GetFields().GetCount(), 2);
    EXPECT_EQ(customers->GetRelations().GetCount(), 1);
    auto* procedure = copy.FindProcedure(*MakeName(model.context, {u"ORDERS_OF"}));
    ASSERT_NE(procedure, nullptr);
    EXPECT_EQ(procedure->Parameters().GetCount(), 2);
}

// A synonym reports its target's fields and relations; copying it copies its own lists, and copying onto it
// leaves its target's alone.
TEST(MetadataContainerTest, CopiedSynonymsKeepTheirOwnListsAndLeaveTheirTargetsAlone) {
    MetadataModel model;
    TacMetadataContainer copy(nullptr, model.context);
    copy.Assign(model.container);
    // FindObject answers the base type; the cast gives null both for a miss and for an object of
    // another kind, and the assertion below catches either.
    auto* synonym = dynamic_cast<TacMetadataSynonym*>(copy.FindObject(*MakeName(model.context, {u"CUSTOMER_LIST"})));
    ASSERT_NE(synonym, nullptr);
    EXPECT_EQ(synonym->OwnFields().GetCount(), 0);
    EXPECT_EQ(synonym->OwnRelations().GetCount(), 0);
    // The synonym's own lists are empty; these two fields are those of CUSTOMERS in the same copy.
    EXPECT_EQ(synonym->GetFields().GetCount(), 2);

    TacMetadataTable* customers = copy.FindTable(*MakeName(model.context, {u"CUSTOMERS"}));
    ASSERT_NE(customers, nullptr);
    // Makes the copied target differ from the source, 3 fields against 2. If the assignment below
    // wrote through the synonym into its target, the count would not stay at 3.
    customers->GetFields().AddField().Name().AddName(u"EXTRA", false);
    synonym->Assign(*model.Find(u"CUSTOMER_LIST"));
    EXPECT_EQ(customers->GetFields().GetCount(), 3);
    EXPECT_EQ(customers->GetRelations().GetCount(), 1);
}

TEST(MetadataContainerTest, LoadMetadataNeedsBothProvidersAndClearsTheAbortFlag) {
    MetadataModel model;
    TacMetadataContainer& container = model.container;
    // Starts from an empty container, so the counts below are those of the loaders alone.
    container.Clear();

    model.context.SetMetadataProvider(nullptr);
    try {
        container.LoadMetadata(nullptr, nullptr);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Metadata provider is not specified");
    }
    // Clear had reset this flag, so the call sets it even though it ends in an error.
    EXPECT_TRUE(container.HasMetadata);
    model.context.SetMetadataProvider(&model.connection);

    int changes = 0;
    container.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });
    model.connection.Objects = [&](TacMetadataContainer& into) {
        for (const char16_t* name : {u"A", u"B", u"C"}) {
            // Stopping is up to the loader, which has to look at the flag between objects. A makes
            // the count 1, B makes it 2 and raises the flag, and the pass for C returns before
            // adding.
            if (into.AbortLoading) return;
            model.Add<TacMetadataTable>(u"SALES", u"dbo", name);
            if (into.GetCount() == 2) into.AbortLoading = true;
        }
    };
    container.LoadMetadata(nullptr, nullptr);
    EXPECT_EQ(container.GetCount(), 2);
    // Two objects were added, but listeners hear of one change for the whole load.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(container.AbortLoading);

    // A loader's error passes; what was added stays.
    model.connection.Objects = [&](TacMetadataContainer& into) {
        model.Add<TacMetadataTable>(u"SALES", u"dbo", u"D");
        into.AbortLoading = true;
        throw EDatabaseError("connection lost");
    };
    EXPECT_THROW(container.LoadMetadata(nullptr, nullptr), EDatabaseError);
    // A and B from the first load plus D: a load adds to what the container holds and does not
    // empty it first.
    EXPECT_EQ(container.GetCount(), 3);
    // The flag is lowered on the error path as well; left up, it would stop the next load at its
    // first check.
    EXPECT_FALSE(container.AbortLoading);
}

TEST(MetadataContainerTest, CountsTheBucketsMadeSoFar) {
    MetadataModel model;
    // A separate container, because building the model and searching it could already have made
    // buckets in the model's own.
    TacMetadataContainer empty(nullptr, model.context);
    EXPECT_EQ(empty.CalcUsedBuckets(), 0);
    // A lookup makes the bucket it reads.
    empty.FindObject(*MakeName(model.context, {u"T"}));
    // T was not found, yet the bucket it would be in now exists and is counted.
    EXPECT_EQ(empty.CalcUsedBuckets(), 1);
}

TEST(MetadataContainerTest, VisibilityIsAskedOfTheHandler) {
    MetadataModel model;
    TacMetadataObject& customers = *model.Find(u"CUSTOMERS");
    // Without a handler an object counts as visible.
    EXPECT_TRUE(model.container.IsObjectVisible(customers));
    model.container.GetMetadataObjectVisible = [](TacMetadataContainer&, TacMetadataObject& object, bool& visible) {
        // The handler answers through the reference, here hiding CUSTOMERS by name.
        visible = object.GetNameText() != u"CUSTOMERS";
    };
    EXPECT_FALSE(model.container.IsObjectVisible(customers));
}

} // namespace
} // namespace velmar::test
