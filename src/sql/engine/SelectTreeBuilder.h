#pragma once

#include "sql/engine/SelectLabels.h"
#include "sql/engine/TreeBuilder.h"

#include <functional>
#include <optional>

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
class TSQLLimit;
class TSQLObjectColumn;
class TSQLOrderByClause;
class TSQLOperator;
class TSQLOrderByItem;
class TSQLQualifiedName;
class TSQLType;
class TSQLSelectItem;
class TSQLSelectItems;
class TSQLSubQueryExpression;
class TSQLSubQueryExpressions;
class TSQLSubQuerySelectExpression;
class TSQLSubSelectStatement;
class TSQLWithClauseItem;
class TastAliasExpressionsList;

// The builders of the SELECT shape that most grammars write alike: the chain of queries joined by UNION, EXCEPT
// and INTERSECT, the query block, the FROM clause with its groups, sources, joins and aliases, and the ORDER BY
// and GROUP BY lists. A dialect's builder derives from it, supplies the builders it leaves open and overrides
// those its grammar writes otherwise; every builder here reaches the others through these virtual members, so
// that the dialect's own are found.
//
// The records are read by the names the dialect's grammar gives them (TacSelectLabels shows the forms); a dialect
// hands its names over when it makes its builder: SelectLabelsOf<grammar::its_dialect>().
// The names of a call with a window: call OVER '(' [ PARTITION BY Expression:First { ',' Expression:Next }:More
// ]:Partition [ OrderByClause:Order ... ]:Ordered ')'; WindowLabelsOf<grammar::its_dialect::Production>() gives them.
struct TacWindowLabels {
    TacConstructLabel Partition, More, Ordered;
    TacItemLabel First, Next, Order;
};

template <class P>
constexpr TacWindowLabels WindowLabelsOf() {
    return {P::Partition, P::More, P::Ordered, P::First, P::Next, P::Order};
}

// The names of a call's brackets: name '(' ( :Star '*' | [ ( ALL | :Distinct DISTINCT ):Quantifier ]:Quantified
// Arguments:Arguments ):Form ')'; CallLabelsOf<grammar::its_dialect::Production>() gives them.
struct TacCallLabels {
    TacConstructLabel Form, Quantified, Quantifier;
    int Star, Distinct;
    TacItemLabel Arguments;
};

template <class P>
constexpr TacCallLabels CallLabelsOf() {
    return {P::Form, P::Quantified, P::Quantifier, P::Star, P::Distinct, P::Arguments};
}

// The names of an item of a WITH clause: Identifier:Name [ '(' columns:Columns ')' ]:ColumnList AS '('
// SubSelectStatement:Query ')'; no ColumnList where the grammar writes no column list.
struct TacWithItemLabels {
    TacItemLabel Name, Query;
    std::optional<TacConstructLabel> ColumnList;
    TacItemLabel Columns;
};

class TacSelectTreeBuilder : public TacTreeBuilder {
public:
    // Fills the alias node of one name in an alias list or a select item.
    using AliasMaker = std::function<void(const TacRecordView& view, TSQLAliasExpression& alias)>;

    TacSelectTreeBuilder(TacBaseSQLContext& context, const TacSelectLabels& labels)
        : TacTreeBuilder(context), labels_(labels) {}
    virtual ~TacSelectTreeBuilder() = default;

    // What the dialect supplies.
    virtual TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const = 0;
    virtual TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const = 0;
    virtual TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const = 0;
    virtual TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const = 0;
    virtual TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const = 0;
    virtual TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const = 0;

