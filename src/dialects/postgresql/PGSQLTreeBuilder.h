#pragma once

#include "sql/engine/SelectTreeBuilder.h"

namespace velmar {

class TSQLExpressionConstant;
class TSQLExpressionItem;
class TSQLObjectColumn;
class TSQLOperator;
class TSQLQualifiedName;
class TSQLSelectItem;
class TSQLSelectStatement;
class TSQLSubQuerySelectExpression;
class TSQLSubSelectStatement;
class TSQLType;
class TPgSQLSelectIntoClause;
class TastNodeWithList;

// The PostgreSQL tree builders: one Make<Prod> per production of the PostgreSQL grammar, the SELECT shape read by
// TacSelectTreeBuilder, the productions of the condition and expression ladder reached through MakeExpression by their
// production. The levels the grammar marks %passthrough leave no record where they hold one operand alone, so that a
// builder may be handed the record of a lower level: MakeExpression reads whichever it gets. The statements and SELECT
// blocks are made under the PostgreSQL provider, whose extenders receive LIMIT, OFFSET and INTO. In a criteria cell a
// comparison, predicate or test may lack its left operand: the builders leave it null.
class PGSQLTreeBuilder : public TacSelectTreeBuilder {
public:
    explicit PGSQLTreeBuilder(TacBaseSQLContext& context);

    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const override;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const override;
    // A table read with ONLY keeps the word; a value word such as CURRENT_DATE alone in a table's place is the
    // call the server reads there.
    TastPtr<TSQLFromSource> MakeFromObject(const TacRecordView& view) const override;
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const override;
    // Any production of the condition and expression ladder, read by its own builder.
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const override;

private:
    void FillStatement(const TacRecordView& view, TSQLSubSelectStatement& statement) const;
    TastPtr<TSQLSubQuerySelectExpression> MakeSubQuerySelectExpression(const TacRecordView& view) const override;
    TastPtr<TPgSQLSelectIntoClause> MakeSelectIntoClause(const TacRecordView& view) const;

    TastPtr<TSQLExpressionItem> MakeOperatorChain(const TacRecordView& view) const;
    // The operand after an operator: a quantified comparison built with the left operand and the operator, or
    // the right operand of a binary operation.
    TastPtr<TSQLExpressionItem> MakeRightOperand(TastPtr<TSQLExpressionItem> left, TastPtr<TSQLOperator> op,
                                                 const TacRecordView& right) const;
    TastPtr<TSQLExpressionItem> MakeQuantifiedComparison(const TacRecordView& view, TastPtr<TSQLExpressionItem> left,
                                                         TastPtr<TSQLOperator> op) const override;
    TastPtr<TSQLExpressionItem> MakeLikePredicate(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeBetweenPredicate(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeInPredicate(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeOperatorExpression(const TacRecordView& view) const;
    TastPtr<TSQLOperator> MakeOperator(const TacRecordView& view) const;
    template <class Test, class Rule>
    TastPtr<TSQLExpressionItem> MakeNullTest(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeIsTest(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeArraySelection(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeCastOperatorExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeValueExpressionPrimary(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeLiteral(const TacRecordView& view) const;
    void MakeIntervalLiteral(const TacRecordView& view, TSQLExpressionConstant& constant) const;
    void AddIntervalFields(const TacRecordView& view, TastNodeWithList& fields) const;
    TastPtr<TSQLObjectColumn> MakeColumnReference(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionColumn(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeFunctionCall(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeCaseExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExtractExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeLengthExpression(const TacRecordView& view) const;
    TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const override;
    // A production that only hands on the one production it holds.
    TastPtr<TSQLExpressionItem> PassThrough(const TacRecordView& view) const;
};

} // namespace velmar
