#include "querybuilder/ModelFixture.h"
#include "querybuilder/ScriptedForm.h"

#include "dialects/access/AccessExtenders.h"
#include "dialects/access/AccessSyntaxProvider.h"
#include "dialects/access/QueryPropsAccessForm.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Unicode.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQueryTopPart.h"
#include "sql/tree/Token.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

using access::TacQueryPropsAccessForm;
using TSelectType = TacQueryPropsAccessForm::TSelectType;
using enum TSelectType;

// What the dialog's controls show.
struct Controls {
    TSelectType SelectType = rbNone;
    bool Top = false;
    std::u16string TopText = u"0";
    bool Percent = false;
    bool Into = false;
    std::u16string IntoText;

    bool operator==(const Controls&) const = default;
};

Controls Mode(TSelectType mode) {
    Controls c;
    c.SelectType = mode;
    return c;
}
Controls Top(std::u16string text, bool percent = false, TSelectType mode = rbNone) {
    Controls c = Mode(mode);
    c.Top = true;
    c.TopText = std::move(text);
    c.Percent = percent;
    return c;
}
Controls WithInto(Controls c, std::u16string text) {
    c.Into = true;
    c.IntoText = std::move(text);
    return c;
}
Controls Into(std::u16string text) { return WithInto(Controls{}, std::move(text)); }
// Texts in the entries whose boxes are not ticked.
Controls Unticked(std::u16string topText, std::u16string intoText) {
    Controls c;
    c.TopText = std::move(topText);
    c.IntoText = std::move(intoText);
    return c;
}

void PrintTo(const Controls& c, std::ostream* out) {
    *out << "{mode " << static_cast<int>(c.SelectType) << ", top " << c.Top << " '" << Utf16ToUtf8(c.TopText)
         << "' percent " << c.Percent << ", into " << c.Into << " '" << Utf16ToUtf8(c.IntoText) << "'}";
}

// The user's part: records what the dialog loaded, enters the given controls (or keeps the loaded ones) and
// presses OK.
class UserForm : public ScriptedForm<TacQueryPropsAccessForm> {
public:
    std::optional<Controls> Entered;
    Controls Loaded{};
    bool IntoShown = false;

    UserForm() {
        Enter = [this](TacQueryPropsAccessForm& f) {
            Loaded = {f.SelectType, f.cbTop, f.eTop, f.cbTopPercent, f.cbInto, f.eInto};
            IntoShown = f.pIntoVisible;
            if (!Entered) return;
            f.SelectType = Entered->SelectType;
            f.cbTop = Entered->Top;
            f.eTop = Entered->TopText;
            f.cbTopPercent = Entered->Percent;
            f.cbInto = Entered->Into;
            f.eInto = Entered->IntoText;
        };
    }
};

class AccessQueryProps : public BuilderTest {
protected:
    TacMSAccessSyntaxProvider provider;

    void SetUp() override { builder.SetSyntaxProvider(&provider); }

    TacUnionSubQuery& Block(int index = 0) {
        return dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(index));
    }
    access::TAccessSubQuerySelectExpressionExtender& SelectParts(int index = 0) {
        return NodeCast<access::TAccessSubQuerySelectExpressionExtender>(*Block(index).SelectExpression()->Extender);
    }
    bool Run(UserForm& form, int block = 0) { return form.Execute(Block(block), builder.SQLContext()); }
    // Runs the dialog once with the entry, which must be taken.
    void Enter(const Controls& entry) {
        UserForm form;
        form.Entered = entry;
        ASSERT_TRUE(Run(form)) << (form.Shown.empty() ? "" : form.Shown.front());
    }
};

struct FormCase {
    const char* Name;
    const char16_t* Text;
    std::optional<Controls> Entered;
    // What the dialog loaded and the query afterwards; a refused OK shows the message and changes nothing.
    Controls Loaded;
    const char16_t* Built;
    const char* Refusal = nullptr;
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.Name; }

class Editing : public AccessQueryProps, public ::testing::WithParamInterface<FormCase> {};

