/*
 * Tests the form that edits DISTINCT, FIRST and SKIP of a Firebird query: what it loads into its
 * controls, what it writes back, and what it refuses. Each test loads a query, gives a scripted
 * User form its entries and runs it; Load has to come before Run.
 */
#include "dialects/FirstSkipForms.h"

#include "dialects/firebird/FirebirdSyntaxProvider.h"
#include "dialects/firebird/QueryPropsFbForm.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

using Mode = TFirstSkipSelectType;
using FbProps = FirstSkipProps<TacQueryPropsFbForm, TacFirebirdSyntaxProvider>;

TEST_F(FbProps, LoadsTheClauseOfTheFirebirdExtender) {
    Load(u"SELECT FIRST 5 SKIP 10 DISTINCT a FROM t");
    User form;
    Run(form);
    // The controls are listed as mode, FIRST switch and value, then SKIP switch and value.
    EXPECT_EQ(form.Loaded, (FirstSkipControls{Mode::rbDistinct, true, u"5", true, u"10"}));
}

class Saving : public FbProps, public ::testing::WithParamInterface<FirstSkipSaveCase> {};

TEST_P(Saving, WritesTheControlsIntoTheQuery) {
    Load(GetParam().Text);
    User form;
    form.Entered = GetParam().Entered;
    EXPECT_TRUE(Run(form));
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(form.Shown.empty()) << form.Shown.front();
    EXPECT_EQ(Utf16ToUtf8(builder.QueryText()), Utf16ToUtf8(GetParam().Built));
}

// In the second row FIRST is off while SKIP is still on with 10, and the built query has neither:
// SKIP is written only together with FIRST. Plain numbers and "?" go in without brackets.
INSTANTIATE_TEST_SUITE_P(
    Values, Saving,
    ::testing::Values(FirstSkipSaveCase{u"SELECT a FROM t",
                                        FirstSkipControls{Mode::rbDistinct, true, u"10", true, u"?"},
                                        u"Select First 10 Skip ? Distinct a From t"},
                      FirstSkipSaveCase{u"SELECT FIRST 5 SKIP 10 a FROM t",
                                        FirstSkipControls{Mode::rbNone, false, u"5", true, u"10"}, u"Select a From t"},
                      // Firebird reads function calls in FIRST; they go in brackets like every other expression.
                      FirstSkipSaveCase{u"SELECT a FROM t",
                                        FirstSkipControls{Mode::rbNone, true, u"char_length(x)", false, u""},
                                        u"Select First (Char_Length(x)) a From t"},
                      FirstSkipSaveCase{u"SELECT a FROM t", FirstSkipControls{Mode::rbNone, true, u"3 + 2", false, u""},
                                        u"Select First (3 + 2) a From t"}));

class Refusing : public FbProps, public ::testing::WithParamInterface<FirstSkipRefusedCase> {};

TEST_P(Refusing, ShowsTheErrorAndLeavesTheQueryAsItWas) {
    // Already in the builder's own spelling, so the text can be compared unchanged after the
    // refusal.
    const std::u16string text = u"Select First 5 Skip 10 a From t";
    Load(text);
    User form;
    form.Entered = GetParam().Entered;
    EXPECT_FALSE(Run(form));
    EXPECT_EQ(form.Shown, std::vector<std::string>{GetParam().Message});
    EXPECT_EQ(builder.QueryText(), text);
}

// The first row also switches SKIP off, yet Skip 10 must survive: one bad value keeps the other
// controls from being applied too.
INSTANTIATE_TEST_SUITE_P(Values, Refusing,
                         ::testing::Values(FirstSkipRefusedCase{{Mode::rbNone, true, u"x y", false, u"0"},
                                                                "FIRST must be an unsigned integer or an expression"},
                                           FirstSkipRefusedCase{{Mode::rbNone, true, u"5", true, u"-3"},
                                                                "SKIP must not be negative"}));

} // namespace
} // namespace velmar::test
