// The Oracle query-properties dialog's model: the select mode of one SELECT, loaded into the choice and written
// back as a new mode node. The modes another dialect reads (UNIQUE, DISTINCTROW) are set on the tree by hand.
#include "querybuilder/ModelFixture.h"
#include "querybuilder/ScriptedForm.h"

#include "dialects/oracle/QueryPropsOracleForm.h"
#include "querybuilder/UnionSubQuery.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace velmar::test {
namespace {

using oracle::TacQueryPropsOracleForm;
using TSelectType = TacQueryPropsOracleForm::TSelectType;
using enum TSelectType;

// The user's part: records the loaded choice, enters the given one (or keeps it) and presses OK or Cancel.
class UserForm : public ScriptedForm<TacQueryPropsOracleForm> {
public:
    std::optional<TSelectType> Entered;
    TSelectType Loaded = rbNone;
    bool Cancel = false;

    TModalResult ShowModal() override {
        Loaded = SelectType;
        if (Entered) SelectType = *Entered;
        return Cancel ? TModalResult::mrCancel : ScriptedForm::ShowModal();
    }
};

using ModeMaker = std::function<void(TSQLSubQuerySelectExpression&, TacBaseSQLContext&)>;

template <class Mode>
ModeMaker SetMode() {
    return [](TSQLSubQuerySelectExpression& select, TacBaseSQLContext& context) {
        select.SelectMode.Reset(NewNode<Mode>(context));
    };
}

struct FormCase {
    const char* Name;
    const char16_t* Text;
    // A mode the text cannot give, set on the block before the dialog opens.
    ModeMaker Before;
    std::optional<TSelectType> Entered;
    bool Cancel;
    TSelectType Loaded;
    const char16_t* Built;
};

class OracleQueryProps : public BuilderTest {};

TEST_F(OracleQueryProps, LoadsTheModeAndWritesTheChoiceBack) {
    const FormCase cases[] = {
        {"no mode, OK", u"SELECT a FROM t", nullptr, std::nullopt, false, rbNone, u"Select a From t"},
        {"DISTINCT kept", u"SELECT DISTINCT a FROM t", nullptr, std::nullopt, false, rbDistinct,
         u"Select Distinct a From t"},
        {"ALL to DISTINCT", u"SELECT ALL a FROM t", nullptr, rbDistinct, false, rbAll, u"Select Distinct a From t"},
        {"UNIQUE chosen", u"SELECT a FROM t", nullptr, rbUnique, false, rbNone, u"Select Unique a From t"},
        {"UNIQUE loaded and kept", u"SELECT a FROM t", SetMode<TSQLSubQuerySelectModeUnique>(), std::nullopt, false,
         rbUnique, u"Select Unique a From t"},
        {"UNIQUE to ALL", u"SELECT a FROM t", SetMode<TSQLSubQuerySelectModeUnique>(), rbAll, false, rbUnique,
         u"Select All a From t"},
        {"DISTINCT to Default", u"SELECT DISTINCT a FROM t", nullptr, rbNone, false, rbDistinct, u"Select a From t"},
        // Another dialect's DISTINCTROW shows as Default and goes on OK.
        {"DISTINCTROW dropped", u"SELECT a FROM t", SetMode<TSQLSubQuerySelectModeDistinctRow>(), std::nullopt, false,
         rbNone, u"Select a From t"},
        {"Cancel keeps the mode", u"SELECT DISTINCT a FROM t", nullptr, rbUnique, true, rbDistinct,
         u"Select Distinct a From t"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(c.Text);
        auto& block = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0));
        if (c.Before) c.Before(*block.SelectExpression(), builder.SQLContext());
        UserForm form;
        form.Entered = c.Entered;
        form.Cancel = c.Cancel;
        const bool saved = form.Execute(block, builder.SQLContext());
        EXPECT_EQ(saved, !c.Cancel);
        // As the builder's properties command does, an OK tells the SELECT it changed.
        if (saved) block.Changed();
        EXPECT_EQ(form.Loaded, c.Loaded);
        EXPECT_TRUE(form.Shown.empty());
        EXPECT_EQ(builder.QueryText(), c.Built);
    }
}

// The mode node is replaced on every OK, also when the choice did not change.
TEST_F(OracleQueryProps, OKReplacesTheModeNode) {
    Load(u"SELECT DISTINCT a FROM t");
    auto& block = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0));
    const TSQLSubQuerySelectMode* before = block.SelectExpression()->SelectMode.Get();
    UserForm form;
    ASSERT_TRUE(form.Execute(block, builder.SQLContext()));
    TSQLSubQuerySelectMode* after = block.SelectExpression()->SelectMode.Get();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_NE(NodeAs<TSQLSubQuerySelectModeDistinct>(after), nullptr);
}

} // namespace
} // namespace velmar::test
