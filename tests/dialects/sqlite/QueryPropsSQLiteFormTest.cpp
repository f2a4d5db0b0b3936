/*
 * Checks the SQLite query properties form in both directions: how a parsed query appears in its
 * controls, and how entered values are written back or refused. A test loads a text into the
 * builder and calls Run, which executes the form on one SELECT of the union. During Execute the
 * hook set up by UserForm first copies the loaded controls and then puts in the scripted ones. The
 * test then compares the recorded controls, the messages shown and the query text built from the
 * tree. The SQLite provider has to be set before the text is loaded.
 */
#include "querybuilder/ModelFixture.h"
#include "querybuilder/ScriptedForm.h"

#include "dialects/sqlite/QueryPropsSQLiteForm.h"
#include "dialects/sqlite/SQLiteSyntaxProvider.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

using TSelectType = TacQueryPropsSQLiteForm::TSelectType;

// What the dialog's controls show.
struct Controls {
    TSelectType SelectType;
    bool Limit;
    // Held as text, as in the form, so that entries that are not numbers, such as "abc" or an
    // empty field, can be scripted.
    std::string LimitText;
    bool Offset;
    std::string OffsetText;

    // Compares all five members, so the text beside an unticked box has to match as well.
    bool operator==(const Controls&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Controls.
void PrintTo(const Controls& c, std::ostream* out) {
    *out << "{mode " << static_cast<int>(c.SelectType) << ", limit " << c.Limit << " '" << c.LimitText << "', offset "
         << c.Offset << " '" << c.OffsetText << "'}";
}

// The user's part: records what the dialog loaded, enters the given controls (or keeps the loaded ones) and
// presses OK.
class UserForm : public ScriptedForm<TacQueryPropsSQLiteForm> {
public:
    // Empty means that OK is pressed on the loaded values.
    std::optional<Controls> Entered;
    Controls Loaded{};

    UserForm() {
        // The hook captures this object's address, so a copied form would still read and write the
        // original; the tests use it as a local passed by reference.
        Enter = [this](TacQueryPropsSQLiteForm& f) {
            // Must come before the assignments below, or it would record the entered values
            // instead of the loaded ones.
            Loaded = {f.SelectType, f.cbLimit, f.eLimit, f.cbOffset, f.eOffset};
            if (!Entered) return;
            f.SelectType = Entered->SelectType;
            f.cbLimit = Entered->Limit;
            f.eLimit = Entered->LimitText;
            f.cbOffset = Entered->Offset;
            f.eOffset = Entered->OffsetText;
        };
    }
};

class SQLiteQueryProps : public BuilderTest {
protected:
    TacSQLiteSyntaxProvider provider;

    // Runs before the test body, so Load already works with the SQLite provider.
    void SetUp() override { builder.SetSyntaxProvider(&provider); }

    TacUnionSubQuery& Block(int index = 0) {
        // A cast of a reference throws std::bad_cast if the part is of another type, which fails
        // the test at once. Index 0 is the first SELECT.
        return dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(index));
    }
    bool Run(UserForm& form, int block = 0) { return form.Execute(Block(block), builder.SQLContext()); }
};

struct LoadCase {
    const char16_t* Text;
    Controls Shown;
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << Utf16ToUtf8(c.Text); }

class Loading : public SQLiteQueryProps, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(Loading, ShowsTheSelectModeAndTheContainingLimit) {
    Load(GetParam().Text);
    UserForm form;
    Run(form);
    EXPECT_EQ(form.Loaded, GetParam().Shown);
}

// In "LIMIT 20, 10" the offset comes first, so the limit is 10. The texts of unticked fields are
// pinned too: without a LIMIT both show "0", while a LIMIT without an offset leaves the offset
// text empty.
INSTANTIATE_TEST_SUITE_P(
    Texts, Loading,
    ::testing::Values(LoadCase{u"SELECT a FROM t", {TSelectType::rbNone, false, "0", false, "0"}},
                      LoadCase{u"SELECT DISTINCT a FROM t LIMIT 5", {TSelectType::rbDistinct, true, "5", false, ""}},
                      LoadCase{u"SELECT ALL a FROM t LIMIT 20, 10", {TSelectType::rbAll, true, "10", true, "20"}},
                      LoadCase{u"SELECT a FROM t LIMIT 10 OFFSET 20", {TSelectType::rbNone, true, "10", true, "20"}}));

struct SaveCase {
    const char16_t* Text;
    std::optional<Controls> Entered;
    const char16_t* Built;
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << Utf16ToUtf8(c.Text) << " -> " << Utf16ToUtf8(c.Built); }

class Saving : public SQLiteQueryProps, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(Saving, WritesTheControlsIntoTheQuery) {
    Load(GetParam().Text);
    UserForm form;
    form.Entered = GetParam().Entered;
    EXPECT_TRUE(Run(form));
    // No message may appear on a successful OK.
    EXPECT_TRUE(form.Shown.empty());
    EXPECT_EQ(builder.QueryText(), GetParam().Built);
}

// The tick boxes decide what is written, not the texts. Unticking the limit drops the offset even
// though that is still ticked, as the second row shows, and a ticked zero is written out as Limit
// 0 Offset 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, Saving,
    ::testing::Values(
        // The offset-first form is written back in the LIMIT ... OFFSET form.
        SaveCase{u"SELECT a FROM t LIMIT 20, 10", std::nullopt, u"Select a From t Limit 10 Offset 20"},
        SaveCase{u"SELECT a FROM t LIMIT 10 OFFSET 20", Controls{TSelectType::rbNone, false, "10", true, "20"},
                 u"Select a From t"},
        SaveCase{u"SELECT a FROM t LIMIT 10 OFFSET 20", Controls{TSelectType::rbNone, true, "10", false, "20"},
                 u"Select a From t Limit 10"},
        // An offset that is not ticked is neither checked nor saved.
        SaveCase{u"SELECT a FROM t", Controls{TSelectType::rbNone, true, "7", false, "abc"},
                 u"Select a From t Limit 7"},
        SaveCase{u"SELECT a FROM t LIMIT 5", Controls{TSelectType::rbDistinct, true, "0", true, "0"},
                 u"Select Distinct a From t Limit 0 Offset 0"},
        SaveCase{u"SELECT DISTINCT a FROM t", Controls{TSelectType::rbAll, false, "", false, ""},
                 u"Select All a From t"},
        SaveCase{u"SELECT ALL a FROM t LIMIT 3", Controls{TSelectType::rbNone, true, "4", false, ""},
                 u"Select a From t Limit 4"}));

