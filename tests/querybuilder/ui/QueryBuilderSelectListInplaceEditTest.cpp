/*
 * Drives the in-place cell editors of the select list grid with synthetic key, mouse and context
 * menu events, and checks what reaches the editor, the grid and the query text. Each test loads a
 * statement with Show, and those that type or click in a cell mostly take its editor from EditorOf
 * by column and row. The row after the last expression is an empty one where a new expression can
 * be typed. Typed text gets into the query when Return, Tab, Up or Down commits it, so the query
 * text is compared after such a key. A test that picks from the builder's menu has to queue the
 * choice before it sends the event that opens the menu.
 */
#include "SelectListGridFixture.h"
#include "querybuilder/ExpressionBuilderParams.h"
#include "querybuilder/SubQuery.h"
#include "rtl/Exception.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

QStringList Items(const QComboBox& editor) {
    QStringList items;
    for (int i = 0; i < editor.count(); ++i) items << editor.itemText(i);
    return items;
}

// Looks at the menu's own level only and returns null when no caption matches exactly, so an item
// of a submenu has to be searched for in that submenu.
QAction* FindAction(const QMenu& menu, const QString& caption) {
    for (QAction* action : menu.actions())
        if (action->text() == caption) return action;
    return nullptr;
}

// Chooses the item of that caption with the keyboard, in the submenu when one is named, from the menu that pops
// up next; the captions of its top level are kept.
void ChooseFromNextMenu(const QString& caption, QStringList& captions, const QString& submenu = {}) {
    // The zero timer fires once events are processed again, which happens while the menu is open.
    // This call must therefore come before the one that opens the menu. The caption and the
    // submenu name are copied because this function has returned by then, while the captions list
    // is held by reference and must live until the timer has fired.
    QTimer::singleShot(0, [&captions, caption, submenu] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failed ASSERT leaves only this callback; the failure is recorded, but the test that
        // queued it goes on.
        ASSERT_NE(menu, nullptr);
        // Captions are appended, so a list used for several menus collects them all unless the
        // test clears it in between.
        for (QAction* action : menu->actions()) captions << action->text();
        if (!submenu.isEmpty()) {
            menu->setActiveAction(FindAction(*menu, submenu));
            // Right opens the submenu of the active item. The submenu is then the active popup,
            // which is why the popup is asked for a second time.
            QTest::keyClick(menu, Qt::Key_Right);
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
        }
        menu->setActiveAction(FindAction(*menu, caption));
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

// A right click on the editor's text, where the mouse lands.
void OpenContextMenu(QComboBox& editor) {
    QLineEdit& text = *editor.lineEdit();
    // The event needs the same point twice, in the text field's coordinates and in those of the
    // screen. It is sent, not posted, so it has been handled when this function returns.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), text.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&text, &event);
}

TEST_F(SelectListGridTest, EditorMenuInsertsSubQueryText) {
    Show(u"SELECT ORDERS.ZIP FROM ORDERS");
    TacQueryBuilderSelectListInplaceEdit& criteria = EditorOf(Column(slcConditions), 0);
    QStringList captions;
    ChooseFromNextMenu("Insert Sub-Query", captions);
    OpenContextMenu(criteria);
    EXPECT_EQ(captions, (QStringList{"Insert Sub-Query", "Edit"}));
    // In an ordinary place the inserted text brings its own In and brackets, and the whole of it
    // is left selected.
    EXPECT_EQ(criteria.currentText(), "In (Select From)");
    EXPECT_EQ(criteria.lineEdit()->selectedText(), "In (Select From)");

    // Between an opening and a closing bracket only the statement's words go in.
    TacQueryBuilderSelectListInplaceEdit& expression = EditorOf(Column(slcExpression), 1);
    QTest::keyClicks(&expression, "Exists()");
    // Typing leaves the caret behind the closing bracket, at position 8. One step left puts it at
    // 7, between the two brackets.
    QTest::keyClick(&expression, Qt::Key_Left);
    ChooseFromNextMenu("Insert Sub-Query", captions);
    OpenContextMenu(expression);
    EXPECT_EQ(expression.currentText(), "Exists(Select From)");
    EXPECT_EQ(expression.lineEdit()->selectedText(), "Select From");

    // The clipboard commands work on the editor's text.
    ChooseFromNextMenu("Select All", captions, "Edit");
    OpenContextMenu(expression);
    EXPECT_EQ(expression.lineEdit()->selectedText(), "Exists(Select From)");

    // An alias has the text's own menu, nothing of the builder's.
    TacQueryBuilderSelectListInplaceEdit& alias = EditorOf(Column(slcAlias), 0);
    // No choice is queued here, because this menu is still open after the event has returned. The
    // test reads it and closes it itself.
    OpenContextMenu(alias);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The list still holds the captions of the earlier menus, among them the two that must be
    // absent here.
    captions.clear();
    for (QAction* action : menu->actions()) captions << action->text();
    menu->close();
    EXPECT_FALSE(captions.contains("Insert Sub-Query"));
    EXPECT_FALSE(captions.contains("Edit"));
}

TEST_F(SelectListGridTest, ExpressionEditorCompletesTheNamesOfTheDatasources) {
    Show(u"SELECT o.ZIP FROM ORDERS o, sales.ITEMS");
    TacQueryBuilderSelectListInplaceEdit& editor = EditorOf(Column(slcExpression), 1);
    // The datasources come in the order of the FROM clause, each with its asterisk before its
    // fields. One with an alias is named by the alias, the other by its qualified name.
    EXPECT_EQ(Items(editor),
              (QStringList{"o.*", "o.ID", "o.CODE", "o.ZIP", "o.amount", "sales.ITEMS.*", "sales.ITEMS.ID"}));

    // Of the items only o.amount begins with o.a, so the missing five letters are filled in and
    // selected, and further typing would replace them.
    QTest::keyClicks(&editor, "o.a");
    EXPECT_EQ(editor.currentText(), "o.amount");
    EXPECT_EQ(editor.lineEdit()->selectedText(), "mount");
    // Backspace takes the completed rest away, then the characters before the caret.
    QTest::keyClick(&editor, Qt::Key_Backspace);
    EXPECT_EQ(editor.currentText(), "o.a");
    // Deleting must not complete again: the remaining o. begins several items, and filling one in
    // would undo the key.
    QTest::keyClick(&editor, Qt::Key_Backspace);
    EXPECT_EQ(editor.currentText(), "o.");
    // A text that begins no item is typed as it is.
    QTest::keyClicks(&editor, "IDx");
    EXPECT_EQ(editor.currentText(), "o.IDx");
    // This leaves o.ID, which Return commits as a new expression in the row that was empty.
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(builder.QueryText(), u"Select o.ZIP, o.ID From ORDERS o, sales.ITEMS");
    EXPECT_TRUE(Row(1).Output());
}

TEST_F(SelectListGridTest, ExpressionItemsFollowTheFieldsListOptionsAndAltNames) {
    // The same table would otherwise list ORDERS.* first; with the option set, only its fields
    // remain.
    builder.FieldsListOptions().SetHideAsteriskItem(true);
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
    // Row 0 holds a field and offers no criteria. Row 1 holds a comparison, whose result is true
    // or false, so these two values are its criteria. With a single output column the only sort
    // position on offer is 1.
    for (const Case& c : {
             Case{slcSortType, 0, {"", "Ascending", "Descending"}},
             Case{slcSortOrder, 0, {"1"}},
             Case{slcConditions, 0, {}},
             Case{slcConditions, 1, {"= True", "= False"}},
             Case{slcAlias, 0, {}},
         }) {
        // The cases share one expectation, so the column's caption is added to a failure to tell
        // them apart.
        SCOPED_TRACE(Grid().ColumnCaption(Column(c.Kind)).toStdString());
        EXPECT_EQ(Grid().GetPickListItems(Column(c.Kind), c.Row), c.Items);
    }
    // Only one entry is looked for, so the test does not fix the rest of the aggregate list.
    EXPECT_TRUE(Grid().GetPickListItems(Column(slcAggregate), 0).contains("Count"));
}

TEST_F(SelectListGridTest, OnlyEditableCellsShowAnEditor) {
    Show(u"SELECT ORDERS.ZIP, * FROM ORDERS");
    struct Case {
        TacQueryBuilderSelectListControlColumn Kind;
        int Row;
        bool Editor;
    };
    // Row 0 is a field, row 1 the asterisk and row 2 the empty row, where only the expression can
    // be edited. An asterisk takes no alias. The alias of row 1 follows that of row 0, so an
    // editor left over from the cell before would be noticed.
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

// The host's own expression builder gets the cell through the edit button of the Expression and criteria cells
// and writes the row back through the parameters.
TEST_F(SelectListGridTest, TheEditButtonOpensTheHostsExpressionBuilder) {
    Show(u"SELECT ORDERS.ZIP, ORDERS.ID FROM ORDERS");
    builder.UseCustomExpressionBuilder = true;
    // Shared ownership keeps the parameters alive after the callback has returned, which the
    // checks below and the last part of the test depend on.
    std::shared_ptr<IacExpressionBuilderParams> kept;
    std::u16string written;
    builder.OnCustomExpressionBuilder = [&](TacQueryBuilder&,
                                            const std::shared_ptr<IacExpressionBuilderParams>& params) {
        kept = params;
        // The text is read through a reference when the callback runs, so each step sets it before
        // it clicks.
        params->SetExpression(written);
    };
    struct Case {
        int Column;
        int Row;
        const char16_t* Old;
        const char16_t* Written;
        int ColumnIndex;
        const char16_t* Sql;
    };
    // The cases build on each other: the second statement still has the ORDERS.CODE written by the
    // first. A criteria cell reports the index of its criteria column, here 1, and the expression
    // cell reports -1.
    for (const Case& test : {
             Case{Column(slcExpression), 0, u"ORDERS.ZIP", u"ORDERS.CODE", -1,
                  u"Select ORDERS.CODE, ORDERS.ID From ORDERS"},
             Case{Column(slcConditions, 1), 1, u"", u"> 5", 1,
                  u"Select ORDERS.CODE, ORDERS.ID From ORDERS Where ORDERS.ID > 5"},
         }) {
        written = test.Written;
        TacQueryBuilderSelectListInplaceEdit& editor = EditorOf(test.Column, test.Row);
        ASSERT_TRUE(editor.EditButton().isVisible()) << test.Column;
        QTest::mouseClick(&editor.EditButton(), Qt::LeftButton);
        ASSERT_NE(kept, nullptr);
        // The parameters still give the text the cell had when the builder was opened, although
        // the callback has written a new one by now.
        EXPECT_EQ(kept->GetExpression(), test.Old);
        EXPECT_EQ(dynamic_cast<TacExpressionBuilderParams&>(*kept).ColumnIndex(), test.ColumnIndex);
        // Compares addresses: the parameters have to refer to the grid's own row object, not to an
        // equal one.
        EXPECT_EQ(kept->GetSelectItem(), &Row(test.Row));
        EXPECT_EQ(kept->GetItems().size(), static_cast<std::size_t>(editor.count()));
        EXPECT_EQ(kept->GetWidth(), editor.width());
        EXPECT_EQ(builder.QueryText(), test.Sql);
        // The editor stays open over the write and must show the new text too, or a later commit
        // could bring the old one back.
        EXPECT_EQ(editor.currentText().toStdU16String(), Text(test.Column, test.Row));
    }
    // A double click in the editor opens it as well.
    written = u"ORDERS.amount";
    TacQueryBuilderSelectListInplaceEdit& editor = EditorOf(Column(slcExpression), 0);
    QTest::mouseDClick(editor.lineEdit(), Qt::LeftButton);
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.amount, ORDERS.ID From ORDERS Where ORDERS.ID > 5");
    // Kept beyond its row, the parameters refuse to write.
    Row(0).Free();
    // The double click replaced the kept parameters with those of row 0, the row just freed. The
    // object itself still exists, so it has to know that its row is gone.
    EXPECT_FALSE(kept->GetIsValid());
    EXPECT_THROW(kept->SetExpression(u"ORDERS.ZIP"), Exception);
}

TEST_F(SelectListGridTest, WithoutTheHostsBuilderOnlyCellsWithSubQueriesHaveAnEditButton) {
    Show(u"SELECT ORDERS.ZIP, (SELECT MAX(ITEMS.ID) FROM sales.ITEMS ITEMS) FROM ORDERS");
    TacQueryBuilderSelectListInplaceEdit& list = EditorOf(Column(slcExpression), 0);
    EXPECT_FALSE(list.EditButton().isVisible());
    // This cell has a list, so the text field leaves room for the arrow and is narrower than the
    // editor.
    EXPECT_LT(list.lineEdit()->width(), list.width());
    // A plain criterion has neither button nor list: its text runs over the drop-down arrow.
    TacQueryBuilderSelectListInplaceEdit& plain = EditorOf(Column(slcConditions), 0);
    EXPECT_FALSE(plain.EditButton().isVisible());
    EXPECT_EQ(plain.lineEdit()->geometry(), plain.rect());
    TacQueryBuilderSelectListInplaceEdit& editor = EditorOf(Column(slcExpression), 1);
    ASSERT_TRUE(editor.EditButton().isVisible());
    // Its only sub-query is shown.
    TacSubQuery* shown = nullptr;
    builder.OnActiveSubQueryChanged = [&](TacQueryBuilder& sender) { shown = sender.ActiveSubQuery(); };
    QTest::mouseClick(&editor.EditButton(), Qt::LeftButton);
    ASSERT_NE(shown, nullptr);
    // The click must lead away from the main query, to the very sub-query that the row's
    // expression contains.
    EXPECT_NE(shown, &builder.Query());
    EXPECT_EQ(Row(1).CollectProxiesFor(Row(1).Expression()).front(), shown);
}

TEST_F(SelectListGridTest, TabMovesToTheNextCellOnlyWhenTheGridAcceptsTabs) {
    Show(u"SELECT ORDERS.ZIP FROM ORDERS");
    TacQueryBuilderSelectListInplaceEdit& alias = EditorOf(Column(slcAlias), 0);
    QTest::keyClicks(&alias, "z");
    // Tab commits the alias and goes one cell on, to the sort type of the same row.
    QTest::keyClick(&alias, Qt::Key_Tab);
    EXPECT_EQ(Grid().GetCurrentColumn(), Column(slcSortType));
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP As z From ORDERS");

    builder.SelectListOptions().SetAcceptTabs(false);
    TacQueryBuilderSelectListInplaceEdit& expression = EditorOf(Column(slcExpression), 0);
    // Selecting everything first makes the typed name replace ORDERS.ZIP instead of being added to
    // it.
    QTest::keyClick(&expression, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&expression, "ORDERS.ID");
    QTest::keyClick(&expression, Qt::Key_Tab);
    // The grid stays on its cell while the focus leaves the editor. The text is committed all the
    // same, and the alias z set before is kept.
    EXPECT_EQ(Grid().GetCurrentColumn(), Column(slcExpression));
    EXPECT_NE(QApplication::focusWidget(), &expression);
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ID As z From ORDERS");
}

// Up and Down move between rows; they do not step through the cell's list, which would replace its text.
TEST_F(SelectListGridTest, UpAndDownInAnEditorMoveToTheNextRow) {
    Show(u"SELECT ORDERS.ZIP, ORDERS.amount FROM ORDERS");
    TacQueryBuilderSelectListInplaceEdit& sortType = EditorOf(Column(slcSortType), 0);
    QTest::keyClick(&sortType, Qt::Key_Down);
    EXPECT_EQ(Grid().GetCurrentRow(), 1);
    EXPECT_EQ(Grid().GetCurrentColumn(), Column(slcSortType));
    // An unchanged statement shows that Down did not choose a sort direction in the row it left.
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP, ORDERS.amount From ORDERS");

    // What was typed is committed on the way.
    TacQueryBuilderSelectListInplaceEdit& expression = EditorOf(Column(slcExpression), 1);
    QTest::keyClick(&expression, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&expression, "ORDERS.CODE");
    QTest::keyClick(&expression, Qt::Key_Up);
    EXPECT_EQ(Grid().GetCurrentRow(), 0);
    EXPECT_EQ(builder.QueryText(), u"Select ORDERS.ZIP, ORDERS.CODE From ORDERS");
    // Moving has to open an editor in the new row as well. The ASSERT also guards the access on
    // the next line.
    ASSERT_NE(Grid().Editor(), nullptr);
    EXPECT_EQ(Grid().Editor()->Row(), 0);
}

} // namespace
} // namespace velmar::test
