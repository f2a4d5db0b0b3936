/*
 * Writes select statements back to SQL with their default database and schema prefixes left out to
 * a chosen degree, and checks that the shorter name still finds the same object. A ServerShape
 * describes a server as plain data, and ShapedModel turns it into a live context with a filled
 * container. The case table pairs a shape, a table name and a skipping with the expected text. The
 * parameterized test writes the statement, parses the result again and compares the two bound
 * objects by pointer. Separate tests cover aliased tables with their columns and user-defined
 * aggregates. A model belongs to one case, so the cases share nothing but the constant shapes.
 */
#include "MetadataFixture.h"

#include "rtl/Unicode.h"
#include "sql/SQLBuilder.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/FromObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

using enum TacObjectPrefixSkipping;

// How a server qualifies its objects, with the connection's defaults and the objects it holds (each given as
// database, schema, name; an empty part is left out).
struct ServerShape {
    const char* Name;
    bool Databases;
    bool Schemas;
    std::u16string DefaultDatabase;
    // The order counts: an earlier schema hides a table of the same name in a later one.
    std::vector<std::u16string> DefaultSchemas;
    std::vector<std::vector<std::u16string>> Objects;
};

// Searched for an unqualified name in the order of its default schemas, as the search path orders them.
const ServerShape kSchemas{"schemas",
                           true,
                           true,
                           u"SHOP",
                           {u"PG_CATALOG", u"SITE"},
                           {{u"SHOP", u"SITE", u"FILM"},
                            {u"SHOP", u"SALES", u"FILM"},
                            {u"SHOP", u"SITE", u"ACTOR"},
                            {u"SHOP", u"PG_CATALOG", u"PG_CLASS"},
                            {u"SHOP", u"SITE", u"PG_CLASS"}}};
const ServerShape kDatabases{"databases", true, false,
                             u"SAKILA",   {},   {{u"SAKILA", u"", u"FILM"}, {u"WORLD", u"", u"CITY"}}};
const ServerShape kNeither{"neither", false, false, u"", {}, {{u"", u"", u"EMPLOYEE"}}};
const ServerShape kOnlySchemas{
    "only_schemas", false, true, u"", {u"HR"}, {{u"", u"HR", u"EMPLOYEES"}, {u"", u"OE", u"ORDERS"}}};
const ServerShape kThreeParts{"three_parts",
                              true,
                              true,
                              u"SALES",
                              {u"DBO", u"APP"},
                              {{u"SALES", u"DBO", u"CUSTOMERS"},
                               {u"SALES", u"APP", u"PRODUCTS"},
                               {u"SALES", u"APP", u"CUSTOMERS"},
                               {u"ARCHIVE", u"DBO", u"ORDERS"},
                               {u"SALES", u"DBO", u"ORDERS"}}};

// A context on the shape's dialect with a container holding its objects.
struct ShapedModel {
    // The member order matters. The context is given pointers to the syntax and the connection,
    // and the container is built on the context, so on destruction the container goes first and
    // the two providers last.
    MetadataSyntaxProvider syntax;
    MetadataTestProvider connection;
    TacBaseSQLContext context;
    TacMetadataContainer container{nullptr, context};

    explicit ShapedModel(const ServerShape& shape) {
        // The flags are set before any name is made, so that defaults and objects are all built
        // under the shape's own dialect.
        syntax.Databases = shape.Databases;
        syntax.Schemas = shape.Schemas;
        context.SetSyntaxProvider(&syntax);
        context.SetMetadataProvider(&connection);
        context.SetMetadataContainer(&container);
        // An empty string means that the shape has no default database, as in kNeither and
        // kOnlySchemas; the container is then left without one.
        if (!shape.DefaultDatabase.empty())
            container.SetDefaultDatabase(MakeName(context, {shape.DefaultDatabase}).get());
        for (const std::u16string& schema : shape.DefaultSchemas) container.DefaultSchemas().AddText(schema);
        for (const std::vector<std::u16string>& parts : shape.Objects) {
            auto object = std::make_unique<TacMetadataTable>(&container, context);
            // An empty part is not set at all rather than set to an empty name, so a table of
            // kDatabases has a database and a name but no schema.
            if (!parts[0].empty()) object->SetDatabase(MakeName(context, {parts[0]}).get());
            if (!parts[1].empty()) object->SetSchema(MakeIdentifier(context, parts[1]).get());
            object->SetName(MakeIdentifier(context, parts[2]).get());
            // One column is enough: the statements under test name no column but ID.
            object->GetFields().AddField().Name().AddName(u"ID", false);
            // The table gets its names and field before the move, since the local pointer is empty
            // afterwards.
            container.AddObject(std::move(object));
        }
    }

    // The statement's text written with the skipping, and the same text read back and bound.
    std::string Written(const std::u16string& text, TacObjectPrefixSkipping skipping) {
        TastNodeHandle statement = context.ParseSelectStatement(text);
        // Names are bound here, before writing. Whether a prefix can go depends on what the
        // container finds, not on the text alone.
        statement->PrepareAndFixup({}, {});
        TSQLBuilderFast builder;
        // The skipping belongs to the builder and not to the statement, so it has to be chosen
        // before GetSQLText runs.
        builder.SetObjectPrefixSkipping(skipping);
        return Utf16ToUtf8(NodeCast<TastNode>(*statement).GetSQLText(builder));
    }

