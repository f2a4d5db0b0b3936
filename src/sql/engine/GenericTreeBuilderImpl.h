#pragma once

// The member definitions of TacGenericTreeBuilder, for the one source of a dialect's builder that instantiates
// it (template class TacGenericTreeBuilder<ItsBuilder>).

#include "sql/engine/GenericTreeBuilder.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionLogicalOperation.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionParameter.h"
#include "sql/tree/ExpressionSelect.h"
#include "sql/tree/ExpressionSubQueryOperation.h"
#include "sql/tree/ExpressionTypeCast.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/JoinKinds.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"

namespace velmar {

template <class Builder>
TastPtr<TSQLSubSelectStatement>
TacGenericTreeBuilder<Builder>::MakeSubSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
    Self().MakeSubQueryExpressions(view.Sub(0), *statement);
    if (view.Taken(1)) statement->OrderBy.Reset(Self().MakeOrderByClause(view.Construct(1).Sub(0)));
    return statement;
}

// The set operator as written.
template <class Builder>
void TacGenericTreeBuilder<Builder>::SetOperator(const TacRecordView& round, TSQLSubQueryExpression& query) const {
    query.OperatorText = FirstToken(round).Text;
    query.All = round.Taken(3);
}

template <class Builder>
TastPtr<TSQLSelectItem> TacGenericTreeBuilder<Builder>::SelectItem(const TacRecordView& view,
                                                                   AliasProduction makeAlias) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0: return New<TSQLSelectItemAllColumns>();
    case 1: {
        TastPtr<TSQLAliasEqualsExpression> alias = New<TSQLAliasEqualsExpression>();
        (Self().*makeAlias)(branch.Sub(0), *alias);
        TastPtr<TSQLSelectItemExpression> item = New<TSQLSelectItemExpression>();
        item->Expression.Reset(Self().MakeExpression(branch.Sub(2)));
        item->Alias.Reset(std::move(alias));
        return item;
    }
    case 2: {
        TastPtr<TSQLSelectItemAllTableColumns> item = New<TSQLSelectItemAllTableColumns>();
        item->Table.Reset(Self().MakeDatabaseObject(branch.Sub(0)));
        return item;
    }
    default: {
        TastPtr<TSQLSelectItemExpression> item = New<TSQLSelectItemExpression>();
        item->Expression.Reset(Self().MakeExpression(branch.Sub(0)));
        if (branch.Taken(2)) {
            const TacRecordView aliasPart = branch.Construct(2);
            TastPtr<TSQLAliasExpressionAlias> alias = New<TSQLAliasExpressionAlias>();
            alias->AsWritten = aliasPart.Taken(3);
            (Self().*makeAlias)(aliasPart.Sub(1), *alias);
            item->Alias.Reset(std::move(alias));
        }
        return item;
    }
    }
}

template <class Builder>
TastPtr<TastTokenIdentifier> TacGenericTreeBuilder<Builder>::MakeIdentifier(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 2) return Identifier(Self().MakeNonReservedWord(branch.Sub(0)), false, u"", u"");
    return Identifier(branch.Token(0), branch.Decision() == 1, u"\"", u"\"");
}

template <class Builder>
const TacToken& TacGenericTreeBuilder<Builder>::MakeNonReservedWord(const TacRecordView& view) const {
    return FirstToken(view);
}

template <class Builder>
TastPtr<TSQLExpressionsList> TacGenericTreeBuilder<Builder>::MakeExpressionsList(const TacRecordView& view) const {
    return ListOf<TSQLExpressionsList>(view, [&](const TacRecordView& item) { return Self().MakeExpression(item); });
}

template <class Builder>
const typename TacGenericTreeBuilder<Builder>::ConditionProductions&
TacGenericTreeBuilder<Builder>::Conditions(const TacRecordView& view) {
    static const ConditionProductions productions{ProductionIndex(view, "SearchCondition"),
                                                  ProductionIndex(view, "ExpressionAnd"),
                                                  ProductionIndex(view, "ExpressionNot")};
    return productions;
}

template <class Builder>
TastPtr<TSQLExpressionItem> TacGenericTreeBuilder<Builder>::MakeExpressionAnd(const TacRecordView& view) const {
    if (view.Production() != Conditions(view).And) return Self().MakeExpressionNot(view);
    return Collect<TSQLExpressionAnd>(view,
                                      [&](const TacRecordView& factor) { return Self().MakeExpressionNot(factor); });
}

template <class Builder>
TastPtr<TSQLExpressionItem> TacGenericTreeBuilder<Builder>::MakeExpressionNot(const TacRecordView& view) const {
    if (view.Production() != Conditions(view).Not) return Self().MakePredicate(view);
    return NotChain(view, [&](const TacRecordView& predicate) { return Self().MakePredicate(predicate); });
}

