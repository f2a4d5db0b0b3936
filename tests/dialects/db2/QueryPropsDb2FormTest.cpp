#include "querybuilder/ModelFixture.h"
#include "querybuilder/ScriptedForm.h"

#include "dialects/db2/DB2Extenders.h"
#include "dialects/db2/DB2Nodes.h"
#include "dialects/db2/DB2SyntaxProvider.h"
#include "dialects/db2/QueryPropsDb2Form.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Unicode.h"
#include "sql/tree/SubQuerySelectExpression.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

using db2::TacQueryPropsDb2Form;
using TSelectType = TacQueryPropsDb2Form::TSelectType;
using enum TSelectType;

// What the dialog's controls show.
struct Controls {
    TSelectType SelectType = rbNone;
    bool FetchFirst = false;
    std::u16string Count = u"0";

    bool operator==(const Controls&) const = default;
};

Controls Fetch(std::u16string count, TSelectType mode = rbNone) { return {mode, true, std::move(count)}; }

void PrintTo(const Controls& c, std::ostream* out) {
    *out << "{mode " << static_cast<int>(c.SelectType) << ", fetch first " << c.FetchFirst << " '"
         << Utf16ToUtf8(c.Count) << "'}";
}

// The user's part: records what the dialog loaded, enters the given controls (or keeps the loaded ones) and
// presses OK.
class UserForm : public ScriptedForm<TacQueryPropsDb2Form> {
public:
    std::optional<Controls> Entered;
    Controls Loaded{};
    bool CountEnabled = false;

    UserForm() {
        Enter = [this](TacQueryPropsDb2Form& f) {
            Loaded = {f.SelectType, f.cbFirst, f.eFirst};
            CountEnabled = f.eFirstEnabled();
            if (!Entered) return;
            f.SelectType = Entered->SelectType;
            f.cbFirst = Entered->FetchFirst;
            f.eFirst = Entered->Count;
        };
    }
};

class Db2QueryProps : public BuilderTest {
protected:
    TacDB2SyntaxProvider provider;

    void SetUp() override { builder.SetSyntaxProvider(&provider); }

    TacUnionSubQuery& Block(int index = 0) {
        return dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(index));
    }
    db2::TDB2SubQuerySelectExpressionExtender& SelectParts(int index = 0) {
        return NodeCast<db2::TDB2SubQuerySelectExpressionExtender>(*Block(index).SelectExpression()->Extender);
    }
    bool Run(UserForm& form, int block = 0) { return form.Execute(Block(block), builder.SQLContext()); }
    std::string Text() { return Utf16ToUtf8(builder.QueryText()); }
};

struct FormCase {
    const char* Name;
    const char16_t* Text;
    std::optional<Controls> Entered;
    // What the dialog loaded and the query afterwards; a refused OK shows the message and changes nothing.
    Controls Loaded;
    const char16_t* Built;
    bool Refused = false;
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.Name; }

class Editing : public Db2QueryProps, public ::testing::WithParamInterface<FormCase> {};

// The query the dialog leaves reads back to the same text: what the dialog writes, the grammar reads.
TEST_P(Editing, LoadsTheQueryAndWritesTheControlsBackOrRefusesThem) {
    const FormCase& c = GetParam();
    Load(c.Text);
    UserForm form;
    form.Entered = c.Entered;
    EXPECT_EQ(Run(form), !c.Refused);
    EXPECT_EQ(form.Loaded, c.Loaded);
    EXPECT_EQ(form.CountEnabled, c.Loaded.FetchFirst);
    if (c.Refused)
        EXPECT_EQ(form.Shown, std::vector<std::string>{"FETCH FIRST must be an unsigned integer"});
    else
        EXPECT_TRUE(form.Shown.empty()) << form.Shown.front();
    EXPECT_EQ(Text(), Utf16ToUtf8(c.Built));
    Load(c.Built);
    EXPECT_EQ(Text(), Utf16ToUtf8(c.Built));
}

constexpr const char16_t* kFetchThree = u"SELECT DISTINCT a FROM t FETCH FIRST 3 ROWS ONLY";
constexpr const char16_t* kFetchThreeBuilt = u"Select Distinct a From t Fetch First 3 Rows Only";