    // The object the FROM object of a one-table statement binds to.
    const TacMetadataObject* BoundObject(const std::u16string& text) {
        TastNodeHandle statement = context.ParseSelectStatement(text);
        statement->PrepareAndFixup({}, {});
        std::vector<TSQLFromObject*> sources;
        Collect(*statement, sources);
        // Null stands for two things: the FROM object is bound to nothing, or the statement does
        // not have exactly one FROM object. Joins are therefore no input for this method.
        return sources.size() == 1 ? sources[0]->GetMetadataObject() : nullptr;
    }
};

// Table is the name as typed after "select * from ", and Written is only the name expected in its
// place, not the whole statement.
struct SkippingCase {
    const char* Name;
    const ServerShape* Shape;
    std::u16string Table;
    TacObjectPrefixSkipping Skipping;
    std::string Written;
};

class ObjectNameSkippingTest : public ::testing::TestWithParam<SkippingCase> {};

// Take SITE.FILM on kSchemas. PG_CATALOG comes first on the path but holds no FILM, so opsSkipAll
// can write FILM. opsSkipDatabase drops only SHOP and gives SITE.FILM, while opsSkipNone adds what
// the text lacked, so FILM becomes SHOP.SITE.FILM. Prefixes go from the left: where the schema has
// to stay but the database is the default, the database still goes, as SITE.PG_CLASS shows.
const SkippingCase kSkippingCases[] = {
    // Objects the container knows: written by the object's own name.
    {"schemas_default_all", &kSchemas, u"SITE.FILM", opsSkipAll, "FILM"},
    {"schemas_default_written_in_full", &kSchemas, u"SHOP.SITE.FILM", opsSkipAll, "FILM"},
    {"schemas_default_database", &kSchemas, u"SITE.FILM", opsSkipDatabase, "SITE.FILM"},
    {"schemas_default_none", &kSchemas, u"FILM", opsSkipNone, "SHOP.SITE.FILM"},
    {"schemas_other_schema", &kSchemas, u"SALES.FILM", opsSkipAll, "SALES.FILM"},
    // A table of the same name in a schema earlier on the search path would be found by the name alone.
    {"schemas_hidden_by_earlier_schema", &kSchemas, u"SITE.PG_CLASS", opsSkipAll, "SITE.PG_CLASS"},
    {"schemas_earlier_schema_itself", &kSchemas, u"PG_CATALOG.PG_CLASS", opsSkipAll, "PG_CLASS"},
    {"databases_default_all", &kDatabases, u"SAKILA.FILM", opsSkipAll, "FILM"},
    {"databases_default_database", &kDatabases, u"SAKILA.FILM", opsSkipDatabase, "FILM"},
    {"databases_default_none", &kDatabases, u"FILM", opsSkipNone, "SAKILA.FILM"},
    {"databases_other", &kDatabases, u"WORLD.CITY", opsSkipAll, "WORLD.CITY"},
    {"neither_all", &kNeither, u"EMPLOYEE", opsSkipAll, "EMPLOYEE"},
    {"neither_none", &kNeither, u"EMPLOYEE", opsSkipNone, "EMPLOYEE"},
    {"only_schemas_default_all", &kOnlySchemas, u"HR.EMPLOYEES", opsSkipAll, "EMPLOYEES"},
    {"only_schemas_default_database", &kOnlySchemas, u"HR.EMPLOYEES", opsSkipDatabase, "HR.EMPLOYEES"},
    {"only_schemas_other", &kOnlySchemas, u"OE.ORDERS", opsSkipAll, "OE.ORDERS"},
    {"three_parts_all", &kThreeParts, u"SALES.DBO.CUSTOMERS", opsSkipAll, "CUSTOMERS"},
    {"three_parts_database", &kThreeParts, u"SALES.DBO.CUSTOMERS", opsSkipDatabase, "DBO.CUSTOMERS"},
    {"three_parts_none", &kThreeParts, u"CUSTOMERS", opsSkipNone, "SALES.DBO.CUSTOMERS"},
    {"three_parts_second_default_schema", &kThreeParts, u"APP.PRODUCTS", opsSkipAll, "PRODUCTS"},
    {"three_parts_behind_first_default_schema", &kThreeParts, u"APP.CUSTOMERS", opsSkipAll, "APP.CUSTOMERS"},
    {"three_parts_other_database", &kThreeParts, u"ARCHIVE.DBO.ORDERS", opsSkipAll, "ARCHIVE.DBO.ORDERS"},
    // Names the container does not know: written as they stand, with the defaults left out where the shorter name
    // finds no other table.
    {"unknown_defaults_all", &kThreeParts, u"SALES.DBO.NOWHERE", opsSkipAll, "NOWHERE"},
    {"unknown_defaults_database", &kThreeParts, u"SALES.DBO.NOWHERE", opsSkipDatabase, "DBO.NOWHERE"},
    {"unknown_defaults_none", &kThreeParts, u"SALES.DBO.NOWHERE", opsSkipNone, "SALES.DBO.NOWHERE"},
    {"unknown_other_database_keeps_schema", &kThreeParts, u"ELSEWHERE.DBO.NOWHERE", opsSkipAll,
     "ELSEWHERE.DBO.NOWHERE"},
    {"unknown_two_parts_as_written", &kThreeParts, u"DBO.NOWHERE", opsSkipAll, "DBO.NOWHERE"},
    // Without its schema the name would find the default schema's table of that name.
    {"unknown_found_elsewhere_by_its_name", &kThreeParts, u"SALES.APP.ORDERS", opsSkipAll, "APP.ORDERS"},
    {"unknown_databases", &kDatabases, u"SAKILA.NOWHERE", opsSkipAll, "NOWHERE"},
    {"unknown_only_schemas_default", &kOnlySchemas, u"HR.NOWHERE", opsSkipAll, "NOWHERE"},
    {"unknown_only_schemas_other", &kOnlySchemas, u"OE.NOWHERE", opsSkipAll, "OE.NOWHERE"},
};

