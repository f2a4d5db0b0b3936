/*
 * Checks how a SQL context compares, splits and classifies names by asking its syntax provider for
 * the case rule, for schema support and for the lists of functions. Most tests build names as
 * plain values, set a provider on the context and then query it; some query it with no provider to
 * fix the fallback or the exception. The last test repeats the comparison on name nodes of the
 * syntax tree, where a bound datasource can change the name a node reports. The context is given
 * the address of its provider, so each provider has to live as long as the context uses it.
 */
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/FromObject.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// The first flag tells whether the part is an identifier, the second whether it was quoted.
// Keyword builds a part that is no identifier, the form in which the context returns normalized
// function names.
TacNamePart Plain(std::u16string text) { return {std::move(text), true, false}; }
TacNamePart Quoted(std::u16string text) { return {std::move(text), true, true}; }
TacNamePart Keyword(std::u16string text) { return {std::move(text), false, false}; }

// All parts are unquoted and there is no database link. An empty string still adds a part, which
// the tests use for a missing schema or object.
TacQualifiedNameParts Name(std::initializer_list<const char16_t*> parts) {
    TacQualifiedNameParts name;
    for (const char16_t* part : parts) name.Parts.push_back(Plain(part));
    return name;
}

class NoSchemaProvider : public TacBaseSyntaxProvider {
public:
    bool SupportsSchemas() const override { return false; }
};

// Lists names in mixed case, so a test can tell the listed spelling from the one it passed in.
class FunctionsProvider : public TacBaseSyntaxProvider {
public:
    void GetNonDistinctAggregateNames(TacWideStrings& names) const override {
        // The list belongs to the caller, so it is emptied before it is filled.
        names.Clear();
        names.Add(u"Count");
        names.Add(u"Every");
    }
    void GetBuiltinFunctionNames(TacWideStrings& names) const override {
        names.Clear();
        names.Add(u"Upper");
    }
};

struct IdentifierCase {
    TacIdentCaseSensitivity Rule;
    TacNamePart A;
    TacNamePart B;
    bool Same;
};

// An unquoted name takes the case of the rule, while a quoted one keeps its own unless the rule
// ignores case. Under the upper-case rule emp becomes EMP, so it differs from quoted emp, but EMP
// equals quoted EMP.
const IdentifierCase kIdentifierCases[] = {
    {TacIdentCaseSensitivity::icsSensitiveUpperCase, Plain(u"emp"), Plain(u"EMP"), true},
    {TacIdentCaseSensitivity::icsSensitiveUpperCase, Plain(u"emp"), Quoted(u"emp"), false},
    {TacIdentCaseSensitivity::icsSensitiveUpperCase, Plain(u"EMP"), Quoted(u"EMP"), true},
    {TacIdentCaseSensitivity::icsSensitiveLowerCase, Plain(u"EMP"), Plain(u"emp"), true},
    {TacIdentCaseSensitivity::icsSensitiveLowerCase, Quoted(u"EMP"), Plain(u"EMP"), false},
    {TacIdentCaseSensitivity::icsSensitiveLowerCase, Quoted(u"emp"), Plain(u"EMP"), true},
    {TacIdentCaseSensitivity::icsNonSensitive, Quoted(u"emp"), Plain(u"EMP"), true},
    {TacIdentCaseSensitivity::icsNonSensitive, Quoted(u"emp"), Quoted(u"Emp"), true},
};

TEST(SQLContextNamesTest, IdentifiersCompareByTheDialectsCaseRule) {
    TacBaseSyntaxProvider provider;
    TacBaseSQLContext context;
    context.SetSyntaxProvider(&provider);
    for (const IdentifierCase& c : kIdentifierCases) {
        // The rule changes on a provider that is already set, so the context must read it anew for
        // each comparison.
        provider.SetIdentCaseSens(c.Rule);
        SCOPED_TRACE(static_cast<int>(c.Rule));
        EXPECT_EQ(context.SameIdentifier(c.A, c.B), c.Same);
        // The operands are swapped, so this also shows that equality does not depend on their
        // order.
        EXPECT_EQ(context.CompareNameParts(c.B, c.A) == 0, c.Same);
    }
}

