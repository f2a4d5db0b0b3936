#pragma once

#include "dialects/access/GrammarNames.h"
#include "sql/engine/SelectTreeBuilder.h"

namespace velmar {

// The names the shared SELECT builders read in the Access grammar; its argument list is the production
// FunctionArguments, which they read as ArgumentList.
inline constexpr TacSelectLabels kAccessSelectLabels = [] {
    TacSelectLabels labels = SelectLabelsOf<grammar::access>();
    labels.ArgumentList.Items = grammar::access::FunctionArguments::Items;
    return labels;
}();

class TSQLAliasExpression;
class TSQLExpressionItem;
class TSQLObjectColumn;
class TSQLQualifiedName;
class TSQLSelectItem;
class TSQLSelectStatement;
class TSQLSubQuerySelectExpression;
class TSQLSubSelectStatement;
class TSQLType;
class TastTokenString;

// The Access tree builders: one Make<Prod> per production of the Access grammar, the SELECT shape read by
// TacSelectTreeBuilder. TOP and INTO go to the block's extender. Operators keep their text as written, '!' between
// the parts of a name becomes '.', the built-in function names and the constants' words take a fixed spelling, and
// dates and GUIDs stay strings as written. With FullCondition off a predicate may lack its left operand: the
// builders leave it null.
class AccessTreeBuilder : public TacSelectTreeBuilder {
public:
    explicit AccessTreeBuilder(TacBaseSQLContext& context) : TacSelectTreeBuilder(context, kAccessSelectLabels) {}

    // Statement, queries, clauses and FROM.
    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const override;
    TastPtr<TSQLSubQuerySelectExpression> MakeSubQuerySelectExpression(const TacRecordView& view) const override;
    void MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const override;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const override;
    void MakeAliasExpressionAlias(const TacRecordView& view, TSQLAliasExpression& alias) const;

    // Conditions and expressions.
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakePredicate(const TacRecordView& view) const override;
    // The operation on the left operand, which is null in a criteria cell's condition that leaves it out.
    TastPtr<TSQLExpressionItem> MakePredicateOperation(TastPtr<TSQLExpressionItem> left,
                                                       const TacRecordView& view) const;
    // The operands of a predicate: the operators' ladder from + - & down to the primaries.
    TastPtr<TSQLExpressionItem> MakeAdditiveExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakePrimary(const TacRecordView& view) const;

    // Names, literals and function calls.
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const override;
    TastPtr<TSQLObjectColumn> MakeObjectColumn(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionFunction(const TacRecordView& view) const;
    TastPtr<TSQLQualifiedName> MakeFunctionName(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionConstant(const TacRecordView& view) const;
    TastPtr<TastTokenString> MakeTokenString(const TacRecordView& view) const;
    // Access SQL has no data types in the expressions this grammar reads.
    TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const override;

private:
    // '?', ':name' and '@name': the mark, and the name after it kept as written.
    TastPtr<TSQLExpressionItem> MakeParameter(const TacRecordView& branch) const;
};

} // namespace velmar