    virtual void MakeSubQueryExpressions(const TacRecordView& view, TSQLSubQueryExpressions& chain) const;
    // Sets the operator of a query in a chain from the round that brings it: the fixed spelling of the
    // operator and whether ALL was written.
    virtual void SetOperator(const TacRecordView& round, TSQLSubQueryExpression& query) const;
    virtual TastPtr<TSQLSubQueryExpression> MakeSubQueryExpression(const TacRecordView& view) const;
    virtual TastPtr<TSQLSubQuerySelectExpression> MakeSubQuerySelectExpression(const TacRecordView& view) const;
    virtual void MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const;
    virtual TastPtr<TSQLSelectItems> MakeSelectItems(const TacRecordView& view) const;
    virtual TastPtr<TSQLGroupByList> MakeGroupByList(const TacRecordView& view) const;
    virtual TastPtr<TSQLOrderByClause> MakeOrderByClause(const TacRecordView& view) const;
    virtual TastPtr<TSQLOrderByItem> MakeOrderByItem(const TacRecordView& view) const;
    virtual TastPtr<TSQLFromClause> MakeFromClause(const TacRecordView& view) const;
    virtual void MakeFromGroup(const TacRecordView& view, TSQLFromGroup& group) const;
    virtual TastPtr<TSQLFromSource> MakeFromObject(const TacRecordView& view) const;
    virtual TastPtr<TSQLFromSource> MakeJoin(const TacRecordView& view) const;
    virtual TastPtr<TSQLAliasObjectAlias> MakeAliasObjectAlias(const TacRecordView& view) const;
    // The arguments between a call's brackets: none for empty brackets.
    virtual TastPtr<TSQLExpressionsList> MakeArgumentList(const TacRecordView& view) const;
    virtual TastPtr<TSQLDatabaseObject> MakeDatabaseObject(const TacRecordView& view) const;
    // The predicate most grammars write alike, read by the names TacPredicateLabels shows: a bracketed condition,
    // EXISTS, or an operand (none in a criteria cell) with its test. A form or a test that the dialect's names leave
    // out is its own: MakeOwnPredicate and MakeOwnPredicateTail, which a dialect with such forms overrides.
    virtual TastPtr<TSQLExpressionItem> MakePredicate(const TacRecordView& view) const;
    virtual TastPtr<TSQLExpressionItem> MakePredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                          const TacRecordView& tail) const;
    virtual TastPtr<TSQLExpressionItem> MakeOwnPredicate(const TacRecordView& form) const;
    virtual TastPtr<TSQLExpressionItem> MakeOwnPredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                             const TacRecordView& tail) const;
    // The operands of a predicate: an expression, where the grammar reads no other level there.
    virtual TastPtr<TSQLExpressionItem> MakePredicateValue(const TacRecordView& view) const;
    // A comparison operator as written: '<>' and '!=' stay apart.
    virtual TastPtr<TSQLOperator> MakeComparisonOperator(const TacRecordView& view) const;
    // operand op ( ALL | SOME | ANY ) '(' query ')', the quantified part's record given.
    virtual TastPtr<TSQLExpressionItem> MakeQuantifiedComparison(const TacRecordView& view,
                                                                 TastPtr<TSQLExpressionItem> operand,
                                                                 TastPtr<TSQLOperator> op) const;
    // Expression { ',' Expression }.
    virtual TastPtr<TSQLExpressionsList> MakeExpressionsList(const TacRecordView& view) const;
    // A call of the name the dialect built: '*' makes an aggregate whatever the name; with arguments the context's
    // lists decide.
    TastPtr<TSQLExpressionItem> Call(TastPtr<TSQLQualifiedName> name, const TacRecordView& view,
                                     const TacCallLabels& labels) const;
    // A dotted name whose parts the dialect's identifier builder reads: { Identifier '.' } Identifier.
    TastPtr<TSQLQualifiedName> MakeQualifiedName(const TacRecordView& view) const;
    // A user-defined type: TypeUser = QualifiedName:Name, the name's label given.
    TastPtr<TSQLType> MakeTypeUser(const TacRecordView& view, TacItemLabel name) const;

    // Forms some of the grammars share.
    // SelectItem = ( '*' | DatabaseObject '.*' | Expression [ [ AS ] alias ] ), or with AS required: Expression
    // [ AS alias ]; the dialect's alias production fills the alias node.
    TastPtr<TSQLSelectItem> SelectItem(const TacRecordView& view, const AliasMaker& makeAlias) const;
    // A list of names each read by `makeAlias`: the column names of a derived table or a WITH item.
    TastPtr<TastAliasExpressionsList> AliasList(const TacRecordView& view, const AliasMaker& makeAlias) const;
    // An item of a WITH clause, its column names read by `makeAlias`.
    TastPtr<TSQLWithClauseItem> WithClauseItem(const TacRecordView& view, const TacWithItemLabels& labels,
                                               const AliasMaker& makeAlias) const;
    // LIMIT ( count OFFSET offset | offset ',' count | count ); raises EConvertError for a number outside the
    // 32-bit range.
    TastPtr<TSQLLimit> MakeLimit(const TacRecordView& view) const;
    // CAST '(' Expression AS DataType ')', the operand's and the type's labels given.
    TastPtr<TSQLExpressionItem> MakeCast(const TacRecordView& view, TacItemLabel operand, TacItemLabel type) const;
    // A number, NULL, a string, an escape literal as written or another fixed word of the constant in the spelling
    // that `words` gives it (none where the grammar has no other word).
    TastPtr<TSQLExpressionItem> MakeConstant(const TacRecordView& view, const TacFixedTexts* words) const;
    // CASE ( operand WHEN value THEN result { WHEN value THEN result } | WHEN condition THEN result { WHEN
    // condition THEN result } ) [ ELSE result ] END. Any part may be missing in a criteria cell, so the parts
    // are told apart by their places.
    TastPtr<TSQLExpressionItem> MakeCaseFunction(const TacRecordView& view) const;
    // '(' Expression ',' Expression ')' OVERLAPS '(' Expression ',' Expression ')'.
    TastPtr<TSQLExpressionItem> MakeOverlaps(const TacRecordView& view) const;
    // A call with a window as a list of the call, the words, the symbols and the operands: call Over ( [Partition
    // By a, b] [Order [Siblings] By c, the words between ORDER and BY taken where the ORDER BY clause's option
    // `siblings` is. The dialect adds what follows the ORDER BY items and the closing ")".
    TastPtr<TastNodeWithList> WindowedCall(TastPtr<TSQLExpressionItem> call, const TacRecordView& view,
                                           const TacWindowLabels& labels, TacConstructLabel siblings = {}) const;
    // '(' inner ')', the brackets kept as written.
    TastPtr<TSQLExpressionItem> Brackets(TastPtr<TSQLExpressionItem> inner) const;
    // '(' query ')' as an operand, the query's record given.
    TastPtr<TSQLExpressionItem> ScalarSubQuery(const TacRecordView& query) const;
    // EXISTS '(' query ')' and SINGULAR '(' query ')', the query's record given.
    TastPtr<TSQLExpressionItem> Exists(const TacRecordView& query) const;
    TastPtr<TSQLExpressionItem> Singular(const TacRecordView& query) const;
    // A column read as an operand.
    TastPtr<TSQLExpressionItem> ColumnOperand(TastPtr<TSQLObjectColumn> column) const;
    // operand [NOT] IN '(' query ')', the query's record given.
    TastPtr<TSQLExpressionItem> InQuery(TastPtr<TSQLExpressionItem> operand, bool negated,
                                        const TacRecordView& query) const;
    // operand [NOT] IN '(' values ')'.
    TastPtr<TSQLExpressionItem> InValues(TastPtr<TSQLExpressionItem> operand, bool negated,
                                         TastPtr<TSQLExpressionsList> values) const;
    // operand op ( SOME | ANY | ALL ) '(' query ')': the branch of the quantifier's word, and the branches that
    // stand for SOME and ANY (any other is ALL).
    TastPtr<TSQLExpressionItem> QuantifiedComparison(TastPtr<TSQLExpressionItem> operand, TastPtr<TSQLOperator> op,
                                                     int quantifier, int some, int any,
                                                     const TacRecordView& query) const;
    // operand [NOT] BETWEEN low AND high.
    TastPtr<TSQLExpressionItem> Between(TastPtr<TSQLExpressionItem> operand, bool negated,
                                        TastPtr<TSQLExpressionItem> low, TastPtr<TSQLExpressionItem> high) const;
    // operand IS [NOT] NULL.
    TastPtr<TSQLExpressionItem> IsNull(TastPtr<TSQLExpressionItem> operand, bool negated) const;
    // operand [NOT] LIKE pattern [ESCAPE escape], the escape null where none was written.
    TastPtr<TSQLExpressionItem> Like(TastPtr<TSQLExpressionItem> operand, bool negated,
                                     TastPtr<TSQLExpressionItem> pattern, TastPtr<TSQLExpressionItem> escape) const;
    // operand = TRUE or operand = FALSE, the truth value a keyword.
    TastPtr<TSQLExpressionItem> EqualsTruth(TastPtr<TSQLExpressionItem> operand, bool truth) const;
    // A comparison operator: its text as written, or *= and =*, the outer-join comparisons of the T-SQL servers,
    // which are two tokens that may stand apart; the branches of the form that stand for them given.
    TastPtr<TSQLOperator> ComparisonOperator(const TacRecordView& view, TacConstructLabel form, int starEquals,
                                             int equalsStar) const;

protected:
    const TacSelectLabels& Labels() const { return labels_; }

private:
    // A test of a sub-query's rows, node class Test, its query read from the record.
    template <class Test>
    TastPtr<TSQLExpressionItem> SubQueryTest(const TacRecordView& query) const;

    const TacSelectLabels& labels_;
};

} // namespace velmar
