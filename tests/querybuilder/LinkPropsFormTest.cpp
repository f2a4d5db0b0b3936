/*
 * Drives the link properties dialog on parsed queries and checks what it shows, what it writes
 * back and what it refuses. A test loads a query with one join under a chosen dialect, gives the
 * form a callback that plays the user, runs the form on that link and then looks at the captured
 * controls or at the builder's query text. Case structs feed the parameterized suites, and their
 * PrintTo overloads make failures readable. The fixture's builder is the shared state, so the
 * query must be loaded before the form runs.
 */
#include "JoinTreeFixture.h"
#include "ScriptedForm.h"

#include "querybuilder/LinkPropsForm.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace velmar::test {
namespace {

// Plain SQL-92 in everything but full outer joins, so a result that differs from the one under
// sql92 comes from that one answer.
class NoFullJoinProvider : public TacSQL92SyntaxProvider {
public:
    bool SupportsFullOuterJoin() const override { return false; }
};

// Cases name a dialect by value because the parameter tables are built outside any fixture, where
// the provider objects do not exist; ProviderFor turns the value into the fixture's own object.
enum class Dialect { SQL92, NoFullJoin, StarEqual, PlusOuterJoin };

class LinkPropsTest : public JoinTreeTest {
protected:
    NoFullJoinProvider noFullJoin;
    StarEqualProvider starEqual;
    PlusOuterJoinProvider plusOuterJoin;

    // The switch has no default, so a compiler can warn when a new dialect is left out.
    TacBaseSyntaxProvider& ProviderFor(Dialect dialect) {
        switch (dialect) {
        case Dialect::NoFullJoin: return noFullJoin;
        case Dialect::StarEqual: return starEqual;
        case Dialect::PlusOuterJoin: return plusOuterJoin;
        case Dialect::SQL92: break;
        }
        return sql92;
    }
    // The provider goes in before the text, so that the text is read under the dialect being
    // tested.
    void LoadUnder(Dialect dialect, const std::u16string& text) {
        builder.SetSyntaxProvider(&ProviderFor(dialect));
        Load(text);
    }
    // Runs the form on the query's only link and passes on its result: true when the input was
    // accepted, false when it was refused. A text that gives several links fails the size check,
    // since only the first would be edited.
    bool Run(ScriptedForm<TacLinkPropsForm>& form) {
        EXPECT_EQ(Links().size(), 1u);
        return form.Execute(*Links().at(0), builder.SQLContext());
    }
};

// What the dialog's controls show.
struct Controls {
    // A source with an alias shows as the alias followed by the name in brackets, "p (a)" for "a
    // p"; one without an alias shows its name alone.
    std::u16string Left;
    std::u16string Right;
    bool AllFromLeft;
    bool AllFromRight;
    // One flag stands for both boxes, because LinkLoading checks that they are enabled or disabled
    // together.
    bool Enabled;
    std::u16string Expression;

