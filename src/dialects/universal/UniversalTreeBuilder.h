#pragma once

#include "sql/TreeBuilder.h"

namespace velmar {

class TSQLAliasExpression;
class TSQLAliasObjectAlias;
class TSQLDatabaseObject;
class TSQLExpressionItem;
class TSQLExpressionsList;
class TSQLFromClause;
class TSQLFromGroup;
class TSQLFromSource;
class TSQLGroupByList;
class TSQLObjectColumn;
class TSQLOperator;
class TSQLOrderByClause;
class TSQLOrderByItem;
class TSQLQualifiedName;
class TSQLSelectItem;
class TSQLSelectItems;
class TSQLSelectStatement;
class TSQLSubQueryExpression;
class TSQLSubQueryExpressions;
class TSQLSubQuerySelectExpression;
class TSQLSubSelectStatement;
class TSQLType;
class TastNodeWithList;
class TastTokenString;

// The universal tree builders: one Make<Prod> per production of the universal grammar, in its order, each
// reading the record of one occurrence of its production and making the common tree's nodes for it.
class UniversalTreeBuilder : public TacTreeBuilder {
public:
    using TacTreeBuilder::TacTreeBuilder;

    // Statements, query blocks, FROM sources and names.
    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    void MakeSubQueryExpressions(const TacRecordView& view, TSQLSubQueryExpressions& chain) const;
    TastPtr<TSQLOrderByClause> MakeOrderByClause(const TacRecordView& view) const;
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLOrderByItem> MakeOrderByItem(const TacRecordView& view) const;
    TastPtr<TSQLSubQueryExpression> MakeSubQueryExpression(const TacRecordView& view) const;
    TastPtr<TSQLSubQuerySelectExpression> MakeSubQuerySelectExpression(const TacRecordView& view) const;
    void MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const;
    TastPtr<TSQLFromClause> MakeFromClause(const TacRecordView& view) const;
    TastPtr<TSQLGroupByList> MakeGroupByList(const TacRecordView& view) const;
    TastPtr<TSQLSelectItems> MakeSelectItems(const TacRecordView& view) const;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const;
    void MakeAliasExpression(const TacRecordView& view, TSQLAliasExpression& alias) const;
    TastPtr<TSQLDatabaseObject> MakeDatabaseObject(const TacRecordView& view) const;
    void MakeFromGroup(const TacRecordView& view, TSQLFromGroup& group) const;
    TastPtr<TSQLFromSource> MakeFromObject(const TacRecordView& view) const;
    TastPtr<TSQLFromSource> MakeJoin(const TacRecordView& view) const;
    TastPtr<TSQLAliasObjectAlias> MakeAliasObjectAlias(const TacRecordView& view) const;
    TastPtr<TSQLExpressionsList> MakeFunctionArguments(const TacRecordView& view) const;
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const;
    TastPtr<TastTokenString> MakeTokenString(const TacRecordView& view) const;

    // Conditions, value expressions and data types.
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const;
    TastPtr<TSQLExpressionsList> MakeExpressionsList(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionAnd(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionNot(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakePredicate(const TacRecordView& view) const;
    TastPtr<TSQLOperator> MakeOperator(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionCompWithSubQuery(const TacRecordView& view,
                                                               TastPtr<TSQLExpressionItem> operand,
                                                               TastPtr<TSQLOperator> op) const;
    TastPtr<TSQLExpressionItem> MakeAdditiveExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeMultiplicativeExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionOperatorPrefix(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakePrimary(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionConstant(const TacRecordView& view) const;
    TastPtr<TSQLObjectColumn> MakeObjectColumn(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeFunctionCall(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionFunctionSubString(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionCaseFunction(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionCast(const TacRecordView& view) const;
    TastPtr<TSQLType> MakeTypeUser(const TacRecordView& view) const;
    TastPtr<TSQLQualifiedName> MakeQualifiedName(const TacRecordView& view) const;
    // The interval fields and their date-time fields have no builders of their own: their words, numbers and
    // symbols join the standard type's token list.
    TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const;
    TastPtr<TSQLQualifiedName> MakeBuiltinFunctionName(const TacRecordView& view) const;
    const TacToken& MakeKeywordIdentifier(const TacRecordView& view) const;

private:
    // The operand and the tail of a comparison, IS, LIKE, BETWEEN or IN predicate.
    TastPtr<TSQLExpressionItem> MakePredicateTail(TastPtr<TSQLExpressionItem> operand, const TacRecordView& tail) const;
};

} // namespace velmar
