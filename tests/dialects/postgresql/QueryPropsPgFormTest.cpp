/*
 * Drives the PostgreSQL query properties dialog without a user. A query is loaded into the
 * builder, the dialog runs on one block of it, and a scripted user records the loaded controls,
 * enters others and presses OK. The tests then compare the loaded controls, any message shown and
 * the query text afterwards. The syntax provider must be set on the builder before a query is
 * loaded, which SetUp takes care of.
 */
#include "querybuilder/ModelFixture.h"
#include "querybuilder/ScriptedForm.h"

#include "dialects/postgresql/PGSQLSyntaxProvider.h"
#include "dialects/postgresql/QueryPropsPgForm.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

using TSelectType = TacQueryPropsPgForm::TSelectType;

// What the dialog's controls show.
struct Controls {
    // The defaults are what the dialog shows for a query with none of these clauses: "SELECT a
    // FROM t" loads exactly this.
    TSelectType SelectType = TSelectType::rbNone;
    bool Limit = false;
    // Kept as text because an edit box can hold what is no number, such as "" or "abc", and the
    // checks on OK are under test.
    std::string LimitText = "0";
    bool Offset = false;
    std::string OffsetText = "0";
    bool Into = false;
    bool Temporary = false;
    // The name as SQL writes it, quotes and schema included, for example s."New T".
    std::u16string Table;

    // Compares all members, so one added later takes part in the checks without a change here.
    bool operator==(const Controls&) const = default;
};

// Controls with the given leading entries, the others as a new dialog shows them.
Controls C(TSelectType mode = TSelectType::rbNone, bool limit = false, std::string limitText = "0", bool offset = false,
           std::string offsetText = "0", bool into = false, bool temporary = false, std::u16string table = {}) {
    return {mode, limit, std::move(limitText), offset, std::move(offsetText), into, temporary, std::move(table)};
}

// GoogleTest finds this by its name and the argument's namespace; without it a mismatch would be
// printed as raw bytes.
void PrintTo(const Controls& c, std::ostream* out) {
    *out << "{mode " << static_cast<int>(c.SelectType) << ", limit " << c.Limit << " '" << c.LimitText << "', offset "
         << c.Offset << " '" << c.OffsetText << "', into " << c.Into << " temporary " << c.Temporary << " '"
         << Utf16ToUtf8(c.Table) << "'}";
}

// The user's part: records what the dialog loaded, enters the given controls (or keeps the loaded ones) and
// presses OK.
class UserForm : public ScriptedForm<TacQueryPropsPgForm> {
public:
    // Empty means that the user presses OK on the controls as loaded.
    std::optional<Controls> Entered;
    Controls Loaded{};
    bool IntoShown = false;

    UserForm() {
        // The callback holds a pointer to this object, so a form must stay where it was made; a
        // copy would still write to the first one.
        Enter = [this](TacQueryPropsPgForm& f) {
            // The loaded values are recorded before any are overwritten below. They are matched to
            // Controls by position, so the order here has to follow its members.
            Loaded = {f.SelectType, f.cbLimit,         f.eLimit,         f.cbOffset,
                      f.eOffset,    f.checkIntoClause, f.checkTemporary, f.editTableName};
            IntoShown = f.pIntoVisible;
            if (!Entered) return;
            f.SelectType = Entered->SelectType;
            f.cbLimit = Entered->Limit;
            f.eLimit = Entered->LimitText;
            f.cbOffset = Entered->Offset;
            f.eOffset = Entered->OffsetText;
            f.checkIntoClause = Entered->Into;
            f.checkTemporary = Entered->Temporary;
            f.editTableName = Entered->Table;
        };
    }
};

class PgQueryProps : public BuilderTest {
protected:
    TacPGSQLSyntaxProvider provider;

    void SetUp() override { builder.SetSyntaxProvider(&provider); }

    // The cast to a reference throws std::bad_cast if the block is of another class, which fails
    // the test at once. Block 0 is the first SELECT of a union.
    TacUnionSubQuery& Block(int index = 0) {
        return dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(index));
    }
    // Returns what Execute returns: true for an OK that was taken, false for one that was refused.
    bool Run(UserForm& form, int block = 0) { return form.Execute(Block(block), builder.SQLContext()); }
};

struct FormCase {
    const char16_t* Text;
    std::optional<Controls> Entered;
    // What the dialog loaded and the query afterwards; a refused OK shows the message and changes nothing.
    Controls Loaded;
    // The text as the builder writes it, with its own keyword case and full forms: TEMP comes back
    // as Temporary Table.
    const char16_t* Built;
    // Null when OK is expected to succeed, otherwise the exact message.
    const char* Refusal = nullptr;
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << Utf16ToUtf8(c.Text) << " -> " << Utf16ToUtf8(c.Built); }

class Editing : public PgQueryProps, public ::testing::WithParamInterface<FormCase> {};

