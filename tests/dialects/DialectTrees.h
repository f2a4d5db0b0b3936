#pragma once

#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/engine/Grammar.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/ExpressionLogicalOperation.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/FromSource.h"
#include "sql/tree/JoinKinds.h"
#include "sql/tree/Limit.h"
#include "sql/tree/NodeSpace.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SubQueryExpressions.h"
#include "sql/tree/Token.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace velmar::test {

// A node and its subtree in one line: each node by its class name without the "TSQLite", "TSQL" or "Tast" prefix,
// with the plain fields that the builders set in brackets and its children in braces; tokens and operators
// by their text, a case-sensitive identifier in double quotes unless a spelling is given for identifiers. Two
// trees are equal node by node when their shapes are.
using IdentifierSpelling = std::function<std::string(const TastTokenIdentifier&)>;
inline std::string NodeShape(const TastNodeBase& node, const IdentifierSpelling& spelling = {}) {
    std::string name = node.ClassType().Name;
    for (std::string_view prefix : {"TSQLite", "TSQL", "Tast"})
        if (name.starts_with(prefix)) name.erase(0, prefix.size());
    std::string fields;
    auto flag = [&](bool set, const char* text) {
        if (set) fields += std::string(fields.empty() ? "" : " ") + text;
    };
    if (const auto* identifier = NodeAs<TastTokenIdentifier>(node)) {
        if (spelling) return spelling(*identifier);
        return identifier->CaseSensitive ? "\"" + Utf16ToUtf8(identifier->Text()) + "\""
                                         : Utf16ToUtf8(identifier->Text());
    }
    if (const auto* token = NodeAs<TastToken>(node)) return name + " " + Utf16ToUtf8(token->Text());
    if (const auto* op = NodeAs<TSQLOperator>(node)) return Utf16ToUtf8(op->Text);
    if (const auto* space = NodeAs<TastNodeSpace>(node)) return "Space" + std::to_string(space->Kind);
    if (const auto* query = NodeAs<TSQLSubQueryExpression>(node);
        query && (query->OperatorText != u"Union" || query->All))
        fields = Utf16ToUtf8(query->OperatorText) + (query->All ? " ALL" : "");
    if (const auto* is = NodeAs<TSQLExpressionIs>(node)) flag(is->Negated, "NOT");
    if (const auto* in = NodeAs<TSQLExpressionIn>(node)) flag(in->Negated, "NOT");
    if (const auto* between = NodeAs<TSQLExpressionBetween>(node)) flag(between->Negated, "NOT");
    if (const auto* like = NodeAs<TSQLExpressionLikeTemplate>(node)) {
        flag(like->Negated, "NOT");
        flag(true, Utf16ToUtf8(like->LikeOperator).c_str());
    }
    if (const auto* set = NodeAs<TSQLExpressionCompWithSet>(node))
        flag(true, set->Quantifier == 0 ? "ALL" : set->Quantifier == 1 ? "SOME" : "ANY");
    if (const auto* aggregate = NodeAs<TSQLExpressionAggregate>(node))
        flag(aggregate->Quantifier == TSQLExpressionAggregate::QuantifierDistinct, "DISTINCT");
    if (const auto* item = NodeAs<TSQLOrderByItem>(node)) flag(item->Descending, "DESC");
    if (const auto* limit = NodeAs<TSQLLimit>(node)) flag(true, ("rows " + std::to_string(limit->RowCount)).c_str());
    if (const auto* offset = NodeAs<TSQLOffsetLimit>(node))
        flag(true, ("offset " + std::to_string(offset->Offset)).c_str());
    if (const auto* alias = NodeAs<TSQLAliasExpressionAlias>(node)) flag(alias->AsWritten, "AS");
    if (const auto* alias = NodeAs<TSQLAliasObjectAlias>(node)) flag(alias->AsWritten, "AS");
    if (const auto* inner = NodeAs<TSQLJoinKindInner>(node)) flag(!inner->InnerWritten, "no INNER");
    if (const auto* outer = NodeAs<TSQLJoinKindOuter>(node)) flag(outer->OuterWritten, "OUTER");
    std::string shape = name + (fields.empty() ? "" : "[" + fields + "]");
    TastNodeList children;
    node.GetChildren(children);
    if (children.empty()) return shape;
    shape += "{";
    for (std::size_t i = 0; i < children.size(); ++i) shape += (i ? ", " : "") + NodeShape(*children[i], spelling);
    return shape + "}";
}

// The shape a tree's written text reads back to: a dialect that asks for INNER writes it after a bare JOIN too.
inline std::string ShapeAsWritten(const TacBaseSyntaxProvider& provider, const std::string& shape) {
    if (!provider.RequiresInnerKeyword()) return shape;
    return std::regex_replace(shape, std::regex("JoinKindInner\\[no INNER\\]"), "JoinKindInner");
}

// Shapes of the usual nodes, to keep the tables of expected shapes readable.
inline std::string Col(const std::string& name) { return "ExpressionColumn{ObjectColumn{" + name + "}}"; }
inline std::string Num(const std::string& text) { return "ExpressionConstant{TokenNumber " + text + "}"; }
inline std::string Bin(const std::string& left, const std::string& op, const std::string& right) {
    return "ExpressionOperatorBinary{" + left + ", " + op + ", " + right + "}";
}
inline std::string Item(const std::string& expression) { return "SelectItemExpression{" + expression + "}"; }

// A text and the shape of the node it reads to.
struct ShapeCase {
    std::u16string Text;
    std::string Shape;
};

// A context reading a dialect through its syntax provider's tree builders.
template <class ProviderClass>
struct DialectTrees {
    ProviderClass Provider;
    TacBaseSQLContext Context;

    DialectTrees() { Context.SetSyntaxProvider(&Provider); }
    // The node of the text on the entry; criteria texts are read as conditions of a criteria cell.
    TastNodeHandle Parse(TacParseEntry entry, const std::u16string& text, bool criteria = false) {
        switch (entry) {
        case TacParseEntry::SelectStatement:
        case TacParseEntry::SubSelectStatement: return Context.ParseSelectStatement(text);
        case TacParseEntry::DatabaseObject: return Context.ParseQualifiedName(text);
        case TacParseEntry::Expression: return Context.ParseExpression(text);
        case TacParseEntry::SelectItem: return Context.ParseSelectItem(text);
        case TacParseEntry::SearchCondition: return Context.ParseCondition(text, !criteria, false);
        case TacParseEntry::FromObject: return Context.ParseFromObject(text);
        case TacParseEntry::Identifier: return Context.ParseIdentifier(text);
        }
        return {};
    }

    // Each text reads to its shape on the entry.
    void ExpectShapes(TacParseEntry entry, const std::vector<ShapeCase>& cases, bool criteria = false) {
        for (const ShapeCase& c : cases) {
            SCOPED_TRACE(Utf16ToUtf8(c.Text));
            const TastNodeHandle node = Parse(entry, c.Text, criteria);
            ASSERT_TRUE(node);
            EXPECT_EQ(NodeShape(*node), c.Shape);
        }
    }
};

} // namespace velmar::test