struct RefusedCase {
    Controls Entered;
    const char* Message;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.Message; }

class Refusing : public SQLiteQueryProps, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refusing, ShowsTheErrorAndLeavesTheQueryAsItWas) {
    // Spelled just as the builder writes queries, so the same string serves as input and as the
    // expected unchanged output.
    const std::u16string text = u"Select Distinct a From t Limit 10 Offset 20";
    Load(text);
    UserForm form;
    form.Entered = GetParam().Entered;
    EXPECT_FALSE(Run(form));
    EXPECT_EQ(form.Shown, std::vector<std::string>{GetParam().Message});
    EXPECT_EQ(builder.QueryText(), text);
}

// 2147483648 is one more than a signed 32-bit integer holds. The rows with limit 5 have a good
// limit and a bad offset, and all rows choose rbNone against the loaded Distinct, so a partial
// save would show in the query text.
INSTANTIATE_TEST_SUITE_P(
    Entries, Refusing,
    ::testing::Values(RefusedCase{{TSelectType::rbNone, true, "", false, "0"}, "'' is not a valid integer value"},
                      RefusedCase{{TSelectType::rbNone, true, "2147483648", false, "0"},
                                  "'2147483648' is not a valid integer value"},
                      RefusedCase{{TSelectType::rbNone, true, "5", true, "abc"}, "'abc' is not a valid integer value"},
                      RefusedCase{{TSelectType::rbNone, true, "-1", true, "0"}, "LIMIT must not be negative"},
                      RefusedCase{{TSelectType::rbNone, true, "5", true, "-20"}, "OFFSET must not be negative"}));

// Block 1 is the second SELECT. Its own mode loads as rbNone and Distinct is added there alone,
// while the limit is read from the end of the union and replaced there, 5 by 6.
TEST_F(SQLiteQueryProps, TheLimitBelongsToTheWholeUnionWhicheverPartIsEdited) {
    Load(u"SELECT a FROM t UNION SELECT b FROM u LIMIT 5");
    UserForm form;
    form.Entered = Controls{TSelectType::rbDistinct, true, "6", false, ""};
    EXPECT_TRUE(Run(form, 1));
    EXPECT_EQ(form.Loaded, (Controls{TSelectType::rbNone, true, "5", false, ""}));
    EXPECT_EQ(builder.QueryText(), u"Select a From t Union Select Distinct b From u Limit 6");
}

TEST_F(SQLiteQueryProps, AnotherDialectsSelectModeLoadsAsDefaultAndIsRemovedOnOk) {
    Load(u"SELECT DISTINCT a FROM t");
    // Swaps the parsed Distinct for a DistinctRow node directly in the tree. The form has no
    // choice for it and loads rbNone, and pressing OK on that removes the mode.
    Block().SelectExpression()->SelectMode.Reset(NewNode<TSQLSubQuerySelectModeDistinctRow>(builder.SQLContext()));
    UserForm form;
    EXPECT_TRUE(Run(form));
    EXPECT_EQ(form.Loaded.SelectType, TSelectType::rbNone);
    EXPECT_EQ(builder.QueryText(), u"Select a From t");
}

} // namespace
} // namespace velmar::test
