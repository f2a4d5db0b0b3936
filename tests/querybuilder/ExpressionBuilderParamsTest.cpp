/*
 * Checks the parameters object that stands for one cell of the select grid: a row, a column, a
 * rectangle, a text and a list of items. SetExpression writes back through the row into the query,
 * so the tests compare the builder's text afterwards. The object does not keep its row alive, and
 * once the row is freed it turns invalid for writing while its other values stay readable.
 */
#include "DatasourceFixture.h"

#include "querybuilder/ExpressionBuilderParams.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/SelectList.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmar::test {
namespace {

class ExpressionBuilderParamsTest : public DatasourceTestBase {
protected:
    ExpressionBuilderParamsTest() { Load(u"SELECT ORDERS.ZIP, ORDERS.ID FROM ORDERS"); }

    // Looks the row up by its current position: after Row(0).Free() the same call gives the row
    // that moved up.
    TacSelectItem& Row(int index) { return Block().SelectList().GetItem(index); }
    // Column -1 stands for the expression itself and columns from 0 for the criteria. The four
    // numbers are left, top, width and height, in that order.
    std::shared_ptr<TacExpressionBuilderParams> Params(int row, int column) {
        return std::make_shared<TacExpressionBuilderParams>(Row(row), column, 10, 20, 30, 40, u"old",
                                                            std::vector<std::u16string>{u"ORDERS.ZIP", u"ORDERS.ID"});
    }
};

TEST_F(ExpressionBuilderParamsTest, SetExpressionWritesTheExpressionOrTheCriterionOfItsColumn) {
    const std::shared_ptr<IacExpressionBuilderParams> expression = Params(0, -1);
    expression->SetExpression(u"ORDERS.CODE");
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.CODE, ORDERS.ID From ORDERS");
    // One write must give one update, not one for each part of the query that changed.
    EXPECT_EQ(updates.Count, 1);

    // The second criteria column: an OR of the first.
    Params(1, 1)->SetExpression(u"> 5");
    EXPECT_EQ(Row(1).GetCriterionText(1), u"> 5");
    // The first criteria column is empty, so the condition stands alone and no OR is written.
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.CODE, ORDERS.ID From ORDERS Where ORDERS.ID > 5");
    EXPECT_EQ(expression->GetSelectItem(), &Row(0));
}

TEST_F(ExpressionBuilderParamsTest, AfterItsRowIsGoneOnlyWritingFails) {
    const std::shared_ptr<IacExpressionBuilderParams> params = Params(0, -1);
    EXPECT_TRUE(params->GetIsValid());
    Row(0).Free();
    EXPECT_FALSE(params->GetIsValid());
    EXPECT_EQ(params->GetSelectItem(), nullptr);
    // Caught by hand because the message is checked too. FAIL() reports the case in which nothing
    // is thrown.
    try {
        params->SetExpression(u"ORDERS.CODE");
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "This TacExpressionBuilderParams object is not valid.");
    }
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ID From ORDERS");
    // What was given stays readable.
    EXPECT_EQ(params->GetExpression(), u"old");
    EXPECT_EQ((std::vector{params->GetLeft(), params->GetTop(), params->GetWidth(), params->GetHeight()}),
              (std::vector{10, 20, 30, 40}));
    EXPECT_EQ(params->GetItems().size(), 2U);
}

TEST_F(ExpressionBuilderParamsTest, ItemsAreOneCopyOwnedByTheParameters) {
    std::vector<std::u16string> items{u"a"};
    TacExpressionBuilderParams params(Row(0), -1, 0, 0, 0, 0, u"", items);
    // The reference leads to the object's own list, so what a caller adds is there on the next
    // call, while the vector passed in keeps its one item.
    std::vector<std::u16string>& first = params.GetItems();
    first.push_back(u"b");
    EXPECT_EQ(&params.GetItems(), &first);
    EXPECT_EQ(params.GetItems().size(), 2U);
    EXPECT_EQ(items.size(), 1U);
}

} // namespace
} // namespace velmar::test
