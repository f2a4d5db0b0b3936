#pragma once

#include "rtl/Unicode.h"
#include "sql/SQLBuilder.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/Token.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace velmar::test {

// Small expression trees built by hand, as a dialect's builders would build them.

using Expr = TastPtr<TSQLExpressionItem>;

// A name as an operand: a constant holding one identifier (column references need bound FROM sources).
inline Expr Name(TacBaseSQLContext& context, const std::u16string& text) {
    TastPtr<TSQLExpressionConstant> constant = NewNode<TSQLExpressionConstant>(context);
    constant->AddToken(TastTokenIdentifier::CreateFromSQL(context, text));
    return constant;
}

inline Expr Number(TacBaseSQLContext& context, const std::u16string& text) {
    TastPtr<TSQLExpressionConstant> constant = NewNode<TSQLExpressionConstant>(context);
    constant->AddNumber(text);
    return constant;
}

inline Expr String(TacBaseSQLContext& context, const std::u16string& text) {
    TastPtr<TSQLExpressionConstant> constant = NewNode<TSQLExpressionConstant>(context);
    constant->AddString(text);
    return constant;
}

inline Expr Keyword(TacBaseSQLContext& context, const std::u16string& text) {
    TastPtr<TSQLExpressionConstant> constant = NewNode<TSQLExpressionConstant>(context);
    constant->AddKeyword(text);
    return constant;
}

inline Expr Binary(TacBaseSQLContext& context, Expr left, const std::u16string& op, Expr right) {
    return TSQLExpressionOperatorBinary::CreateWithOperands(
        context, std::move(left), TSQLOperator::CreateWithText(context, op), std::move(right));
}

inline Expr Brackets(TacBaseSQLContext& context, Expr operand) {
    return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(context, std::move(operand));
}

inline Expr Not(TacBaseSQLContext& context, Expr operand) {
    return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionNot>(context, std::move(operand));
}

template <class Collection>
Expr Joined(TacBaseSQLContext& context, std::vector<Expr> items) {
    TastPtr<Collection> collection = NewNode<Collection>(context);
    for (Expr& item : items) collection->AddExpression(std::move(item));
    return collection;
}

template <class... Items>
Expr And(TacBaseSQLContext& context, Items... items) {
    std::vector<Expr> list;
    (list.push_back(std::move(items)), ...);
    return Joined<TSQLExpressionAnd>(context, std::move(list));
}

template <class... Items>
Expr Or(TacBaseSQLContext& context, Items... items) {
    std::vector<Expr> list;
    (list.push_back(std::move(items)), ...);
    return Joined<TSQLExpressionOr>(context, std::move(list));
}

template <class List = TSQLExpressionsList, class... Items>
TastPtr<List> ListOf(TacBaseSQLContext& context, Items... items) {
    TastPtr<List> list = NewNode<List>(context);
    (list->Add(std::move(items)), ...);
    return list;
}

// The text with its line breaks shown as "|", so that a failure reads on one line.
inline std::string ShowBreaks(const std::u16string& text) {
    std::string shown = Utf16ToUtf8(text);
    for (std::size_t pos; (pos = shown.find("\r\n")) != std::string::npos;) shown.replace(pos, 2, "|");
    return shown;
}

// The node written on one line by a fresh builder in the default options.
inline std::string Written(TastNode& node) {
    TSQLBuilderFast builder;
    return ShowBreaks(node.GetSQLText(builder));
}

// The node written with the builder's condition writer at the top level, as WHERE writes it.
inline std::string WrittenAsCondition(TSQLExpressionItem& condition, TSQLBuilder& builder) {
    builder.Clear();
    condition.BuildCondition(builder, builder.MainQueryFormat(), builder.MainQueryFormat().WhereFormat(), 0);
    builder.Flush();
    return ShowBreaks(builder.Text());
}

} // namespace velmar::test
