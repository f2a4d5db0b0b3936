#include "SelectListGridFixture.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

QStringList Items(const QComboBox& editor) {
    QStringList items;
    for (int i = 0; i < editor.count(); ++i) items << editor.itemText(i);
    return items;
}

TEST_F(SelectListGridTest, ExpressionEditorCompletesTheNamesOfTheDatasources) {
    Show(u"SELECT o.ZIP FROM ORDERS o, sales.ITEMS");
    TacQueryBuilderSelectListInplaceEdit& editor = EditorOf(Column(slcExpression), 1);
    EXPECT_EQ(Items(editor),
              (QStringList{"o.*", "o.ID", "o.CODE", "o.ZIP", "o.amount", "sales.ITEMS.*", "sales.ITEMS.ID"}));

    QTest::keyClicks(&editor, "o.a");
    EXPECT_EQ(editor.currentText(), "o.amount");
    EXPECT_EQ(editor.lineEdit()->selectedText(), "mount");
    // Backspace takes the completed rest away, then the characters before the caret.
    QTest::keyClick(&editor, Qt::Key_Backspace);
    EXPECT_EQ(editor.currentText(), "o.a");
    QTest::keyClick(&editor, Qt::Key_Backspace);
    EXPECT_EQ(editor.currentText(), "o.");
    // A text that begins no item is typed as it is.
    QTest::keyClicks(&editor, "IDx");
    EXPECT_EQ(editor.currentText(), "o.IDx");
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(builder.QueryText(), u"Select o.ZIP, o.ID From ORDERS o, sales.ITEMS");
    EXPECT_TRUE(Row(1).Output());
}

TEST_F(SelectListGridTest, ExpressionItemsFollowTheFieldsListOptionsAndAltNames) {
    builder.FieldsListOptions().HideAsteriskItem = true;
    Show(u"SELECT ORDERS.ZIP FROM ORDERS");
    EXPECT_EQ(Grid().GetPickListItems(Column(slcExpression), 0),
              (QStringList{"ORDERS.ID", "ORDERS.CODE", "ORDERS.ZIP", "ORDERS.amount"}));
}

TEST_F(SelectListGridTest, EachCellOffersItsOwnItems) {
    Show(u"SELECT ORDERS.ZIP FROM ORDERS");
    // A condition typed as an expression is no output column in SQL-92: it filters.
    Enter(Column(slcExpression), 1, "ORDERS.amount > 1");
    EXPECT_FALSE(Row(1).Output());
    struct Case {
        TacQueryBuilderSelectListControlColumn Kind;
        int Row;
        QStringList Items;
    };
    for (const Case& c : {
             Case{slcSortType, 0, {"", "Ascending", "Descending"}},
             Case{slcSortOrder, 0, {"1"}},
             Case{slcConditions, 0, {}},
             Case{slcConditions, 1, {"= True", "= False"}},
             Case{slcAlias, 0, {}},
         }) {
        SCOPED_TRACE(Grid().ColumnCaption(Column(c.Kind)).toStdString());
        EXPECT_EQ(Grid().GetPickListItems(Column(c.Kind), c.Row), c.Items);
    }
    EXPECT_TRUE(Grid().GetPickListItems(Column(slcAggregate), 0).contains("Count"));
}

TEST_F(SelectListGridTest, OnlyEditableCellsShowAnEditor) {
    Show(u"SELECT ORDERS.ZIP, * FROM ORDERS");
    struct Case {
        TacQueryBuilderSelectListControlColumn Kind;
        int Row;
        bool Editor;
    };
    for (const Case& c : {
             Case{slcExpression, 2, true},
             Case{slcAlias, 0, true},
             Case{slcAlias, 1, false},
             Case{slcAggregate, 2, false},
             Case{slcConditions, 2, false},
             Case{slcSelect, 2, false},
             Case{slcGrouping, 2, false},
         }) {
        SCOPED_TRACE(Grid().ColumnCaption(Column(c.Kind)).toStdString() + " " + std::to_string(c.Row));
        Click(Column(c.Kind), c.Row);
        EXPECT_EQ(Grid().Editor() != nullptr, c.Editor);
    }
    // A typed character on a cell without editor is dropped.
    Click(Column(slcAlias), 1);
    QTest::keyClicks(&Grid(), "x");
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP, * From ORDERS");
    EXPECT_EQ(Grid().GetCurrentRow(), 1);
}

} // namespace
} // namespace velmar::test