template <class Builder>
TastPtr<TSQLExpressionItem> TacGenericTreeBuilder<Builder>::MakePredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                                              const TacRecordView& tail) const {
    switch (tail.Decision()) {
    case 0: {
        TastPtr<TSQLExpressionConstant> truth = New<TSQLExpressionConstant>();
        truth->AddKeyword(tail.Branch(4) == 0 ? u"True" : u"False", false, 2);
        return TSQLExpressionOperatorBinary::CreateWithOperands(
            Context(), std::move(operand), TSQLOperator::CreateWithText(Context(), u"="), std::move(truth));
    }
    case 1: {
        TastPtr<TSQLOperator> op = Self().MakeOperator(tail.Sub(0));
        const TacRecordView right = tail.Construct(5);
        if (right.Decision() == 1)
            return Self().MakeExpressionCompWithSubQuery(right.Sub(0), std::move(operand), std::move(op));
        TastPtr<TSQLExpressionOperatorBinary> binary =
            TSQLExpressionOperatorBinary::CreateWithLeftAndOperator(Context(), std::move(operand), std::move(op));
        binary->Right.Reset(Self().MakePredicateValue(right.Sub(0)));
        return binary;
    }
    case 2: {
        TastPtr<TSQLExpressionIsNull> isNull =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsNull>(Context(), std::move(operand));
        isNull->Negated = tail.Taken(6);
        return isNull;
    }
    case 3: {
        TastPtr<TSQLExpressionLikeTemplate> like =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionLikeTemplate>(Context(), std::move(operand));
        like->Negated = tail.Taken(7);
        like->LikeOperator = u"Like";
        like->Pattern.Reset(Self().MakePredicateValue(tail.Sub(2)));
        if (tail.Taken(8)) like->EscapeValue.Reset(Self().MakePredicateValue(tail.Construct(8).Sub(1)));
        return like;
    }
    case 4: {
        TastPtr<TSQLExpressionBetween> between =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBetween>(Context(), std::move(operand));
        between->Negated = tail.Taken(9);
        between->LowValue.Reset(Self().MakePredicateValue(tail.Sub(2)));
        between->HighValue.Reset(Self().MakePredicateValue(tail.Sub(4)));
        return between;
    }
    default: {
        const TacRecordView set = tail.Construct(11);
        if (set.Decision() == 0) {
            TastPtr<TSQLExpressionInSubQuery> in =
                TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionInSubQuery>(Context(),
                                                                                          std::move(operand));
            in->Negated = tail.Taken(10);
            in->Query.Reset(Self().MakeSubSelectStatement(set.Sub(0)));
            return in;
        }
        TastPtr<TSQLExpressionInSet> in =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionInSet>(Context(), std::move(operand));
        in->Negated = tail.Taken(10);
        in->Values.Reset(Self().MakeExpressionsList(set.Sub(0)));
        return in;
    }
    }
}

// '!=' and '<>' stay as written.
template <class Builder>
TastPtr<TSQLOperator> TacGenericTreeBuilder<Builder>::MakeOperator(const TacRecordView& view) const {
    return TSQLOperator::CreateWithText(Context(), std::u16string(FirstToken(view).Text));
}

// The quantifier's branch is its number: ALL 0, SOME 1, ANY 2.
template <class Builder>
TastPtr<TSQLExpressionItem> TacGenericTreeBuilder<Builder>::MakeExpressionCompWithSubQuery(
    const TacRecordView& view, TastPtr<TSQLExpressionItem> operand, TastPtr<TSQLOperator> op) const {
    TastPtr<TSQLExpressionCompWithSubQuery> comparison =
        TSQLExpressionOperator::CreateWithOperandAndOperator<TSQLExpressionCompWithSubQuery>(
            Context(), std::move(operand), std::move(op));
    comparison->Quantifier = static_cast<std::uint8_t>(view.Branch(1));
    comparison->Query.Reset(Self().MakeSubSelectStatement(view.Sub(2)));
    return comparison;
}

template <class Builder>
TastPtr<TSQLExpressionItem>
TacGenericTreeBuilder<Builder>::Primary(const TacRecordView& view, std::string_view production,
                                        ExpressionProduction makeFunction, ExpressionProduction makeValueFunction,
                                        int parameterBranch) const {
    static const LoneBranches lone = LoneProductionBranches(view, production);
    if (const int passed = lone.Of(view); passed >= 0)
        return PrimaryOperand(passed, view, makeFunction, makeValueFunction);
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() >= parameterBranch) {
        TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
        const bool question = branch.Decision() == parameterBranch;
        parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), question ? u"?" : u":"));
        const TacRecordView name = branch.Construct(question ? 2 : 3);
        if (!question && name.Decision() == 0)
            parameter->Name.Reset(Self().MakeIdentifier(name.Sub(0)));
        else if (!name.Empty())
            parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(name.Text(0))));
        return parameter;
    }
    switch (branch.Decision()) {
    case 0:
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(
            Context(), Self().MakeExpression(branch.Sub(1)));
    case 4: {
        TastPtr<TSQLExpressionSelect> select = New<TSQLExpressionSelect>();
        select->Query.Reset(Self().MakeSubSelectStatement(branch.Sub(1)));
        return select;
    }
    default: return PrimaryOperand(branch.Decision(), branch.Sub(0), makeFunction, makeValueFunction);
    }
}