    bool operator==(const Controls&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages. The
// strings are converted because a narrow stream cannot print UTF-16 text.
void PrintTo(const Controls& c, std::ostream* out) {
    *out << "{" << Utf16ToUtf8(c.Left) << " " << c.AllFromLeft << ", " << Utf16ToUtf8(c.Right) << " " << c.AllFromRight
         << ", enabled " << c.Enabled << ", '" << Utf16ToUtf8(c.Expression) << "'}";
}

struct LoadCase {
    Dialect Under;
    const char16_t* Text;
    Controls Shown;
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << Utf16ToUtf8(c.Text); }

// WithParamInterface is added separately because the base fixture already brings in
// ::testing::Test; TestWithParam would bring in a second one.
class LinkLoading : public LinkPropsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LinkLoading, ShowsTheEndsTheirOuterFlagsAndTheExpression) {
    LoadUnder(GetParam().Under, GetParam().Text);
    ScriptedForm<TacLinkPropsForm> form;
    Controls shown{};
    // The controls are copied out while the form is open, and nothing is edited, so confirming has
    // to be a round trip.
    form.Enter = [&](TacLinkPropsForm& f) {
        EXPECT_EQ(f.cbAllFromLeftEnabled, f.cbAllFromRightEnabled);
        shown = {f.eLeftObj, f.eRightObj, f.cbAllFromLeft, f.cbAllFromRight, f.cbAllFromLeftEnabled, f.eExpression};
    };
    // Taken from the builder after loading, not from the case's text, because the builder writes
    // SQL in its own layout and the two would differ.
    const std::u16string before = builder.QueryText();
    EXPECT_TRUE(Run(form));
    EXPECT_EQ(shown, GetParam().Shown);
    // Confirming what was loaded changes nothing.
    EXPECT_EQ(builder.QueryText(), before);
}

// The last three cases separate dialect from operator: StarEqual enables the boxes for "=" but not
// for "<", while PlusOuterJoin enables them for "<" too. Joins written in the From clause have
// them enabled under SQL92.
INSTANTIATE_TEST_SUITE_P(
    Texts, LinkLoading,
    ::testing::Values(LoadCase{Dialect::SQL92,
                               u"SELECT a.x FROM a LEFT OUTER JOIN b ON a.id = b.a_id",
                               {u"a", u"b", true, false, true, u"a.id = b.a_id"}},
                      LoadCase{Dialect::SQL92,
                               u"SELECT a.x FROM a p FULL OUTER JOIN b q ON (p.id = q.a_id)",
                               {u"p (a)", u"q (b)", true, true, true, u"(p.id = q.a_id)"}},
                      // A WHERE join can be made outer only where the dialect writes outer joins in WHERE.
                      LoadCase{Dialect::SQL92,
                               u"SELECT a.x FROM a, b WHERE a.id = b.a_id",
                               {u"a", u"b", false, false, false, u"a.id = b.a_id"}},
                      LoadCase{Dialect::StarEqual,
                               u"SELECT a.x FROM a, b WHERE a.id = b.a_id",
                               {u"a", u"b", false, false, true, u"a.id = b.a_id"}},
                      LoadCase{Dialect::StarEqual,
                               u"SELECT a.x FROM a, b WHERE a.id < b.a_id",
                               {u"a", u"b", false, false, false, u"a.id < b.a_id"}},
                      LoadCase{Dialect::PlusOuterJoin,
                               u"SELECT a.x FROM a, b WHERE a.id < b.a_id",
                               {u"a", u"b", false, false, true, u"a.id < b.a_id"}}));

struct SaveCase {
    Dialect Under;
    const char16_t* Text;
    bool AllFromLeft;
    bool AllFromRight;
    const char16_t* Expression; // null keeps the loaded one
    // The whole text in the builder's own layout: keywords as "Select" and "From", and "Left Join"
    // without the word Outer.
    const char16_t* Built;
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << Utf16ToUtf8(c.Text) << " -> " << Utf16ToUtf8(c.Built); }

class LinkSaving : public LinkPropsTest, public ::testing::WithParamInterface<SaveCase> {};

// The two boxes together pick the join kind: left alone gives Left, right alone Right, both Full
// and neither Inner. The kind the query was loaded with does not matter, as the Left Join that
// becomes Inner shows.
TEST_P(LinkSaving, WritesTheJoinKindAndTheExpressionIntoTheQuery) {
    LoadUnder(GetParam().Under, GetParam().Text);
    ScriptedForm<TacLinkPropsForm> form;
    form.Enter = [&](TacLinkPropsForm& f) {
        f.cbAllFromLeft = GetParam().AllFromLeft;
        f.cbAllFromRight = GetParam().AllFromRight;
        if (GetParam().Expression != nullptr) f.eExpression = GetParam().Expression;
    };
    EXPECT_TRUE(Run(form));
    EXPECT_TRUE(form.Shown.empty());
    EXPECT_EQ(builder.QueryText(), GetParam().Built);
}

// Under StarEqual the outer join goes into the operator, so "a.id = b.a_id" with the left box
// ticked becomes "a.id *= b.a_id" and the From list stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Texts, LinkSaving,
    ::testing::Values(SaveCase{Dialect::SQL92, u"SELECT a.x FROM a INNER JOIN b ON a.id = b.a_id", true, false, nullptr,
                               u"Select a.x From a Left Join b On a.id = b.a_id"},
                      SaveCase{Dialect::SQL92, u"SELECT a.x FROM a INNER JOIN b ON a.id = b.a_id", false, true, nullptr,
                               u"Select a.x From a Right Join b On a.id = b.a_id"},
                      SaveCase{Dialect::SQL92, u"SELECT a.x FROM a LEFT JOIN b ON a.id = b.a_id", true, true, nullptr,
                               u"Select a.x From a Full Join b On a.id = b.a_id"},
                      SaveCase{Dialect::SQL92, u"SELECT a.x FROM a LEFT JOIN b ON a.id = b.a_id", false, false,
                               u"a.id = b.a_id AND a.k = 1",
                               u"Select a.x From a Inner Join b On a.id = b.a_id And a.k = 1"},
                      SaveCase{Dialect::StarEqual, u"SELECT a.x FROM a, b WHERE a.id = b.a_id", true, false, nullptr,
                               u"Select a.x From a, b Where a.id *= b.a_id"},
                      SaveCase{Dialect::SQL92, u"SELECT a.x FROM a, b WHERE a.id = b.a_id", false, false, u"a.k = b.k",
                               u"Select a.x From a, b Where a.k = b.k"}));

TEST_F(LinkPropsTest, AnExpressionFieldPairTurnsIntoALinkWithoutOneWhenItBecomesMoreThanAComparison) {
    LoadUnder(Dialect::SQL92, u"SELECT a.x FROM a INNER JOIN b ON a.id = b.a_id");
    ASSERT_TRUE(Links().at(0)->IsFieldPair());
    ScriptedForm<TacLinkPropsForm> form;
    form.Enter = [](TacLinkPropsForm& f) { f.eExpression = u"a.id = b.a_id AND a.z = 1"; };
    EXPECT_TRUE(Run(form));
    // The link is fetched again after the run, so the test holds whether the form changes the link
    // in place or replaces it. Its two ends must still be the same datasource objects, which is
    // why addresses are compared.
    EXPECT_FALSE(Links().at(0)->IsFieldPair());
    EXPECT_EQ(Links().at(0)->LeftDatasource(), &Datasource(u"a"));
    EXPECT_EQ(Links().at(0)->RightDatasource(), &Datasource(u"b"));
}

struct RefusedCase {
    const char16_t* Expression;
    const char* Message;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << Utf16ToUtf8(c.Expression); }

class LinkRefusing : public LinkPropsTest, public ::testing::WithParamInterface<RefusedCase> {};

// A valid change, the ticked left box, is sent along with the bad expression. The text must stay
// an inner join, which shows that the input is taken as a whole or not at all.
TEST_P(LinkRefusing, AnExpressionThatDoesNotParseIsShownAndChangesNothing) {
    LoadUnder(Dialect::SQL92, u"SELECT a.x FROM a INNER JOIN b ON a.id = b.a_id");
    const std::u16string before = builder.QueryText();
    ScriptedForm<TacLinkPropsForm> form;
    form.Enter = [](TacLinkPropsForm& f) {
        f.cbAllFromLeft = true;
        f.eExpression = GetParam().Expression;
    };
    EXPECT_FALSE(Run(form));
    EXPECT_EQ(form.Shown, std::vector<std::string>{GetParam().Message});
    EXPECT_EQ(builder.QueryText(), before);
    // The text comparison would miss a change that was made and then undone; the count of update
    // notifications would not.
    EXPECT_EQ(updates.Count, 0);
}

// The message quotes the input exactly as typed. "100%" checks that a percent sign passes through
// the message unchanged and is not taken for a format specifier.
INSTANTIATE_TEST_SUITE_P(Texts, LinkRefusing,
                         ::testing::Values(RefusedCase{u"a.id = = b.a_id",
                                                       "\"a.id = = b.a_id\" is not valid expression"},
                                           RefusedCase{u"", "\"\" is not valid expression"},
                                           RefusedCase{u"100%", "\"100%\" is not valid expression"}));

struct ClickCase {
    Dialect Under;
    const char16_t* Text;
    bool Left; // the box ticked: left, else right
    bool OtherStays;
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << Utf16ToUtf8(c.Text) << (c.Left ? " left" : " right"); }

class LinkTicking : public LinkPropsTest, public ::testing::WithParamInterface<ClickCase> {};

// Both boxes are set first and then the click handler of one is called, as if that one had just
// been ticked. If the dialect can write a full join the other box keeps its tick; otherwise the
// handler clears it.
TEST_P(LinkTicking, TheBoxesExcludeEachOtherUnlessAFullOuterJoinCanBeWritten) {
    LoadUnder(GetParam().Under, GetParam().Text);
    ScriptedForm<TacLinkPropsForm> form;
    bool otherAfter = false;
    form.Enter = [&](TacLinkPropsForm& f) {
        f.cbAllFromLeft = f.cbAllFromRight = true;
        if (GetParam().Left) {
            f.cbAllFromLeftClick();
            otherAfter = f.cbAllFromRight;
        } else {
            f.cbAllFromRightClick();
            otherAfter = f.cbAllFromLeft;
        }
    };
    // The result is not checked, because this test is only about the boxes at the moment of the
    // click.
    Run(form);
    EXPECT_EQ(otherAfter, GetParam().OtherStays);
}

INSTANTIATE_TEST_SUITE_P(
    Dialects, LinkTicking,
    ::testing::Values(ClickCase{Dialect::SQL92, u"SELECT a.x FROM a INNER JOIN b ON a.id = b.a_id", true, true},
                      ClickCase{Dialect::SQL92, u"SELECT a.x FROM a INNER JOIN b ON a.id = b.a_id", false, true},
                      ClickCase{Dialect::NoFullJoin, u"SELECT a.x FROM a INNER JOIN b ON a.id = b.a_id", true, false},
                      ClickCase{Dialect::NoFullJoin, u"SELECT a.x FROM a INNER JOIN b ON a.id = b.a_id", false, false},
                      ClickCase{Dialect::PlusOuterJoin, u"SELECT a.x FROM a, b WHERE a.id = b.a_id", true, false}));

} // namespace
} // namespace velmar::test
