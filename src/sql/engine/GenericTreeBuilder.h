#pragma once

#include "sql/engine/SelectTreeBuilder.h"

namespace velmar {

class TSQLAliasExpression;
class TSQLExpressionItem;
class TSQLExpressionsList;
class TastTokenString;
class TSQLObjectColumn;
class TSQLOperator;
class TSQLQualifiedName;
class TSQLSelectItem;
class TSQLSubQueryExpression;
class TSQLSubSelectStatement;
class TSQLType;

// The builders of the productions that the generic SQL grammars (SQL-89, SQL-92, SQL:2003) write alike, with the
// same elements and constructs, so that one reading of the record serves each; the SELECT shape they share with
// other grammars is TacSelectTreeBuilder's. A dialect's builder derives from it with itself as Builder and makes
// the productions that differ; these builders call every builder through Builder, so that the dialect's own are
// found: MakeSelectItem, MakeFromObject, MakeOrderByItem, MakeSearchCondition, MakeExpression and MakeDataType;
// the predicate is TacSelectTreeBuilder's, read by the grammar's names (TacPredicateLabels). The member
// definitions are in GenericTreeBuilderImpl.h, which the dialect's builder instantiates once.
template <class Builder>
class TacGenericTreeBuilder : public TacSelectTreeBuilder {
public:
    // The labels come from Builder::Grammar, the names of the dialect's grammar.
    explicit TacGenericTreeBuilder(TacBaseSQLContext& context)
        : TacSelectTreeBuilder(context, kSelectLabels<typename Builder::Grammar>) {}
    // The dialect's builders of an expression production and of an alias production.
    using ExpressionProduction = TastPtr<TSQLExpressionItem> (Builder::*)(const TacRecordView& view) const;
    using AliasProduction = void (Builder::*)(const TacRecordView& view, TSQLAliasExpression& alias) const;

    // Queries, clauses and names; the SELECT shape itself is TacSelectTreeBuilder's.
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const override;
    // The set operator as written.
    void SetOperator(const TacRecordView& round, TSQLSubQueryExpression& query) const override;
    TastPtr<TastTokenString> MakeTokenString(const TacRecordView& view) const;
    // A select item: '*', alias '=' expression, name '.*' or an expression with an optional alias, the alias
    // read by the dialect's alias production, a member of Builder that fills the alias node.
    TastPtr<TSQLSelectItem> SelectItem(const TacRecordView& view, AliasProduction makeAlias) const;
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const override;
    const TacToken& MakeNonReservedWord(const TacRecordView& view) const;

    // Conditions, expressions, functions and types.
    // OR-joined conditions. The builders of SearchCondition, ExpressionAnd and ExpressionNot also take the record
    // of a lower level of the chain in place of their own; the predicate is the shared one, read by the grammar's
    // names, or the dialect's.
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakeExpressionAnd(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionNot(const TacRecordView& view) const;
    // A primary, the production named production whose grammar names are Builder::PrimaryNames: ( :Brackets '(' Expression:Inner ')'
    // | :Constant ... | :Column ... | :Function ... | :SubQuery '(' SubSelectStatement:Query ')' | :Case ...
    // | :Cast ... [ | :ValueFunction ... ] | :Substring ... | :Parameter '?' [ integer:Index ]:Number
    // | :Named ':' ( :ByName Identifier:Name | integer:Index ):Naming ):Form, where the branches that hold one
    // production hold it as Operand; the function call and the value function (a grammar without one passes
    // nullptr) read by the dialect's productions, members of Builder. The grammar marks the primary to pass
    // through: the view may be the record of the production a branch holds alone.
    TastPtr<TSQLExpressionItem> Primary(const TacRecordView& view, std::string_view production,
                                        ExpressionProduction makeFunction,
                                        ExpressionProduction makeValueFunction) const;
    // The branch of a primary that holds one production alone, with that production's view.
    TastPtr<TSQLExpressionItem> PrimaryOperand(int branch, const TacRecordView& view, ExpressionProduction makeFunction,
                                               ExpressionProduction makeValueFunction) const;
    TastPtr<TSQLObjectColumn> MakeObjectColumn(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionCaseFunction(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionFunctionSubString(const TacRecordView& view) const;
    // A call of production P: ( :Builtin name:Name | QualifiedName:Name ):Naming '(' ... ')', the brackets as
    // TacCallLabels shows them and the built-in name read by the dialect's MakeBuiltinFunctionName.
    template <class P>
    TastPtr<TSQLExpressionItem> CallWithBuiltinNames(const TacRecordView& view) const {
        const TacRecordView nameBranch = view.Construct(P::Naming);
        TastPtr<TSQLQualifiedName> name = nameBranch.Decision() == P::Builtin
                                              ? Self().MakeBuiltinFunctionName(nameBranch.Sub(P::Name))
                                              : MakeQualifiedName(nameBranch.Sub(P::Name));
        return Call(std::move(name), view, CallLabelsOf<P>());
    }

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