TEST_P(Editing, LoadsTheQueryAndWritesTheControlsBackOrRefusesThem) {
    const FormCase& c = GetParam();
    Load(c.Text);
    UserForm form;
    form.Entered = c.Entered;
    EXPECT_EQ(Run(form), c.Refusal == nullptr);
    EXPECT_EQ(form.Loaded, c.Loaded);
    EXPECT_TRUE(form.IntoShown);
    if (c.Refusal != nullptr)
        EXPECT_EQ(form.Shown, std::vector<std::string>{c.Refusal});
    else
        EXPECT_TRUE(form.Shown.empty()) << form.Shown.front();
    EXPECT_EQ(builder.QueryText(), c.Built);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Editing,
    ::testing::Values(
        FormCase{"nothing of its own", u"SELECT a FROM t", std::nullopt, Controls{}, u"Select a From t"},
        FormCase{"every part read and kept", u"SELECT DISTINCTROW TOP 10 PERCENT a INTO x FROM t", std::nullopt,
                 WithInto(Top(u"10", true, rbDistinctRow), u"x"), u"Select DistinctRow Top 10 Percent a Into x From t"},
        FormCase{"DISTINCT becomes DISTINCTROW", u"SELECT DISTINCT a FROM t", Mode(rbDistinctRow), Mode(rbDistinct),
                 u"Select DistinctRow a From t"},
        FormCase{"DISTINCTROW becomes ALL", u"SELECT DISTINCTROW a FROM t", Mode(rbAll), Mode(rbDistinctRow),
                 u"Select All a From t"},
        FormCase{"the mode taken off", u"SELECT ALL a FROM t", Mode(rbNone), Mode(rbAll), u"Select a From t"},
        FormCase{"TOP unticked", u"SELECT TOP 5 a FROM t", Unticked(u"5", u""), Top(u"5"), u"Select a From t"},
        FormCase{"PERCENT switched on", u"SELECT TOP 5 a FROM t", Top(u"5", true), Top(u"5"),
                 u"Select Top 5 Percent a From t"},
        FormCase{"PERCENT switched off", u"SELECT TOP 5 PERCENT a FROM t", Top(u"7"), Top(u"5", true),
                 u"Select Top 7 a From t"},
        // An expression is bracketed, so that its text reads back as the whole count.
        FormCase{"TOP of an expression", u"SELECT a FROM t", Top(u"3 + 2"), Controls{}, u"Select Top (3 + 2) a From t"},
        // A name that does not read as written is taken within brackets, case-sensitive, one part.
        FormCase{"INTO a name with a blank", u"SELECT a FROM t", Into(u"my table"), Controls{},
                 u"Select a Into [my table] From t"},
        FormCase{"INTO of another file's table", u"SELECT a FROM t", Into(u"Archive.Orders"), Controls{},
                 u"Select a Into Archive.Orders From t"},
        FormCase{"INTO unticked", u"SELECT a INTO x FROM t", Unticked(u"0", u"x"), Into(u"x"), u"Select a From t"},
        // The edits hold every character, not only those of an 8-bit code page.
        FormCase{"INTO a name beyond one code page", u"SELECT a FROM t", Into(u"Größe Ελλάδα 東京"), Controls{},
                 u"Select a Into [Größe Ελλάδα 東京] From t"},
        FormCase{"INTO read beyond one code page", u"SELECT a INTO [Ελλάδα 東京] FROM t", std::nullopt,
                 Into(u"[Ελλάδα 東京]"), u"Select a Into [Ελλάδα 東京] From t"},
        // An entry that is not ticked is neither checked nor saved.
        FormCase{"unticked entries unchecked", u"SELECT a FROM t", Unticked(u"x y", u"a]b"), Controls{},
                 u"Select a From t"},
        // Refused entries leave the query as it was: a TOP never stands without its count, and INTO never vanishes.
        FormCase{"TOP that does not parse", u"SELECT TOP 1 a FROM t", Top(u"x y"), Top(u"1"), u"Select Top 1 a From t",
                 "TOP must be an unsigned integer or an expression"},
        FormCase{"empty TOP", u"SELECT a FROM t", Top(u""), Controls{}, u"Select a From t",
                 "TOP must be an unsigned integer or an expression"},
        FormCase{"negative TOP", u"SELECT TOP 1 PERCENT a FROM t", Top(u"-5", true), Top(u"1", true),
                 u"Select Top 1 Percent a From t", "TOP must not be negative"},
        FormCase{"INTO that reads neither way", u"SELECT a INTO x FROM t", Into(u"my]table"), Into(u"x"),
                 u"Select a Into x From t", "INTO: Invalid object name"},
        FormCase{"empty INTO", u"SELECT a INTO x FROM t", Into(u""), Into(u"x"), u"Select a Into x From t",
                 "INTO: Invalid object name"}),
    [](const ::testing::TestParamInfo<FormCase>& tested) {
        std::string name;
        for (const char c : std::string(tested.param.Name))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });

