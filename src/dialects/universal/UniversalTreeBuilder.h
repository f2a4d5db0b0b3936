#pragma once

#include "dialects/universal/GrammarNames.h"
#include "sql/engine/SelectTreeBuilder.h"

namespace velmar {

class TSQLAliasExpression;
class TSQLExpressionItem;
class TSQLExpressionsList;
class TSQLObjectColumn;
class TSQLOperator;
class TSQLQualifiedName;
class TSQLSelectItem;
class TSQLSelectStatement;
class TSQLSubSelectStatement;
class TSQLType;
class TastNodeWithList;
class TastTokenString;

// The universal tree builders: one Make<Prod> per production of the universal grammar, each reading the record
// of one occurrence of its production and making the common tree's nodes for it. The SELECT shape is
// TacSelectTreeBuilder's.
class UniversalTreeBuilder : public TacSelectTreeBuilder {
public:
    explicit UniversalTreeBuilder(TacBaseSQLContext& context)
        : TacSelectTreeBuilder(context, kSelectLabels<grammar::universal>) {}

    // Statements, select items and names.
    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const override;
    // The set operator as written.
    void SetOperator(const TacRecordView& round, TSQLSubQueryExpression& query) const override;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const override;
    void MakeAliasExpression(const TacRecordView& view, TSQLAliasExpression& alias) const;
    TastPtr<TSQLExpressionsList> MakeArgumentList(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionsList> MakeFunctionArguments(const TacRecordView& view) const;
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const override;
    TastPtr<TastTokenString> MakeTokenString(const TacRecordView& view) const;

    // Conditions, value expressions and data types.
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakePrimary(const TacRecordView& view) const;
    // The branch of a primary that holds one production alone, with that production's view.
    TastPtr<TSQLExpressionItem> MakePrimaryOperand(int branch, const TacRecordView& view) const;
    TastPtr<TSQLObjectColumn> MakeObjectColumn(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeFunctionCall(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionFunctionSubString(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionCaseFunction(const TacRecordView& view) const;
    // The interval fields and their date-time fields have no builders of their own: their words, numbers and
    // symbols join the standard type's token list.
    TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const override;
    TastPtr<TSQLQualifiedName> MakeBuiltinFunctionName(const TacRecordView& view) const;
    const TacToken& MakeKeywordIdentifier(const TacRecordView& view) const;
};

} // namespace velmar