struct OrderCase {
    TacIdentCaseSensitivity Rule;
    TacNamePart A;
    TacNamePart B;
    int Order;
};

// The order of the case-mapped texts, whether both are ASCII or not.
TEST(SQLContextNamesTest, IdentifiersOrderByTheirCaseMappedTexts) {
    // Underscore (0x5F) lies between the upper-case and lower-case letters, so it sorts after A
    // (0x41) under the upper-case rule but before a (0x61) under the lower-case one. A shorter
    // text sorts before a longer one that starts with it. The sharp s maps to SS, which makes both
    // spellings of the street equal, and Z (0x5A) sorts before the accented E (0xC9).
    const OrderCase cases[] = {
        {TacIdentCaseSensitivity::icsSensitiveUpperCase, Plain(u"abc"), Plain(u"ABD"), -1},
        {TacIdentCaseSensitivity::icsSensitiveUpperCase, Plain(u"ab"), Plain(u"AB_"), -1},
        {TacIdentCaseSensitivity::icsSensitiveUpperCase, Plain(u"_"), Plain(u"a"), 1},
        {TacIdentCaseSensitivity::icsSensitiveLowerCase, Plain(u"_"), Plain(u"A"), -1},
        {TacIdentCaseSensitivity::icsSensitiveUpperCase, Quoted(u"a"), Plain(u"a"), 1},
        {TacIdentCaseSensitivity::icsNonSensitive, Plain(u"stra\u00dfe"), Plain(u"STRASSE"), 0},
        {TacIdentCaseSensitivity::icsNonSensitive, Plain(u"\u00e9t\u00e9"), Plain(u"\u00c9T\u00c9"), 0},
        {TacIdentCaseSensitivity::icsSensitiveUpperCase, Plain(u"z"), Plain(u"\u00e9"), -1},
    };
    TacBaseSyntaxProvider provider;
    TacBaseSQLContext context;
    context.SetSyntaxProvider(&provider);
    for (const OrderCase& c : cases) {
        provider.SetIdentCaseSens(c.Rule);
        SCOPED_TRACE(Utf16ToUtf8(c.A.Text));
        EXPECT_EQ(context.CompareIdentifiers(c.A, c.B), c.Order);
        // Swapping the operands must flip the sign, or sorting by this order would not be
        // consistent.
        EXPECT_EQ(context.CompareIdentifiers(c.B, c.A), -c.Order);
    }
}

TEST(SQLContextNamesTest, WithoutAProviderQuotedNamesKeepTheirCase) {
    TacBaseSQLContext context;
    EXPECT_TRUE(context.SameIdentifier(Plain(u"emp"), Plain(u"EMP")));
    EXPECT_FALSE(context.SameIdentifier(Quoted(u"emp"), Plain(u"EMP")));
    // A part that is no identifier compares its text without regard to case.
    EXPECT_EQ(context.CompareNameParts(Keyword(u"count"), Quoted(u"COUNT")), 0);
}

TEST(SQLContextNamesTest, QualifiedNamesCompareByPartCountFirst) {
    TacBaseSQLContext context;
    EXPECT_EQ(context.CompareQualifiedNames(Name({u"b"}), Name({u"a", u"b"})), -1);
    EXPECT_EQ(context.CompareQualifiedNames(Name({u"z", u"a"}), Name({u"b"})), 1);
    // With equal counts the comparison starts at the last part: a before b decides, although z
    // comes after a in the first part.
    EXPECT_LT(context.CompareQualifiedNames(Name({u"z", u"a"}), Name({u"a", u"b"})), 0);
    EXPECT_EQ(context.CompareQualifiedNames(Name({u"s", u"t"}), Name({u"S", u"T"})), 0);

    TacQualifiedNameParts linked = Name({u"t"});
    // The link counts as a leading qualifier, so t with link s equals s.t.
    linked.DatabaseLink = {Plain(u"s")};
    EXPECT_EQ(context.CompareQualifiedNames(linked, Name({u"s", u"t"})), 0);

    const TacQualifiedNameParts empty;
    // For name values, null and a name without parts mean the same.
    EXPECT_TRUE(context.SameQualifiedName(nullptr, &empty));
    EXPECT_TRUE(context.SameQualifiedName(&empty, nullptr));
    EXPECT_FALSE(context.SameQualifiedName(nullptr, &linked));
    EXPECT_TRUE(TacBaseSQLContext::IsEmptyQualifiedName(&empty));
    TacQualifiedNameParts onlyLink;
    onlyLink.DatabaseLink = {Plain(u"l")};
    // A link alone is enough to make a name count as not empty.
    EXPECT_FALSE(TacBaseSQLContext::IsEmptyQualifiedName(&onlyLink));
}

