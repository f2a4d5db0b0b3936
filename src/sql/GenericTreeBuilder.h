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
class TastTokenString;
class TSQLOrderByItem;
class TSQLObjectColumn;
class TSQLOperator;
class TSQLOrderByClause;
class TSQLQualifiedName;
class TSQLSelectItem;
class TSQLSelectItems;
class TSQLSubQueryExpression;
class TSQLSubQueryExpressions;
class TSQLSubQuerySelectExpression;
class TSQLSubSelectStatement;
class TSQLType;

// The builders of the productions that the generic SQL grammars (SQL-89, SQL-92, SQL:2003) write alike, with the same
// elements and constructs, so that one reading of the record serves each. A dialect's builder derives from it
// with itself as Builder and makes the productions that differ; these builders call every builder through
// Builder, so that the dialect's own are found: MakeSelectItem, MakeFromObject, MakeOrderByItem,
// MakeSearchCondition, MakeExpression, MakePredicate, MakePredicateValue (the operands of the comparisons, LIKE
// and BETWEEN) and MakeDataType. The member definitions are in GenericTreeBuilderImpl.h, which the dialect's
// builder instantiates once.
template <class Builder>
class TacGenericTreeBuilder : public TacTreeBuilder {
public:
    using TacTreeBuilder::TacTreeBuilder;
    // The dialect's builders of an expression production and of an alias production.
    using ExpressionProduction = TastPtr<TSQLExpressionItem> (Builder::*)(const TacRecordView& view) const;
    using AliasProduction = void (Builder::*)(const TacRecordView& view, TSQLAliasExpression& alias) const;

    // Queries, clauses and names.
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const;
    void MakeSubQueryExpressions(const TacRecordView& view, TSQLSubQueryExpressions& chain) const;
    TastPtr<TSQLSubQueryExpression> MakeSubQueryExpression(const TacRecordView& view) const;
    TastPtr<TSQLSubQuerySelectExpression> MakeSubQuerySelectExpression(const TacRecordView& view) const;
    void MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const;
    TastPtr<TSQLSelectItems> MakeSelectItems(const TacRecordView& view) const;
    // A FROM item: a bracketed group or sub-query, a table function or a named object, each with its alias,
    // where SQL-92 and SQL-89 number their constructs alike (SQL:2003 has its own).
    TastPtr<TSQLFromSource> MakeFromObject(const TacRecordView& view) const;
    TastPtr<TSQLOrderByItem> MakeOrderByItem(const TacRecordView& view) const;
    TastPtr<TastTokenString> MakeTokenString(const TacRecordView& view) const;
    // A select item: '*', alias '=' expression, name '.*' or an expression with an optional alias, the alias
    // read by the dialect's alias production, a member of Builder that fills the alias node.
    TastPtr<TSQLSelectItem> SelectItem(const TacRecordView& view, AliasProduction makeAlias) const;
    TastPtr<TSQLFromClause> MakeFromClause(const TacRecordView& view) const;
    void MakeFromGroup(const TacRecordView& view, TSQLFromGroup& group) const;
    TastPtr<TSQLFromSource> MakeJoin(const TacRecordView& view) const;
    TastPtr<TSQLAliasObjectAlias> MakeAliasObjectAlias(const TacRecordView& view) const;
    TastPtr<TSQLExpressionsList> MakeArgumentList(const TacRecordView& view) const;
    TastPtr<TSQLGroupByList> MakeGroupByList(const TacRecordView& view) const;
    TastPtr<TSQLOrderByClause> MakeOrderByClause(const TacRecordView& view) const;
    TastPtr<TSQLDatabaseObject> MakeDatabaseObject(const TacRecordView& view) const;
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const;
    const TacToken& MakeNonReservedWord(const TacRecordView& view) const;
    TastPtr<TSQLExpressionsList> MakeExpressionsList(const TacRecordView& view) const;

    // Conditions, expressions, functions and types.
    // Where SQL-92 and SQL-89 number their constructs alike (SQL:2003 has its own): OR-joined conditions, and a
    // predicate: a bracketed condition, an operand with its tail, or EXISTS. The builders of SearchCondition,
    // ExpressionAnd and ExpressionNot also take the record of a lower level of the chain in place of their own.
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakePredicate(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionAnd(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionNot(const TacRecordView& view) const;
    // The operand and the tail of a comparison, IS, LIKE, BETWEEN or IN predicate.
    TastPtr<TSQLExpressionItem> MakePredicateTail(TastPtr<TSQLExpressionItem> operand, const TacRecordView& tail) const;
    TastPtr<TSQLOperator> MakeOperator(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionCompWithSubQuery(const TacRecordView& view,
                                                               TastPtr<TSQLExpressionItem> operand,
                                                               TastPtr<TSQLOperator> op) const;
    // A primary: '(' expression ')', a constant, a column, a function call, '(' query ')', CASE, CAST, a value
    // function (EXTRACT), SUBSTRING ... FROM, or a parameter ('?' [number], ':' name or number); the function
    // call and the value function read by the dialect's productions, members of Builder. The '?' parameter is
    // branch parameterBranch and ':' the next, so that a grammar without the value function and SUBSTRING
    // (and no makeValueFunction) puts them right after CAST.
    TastPtr<TSQLExpressionItem> Primary(const TacRecordView& view, ExpressionProduction makeFunction,
                                        ExpressionProduction makeValueFunction, int parameterBranch) const;
    TastPtr<TSQLObjectColumn> MakeObjectColumn(const TacRecordView& view) const;
    TastPtr<TSQLQualifiedName> MakeQualifiedName(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionCaseFunction(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionCast(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionFunctionSubString(const TacRecordView& view) const;
    TastPtr<TSQLType> MakeTypeUser(const TacRecordView& view) const;

protected:
    const Builder& Self() const { return static_cast<const Builder&>(*this); }

private:
    // The productions of the condition chain: SearchCondition, ExpressionAnd and ExpressionNot, each of which
    // the grammar may mark %passthrough, so that their builders take the record of a lower level too. A builder
    // reads one grammar, so they are looked up in the first one it reads.
    struct ConditionProductions {
        int Or, And, Not;
    };
    static const ConditionProductions& Conditions(const TacRecordView& view);
};

} // namespace velmar
