#pragma once

#include "sql/TreeBuilder.h"

namespace velmar {

class TSQLAliasExpression;
class TSQLAliasObjectAlias;
class TSQLDatabaseObject;
class TSQLExpressionConstant;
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
class TSQLWithClause;
class TSQLWithClauseItem;
class TastAliasExpressionsList;
class TastNode;
class TastNodeWithList;
class TastToken;
class TastTokenString;

// The SQL:2003 tree builders: one Make<Prod> per production of the SQL:2003 grammar, each reading the record
// of one occurrence of its production and making the common tree's nodes for it.
class SQL2003TreeBuilder : public TacTreeBuilder {
public:
    using TacTreeBuilder::TacTreeBuilder;

    // Statements, queries, names and FROM sources.
    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLWithClause> MakeWithClause(const TacRecordView& view) const;
    void MakeSubQueryExpressions(const TacRecordView& view, TSQLSubQueryExpressions& chain) const;
    TastPtr<TSQLOrderByClause> MakeOrderByClause(const TacRecordView& view) const;
    TastPtr<TSQLWithClauseItem> MakeWithClauseItem(const TacRecordView& view) const;
    TastPtr<TastAliasExpressionsList> MakeAliasExpressionsList(const TacRecordView& view) const;
    void MakeAliasExpression(const TacRecordView& view, TSQLAliasExpression& alias) const;
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const;
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLOrderByItem> MakeOrderByItem(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const;
    TastPtr<TSQLSubQueryExpression> MakeSubQueryExpression(const TacRecordView& view) const;
    TastPtr<TSQLSubQuerySelectExpression> MakeSubQuerySelectExpression(const TacRecordView& view) const;
    void MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const;
    TastPtr<TSQLFromClause> MakeFromClause(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const;
    TastPtr<TSQLGroupByList> MakeGroupByList(const TacRecordView& view) const;
    TastPtr<TSQLSelectItems> MakeSelectItems(const TacRecordView& view) const;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const;
    TastPtr<TSQLDatabaseObject> MakeDatabaseObject(const TacRecordView& view) const;
    void MakeFromGroup(const TacRecordView& view, TSQLFromGroup& group) const;
    TastPtr<TSQLFromSource> MakeFromObject(const TacRecordView& view) const;
    TastPtr<TSQLFromSource> MakeJoin(const TacRecordView& view) const;
    TastPtr<TSQLAliasObjectAlias> MakeAliasObjectAlias(const TacRecordView& view) const;
    TastPtr<TSQLExpressionsList> MakeArgumentList(const TacRecordView& view) const;
    TastPtr<TastTokenString> MakeTokenString(const TacRecordView& view) const;
    TastPtr<TSQLExpressionsList> MakeExpressionsList(const TacRecordView& view) const;
    const TacToken& MakeNonReservedWord(const TacRecordView& view) const;

    // Conditions and value expressions.
    TastPtr<TSQLExpressionItem> MakeExpressionAnd(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionNot(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakePredicate(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeValueExpression(const TacRecordView& view) const;
    TastPtr<TSQLOperator> MakeOperator(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionCompWithSubQuery(const TacRecordView& view,
                                                               TastPtr<TSQLExpressionItem> operand,
                                                               TastPtr<TSQLOperator> op) const;
    TastPtr<TSQLExpressionItem> MakeExpressionOverlaps(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeTerm(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionOperatorPrefix(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakePrimary(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionConstant(const TacRecordView& view) const;
    TastPtr<TSQLObjectColumn> MakeObjectColumn(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionFunction(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionCaseFunction(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionCast(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeValueFunction(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionFunctionSubString(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExtract(const TacRecordView& view) const;
    // Also the builder of ExtractPrimaryDatetimeField, ExtractTimeZoneField and ExtractNonSecondField: one
    // keyword each.
    TastPtr<TastToken> MakeExtractField(const TacRecordView& view) const;
    TastPtr<TSQLQualifiedName> MakeBuiltinFunctionName(const TacRecordView& view) const;
    void MakeIntervalLiteral(const TacRecordView& view, TSQLExpressionConstant& constant) const;

    // Data types and interval qualifiers.
    TastPtr<TSQLType> MakeTypeUser(const TacRecordView& view) const;
    TastPtr<TSQLQualifiedName> MakeQualifiedName(const TacRecordView& view) const;
    TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const;
    // The type productions under DataType (PredefinedType, RowType, ReferenceType and what they lead to) and
    // IntervalQualifier with its fields: each adds its words, numbers and symbols to the list in writing
    // order, a separator between two words, and the nodes of the names, field names and field types it holds.
    void MakeTypeItems(const TacRecordView& view, TastNodeWithList& items) const;

private:
    // The operand and the tail of a comparison, IS, LIKE, BETWEEN or IN predicate.
    TastPtr<TSQLExpressionItem> MakePredicateTail(TastPtr<TSQLExpressionItem> operand, const TacRecordView& tail) const;
    enum class TypeItem { None, Word, Open, Close, Comma };
    void AddTypeItems(const TacRecordView& view, TastNodeWithList& items, TypeItem& previous,
                      bool spaceAfterComma) const;
};

} // namespace velmar
