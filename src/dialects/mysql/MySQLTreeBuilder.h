#pragma once

#include "sql/engine/SelectTreeBuilder.h"

namespace velmar {

class TMYSQLSelectIntoFile;
class TMYSQLSubQuerySelectExpressionExtender;
class TSQLAliasExpression;
class TSQLDatabaseObject;
class TSQLExpressionItem;
class TSQLFromSource;
class TSQLGroupByList;
class TSQLLimit;
class TSQLObjectColumn;
class TSQLOperator;
class TSQLQualifiedName;
class TSQLSelectItem;
class TSQLSelectStatement;
class TSQLSubQueryExpression;
class TSQLSubQuerySelectExpression;
class TSQLSubSelectStatement;
class TSQLType;
class TastToken;
class TastTokenList;
class TastTokenString;

// The MySQL tree builders: one Make<Prod> per production of the MySQL grammar. The nodes are made under the
// MySQL provider, whose extenders receive the SELECT options, INTO OUTFILE / DUMPFILE, LIMIT, PROCEDURE, the
// lock mode, WITH ROLLUP and the introducer and COLLATE of string literals. ORDER BY, LIMIT, PROCEDURE and
// the lock mode belong to each SELECT block, not to the statement. The SELECT shape MySQL shares with other
// grammars is read by the shared builders. With FullCondition off a predicate may
// lack its left operand: the builders leave it null.
class MySQLTreeBuilder : public TacSelectTreeBuilder {
public:
    explicit MySQLTreeBuilder(TacBaseSQLContext& context);

    // Statement, queries, select clause, FROM and names.
    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const override;
    // UNION as written.
    void SetOperator(const TacRecordView& round, TSQLSubQueryExpression& query) const override;
    TastPtr<TSQLSubQuerySelectExpression> MakeSubQuerySelectExpression(const TacRecordView& view) const override;
    void MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const override;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const override;
    void MakeExpressionAlias(const TacRecordView& view, TSQLAliasExpression& alias) const;
    TastPtr<TastTokenString> MakeStringLiteral(const TacRecordView& view) const;
    TastPtr<TSQLGroupByList> MakeGroupByList(const TacRecordView& view) const override;
    // LIMIT offset, count holds its numbers where LIMIT count OFFSET offset holds the other two: the shared
    // builder, which reads both forms by one pair of names, reads the other forms.
    TastPtr<TSQLExpressionItem> MakeProcedureClause(const TacRecordView& view) const;
    void MakeLockMode(const TacRecordView& view, TMYSQLSubQuerySelectExpressionExtender& extender) const;
    TastPtr<TSQLDatabaseObject> MakeDatabaseObject(const TacRecordView& view) const override;
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const override;

    // Conditions, expressions, special forms and data types.
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakePredicate(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakeOwnPredicate(const TacRecordView& form) const override;
    TastPtr<TSQLExpressionItem> MakeOwnPredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                     const TacRecordView& tail) const override;
    TastPtr<TSQLExpressionItem> MakeQuantifiedComparison(const TacRecordView& view, TastPtr<TSQLExpressionItem> operand,
                                                         TastPtr<TSQLOperator> op) const override;
    TastPtr<TSQLExpressionItem> MakePredicateValue(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakePrimaryExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeConstant(const TacRecordView& view) const;
    TastPtr<TSQLObjectColumn> MakeObjectColumn(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeFunctionCall(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeAggregateWithAll(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExtractFunction(const TacRecordView& view) const;
    // Also the builder of DatetimeField, TimeZoneField and NonSecondField: the field's keyword.
    TastPtr<TastToken> MakeExtractField(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeGroupConcatFunction(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeConvertFunction(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeIntervalLiteral(const TacRecordView& view) const;
    TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const override;
    TastPtr<TSQLType> MakeUserType(const TacRecordView& view) const;
    TastPtr<TSQLQualifiedName> MakeFunctionKeywordName(const TacRecordView& view) const;
    // A name of the server's own that no quoting mode quotes.
    TastPtr<TSQLQualifiedName> BuiltinName(const std::u16string& word) const;

private:
    TastPtr<TMYSQLSelectIntoFile> MakeIntoForm(const TacRecordView& view) const;
    // The part before a dot that may be left empty (.t, .t.c): the identifier's record, or a view without a record
    // for an empty part, which stands as an identifier with empty text.
    void InsertQualifier(TastTokenList& name, const TacRecordView& identifier) const;
    TastPtr<TSQLExpressionItem> MakeParameter(const TacToken& token) const;
};

} // namespace velmar