template <class Builder>
TastPtr<TSQLExpressionItem>
TacGenericTreeBuilder<Builder>::PrimaryOperand(int branch, const TacRecordView& view, ExpressionProduction makeFunction,
                                               ExpressionProduction makeValueFunction) const {
    switch (branch) {
    case 1: return Self().MakeExpressionConstant(view);
    case 2: return ColumnOperand(Self().MakeObjectColumn(view));
    case 3: return (Self().*makeFunction)(view);
    case 5: return Self().MakeExpressionCaseFunction(view);
    case 6: return Self().MakeExpressionCast(view);
    case 7: return (Self().*makeValueFunction)(view);
    default: return Self().MakeExpressionFunctionSubString(view);
    }
}

template <class Builder>
TastPtr<TSQLObjectColumn> TacGenericTreeBuilder<Builder>::MakeObjectColumn(const TacRecordView& view) const {
    return DottedName<TSQLObjectColumn>(view, [&](const TacRecordView& part) { return Self().MakeIdentifier(part); });
}

template <class Builder>
TastPtr<TSQLQualifiedName> TacGenericTreeBuilder<Builder>::MakeQualifiedName(const TacRecordView& view) const {
    return DottedName<TSQLQualifiedName>(view, [&](const TacRecordView& part) { return Self().MakeIdentifier(part); });
}

template <class Builder>
TastPtr<TSQLExpressionItem>
TacGenericTreeBuilder<Builder>::MakeExpressionCaseFunction(const TacRecordView& view) const {
    TastPtr<TSQLExpressionCaseFunction> function = New<TSQLExpressionCaseFunction>();
    const TacRecordView form = view.Construct(1);
    const bool searched = form.Decision() == 1;
    TastPtr<TSQLCaseFunctionItem> item;
    ForEachProduction(form, [&](const TacRecordView& part) {
        if (!searched && !function->Subject) {
            function->Subject.Reset(Self().MakeExpression(part));
        } else if (!item) {
            item = New<TSQLCaseFunctionItem>();
            item->WhenValue.Reset(searched ? Self().MakeSearchCondition(part) : Self().MakeExpression(part));
        } else {
            item->ThenValue.Reset(Self().MakeExpression(part));
            function->Add(std::move(item));
        }
    });
    if (view.Taken(4)) function->ElseValue.Reset(Self().MakeExpression(view.Construct(4).Sub(1)));
    return function;
}

template <class Builder>
TastPtr<TSQLExpressionItem> TacGenericTreeBuilder<Builder>::MakeExpressionCast(const TacRecordView& view) const {
    TastPtr<TSQLExpressionCast> cast = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionCast>(
        Context(), Self().MakeExpression(view.Sub(2)));
    cast->TypeNode.Reset(Self().MakeDataType(view.Sub(4)));
    return cast;
}

template <class Builder>
TastPtr<TSQLExpressionItem>
TacGenericTreeBuilder<Builder>::MakeExpressionFunctionSubString(const TacRecordView& view) const {
    TastPtr<TSQLExpressionFunctionSubString> function = New<TSQLExpressionFunctionSubString>();
    function->Arguments.Reset(ListOf<TSQLExpressionsList>(
        view, [&](const TacRecordView& argument) { return Self().MakeExpression(argument); }));
    return function;
}

template <class Builder>
TastPtr<TSQLType> TacGenericTreeBuilder<Builder>::MakeTypeUser(const TacRecordView& view) const {
    TastPtr<TSQLTypeUser> user = New<TSQLTypeUser>();
    user->Name.Reset(Self().MakeQualifiedName(view.Sub(0)));
    return user;
}

template <class Builder>
TastPtr<TastTokenString> TacGenericTreeBuilder<Builder>::MakeTokenString(const TacRecordView& view) const {
    return TokenWithText<TastTokenString>(view, 0);
}

template <class Builder>
TastPtr<TSQLExpressionItem> TacGenericTreeBuilder<Builder>::MakeSearchCondition(const TacRecordView& view) const {
    return Descend([&] {
        if (view.Production() != Conditions(view).Or) return Self().MakeExpressionAnd(view);
        return Collect<TSQLExpressionOr>(view,
                                         [&](const TacRecordView& term) { return Self().MakeExpressionAnd(term); });
    });
}

template <class Builder>
TastPtr<TSQLExpressionItem> TacGenericTreeBuilder<Builder>::MakePredicate(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch ? branch.Decision() : -1) {
    case 0:
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(
            Context(), Self().MakeSearchCondition(branch.Sub(1)));
    case 1: {
        const TacRecordView operand = branch.Construct(2);
        return Self().MakePredicateTail(operand.Empty() ? nullptr : Self().MakeExpression(operand.Sub(0)),
                                        branch.Construct(3));
    }
    default: {
        TastPtr<TSQLExpressionExists> exists = New<TSQLExpressionExists>();
        exists->Query.Reset(Self().MakeSubSelectStatement(branch.Sub(2)));
        return exists;
    }
    }
}

} // namespace velmar
