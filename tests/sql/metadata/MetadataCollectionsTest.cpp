/*
 * Tests how metadata is found and ordered: the hash that locates objects by name, the field and
 * relation lists, the comparers for objects and qualified names, and the stripping of identifier
 * quotes. Most tests start from a MetadataModel of their own, whose container holds the objects
 * and whose context decides how a text is read as a name. The comparer test first checks that each
 * order obeys the laws std::sort needs and only then sorts with it.
 */
#include "MetadataFixture.h"

#include "rtl/Exception.h"
#include "sql/UnquoteIdentifier.h"
#include "sql/metadata/MetadataComparers.h"
#include "sql/metadata/MetadataObjectHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

TEST(MetadataObjectHashTest, HashesUpperCasedTextByRotateAndXor) {
    EXPECT_EQ(TacMetadataObjectHash::HashText(u""), 0u);
    // A is 65, which moved left by two bits gives 260, and 260 xor 66 for B gives 326. The
    // lower-case text gives the same number because it is upper-cased first.
    EXPECT_EQ(TacMetadataObjectHash::HashText(u"AB"), 326u);
    EXPECT_EQ(TacMetadataObjectHash::HashText(u"ab"), 326u);
    // Long texts wrap the rotation around: every code unit still counts.
    EXPECT_NE(TacMetadataObjectHash::HashText(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ_1"),
              TacMetadataObjectHash::HashText(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ_2"));
}

TEST(MetadataObjectHashTest, EntersListedObjectsByNameAndAltNameOnly) {
    MetadataModel model;
    TacMetadataContainer& container = model.container;
    TacMetadataObject& customers = *model.Find(u"CUSTOMERS");
    TacMetadataObjectHash& hash = container.Hash();
    // Buckets are compared by address: the lower-case text has to lead to the very bucket the
    // object was entered in.
    EXPECT_EQ(customers.NameBucket(), &hash.GetBucketOfText(u"customers"));
    EXPECT_EQ(customers.AltNameBucket(), nullptr);

    customers.SetAltName(u"Kunden");
    EXPECT_EQ(customers.AltNameBucket(), &hash.GetBucketOfText(u"KUNDEN"));
    EXPECT_EQ(container.FindObjectByAltName(u"kunden"), &customers);
    // A name is no alternate name, although both share the buckets.
    EXPECT_EQ(container.FindObjectByAltName(u"ORDERS"), nullptr);
    // A new alternate name has to move the object's entry, or the old name would go on finding it.
    customers.SetAltName(u"Clients");
    EXPECT_EQ(container.FindObjectByAltName(u"Kunden"), nullptr);
    // The predicate filters by class: the same text finds the object as a table and finds nothing
    // when a view is asked for.
    EXPECT_EQ(container.FindObjectOfClassByAltName(u"CLIENTS", &IsMetadataObjectOf<TacMetadataTable>), &customers);
    EXPECT_EQ(container.FindObjectOfClassByAltName(u"CLIENTS", &IsMetadataObjectOf<TacMetadataView>), nullptr);

    // Made for the container but never added: named, yet not entered.
    TacMetadataTable stray(&container, model.context);
    stray.SetName(MakeIdentifier(model.context, u"STRAY").get());
    stray.SetAltName(u"Stray");
    EXPECT_EQ(stray.NameBucket(), nullptr);
    EXPECT_EQ(stray.AltNameBucket(), nullptr);
    EXPECT_EQ(model.Find(u"STRAY"), nullptr);

    // An object without a name sits in the last bucket.
    TacMetadataTable& unnamed = model.Add<TacMetadataTable>(u"SALES", u"dbo", u"");
    // Bucket 1023 is fixed here, so a change to the number of buckets has to be carried over to
    // this test.
    EXPECT_EQ(unnamed.NameBucket(), &hash.GetBucket(1023));
}

TEST(MetadataFieldsListTest, IndexOfNameReadsTheTextAsAName) {
    MetadataModel model;
    TacMetadataFieldsList fields(model.context);
    fields.AddField(); // a field whose name is not set yet
    fields.AddField().Name().AddName(u"TOTAL", false);
    TacMetadataField& qualified = fields.AddField();
    qualified.Name().AddName(u"S", false);
    qualified.Name().AddName(u"T", false);
    fields.AddField().Name().AddName(u"Mixed", true);

    struct Case {
        std::u16string text;
        int index;
    };
    // The indexes follow the order of adding: 0 is unnamed, 1 is TOTAL, 2 is S.T and 3 is the
    // quoted Mixed. Unquoted names match in any case, while the quoted one needs its exact
    // spelling. T alone does not find S.T, as the number of parts has to agree.
    for (const Case& c : std::vector<Case>{{u"total", 1},
                                           {u"T", -1},
                                           {u"s.t", 2},
                                           {u"\"Mixed\"", 3},
                                           {u"mixed", -1},
                                           // Text that reads as no name finds nothing, not the unnamed field.
                                           {u"a\"b", -1},
                                           {u"", -1}}) {
        // Copying unit by unit into a narrow string works because the texts here are plain ASCII.
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(fields.IndexOfName(c.text), c.index);
    }

    // Without a dialect, one-part names compare by their text in any case.
    model.context.SetSyntaxProvider(nullptr);
    EXPECT_EQ(fields.IndexOfName(u"total"), 1);
    EXPECT_EQ(fields.IndexOfName(u"MIXED"), 3);
    EXPECT_EQ(fields.IndexOfName(u"S.T"), -1);
}

TEST(MetadataFieldsListTest, AddsFieldsByNameTextAndRefusesTextThatIsNoName) {
    MetadataModel model;
    TacMetadataFieldsList fields(model.context);
    EXPECT_FALSE(fields.Loaded);
    TacMetadataField& added = fields.AddFieldByNameText(u"T.\"Amount\"");
    // Adding a field by its text is enough to mark the list as loaded.
    EXPECT_TRUE(fields.Loaded);
    EXPECT_EQ(added.Name().GetCount(), 2);
    EXPECT_EQ(fields.IndexOfName(u"t.\"Amount\""), 0);
    try {
        fields.AddFieldByNameText(u"a\"b");
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid object name");
    }
    // The refused text leaves no half-made field behind; the list still holds just the first one.
    EXPECT_EQ(fields.GetCount(), 1);

    // Clearing leaves the list marked as loaded, so loaded but empty differs from not yet loaded.
    // Assign carries the mark over even with no fields to copy.
    fields.Clear();
    EXPECT_TRUE(fields.Loaded);
    TacMetadataFieldsList copy(model.context);
    copy.Assign(fields);
    EXPECT_TRUE(copy.Loaded);
}

TEST(MetadataRelationsListTest, FindsARelationByChildAndFieldPairs) {
    MetadataModel model;
    TacBaseSQLContext& context = model.context;
    const TacMetadataRelationsList& relations = model.Find(u"CUSTOMERS")->GetRelations();
    const TacMetadataRelation& placedBy = relations.GetRelation(0);
    // Schema, name and database are given in other letter cases than usual and still match; the
    // result is the index of the relation.
    EXPECT_EQ(relations.FindRelation(placedBy.KeyFields(), *MakeIdentifier(context, u"DBO"),
                                     *MakeIdentifier(context, u"orders"), placedBy.ChildFields(),
                                     MakeName(context, {u"sales"}).get()),
              0);
    // The key fields stand in for the child fields here, so the pairs differ and the relation is
    // not found although the child is the right one.
    EXPECT_EQ(relations.FindRelation(placedBy.KeyFields(), placedBy.ChildSchema(), placedBy.ChildName(),
                                     placedBy.KeyFields(), &placedBy.ChildDatabase()),
              -1);
    // A null database is no wildcard: everything else matches, yet nothing is found.
    EXPECT_EQ(relations.FindRelation(placedBy.KeyFields(), placedBy.ChildSchema(), placedBy.ChildName(),
                                     placedBy.ChildFields(), nullptr),
              -1);
}

// A table kind of its own: it ranks as a table.
class TacMetadataTempTable : public TacMetadataTable {
public:
    using TacMetadataTable::TacMetadataTable;
    VELMAR_METADATA_CLASS(TacMetadataTempTable)
};

using TCompareObjects = int (*)(const TacMetadataObject&, const TacMetadataObject&);

// Whether the comparer is a strict weak order on the objects: irreflexive, antisymmetric in sign and with
// transitive incomparability, as std::sort needs.
::testing::AssertionResult IsStrictWeakOrder(TCompareObjects compare, const std::vector<TacMetadataObject*>& objects) {
    const auto less = [&](TacMetadataObject* a, TacMetadataObject* b) { return compare(*a, *b) < 0; };
    const auto equivalent = [&](TacMetadataObject* a, TacMetadataObject* b) { return !less(a, b) && !less(b, a); };
    for (TacMetadataObject* a : objects) {
        if (less(a, a)) return ::testing::AssertionFailure() << "an object is below itself";
        for (TacMetadataObject* b : objects) {
            // Only the signs are compared, since a comparer may return any positive or negative
            // number.
            if ((compare(*a, *b) > 0) != (compare(*b, *a) < 0))
                return ::testing::AssertionFailure() << "the comparison of two objects depends on their order";
            // Looking at every triple takes cubic time, which is fine for the handful of objects
            // in a model.
            for (TacMetadataObject* c : objects) {
                if (less(a, b) && less(b, c) && !less(a, c)) return ::testing::AssertionFailure() << "not transitive";
                // If a ties with b and b with c, a must tie with c as well. A comparer can be
                // transitive in its less-than and still break this, for instance when it skips a
                // criterion for some kinds only.
                if (equivalent(a, b) && equivalent(b, c) && !equivalent(a, c))
                    return ::testing::AssertionFailure() << "equivalence is not transitive";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(MetadataComparersTest, EveryComparerSortsAMixOfKindsAndEqualNames) {
    MetadataModel model;
    // Two of every kind, names that recur across kinds, schemas and databases, and a table kind of its own.
    model.Add<TacMetadataView>(u"SALES", u"dbo", u"CUSTOMERS");
    model.Add<TacMetadataProcedure>(u"SALES", u"dbo", u"customers");
    model.Add<TacMetadataProcedure>(u"ARCHIVE", u"", u"ORDERS");
    model.Add<TacMetadataTempTable>(u"SALES", u"dbo", u"ORDERS");
    // This has to stay the last object added, because the check of the two table kinds below takes
    // the container's last object for it.
    model.Add<TacMetadataTempTable>(u"SALES", u"dbo", u"CUSTOMERS");
    std::vector<TacMetadataObject*> objects;
    for (int i = 0; i < model.container.GetCount(); ++i) objects.push_back(&model.container.GetObject(i));

    for (TCompareObjects compare :
         {&CompareObjectKinds, &CompareObjectsByName, &CompareObjectsByTypeName, &CompareObjectsBySchemaTypeName}) {
        EXPECT_TRUE(IsStrictWeakOrder(compare, objects));
        // Each comparer sorts a fresh copy, so it starts from the container's order and not from
        // the result of the comparer before it.
        std::vector<TacMetadataObject*> sorted = objects;
        std::sort(sorted.begin(), sorted.end(),
                  [&](TacMetadataObject* a, TacMetadataObject* b) { return compare(*a, *b) < 0; });
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                                   [&](TacMetadataObject* a, TacMetadataObject* b) { return compare(*a, *b) < 0; }));
    }

    // Two table kinds rank alike whichever comes first.
    const TacMetadataObject& table = *model.Find(u"CUSTOMERS");
    const TacMetadataObject& tempTable = model.container.GetObject(model.container.GetCount() - 1);
    EXPECT_EQ(CompareObjectKinds(table, tempTable), 0);
    EXPECT_EQ(CompareObjectKinds(tempTable, table), 0);

    // By type and name: every table, then every view, procedure and synonym.
    std::sort(objects.begin(), objects.end(),
              [](TacMetadataObject* a, TacMetadataObject* b) { return CompareObjectsByTypeName(*a, *b) < 0; });
    std::vector<int> ranks;
    for (TacMetadataObject* object : objects) ranks.push_back(ObjectKindOrder(*object));
    EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end()));
    // Procedures rank after tables, so the ARCHIVE procedure added above cannot be in front; a
    // table of that database has to be there, ahead of the tables in SALES.
    EXPECT_EQ(objects.front()->Database().GetToken(0)->Text(), u"ARCHIVE");
}

TEST(MetadataComparersTest, QualifiedNamesSortByLinkThenPartCountThenParts) {
    MetadataModel model;
    TacBaseSQLContext& context = model.context;
    const auto withLink = [&](std::initializer_list<std::u16string> parts) {
        TastPtr<TSQLQualifiedName> name = MakeName(context, parts);
        name->DatabaseLink.Reset(MakeName(context, {u"REMOTE"}));
        return name;
    };
    // Each pair is chosen so that a later criterion would decide the other way. Z.Z comes before A
    // with a link because names without a link go first; Z comes before A.A because it has fewer
    // parts; a.Z comes before B.A because the first part decides, in any letter case.
    EXPECT_LT(CompareQualifiedNameTexts(*MakeName(context, {u"Z", u"Z"}), *withLink({u"A"})), 0);
    EXPECT_LT(CompareQualifiedNameTexts(*MakeName(context, {u"Z"}), *MakeName(context, {u"A", u"A"})), 0);
    EXPECT_LT(CompareQualifiedNameTexts(*MakeName(context, {u"a", u"Z"}), *MakeName(context, {u"B", u"A"})), 0);
    EXPECT_EQ(CompareQualifiedNameTexts(*MakeName(context, {u"ab"}), *MakeName(context, {u"AB"})), 0);
    // Two names without any parts compare as equal, so the comparer must not reach for a first
    // part.
    EXPECT_EQ(CompareQualifiedNameTexts(*NewNode<TSQLQualifiedName>(context), *NewNode<TSQLQualifiedName>(context)), 0);
}

TEST(UnquoteIdentifierTest, StripsQuotesAndReadsDoubledClosingQuotesAsOne) {
    struct Case {
        std::u16string text, opening, closing, result;
    };
    // In the third case the text ends in three quotes: the last one closes the identifier and the
    // two before it stand for one. A text without quotes, such as x, comes back unchanged, and a
    // bare pair of brackets gives an empty name.
    for (const Case& c : std::vector<Case>{{u"[a]]b]", u"[", u"]", u"a]b"},
                                           {u"x", u"[", u"]", u"x"},
                                           {u"\"say \"\"hi\"\"\"", u"\"", u"\"", u"say \"hi\""},
                                           {u"`a``b`", u"`", u"`", u"a`b"},
                                           {u"[]", u"[", u"]", u""}}) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(UnquoteIdentifier(c.text, c.opening, c.closing), c.result);
    }
}

} // namespace
} // namespace velmar::test
