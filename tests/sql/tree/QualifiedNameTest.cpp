/*
 * Checks how a qualified name stores, edits, writes and compares its parts. The tests build short
 * names through the fixture and then change them, write them as text or compare them, so the
 * expected strings fix the order of the parts and the place of the database link.
 */
#include "sql/tree/QualifiedName.h"

#include "DialectProvider.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"

#include <gtest/gtest.h>

namespace velmar {
namespace {

class QualifiedNameTest : public ::testing::Test {
protected:
    // Declared before the context, which is given its address, so that it is destroyed after the
    // context.
    test::DialectProvider provider;
    TacBaseSQLContext context;

    void SetUp() override { context.SetSyntaxProvider(&provider); }

    // A name from its parts as written, leftmost first.
    TastPtr<TSQLQualifiedName> Name(std::initializer_list<const char16_t*> parts) {
        TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(context);
        for (const char16_t* part : parts) name->AddPartText(part);
        return name;
    }
};

TEST_F(QualifiedNameTest, PartsAreHeldRightToLeft) {
    TastPtr<TSQLQualifiedName> name = Name({u"s", u"t"});
    EXPECT_EQ(name->GetToken(0)->Text(), u"t");
    name->AddQualifier(TastTokenIdentifier::CreateFromSQL(context, u"db"));
    EXPECT_EQ(Utf16ToUtf8(name->GetNameStr()), "db.s.t");
    // Taking off t leaves db.s, and dropping the outermost part then leaves s.
    TastPtr<TastToken> last = name->ExtractLastPart();
    EXPECT_EQ(last->Text(), u"t");
    name->DeleteOutermostPart();
    EXPECT_EQ(Utf16ToUtf8(name->GetNameStr()), "s");

    TastPtr<TSQLQualifiedName> db = Name({u"db"});
    db->AppendParts(*Name({u"s", u"t"}));
    EXPECT_EQ(Utf16ToUtf8(db->GetNameStr()), "db.s.t");
    // A name appended to itself must add only the parts it had at the start, so three parts become
    // six.
    db->AppendParts(*db);
    EXPECT_EQ(Utf16ToUtf8(db->GetPartsText()), "db.s.t.db.s.t");
}

TEST_F(QualifiedNameTest, TheDatabaseLinkFollowsTheParts) {
    TastPtr<TSQLQualifiedName> name = Name({u"a", u"\"B c\""});
    name->DatabaseLink.Reset(Name({u"lnk"}));
    EXPECT_EQ(Utf16ToUtf8(name->GetNameStr()), "a.\"B c\"@lnk");
    EXPECT_EQ(Utf16ToUtf8(name->GetNameStrNotQuoted()), "a.B c@lnk");
    EXPECT_EQ(Utf16ToUtf8(name->GetPartsText()), "a.\"B c\"");
    std::vector<TastToken*> parts;
    // GetParts lists the link first and its tokens give their text without quotes, while the
    // written name puts the link last.
    name->GetParts(parts);
    std::string texts;
    for (const TastToken* part : parts) texts += Utf16ToUtf8(part->Text()) + ";";
    EXPECT_EQ(texts, "lnk;a;B c;");
    TastPtr<TSQLQualifiedName> copy = name->Clone(context);
    EXPECT_TRUE(copy->SameName(*name));
    copy->DatabaseLink.Reset();
    EXPECT_FALSE(copy->SameName(*name));
    name->Clear();
    EXPECT_TRUE(name->IsEmpty());
}

TEST_F(QualifiedNameTest, StartsWithComparesFromTheLeft) {
    EXPECT_TRUE(Name({u"a", u"b", u"c"})->StartsWith(*Name({u"a", u"b"})));
    EXPECT_TRUE(Name({u"a", u"b"})->StartsWith(*Name({u"A", u"B"})));
    EXPECT_FALSE(Name({u"a", u"b"})->StartsWith(*Name({u"a", u"b", u"c"})));
    EXPECT_FALSE(Name({u"a", u"b"})->StartsWith(*Name({u"b"})));
    // An unquoted a counts as A here, so it differs from a quoted "a", while A matches a quoted
    // "A".
    EXPECT_FALSE(Name({u"a"})->StartsWith(*Name({u"\"a\""})));
    EXPECT_TRUE(Name({u"A"})->StartsWith(*Name({u"\"A\""})));
}

} // namespace
} // namespace velmar