TEST(SQLContextNamesTest, PartsOfAName) {
    TacBaseSyntaxProvider schemas;
    NoSchemaProvider noSchemas;
    TacBaseSQLContext context;
    // Only the provider knows whether the dialect has schemas, so without one the question cannot
    // be answered.
    EXPECT_THROW(context.GetSchemaNamePart(Name({u"s", u"t"})), Exception);

    context.SetSyntaxProvider(&schemas);
    // Read from the right: the last part is the object, the one before it the schema, and what
    // remains is the database. With two parts nothing remains.
    EXPECT_EQ(context.GetDatabaseQualifier(Name({u"db", u"sch", u"t"})), Name({u"db"}));
    EXPECT_EQ(context.GetDatabaseQualifier(Name({u"sch", u"t"})), std::nullopt);
    EXPECT_EQ(context.GetDatabaseQualifier(Name({u"t"})), std::nullopt);
    EXPECT_EQ(context.GetSchemaNamePart(Name({u"db", u"sch", u"t"})), Plain(u"sch"));
    EXPECT_EQ(context.GetSchemaNamePart(Name({u"t"})), std::nullopt);
    // An empty part counts as absent, not as a schema with an empty name.
    EXPECT_EQ(context.GetSchemaNamePart(Name({u"", u"t"})), std::nullopt);
    EXPECT_EQ(context.GetObjectNamePart(Name({u"sch", u"t"})), Plain(u"t"));
    EXPECT_EQ(context.GetObjectNamePart(Name({u"sch", u""})), std::nullopt);

    TacQualifiedNameParts linked = Name({u"t"});
    linked.DatabaseLink = {Plain(u"l")};
    // Guards the dereference of the optional on the next line.
    ASSERT_TRUE(context.GetDatabaseQualifier(linked).has_value());
    EXPECT_EQ(context.GetDatabaseQualifier(linked)->DatabaseLink, linked.DatabaseLink);

    context.SetSyntaxProvider(&noSchemas);
    // Without schemas, everything before the object belongs to the database qualifier, here both
    // db and sch.
    EXPECT_EQ(context.GetDatabaseQualifier(Name({u"db", u"sch", u"t"})), Name({u"db", u"sch"}));
    EXPECT_EQ(context.GetSchemaNamePart(Name({u"db", u"sch", u"t"})), std::nullopt);
}

