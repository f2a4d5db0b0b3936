/*
 * Holds the query builder's user-visible texts as compile-time constants, each pairing a key
 * string with its English wording. There is no logic here, and the order of the entries carries no
 * meaning. In each entry the key repeats the constant's identifier letter for letter, so the two
 * must be renamed together, along with the matching entry in the language files. A few texts
 * contain one %s, which has to be filled in before the text is shown. Since the constants are
 * inline, all sources that include the header share one object per message.
 */
#pragma once

#include "sql/language/QBMessages.h"

namespace velmar {

// Messages of the query builder, in the section "Query Builder" of the language files.
inline constexpr TacQBMessage acQBMainQuery{u"acQBMainQuery", u"Main"};
// The parentheses belong to the text, as in acQBAllObjects, and set the entry apart from a real
// database name.
inline constexpr TacQBMessage acQBMetadataTreeCurrentDatabase{u"acQBMetadataTreeCurrentDatabase",
                                                              u"(current database)"};
inline constexpr TacQBMessage acQBGCSelect{u"acQBGCSelect", u"Output"};
inline constexpr TacQBMessage acQBGCExpression{u"acQBGCExpression", u"Expression"};
inline constexpr TacQBMessage acQBGCAggregate{u"acQBGCAggregate", u"Aggregate"};
inline constexpr TacQBMessage acQBGCAlias{u"acQBGCAlias", u"Alias"};
inline constexpr TacQBMessage acQBGCSortType{u"acQBGCSortType", u"Sort Type"};
inline constexpr TacQBMessage acQBGCSortOrder{u"acQBGCSortOrder", u"Sort Order"};
inline constexpr TacQBMessage acQBGCGrouping{u"acQBGCGrouping", u"Grouping"};
inline constexpr TacQBMessage acQBGCGroupBy{u"acQBGCGroupBy", u"Group By"};
inline constexpr TacQBMessage acQBGCCriteriaType{u"acQBGCCriteriaType", u"Criteria for"};
inline constexpr TacQBMessage acQBGCCriteria{u"acQBGCCriteria", u"Criteria"};
inline constexpr TacQBMessage acQBGCOr{u"acQBGCOr", u"Or..."};
// WHERE tests single rows before grouping and HAVING tests the groups afterwards. With GROUP BY
// city, price > 5 is a condition for values, while SUM(price) > 100 is one for groups.
inline constexpr TacQBMessage acQBConditionsTypeWhere{u"acQBConditionsTypeWhere", u"For values"};
inline constexpr TacQBMessage acQBConditionsTypeHaving{u"acQBConditionsTypeHaving", u"For groups"};
inline constexpr TacQBMessage acQBExpressionBuilder{u"acQBExpressionBuilder", u"Expression Builder"};
inline constexpr TacQBMessage acQBInsertSubQuery{u"acQBInsertSubQuery", u"Insert Sub-Query"};
inline constexpr TacQBMessage acQBEditSubMenu{u"acQBEditSubMenu", u"Edit"};
inline constexpr TacQBMessage acQBCut{u"acQBCut", u"Cut"};
inline constexpr TacQBMessage acQBCopy{u"acQBCopy", u"Copy"};
inline constexpr TacQBMessage acQBPaste{u"acQBPaste", u"Paste"};
inline constexpr TacQBMessage acQBSelectAll{u"acQBSelectAll", u"Select All"};
// The quotation marks are already in the text, so the argument is the bare name: Orders gives
// Unknown object name: "Orders".
inline constexpr TacQBMessage acQBUnknownObjectName{u"acQBUnknownObjectName", u"Unknown object name: \"%s\""};
// The four union refusals differ in two ways: whether unions or only their brackets are
// unsupported, and whether that holds in general or just inside sub-queries.
inline constexpr TacQBMessage acQBDialectDontSupportUnions{u"acQBDialectDontSupportUnions",
                                                           u"The server doesn't support unions."};
inline constexpr TacQBMessage acQBDialectDontSupportUnionsInSubQueries{
    u"acQBDialectDontSupportUnionsInSubQueries", u"The server doesn't support unions in sub-queries."};
inline constexpr TacQBMessage acQBDialectDontSupportUnionsBrackets{u"acQBDialectDontSupportUnionsBrackets",
                                                                   u"The server doesn't support brackets in unions."};
inline constexpr TacQBMessage acQBDialectDontSupportUnionsBracketsInSubQuery{
    u"acQBDialectDontSupportUnionsBracketsInSubQuery",
    u"The server doesn't support brackets in unions in sub-queries."};
inline constexpr TacQBMessage acQBColumnNameAlreadyUsed{
    u"acQBColumnNameAlreadyUsed", u"The column with same name already exists in the current sub-query."};
// Example: in SELECT a.id, b.id AS bid the names differ, but without the alias both columns are
// called id.
inline constexpr TacQBMessage acQBDeletingAliasCauseConflict{
    u"acQBDeletingAliasCauseConflict",
    u"Deleting an alias has led to duplicated column names in the current sub-query."};
// The same clash reached from the other side: a.id is already in the output and b.id is added
// without an alias.
inline constexpr TacQBMessage acQBSelectingExpressionCauseConflict{
    u"acQBSelectingExpressionCauseConflict",
    u"Adding this expression has led to duplicated column names in the current sub-query."};
inline constexpr TacQBMessage acQBCteRemoveConfirm{u"acQBCteRemoveConfirm",
                                                   u"Are you sure you want to delete this common table expression?"};
// The trailing dots mark a command that asks for more input. The dialog caption below is a
// separate message without them, so a translation has to cover both.
inline constexpr TacQBMessage acQBRenameCTE{u"acQBRenameCTE", u"Rename CTE..."};
inline constexpr TacQBMessage acQBCteRenameCaption{u"acQBCteRenameCaption", u"Rename CTE"};
inline constexpr TacQBMessage acQBCteRenameEnterNewName{u"acQBCteRenameEnterNewName",
                                                        u"Enter new common table expression (CTE) name:"};
inline constexpr TacQBMessage acQBCteRenameNewNameCannotBeEmpty{u"acQBCteRenameNewNameCannotBeEmpty",
                                                                u"New common table expression name cannot be empty"};
// No quotation marks surround the %s here, unlike in acQBDuplicatedName: Total gives "Name Total
// conflicts with...".
inline constexpr TacQBMessage acQBCteRenameNewNameConflict{u"acQBCteRenameNewNameConflict",
                                                           u"Name %s conflicts with names already used in the query"};
inline constexpr TacQBMessage acQBCantSelectExpression{u"acQBCantSelectExpression",
                                                       u"This expression is not selectable"};
inline constexpr TacQBMessage acQBDuplicatedAlias{u"acQBDuplicatedAlias", u"Alias \"%s\" already exists"};
inline constexpr TacQBMessage acQBDuplicatedName{u"acQBDuplicatedName", u"Name \"%s\" already exists"};
// A text typed into a cell that the dialect cannot read, then the parser's message.
inline constexpr TacQBMessage acQBCriterionUnreadable{u"acQBCriterionUnreadable",
                                                      u"The criterion cannot be read as SQL:%s"};
// The %s follows the colon directly, here and in the criterion message above, so any space or line
// break must come with the argument: "bad token" gives "as SQL:bad token".
inline constexpr TacQBMessage acQBExpressionUnreadable{u"acQBExpressionUnreadable",
                                                       u"The expression cannot be read as SQL:%s"};
// A display word, not the SQL keyword ASC. It changes with the language, so it must not be written
// into a query.
inline constexpr TacQBMessage acQBSortTypeAscending{u"acQBSortTypeAscending", u"Ascending"};
inline constexpr TacQBMessage acQBSortTypeDescending{u"acQBSortTypeDescending", u"Descending"};

// Items of the union button's and the work area's menus.
inline constexpr TacQBMessage acMoveLeft{u"acMoveLeft", u"Move Left"};
inline constexpr TacQBMessage acMoveRight{u"acMoveRight", u"Move Right"};
inline constexpr TacQBMessage acQBRemoveBrackets{u"acQBRemoveBrackets", u"Remove Brackets"};
inline constexpr TacQBMessage acQBUnionButtonCaption{u"acQBUnionButtonCaption", u"Q"};
inline constexpr TacQBMessage acQBNewUnionSubQuery{u"acQBNewUnionSubQuery", u"New Union Sub-Query"};
inline constexpr TacQBMessage acQBCopyToNewUnionSubQuery{u"acQBCopyToNewUnionSubQuery", u"Copy Union Sub-Query"};
// Brackets can change a union's result. With a = {1}, b = {1} and c = {2}, a UNION ALL (b UNION c)
// yields the three rows 1, 1, 2, while a UNION ALL b UNION c runs left to right and yields only 1,
// 2.
inline constexpr TacQBMessage acQBEncloseInBrackets{u"acQBEncloseInBrackets", u"Enclose In Brackets"};
// This key and the four after it start with ac alone, like acMoveLeft, so a key cannot be composed
// from a fixed acQB prefix.
inline constexpr TacQBMessage acAddObject{u"acAddObject", u"Add Object"};
// The key says sub-query but the user reads "Derived Table", the SQL term for a sub-query in the
// FROM clause.
inline constexpr TacQBMessage acAddSubQuery{u"acAddSubQuery", u"Add Derived Table"};
inline constexpr TacQBMessage acAddCTE{u"acAddCTE", u"Add Common Table Expression"};
inline constexpr TacQBMessage acAddNewCTE{u"acAddNewCTE", u"Add New Common Table Expression"};
inline constexpr TacQBMessage acUnionSubMenu{u"acUnionSubMenu", u"Union"};

// Texts of the add-object dialog.
inline constexpr TacQBMessage acQBAllObjects{u"acQBAllObjects", u"(All objects)"};
inline constexpr TacQBMessage acQBName{u"acQBName", u"Name"};
inline constexpr TacQBMessage acQBDescription{u"acQBDescription", u"Description"};

// Items of the datasource windows' menu.
inline constexpr TacQBMessage acQBCheckAll{u"acQBCheckAll", u"Check all"};
inline constexpr TacQBMessage acQBUncheckAll{u"acQBUncheckAll", u"Uncheck all"};
inline constexpr TacQBMessage acQBRemove{u"acQBRemove", u"Remove"};
// Shown as "Properties..." despite its key; the text "Edit" belongs to acQBEditSubMenu.
inline constexpr TacQBMessage acQBEdit{u"acQBEdit", u"Properties..."};
// Identifier and key share this exact spelling; changing just one of them would break the pairing.
inline constexpr TacQBMessage acQBAftofitHeight{u"acQBAftofitHeight", u"Autofit Object Height"};
inline constexpr TacQBMessage acQBSwitchToDerivedTable{u"acQBSwitchToDerivedTable", u"Switch to derived table"};
inline constexpr TacQBMessage acQBDeleteCTE{u"acQBDeleteCTE", u"Delete CTE"};

// Items of a link's menu.
inline constexpr TacQBMessage acQBSelectAllRowsFrom{u"acQBSelectAllRowsFrom", u"Select all rows from %s"};

// Items of the criteria grid's row menu.
inline constexpr TacQBMessage acQBMoveUp{u"acQBMoveUp", u"Move Up"};
inline constexpr TacQBMessage acQBMoveDown{u"acQBMoveDown", u"Move Down"};
inline constexpr TacQBMessage acQBRemoveItem{u"acQBRemoveItem", u"Delete Item"};
// The spelling is the same in identifier and key here too, while the displayed text is spelled
// independently of both.
inline constexpr TacQBMessage acQBInsertEmtyItem{u"acQBInsertEmtyItem", u"Insert Empty Item"};

} // namespace velmar
