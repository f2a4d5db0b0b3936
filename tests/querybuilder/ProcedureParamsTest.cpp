/*
 * Checks how adding a procedure to a SELECT block asks for its arguments and turns the answer into
 * a FROM source. AddProcedure gets its dialog from the builder's views, and the scripted dialog
 * notes what it was given, then confirms or cancels according to an entry chosen beforehand. The
 * resulting call text, wrapped if the dialect wants that, shows up in the builder's query text. An
 * empty name or absent views end the call before any dialog is made. Each test sets the syntax
 * provider and loads a query before it adds the procedure.
 */
#include "DatasourceFixture.h"

#include "dialects/sql2003/SQL2003SyntaxProvider.h"
#include "dialects/universal/UniversalSyntaxProvider.h"
#include "querybuilder/Datasource.h"
#include "querybuilder/ProcedureParams.h"
#include "querybuilder/SubQuery.h"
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

// The user's part: records the procedure shown and enters the arguments, or cancels without any.
class ScriptedParams : public TacProcedureParams {
public:
    ScriptedParams(std::optional<std::u16string> entry, std::vector<std::u16string>& shown)
        : entry_(std::move(entry)), shown_(shown) {}

protected:
    TModalResult ShowModal() override {
        // The three parts are joined with bars before the entry is written, so a name part
        // "dbo.GetOrders(", empty arguments and a closing ")" are recorded as "dbo.GetOrders(||)".
        shown_.push_back(lProcName);
        shown_.back().append(u"|").append(eParams).append(u"|").append(lProcBracket);
        // Cancelling leaves eParams as it was; only a confirmed dialog writes the entry.
        if (!entry_) return TModalResult::mrCancel;
        eParams = *entry_;
        return TModalResult::mrOk;
    }

private:
    std::optional<std::u16string> entry_;
    std::vector<std::u16string>& shown_;
};

class ParamsViews : public FakeViews {
public:
    using FakeViews::FakeViews;
    // Copied into the dialog when it is made, so it has to be set before AddProcedure. Shown is
    // passed by reference and keeps its records after the dialog is destroyed.
    std::optional<std::u16string> Entry;
    std::vector<std::u16string> Shown;
    std::unique_ptr<TacProcedureParams> CreateProcedureParams() override {
        return std::make_unique<ScriptedParams>(Entry, Shown);
    }
};

// A dialect that calls table functions inside TABLE( ... ).
class WrappingProvider : public TacUniversalSyntaxProvider {
public:
    std::u16string WrapTableFunction(const std::u16string& text) const override {
        return std::u16string(u"TABLE(").append(text).append(u")");
    }
};

struct ProcedureCase {
    bool Wrapping;
    const char16_t* Name;
    const char16_t* Alias;
    std::optional<std::u16string> Entry; // none: the user cancels
    const char16_t* Shown;
    const char16_t* Built;
};

void PrintTo(const ProcedureCase& c, std::ostream* out) { *out << Utf16ToUtf8(c.Name) << " " << c.Wrapping; }

// The metadata without a connection: a function's columns are not probed.
class UnprobedMetadata : public OrdersMetadata {
public:
    bool CanExecSQL() const override { return false; }
};

class ProcedureParamsTest : public DatasourceTestBase {
protected:
    ProcedureParamsTest() {
        // The provider must be in place before the reload, which reads the metadata through it.
        builder.SetMetadataProvider(&unprobed);
        builder.ReloadMetadata();
    }

    UnprobedMetadata unprobed;
    WrappingProvider wrapping;
    std::vector<std::string> log;
    // Declared after log because it takes a reference to it.
    ParamsViews views{log};

    void SetUp() override { builder.SetViews(&views); }
    // The views are a member of this fixture and are destroyed before the inherited builder, so
    // they are detached first.
    void TearDown() override { builder.SetViews(nullptr); }
};

class AddingProcedures : public ProcedureParamsTest, public ::testing::WithParamInterface<ProcedureCase> {};

TEST_P(AddingProcedures, TheCallTextOfTheEnteredArgumentsBecomesAFromSource) {
    // The cast gives both branches of the conditional one pointer type.
    builder.SetSyntaxProvider(GetParam().Wrapping ? static_cast<TacBaseSyntaxProvider*>(&wrapping) : &sql2003);
    Load(u"SELECT 1 FROM ORDERS");
    views.Entry = GetParam().Entry;
    TacDatasource* added = Block().AddProcedure(GetParam().Name, GetParam().Alias);
    // An empty entry still counts as confirmed and gives "GetOrders()"; only a missing one makes
    // AddProcedure return null.
    EXPECT_EQ(added != nullptr, GetParam().Entry.has_value());
    // Comparing the whole list also proves that the dialog was shown exactly once, in the
    // cancelled case too.
    EXPECT_EQ(views.Shown, std::vector<std::u16string>{GetParam().Shown});
    EXPECT_EQ(builder.QueryText(), GetParam().Built);
}

// In the wrapping case the entry "3" first gives "GetOrders(3)", which becomes
// "TABLE(GetOrders(3))"; the alias g stays outside the wrapping.
INSTANTIATE_TEST_SUITE_P(
    Calls, AddingProcedures,
    ::testing::Values(ProcedureCase{false, u"dbo.GetOrders", u"GetOrders_", u"1, 'A'", u"dbo.GetOrders(||)",
                                    u"Select 1 From ORDERS, dbo.GetOrders(1, 'A') GetOrders_"},
                      ProcedureCase{false, u"dbo.GetOrders", u"GetOrders_", u"", u"dbo.GetOrders(||)",
                                    u"Select 1 From ORDERS, dbo.GetOrders() GetOrders_"},
                      // A call without an alias gets a name of its own, as any source the query could not refer to.
                      ProcedureCase{false, u"GetOrders", u"", u"2", u"GetOrders(||)",
                                    u"Select 1 From ORDERS, GetOrders(2) \"Object\""},
                      ProcedureCase{true, u"GetOrders", u"g", u"3", u"GetOrders(||)",
                                    u"Select 1 From ORDERS, TABLE(GetOrders(3)) g"},
                      ProcedureCase{false, u"dbo.GetOrders", u"GetOrders_", std::nullopt, u"dbo.GetOrders(||)",
                                    u"Select 1 From ORDERS"}));

TEST_F(ProcedureParamsTest, AnEmptyNameIsRefusedBeforeTheDialog) {
    builder.SetSyntaxProvider(&sql2003);
    Load(u"SELECT 1 FROM ORDERS");
    // Makes the one-character string "1". With a confirming entry ready, a missing source can't be
    // put down to a cancelled dialog.
    views.Entry.emplace(1, u'1');
    try {
        Block().AddProcedure(u"", u"x_");
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Invalid object name");
    }
    EXPECT_TRUE(views.Shown.empty());
    EXPECT_EQ(builder.QueryText(), u"Select 1 From ORDERS");
}

TEST_F(ProcedureParamsTest, WithoutViewsNoProcedureIsAdded) {
    builder.SetSyntaxProvider(&sql2003);
    // Undoes what SetUp attached, so nothing can make the dialog; the result is then null rather
    // than an exception.
    builder.SetViews(nullptr);
    Load(u"SELECT 1 FROM ORDERS");
    EXPECT_EQ(Block().AddProcedure(u"GetOrders", u"g"), nullptr);
    EXPECT_EQ(builder.QueryText(), u"Select 1 From ORDERS");
}

} // namespace
} // namespace velmar::test