TEST(SQLContextNamesTest, FunctionNamesAsTheDialectListsThem) {
    FunctionsProvider provider;
    TacBaseSQLContext context;
    EXPECT_FALSE(context.IsStarAggregate(Name({u"count"})));
    context.SetSyntaxProvider(&provider);

    EXPECT_TRUE(context.IsStarAggregate(Name({u"count"})));
    EXPECT_FALSE(context.IsStarAggregate(Name({u"sum"})));
    // A qualified name is not taken for the aggregate, even if its last part matches.
    EXPECT_FALSE(context.IsStarAggregate(Name({u"s", u"count"})));
    // This provider does not override the list of distinct aggregates, so Sum comes from the base
    // class.
    EXPECT_TRUE(context.IsDistinctAggregate(Name({u"SUM"})));
    EXPECT_TRUE(context.IsNonDistinctAggregate(Name({u"every"})));
    EXPECT_TRUE(context.IsBuiltinFunction(Name({u"UPPER"})));
    EXPECT_FALSE(context.IsBuiltinFunction(Name({u"count"})));

    // A normalized name is a single keyword part in the listed spelling, so COUNT and quoted count
    // both come back as Count.
    const TacQualifiedNameParts listedCount{{Keyword(u"Count")}, {}};
    EXPECT_EQ(context.NormalizeAggregateName(Name({u"COUNT"})), listedCount);
    EXPECT_EQ(context.NormalizeAggregateName(TacQualifiedNameParts{{Quoted(u"count")}, {}}), listedCount);
    EXPECT_EQ(context.NormalizeAggregateName(Name({u"every"})), (TacQualifiedNameParts{{Keyword(u"Every")}, {}}));
    // Upper is a function but no aggregate, so only the normalization of functions finds it.
    EXPECT_EQ(context.NormalizeAggregateName(Name({u"upper"})), std::nullopt);
    EXPECT_EQ(context.NormalizeFunctionName(Name({u"upper"})), (TacQualifiedNameParts{{Keyword(u"Upper")}, {}}));

    // The lists follow the syntax provider.
    TacBaseSyntaxProvider plain;
    context.SetSyntaxProvider(&plain);
    EXPECT_FALSE(context.IsBuiltinFunction(Name({u"UPPER"})));
    EXPECT_FALSE(context.IsNonDistinctAggregate(Name({u"every"})));
    // Going back must bring the first lists back too. It also detaches the context from plain,
    // which is destroyed before the context.
    context.SetSyntaxProvider(&provider);
    EXPECT_TRUE(context.IsBuiltinFunction(Name({u"UPPER"})));
}

} // namespace
} // namespace velmar::test

namespace velmar::test {
namespace {

// Builds a name node part by part; an empty list gives a node without parts, which is not the same
// as null.
TastPtr<TSQLQualifiedName> NameNode(TacBaseSQLContext& context, std::initializer_list<const char16_t*> parts) {
    TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(context);
    for (const char16_t* part : parts) name->AddName(part, false);
    return name;
}

TEST(SQLContextNamesTest, NameNodesCompareByThePartsTheyReport) {
    TacBaseSyntaxProvider provider;
    TacBaseSQLContext context;
    context.SetSyntaxProvider(&provider);
    const TastPtr<TSQLQualifiedName> ab = NameNode(context, {u"a", u"b"});
    const TastPtr<TSQLQualifiedName> upperAB = NameNode(context, {u"A", u"B"});
    const TastPtr<TSQLQualifiedName> b = NameNode(context, {u"b"});
    const TastPtr<TSQLQualifiedName> empty = NameNode(context, {});
    EXPECT_EQ(context.CompareQualifiedNameNodes(*ab, *upperAB), 0);
    // Nodes follow the same order as values: one part sorts before two, although b comes after a.
    EXPECT_LT(context.CompareQualifiedNameNodes(*b, *ab), 0);
    EXPECT_GT(context.CompareQualifiedNameNodes(*ab, *b), 0);
    EXPECT_TRUE(context.SameQualifiedNameNodes(ab.get(), upperAB.get()));
    EXPECT_TRUE(context.SameQualifiedNameNodes(nullptr, nullptr));
    EXPECT_FALSE(context.SameQualifiedNameNodes(ab.get(), b.get()));
    // Unlike the value rule, null is not the same as a name without parts.
    EXPECT_FALSE(context.SameQualifiedNameNodes(nullptr, empty.get()));
    EXPECT_FALSE(context.SameQualifiedNameNodes(empty.get(), nullptr));

    // The t of t.* bound to a source aliased x reports x, not its own part.
    const TastPtr<TastTokenIdentifier> alias = TastTokenIdentifier::CreateWithCase(context, u"x", false);
    const TastPtr<TSQLFromObject> source = context.CreateFromObject(ab.get(), alias.get());
    const TastPtr<TSQLDatabaseObject> star = NewNode<TSQLDatabaseObject>(context);
    star->AddName(u"t", false);
    // From here on the node reports the name of its source, and its own part t no longer counts.
    star->Datasource = source.get();
    // X matches the alias x because neither is quoted. The temporary node lives until the
    // comparison has returned, so passing its raw pointer is valid.
    EXPECT_TRUE(context.SameQualifiedNameNodes(star.get(), NameNode(context, {u"X"}).get()));
    EXPECT_FALSE(context.SameQualifiedNameNodes(star.get(), NameNode(context, {u"t"}).get()));
}

} // namespace
} // namespace velmar::test
