/*
 * Checks what the base syntax provider does without a dialect: it finds the extender registered
 * for a node class, writes the queries that probe for fields, names the pictures of set operators,
 * copies settings and refuses to make a scanner. The extender tests build a small chain of class
 * descriptors linked by parent pointers and compare the results by address. Each case registers
 * into a provider of its own, so nothing carries over from one to the next.
 */
#include "sql/SyntaxProvider.h"
#include "sql/engine/BaseParser.h"
#include "support/RaisedBy.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmar::test {
namespace {

// The second value points to the parent: kGreatGrandchild leads through kGrandchild and kChild to
// kNode. kOther and the two extenders stand outside that chain.
const TastNodeClass kNode{"TastNode", nullptr, nullptr};
const TastNodeClass kChild{"TastChild", &kNode, nullptr};
const TastNodeClass kGrandchild{"TastGrandchild", &kChild, nullptr};
const TastNodeClass kGreatGrandchild{"TastGreatGrandchild", &kGrandchild, nullptr};
const TastNodeClass kOther{"TastOther", nullptr, nullptr};
const TastNodeClass kExtenderA{"ExtenderA", nullptr, nullptr};
const TastNodeClass kExtenderB{"ExtenderB", nullptr, nullptr};

struct Registration {
    const TastNodeClass* Node;
    const TastNodeClass* Extender;
};

struct ExtenderCase {
    const char* Name;
    std::vector<Registration> Registered;
    const TastNodeClass* Asked;
    // When false, only an entry for the asked class itself counts and its ancestors are ignored.
    bool Inherited;
    const TastNodeClass* Expected;
};

// The distance to the asked class decides, not the order of registration. For kGrandchild, kChild
// is one step up and kNode two, so kExtenderB wins whichever was registered first. For
// kGreatGrandchild, the entry of kGrandchild is one step away and that of kNode three.
const ExtenderCase kExtenderCases[] = {
    {"empty registry", {}, &kChild, true, nullptr},
    {"exact entry", {{&kNode, &kExtenderA}, {&kChild, &kExtenderB}}, &kChild, false, &kExtenderB},
    {"parent beats grandparent", {{&kNode, &kExtenderA}, {&kChild, &kExtenderB}}, &kGrandchild, true, &kExtenderB},
    {"parent beats grandparent registered later",
     {{&kChild, &kExtenderB}, {&kNode, &kExtenderA}},
     &kGrandchild,
     true,
     &kExtenderB},
    {"nearest of ancestors registered in any order",
     {{&kNode, &kExtenderA}, {&kGrandchild, &kExtenderB}},
     &kGreatGrandchild,
     true,
     &kExtenderB},
    {"ancestors only when inherited", {{&kNode, &kExtenderA}, {&kChild, &kExtenderB}}, &kGrandchild, false, nullptr},
    {"unrelated class", {{&kNode, &kExtenderA}}, &kOther, true, nullptr},
};

TEST(SyntaxProviderTest, ExtenderOfTheNearestRegisteredClass) {
    for (const ExtenderCase& c : kExtenderCases) {
        SCOPED_TRACE(c.Name);
        TacBaseSyntaxProvider provider;
        for (const Registration& r : c.Registered) provider.RegisterExtender(*r.Node, *r.Extender);
        EXPECT_EQ(provider.FindExtenderClass(*c.Asked, c.Inherited), c.Expected);
    }
}

TEST(SyntaxProviderTest, AClassTakesOneExtender) {
    TacBaseSyntaxProvider provider;
    provider.RegisterExtender(kChild, kExtenderA);
    // The second registration is refused with an error instead of replacing the first, which the
    // last check finds still in place. The limit is per class: a descendant may have its own
    // extender.
    EXPECT_EQ(ErrorOf([&] { provider.RegisterExtender(kChild, kExtenderB); }),
              "Extender for \"TastChild\" already registered!");
    EXPECT_NO_THROW(provider.RegisterExtender(kGrandchild, kExtenderB));
    EXPECT_EQ(provider.FindExtenderClass(kChild, false), &kExtenderA);
}

TEST(SyntaxProviderTest, FieldProbes) {
    TacBaseSyntaxProvider provider;
    // The condition 0<>0 is false for every row, so the query yields the columns and no data. An
    // empty field list becomes "*", and a procedure gets its arguments in parentheses after its
    // name.
    EXPECT_EQ(provider.GetTableFieldsProbeSQL(u"", u"s.t"), u"select * from s.t a where 0<>0");
    EXPECT_EQ(provider.GetViewFieldsProbeSQL(u"a, b", u"v"), u"select a, b from v a where 0<>0");
    EXPECT_EQ(provider.GetProcedureFieldsProbeSQL(u"", u"p", u"1, 2"), u"select * from p(1, 2) a where 0<>0");
}

TEST(SyntaxProviderTest, SetOperatorPictures) {
    // Case does not matter and MINUS shares the picture of EXCEPT, but blanks are not folded: two
    // blanks in "UNION  ALL" match nothing and give an empty name.
    EXPECT_EQ(TacBaseSyntaxProvider::GetSetOperatorBitmap(u"Union All"), "ACQB_UNIONALL");
    EXPECT_EQ(TacBaseSyntaxProvider::GetSetOperatorBitmap(u"minus"), "ACQB_EXCEPT");
    EXPECT_EQ(TacBaseSyntaxProvider::GetSetOperatorBitmap(u"intersect all"), "ACQB_INTERSECTALL");
    EXPECT_EQ(TacBaseSyntaxProvider::GetSetOperatorBitmap(u"UNION  ALL"), "");
}

TEST(SyntaxProviderTest, AssignTakesTheSettingsAndNotifiesOnce) {
    TacBaseSyntaxProvider source;
    source.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveLowerCase);
    source.SetDenyIntoClause(true);
    source.SetDetectServerVersion(false);

    int changes = 0;
    TacBaseSyntaxProvider target;
    target.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });
    target.Assign(source);
    // Several settings are taken over, yet the handler runs once for the whole assignment.
    // Assigning the same source again alters nothing, so the count stays at 1.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(target.GetIdentCaseSens(), TacIdentCaseSensitivity::icsSensitiveLowerCase);
    EXPECT_TRUE(target.DenyIntoClause());
    EXPECT_FALSE(target.DetectServerVersion());
    // Not set anywhere in this test; it is expected to hold once detection of the server version
    // is off.
    EXPECT_TRUE(target.StoresServerVersion());
    target.Assign(source);
    EXPECT_EQ(changes, 1);
}

TEST(SyntaxProviderTest, ABaseProviderCannotParse) {
    TacBaseSyntaxProvider provider;
    EXPECT_THROW(provider.CreateScanner(), EInvalidOperation);
}

} // namespace
} // namespace velmar::test
