#pragma once

#include "dialects/oracle/GrammarNames.h"
#include "sql/engine/SelectTreeBuilder.h"

namespace velmar {

class TSQLAliasExpression;
class TSQLObjectColumn;
class TSQLOperator;
class TSQLSelectStatement;
class TSQLWithClause;
class TSQLWithClauseItem;
class TastNodeWithList;
class TastTokenString;

namespace oracle {
class ToraSQLForUpdateClause;
class ToraSQLHierarchicalQueryClause;
class ToraSQLModelCellAssignment;
class ToraSQLModelCellReferenceOptions;
class ToraSQLModelClause;
class ToraSQLModelColumnClauses;
class ToraSQLModelColumnsList;
class ToraSQLModelMain;
class ToraSQLModelReference;
class ToraSQLModelRuleItem;
class ToraSQLModelRulesClause;
class ToraSQLPartitionClause;
class ToraSQLSampleClause;
class ToraSQLSubQueryRestrictionClause;
} // namespace oracle

// The Oracle tree builders: one Make<Prod> per production of the Oracle grammar, the SELECT shape read by
// TacSelectTreeBuilder. Trees are made under the Oracle provider, whose extenders receive FOR UPDATE, the
// restriction clauses, the hierarchical and MODEL clauses of a block and the PARTITION and SAMPLE clauses of a
// table. With FullCondition off a predicate may lack its left operand: the builders leave it null.
class OracleTreeBuilder : public TacSelectTreeBuilder {
public:
    explicit OracleTreeBuilder(TacBaseSQLContext& context);

    // Statement, queries, the hierarchy and FROM.
    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLWithClause> MakeWithClause(const TacRecordView& view) const;
    TastPtr<oracle::ToraSQLForUpdateClause> MakeForUpdateClause(const TacRecordView& view) const;
    TastPtr<oracle::ToraSQLSubQueryRestrictionClause> MakeSubQueryRestrictionClause(const TacRecordView& view) const;
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const override;
    TastPtr<TSQLSubQuerySelectExpression> MakeSubQuerySelectExpression(const TacRecordView& view) const override;
    void MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const override;
    TastPtr<TSQLOrderByClause> MakeOrderByClause(const TacRecordView& view) const override;
    TastPtr<oracle::ToraSQLHierarchicalQueryClause> MakeHierarchicalQueryClause(const TacRecordView& view) const;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const override;
    void MakeAliasName(const TacRecordView& view, TSQLAliasExpression& alias) const;
    TastPtr<TSQLFromSource> MakeFromObject(const TacRecordView& view) const override;
    TastPtr<TSQLFromSource> MakeFromSource(const TacRecordView& view) const;
    TastPtr<oracle::ToraSQLPartitionClause> MakePartitionClause(const TacRecordView& view) const;
    TastPtr<oracle::ToraSQLSampleClause> MakeSampleClause(const TacRecordView& view) const;

    // The MODEL clause.
    TastPtr<oracle::ToraSQLModelClause> MakeModelClause(const TacRecordView& view) const;
    TastPtr<oracle::ToraSQLModelCellReferenceOptions> MakeModelCellReferenceOptions(const TacRecordView& view) const;
    TastPtr<oracle::ToraSQLModelReference> MakeModelReference(const TacRecordView& view) const;
    TastPtr<oracle::ToraSQLModelMain> MakeModelMain(const TacRecordView& view) const;
    TastPtr<oracle::ToraSQLModelColumnClauses> MakeModelColumnClauses(const TacRecordView& view) const;
    TastPtr<oracle::ToraSQLModelColumnsList> MakeModelColumnsList(const TacRecordView& view) const;
    TastPtr<oracle::ToraSQLModelRulesClause> MakeModelRulesClause(const TacRecordView& view) const;
    TastPtr<oracle::ToraSQLModelRuleItem> MakeModelRuleItem(const TacRecordView& view) const;
    TastPtr<oracle::ToraSQLModelCellAssignment> MakeModelCellAssignment(const TacRecordView& view) const;

    // Conditions, expressions, calls, types and names.
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const override;
    TastPtr<TastNodeWithList> MakeTypeListItem(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakePrimaryExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeConstant(const TacRecordView& view) const;
    TastPtr<TastTokenString> MakeStringLiteral(const TacRecordView& view) const;
    TastPtr<TSQLObjectColumn> MakeObjectColumn(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeFunctionCall(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeAnalyticFunction(const TacRecordView& view) const;
    TastPtr<TastNodeWithList> MakeWindowFrameBound(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeCastExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeSubstringFunction(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeTranslateUsingFunction(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExtractFunction(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeCursorExpression(const TacRecordView& view) const;
    TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const override;
    TastPtr<TSQLDatabaseObject> MakeDatabaseObject(const TacRecordView& view) const override;
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const override;

private:
    // IS [NOT] NAN, IS [NOT] EMPTY and IS [NOT] OF TYPE; a quantified comparison with a list of values.
    TastPtr<TSQLExpressionItem> MakeOwnPredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                     const TacRecordView& tail) const override;
    TastPtr<TSQLExpressionItem> MakeQuantifiedComparison(const TacRecordView& view, TastPtr<TSQLExpressionItem> operand,
                                                         TastPtr<TSQLOperator> op) const override;
    // ?, :name and &name: the prefix as a symbol, the rest as the name.
    TastPtr<TSQLExpressionItem> MakeParameter(const TacToken& token) const;
    // A dotted name read by the names of R (QualifiedName or DatabaseObject), whose database link after '@' is a
    // name of its own.
    template <class Name, class R = grammar::oracle::QualifiedName>
    TastPtr<Name> LinkedName(const TacRecordView& view) const;
};

} // namespace velmar