// A query without TOP shows the entry's design text, and the entries are disabled while their boxes are clear.
TEST_F(AccessQueryProps, AnUntickedTopShowsItsDesignTextDisabled) {
    Load(u"SELECT a FROM t");
    UserForm form;
    bool topEnabled = true;
    bool intoEnabled = true;
    form.Enter = [&](TacQueryPropsAccessForm& f) {
        topEnabled = f.TopControlsEnabled();
        intoEnabled = f.eIntoEnabled();
        form.Loaded.TopText = f.eTop;
    };
    EXPECT_TRUE(Run(form));
    EXPECT_EQ(form.Loaded.TopText, u"0");
    EXPECT_FALSE(topEnabled);
    EXPECT_FALSE(intoEnabled);
}

// While the provider denies INTO the panel is hidden and OK keeps the target the query had.
TEST_F(AccessQueryProps, AHiddenIntoIsKeptOnOk) {
    Load(u"SELECT a FROM t");
    Enter(Into(u"n"));
    provider.SetDenyIntoClause(true);
    UserForm form;
    form.Entered = Mode(rbDistinctRow);
    EXPECT_TRUE(Run(form));
    EXPECT_FALSE(form.IntoShown);
    EXPECT_EQ(builder.QueryText(), u"Select DistinctRow a Into n From t");
}

// The TOP node is kept while its kind stays and replaced by one of the other kind, which holds the new count.
TEST_F(AccessQueryProps, TopOfTheOtherKindReplacesTheNode) {
    Load(u"SELECT TOP 10 a FROM t");
    const TSQLSubQueryTopRows* rows = SelectParts().Top.Get();
    Enter(Top(u"20"));
    EXPECT_EQ(SelectParts().Top.Get(), rows);
    Enter(Top(u"30", true));
    ASSERT_TRUE(SelectParts().Top);
    EXPECT_EQ(&SelectParts().Top->ClassType(), &TSQLSubQueryTopPercent::StaticClass());
    ASSERT_TRUE(SelectParts().Top->RowCount);
    EXPECT_EQ(SelectParts().Top->RowCount->GetSQLText(builder.SQLContext().DefaultPrinter()), u"30");
}

TEST_F(AccessQueryProps, ANameInBracketsIsOnePartAndCaseSensitive) {
    Load(u"SELECT a FROM t");
    Enter(Into(u"my table"));
    ASSERT_TRUE(SelectParts().IntoTarget);
    ASSERT_EQ(SelectParts().IntoTarget->GetCount(), 1);
    EXPECT_EQ(SelectParts().IntoTarget->GetToken(0)->Text(), u"my table");
    const auto* name = NodeAs<TastTokenIdentifier>(SelectParts().IntoTarget->GetToken(0));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->CaseSensitive);
}

// Each SELECT of a union has its own TOP and INTO.
TEST_F(AccessQueryProps, EachBlockOfAUnionHasItsOwnParts) {
    Load(u"SELECT a FROM t UNION SELECT b FROM u");
    UserForm form;
    form.Entered = Top(u"3");
    EXPECT_TRUE(Run(form, 1));
    EXPECT_EQ(builder.QueryText(), u"Select a From t Union Select Top 3 b From u");
}

} // namespace
} // namespace velmar::test