TEST_P(Editing, LoadsTheQueryAndWritesTheControlsBackOrRefusesThem) {
    const FormCase& c = GetParam();
    Load(c.Text);
    UserForm form;
    form.Entered = c.Entered;
    // The refusal alone decides the expected result, so a case cannot ask for success and a
    // message together.
    EXPECT_EQ(Run(form), c.Refusal == nullptr);
    EXPECT_EQ(form.Loaded, c.Loaded);
    EXPECT_TRUE(form.IntoShown);
    if (c.Refusal != nullptr) {
        EXPECT_EQ(form.Shown, std::vector<std::string>{c.Refusal});
    } else {
        // The streamed part is evaluated only when the check fails, and then the list has a first
        // element.
        EXPECT_TRUE(form.Shown.empty()) << form.Shown.front();
    }
    // Checked after a refusal too: LIMIT 10 with "-1" entered must still read Limit 10.
    EXPECT_EQ(builder.QueryText(), c.Built);
}

using enum TSelectType;

// Zero is accepted for both numbers while -1 and -20 are refused. A table name with a space gets
// quotes, but a"b has an unmatched quote and is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, Editing,
    ::testing::Values(FormCase{u"SELECT a FROM t", std::nullopt, C(), u"Select a From t"},
                      FormCase{u"SELECT DISTINCT a FROM t LIMIT 5 OFFSET 20", std::nullopt,
                               C(rbDistinct, true, "5", true, "20"), u"Select Distinct a From t Limit 5 Offset 20"},
                      FormCase{u"SELECT ALL a INTO TEMP TABLE s.\"New T\" FROM t OFFSET 3", std::nullopt,
                               C(rbAll, false, "0", true, "3", true, true, u"s.\"New T\""),
                               u"Select All a Into Temporary Table s.\"New T\" From t Offset 3"},
                      // LIMIT unticked while OFFSET stays: OFFSET alone.
                      FormCase{u"SELECT a FROM t LIMIT 10 OFFSET 20", C(rbNone, false, "10", true, "20"),
                               C(rbNone, true, "10", true, "20"), u"Select a From t Offset 20"},
                      FormCase{u"SELECT DISTINCT a FROM t", C(rbAll, true, "0", true, "0"), C(rbDistinct),
                               u"Select All a From t Limit 0 Offset 0"},
                      // An entry that is not ticked is neither checked nor saved.
                      FormCase{u"SELECT ALL a FROM t", C(rbNone, true, "4", false, "abc", false, false, u"a\"b"),
                               C(rbAll), u"Select a From t Limit 4"},
                      FormCase{u"SELECT a INTO TEMPORARY TABLE n FROM t",
                               C(rbNone, false, "0", false, "0", true, false, u"n"),
                               C(rbNone, false, "0", false, "0", true, true, u"n"), u"Select a Into Table n From t"},
                      // A name that needs quotes is taken within them.
                      FormCase{u"SELECT a FROM t", C(rbNone, false, "0", false, "0", true, true, u"my table"), C(),
                               u"Select a Into Temporary Table \"my table\" From t"},
                      FormCase{u"SELECT a INTO n FROM t", C(), C(rbNone, false, "0", false, "0", true, false, u"n"),
                               u"Select a From t"},
                      FormCase{u"SELECT a FROM t LIMIT 10", C(rbNone, true, "", false, "0"), C(rbNone, true, "10"),
                               u"Select a From t Limit 10", "'' is not a valid integer value"},
                      FormCase{u"SELECT a FROM t LIMIT 10", C(rbNone, true, "-1", false, "0"), C(rbNone, true, "10"),
                               u"Select a From t Limit 10", "LIMIT must not be negative"},
                      FormCase{u"SELECT a FROM t LIMIT 10", C(rbNone, false, "0", true, "-20"), C(rbNone, true, "10"),
                               u"Select a From t Limit 10", "OFFSET must not be negative"},
                      FormCase{u"SELECT a FROM t", C(rbNone, false, "0", false, "0", true, false, u"a\"b"), C(),
                               u"Select a From t", "INTO TABLE: Invalid object name"}));

// While the provider denies INTO the panel is hidden and OK keeps the clause the query had.
TEST_F(PgQueryProps, AHiddenIntoClauseIsKeptOnOk) {
    Load(u"SELECT a INTO TEMP n FROM t");
    // Set after loading, so that the query already has the clause that OK must keep.
    provider.SetDenyIntoClause(true);
    UserForm form;
    // These controls leave INTO unticked, which removes the clause when the panel is shown; here
    // it must survive.
    form.Entered = C(rbDistinct);
    EXPECT_TRUE(Run(form));
    EXPECT_FALSE(form.IntoShown);
    EXPECT_EQ(builder.QueryText(), u"Select Distinct a Into Temporary Table n From t");
}

TEST_F(PgQueryProps, TheLimitBelongsToTheWholeUnionTheIntoToItsBlock) {
    Load(u"SELECT a INTO n FROM t UNION SELECT b FROM u LIMIT 5");
    UserForm form;
    form.Entered = C(rbDistinct, true, "6");
    EXPECT_TRUE(Run(form, 1));
    // Block 1 shows the LIMIT of the whole union but not INTO n, which belongs to block 0.
    EXPECT_EQ(form.Loaded, (C(rbNone, true, "5")));
    EXPECT_EQ(builder.QueryText(), u"Select a Into Table n From t Union Select Distinct b From u Limit 6");
}

} // namespace
} // namespace velmar::test