TEST_P(ObjectNameSkippingTest, LeavesOutTheDefaultsOnlyWhereTheShorterNameFindsTheSameObject) {
    const SkippingCase& c = GetParam();
    // One model serves all the parses of a case, because the object pointers compared below mean
    // something only within one container.
    ShapedModel model(*c.Shape);
    const std::u16string text = u"select * from " + c.Table;
    const std::string written = model.Written(text, c.Skipping);
    EXPECT_EQ(written, "Select * From " + c.Written);

    // Read back, the written text names the object the original named.
    const TacMetadataObject* original = model.BoundObject(text);
    // This also guards the names the container lacks. Were SALES.APP.ORDERS shortened to ORDERS,
    // the second lookup would find SALES.DBO.ORDERS and the pointers would differ.
    EXPECT_EQ(model.BoundObject(Utf8ToUtf16(written)), original);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ObjectNameSkippingTest, ::testing::ValuesIn(kSkippingCases),
                         [](const ::testing::TestParamInfo<SkippingCase>& param) {
                             // The name goes into the test's name unchanged, so it must be unique
                             // and made of letters, digits and underscores.
                             return std::string(param.param.Name);
                         });

// Both tables are called FILM, and only the one in the default schema loses its prefix. Columns
// written through an alias stay as they are. Without an alias the column's prefix is shortened
// along with its table, so that SITE.FILM.ID turns into FILM.ID and still matches the FROM clause.
TEST(ObjectNameSkippingTest, AnAliasedTableAndItsColumnsKeepTheAlias) {
    ShapedModel model(kSchemas);
    EXPECT_EQ(model.Written(u"select f.ID, s.ID from SITE.FILM f join SALES.FILM s on s.ID = f.ID", opsSkipAll),
              "Select f.ID, s.ID From FILM f Inner Join SALES.FILM s On s.ID = f.ID");
    EXPECT_EQ(model.Written(u"select SITE.FILM.ID from SITE.FILM", opsSkipAll), "Select FILM.ID From FILM");
}

// Unlike a table, an aggregate keeps its schema even when that is the first default one:
// opsSkipAll and opsSkipDatabase both give DBO.MEDIAN.
TEST(ObjectNameSkippingTest, AQualifiedUserAggregateLeavesOutOnlyTheDefaultDatabase) {
    struct Case {
        std::u16string aggregate;
        TacObjectPrefixSkipping skipping;
        std::string written;
    };
    for (const Case& c : std::vector<Case>{{u"SALES.DBO.MEDIAN", opsSkipAll, "DBO.MEDIAN"},
                                           {u"SALES.DBO.MEDIAN", opsSkipDatabase, "DBO.MEDIAN"},
                                           {u"SALES.DBO.MEDIAN", opsSkipNone, "SALES.DBO.MEDIAN"},
                                           {u"ARCHIVE.DBO.MEDIAN", opsSkipAll, "ARCHIVE.DBO.MEDIAN"},
                                           {u"DBO.MEDIAN", opsSkipAll, "DBO.MEDIAN"}}) {
        SCOPED_TRACE(Utf16ToUtf8(c.aggregate));
        // A new model for each case keeps the aggregate registered by one case from being found by
        // the next.
        ShapedModel model(kThreeParts);
        // The aggregate is registered before Written parses the statement, under the same spelling
        // the statement uses.
        model.container.CustomAggregateFunctions().Add(
            NodeCast<TSQLQualifiedName>(*model.context.ParseQualifiedName(c.aggregate)));
        // ORDERS is taken from ARCHIVE, which is not the default database, so its name reads the
        // same under each skipping and only the aggregate's text varies.
        EXPECT_EQ(model.Written(u"select " + c.aggregate + u"(o.ID) from ARCHIVE.DBO.ORDERS o", c.skipping),
                  "Select " + c.written + "(o.ID) From ARCHIVE.DBO.ORDERS o");
    }
}

} // namespace
} // namespace velmar::test