INSTANTIATE_TEST_SUITE_P(
    Values, Editing,
    ::testing::Values(
        FormCase{"nothing of its own", u"SELECT a FROM t", std::nullopt, Controls{}, u"Select a From t"},
        FormCase{"FETCH FIRST read and kept", u"SELECT a FROM t FETCH FIRST 5 ROWS ONLY", std::nullopt, Fetch(u"5"),
                 u"Select a From t Fetch First 5 Rows Only"},
        FormCase{"FETCH FIRST taken off", u"SELECT a FROM t FETCH FIRST 5 ROWS ONLY", Controls{rbNone, false, u"5"},
                 Fetch(u"5"), u"Select a From t"},
        FormCase{"FETCH FIRST added, one row", u"SELECT a FROM t", Fetch(u"1"), Controls{},
                 u"Select a From t Fetch First 1 Row Only"},
        // Without a count the clause fetches one row, which the entry shows; OK gives it that count.
        FormCase{"FETCH FIRST ROW ONLY shows one", u"SELECT a FROM t FETCH FIRST ROW ONLY", std::nullopt, Fetch(u"1"),
                 u"Select a From t Fetch First 1 Row Only"},
        // The count stays as typed; only the text 1 is one Row.
        FormCase{"count with a leading zero", u"SELECT a FROM t", Fetch(u"01"), Controls{},
                 u"Select a From t Fetch First 01 Rows Only"},
        FormCase{"count of no rows", u"SELECT a FROM t", Fetch(u"0"), Controls{},
                 u"Select a From t Fetch First 0 Rows Only"},
        FormCase{"count larger than an integer", u"SELECT a FROM t", Fetch(u"12345678901"), Controls{},
                 u"Select a From t Fetch First 12345678901 Rows Only"},
        // An unticked entry is neither checked nor saved.
        FormCase{"unticked with a bad count", kFetchThree, Controls{rbDistinct, false, u"abc"}, Fetch(u"3", rbDistinct),
                 u"Select Distinct a From t"},
        FormCase{"DISTINCT read and taken off", kFetchThree, Fetch(u"3"), Fetch(u"3", rbDistinct),
                 u"Select a From t Fetch First 3 Rows Only"},
        FormCase{"ALL in place of DISTINCT", kFetchThree, Fetch(u"3", rbAll), Fetch(u"3", rbDistinct),
                 u"Select All a From t Fetch First 3 Rows Only"},
        FormCase{"ALL read", u"SELECT ALL a, b FROM t", std::nullopt, Controls{rbAll}, u"Select All a, b From t"},
        // The integer conversion takes all of these, the grammar none: the query stays as it was.
        FormCase{"negative count", kFetchThree, Fetch(u"-1"), Fetch(u"3", rbDistinct), kFetchThreeBuilt, true},
        FormCase{"count with a plus", kFetchThree, Fetch(u"+5"), Fetch(u"3", rbDistinct), kFetchThreeBuilt, true},
        FormCase{"hexadecimal count", kFetchThree, Fetch(u"0x1F"), Fetch(u"3", rbDistinct), kFetchThreeBuilt, true},
        FormCase{"Pascal hexadecimal count", kFetchThree, Fetch(u"$1F"), Fetch(u"3", rbDistinct), kFetchThreeBuilt,
                 true},
        FormCase{"count with blanks", kFetchThree, Fetch(u" 5"), Fetch(u"3", rbDistinct), kFetchThreeBuilt, true},
        FormCase{"fraction", kFetchThree, Fetch(u"1.5", rbAll), Fetch(u"3", rbDistinct), kFetchThreeBuilt, true},
        FormCase{"word", kFetchThree, Fetch(u"abc"), Fetch(u"3", rbDistinct), kFetchThreeBuilt, true},
        FormCase{"empty count", u"SELECT a FROM t", Fetch(u""), Controls{}, u"Select a From t", true}),
    [](const ::testing::TestParamInfo<FormCase>& tested) {
        std::string name;
        for (const char c : std::string(tested.param.Name))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });

// A FETCH FIRST clause keeps its node while it stays ticked: only its count is replaced.
TEST_F(Db2QueryProps, FetchFirstStaysTheSameNode) {
    Load(u"SELECT a FROM t FETCH FIRST 10 ROWS ONLY");
    const db2::TSQLFetchFirst* clause = SelectParts().FetchFirst.Get();
    ASSERT_NE(clause, nullptr);
    UserForm form;
    form.Entered = Fetch(u"20");
    ASSERT_TRUE(Run(form));
    EXPECT_EQ(SelectParts().FetchFirst.Get(), clause);
    EXPECT_EQ(Text(), "Select a From t Fetch First 20 Rows Only");
}

// Each SELECT of a union has its own row limit; the dialog edits the one it was opened on.
TEST_F(Db2QueryProps, EachBlockOfAUnionHasItsOwnRowLimit) {
    Load(u"SELECT a FROM t UNION SELECT b FROM u");
    UserForm form;
    form.Entered = Fetch(u"2", rbDistinct);
    ASSERT_TRUE(Run(form, 1));
    EXPECT_EQ(Text(), "Select a From t Union Select Distinct b From u Fetch First 2 Rows Only");
    EXPECT_EQ(SelectParts(0).FetchFirst.Get(), nullptr);
}

} // namespace
} // namespace velmar::test
