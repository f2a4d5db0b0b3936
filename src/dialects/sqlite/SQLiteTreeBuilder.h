#pragma once

#include "dialects/sqlite/GrammarNames.h"
#include "sql/engine/SelectTreeBuilder.h"

namespace velmar {

// The names the shared SELECT builders read in the SQLite grammar; its argument list is the production
// FunctionArguments, which they read as ArgumentList.
inline constexpr TacSelectLabels kSQLiteSelectLabels = [] {
    TacSelectLabels labels = SelectLabelsOf<grammar::sqlite>();
    labels.ArgumentList.Items = grammar::sqlite::FunctionArguments::Items;
    return labels;
}();

class TSQLAliasExpression;
class TSQLExpressionItem;
class TSQLExpressionsList;
class TSQLLimit;
class TSQLObjectColumn;
class TSQLOperator;
class TSQLOrderByItem;
class TSQLQualifiedName;
class TSQLSelectItem;
class TSQLSelectStatement;
class TSQLSubQueryExpression;
class TSQLSubSelectStatement;
class TSQLType;
class TastTokenString;

// The SQLite tree builders: one Make<Prod> per production of the SQLite grammar, the SELECT shape read by
// TacSelectTreeBuilder. The statements and ORDER BY
// items are made under the SQLite provider, whose extenders receive the LIMIT and COLLATE clauses.
// With FullCondition off a predicate or comparison may lack an operand: the builders leave it null.
class SQLiteTreeBuilder : public TacSelectTreeBuilder {
public:
    explicit SQLiteTreeBuilder(TacBaseSQLContext& context) : TacSelectTreeBuilder(context, kSQLiteSelectLabels) {}

    // Statement, queries, FROM and names.
    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const override;
    TastPtr<TSQLSubQueryExpression> MakeSubQueryExpression(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionsList> MakeValuesRow(const TacRecordView& view) const;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const override;
    void MakeAliasExpressionAlias(const TacRecordView& view, TSQLAliasExpression& alias) const;
    TastPtr<TSQLOrderByItem> MakeOrderByItem(const TacRecordView& view) const override;
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const override;
    const TacToken& MakeNonReservedWord(const TacRecordView& view) const;
    TastPtr<TastTokenString> MakeTokenString(const TacRecordView& view) const;

    // Conditions, expressions and data types.
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const override;
    // The predicate is a run of tails, each over all before it, which the shared builder does not read.
    TastPtr<TSQLExpressionItem> MakePredicate(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakeInequalityExpression(const TacRecordView& view) const;
    // The operators below the inequalities, down to the primary.
    TastPtr<TSQLExpressionItem> MakeBitExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakePrimary(const TacRecordView& view) const;
    // The branch of a primary that holds one production alone, with that production's view.
    TastPtr<TSQLExpressionItem> MakePrimaryOperand(int branch, const TacRecordView& view) const;
    TastPtr<TSQLObjectColumn> MakeObjectColumn(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionFunction(const TacRecordView& view) const;
    TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const override;

private:
    // One tail of a predicate, wrapping everything before it.
    TastPtr<TSQLExpressionItem> MakePredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                  const TacRecordView& tail) const override;
    TastPtr<TSQLExpressionItem> MakeParameter(const TacRecordView& branch) const;
};

} // namespace velmar
