#include "dialects/sql2003/SQL2003FixedTexts.h"
#include "dialects/sql2003/SQL2003TreeBuilder.h"
#include "sql/SQLContext.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionExpressionsList.h"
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
#include "sql/tree/NodeWithList.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SubSelectStatement.h"

#include <vector>

namespace velmar {

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpression(const TacRecordView& view) const {
    return Descend([&] {
        return Collect<TSQLExpressionOr>(view, [&](const TacRecordView& term) { return MakeExpressionAnd(term); });
    });
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpressionAnd(const TacRecordView& view) const {
    return Collect<TSQLExpressionAnd>(view, [&](const TacRecordView& factor) { return MakeExpressionNot(factor); });
}

// NOT NOT ... nests one node per NOT; they are counted first so that a long run does not recurse.
TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpressionNot(const TacRecordView& view) const {
    int nots = 0;
    TacRecordView at = view;
    while (at.Branch(1) == 0) {
        ++nots;
        at = at.Construct(1).Sub(1);
    }
    TastPtr<TSQLExpressionItem> result = MakePredicate(at.Construct(1).Sub(0));
    for (; nots > 0; --nots)
        result = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionNot>(Context(), std::move(result));
    return result;
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakePredicate(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0: return MakeValueExpression(branch.Sub(0));
    case 1: {
        const TacRecordView operand = branch.Construct(2);
        return MakePredicateTail(operand.Empty() ? nullptr : MakeValueExpression(operand.Sub(0)), branch.Construct(3));
    }
    case 2: {
        TastPtr<TSQLExpressionExists> exists = New<TSQLExpressionExists>();
        exists->Query.Reset(MakeSubSelectStatement(branch.Sub(2)));
        return exists;
    }
    default: return MakeExpressionOverlaps(branch.Sub(0));
    }
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakePredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                                  const TacRecordView& tail) const {
    switch (tail.Decision()) {
    case 0: {
        TastPtr<TSQLExpressionConstant> truth = New<TSQLExpressionConstant>();
        truth->AddKeyword(tail.Branch(4) == 0 ? u"True" : u"False");
        return TSQLExpressionOperatorBinary::CreateWithOperands(
            Context(), std::move(operand), TSQLOperator::CreateWithText(Context(), u"="), std::move(truth));
    }
    case 1: {
        TastPtr<TSQLOperator> op = MakeOperator(tail.Sub(0));
        const TacRecordView right = tail.Construct(5);
        if (right.Decision() == 1)
            return MakeExpressionCompWithSubQuery(right.Sub(0), std::move(operand), std::move(op));
        TastPtr<TSQLExpressionOperatorBinary> binary =
            TSQLExpressionOperatorBinary::CreateWithLeftAndOperator(Context(), std::move(operand), std::move(op));
        binary->Right.Reset(MakeValueExpression(right.Sub(0)));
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
        like->Pattern.Reset(MakeValueExpression(tail.Sub(2)));
        if (tail.Taken(8)) like->EscapeValue.Reset(MakeValueExpression(tail.Construct(8).Sub(1)));
        return like;
    }
    case 4: {
        TastPtr<TSQLExpressionBetween> between =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBetween>(Context(), std::move(operand));
        between->Negated = tail.Taken(9);
        between->LowValue.Reset(MakeValueExpression(tail.Sub(2)));
        between->HighValue.Reset(MakeValueExpression(tail.Sub(4)));
        return between;
    }
    default: {
        const TacRecordView set = tail.Construct(11);
        if (set.Decision() == 0) {
            TastPtr<TSQLExpressionInSubQuery> in =
                TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionInSubQuery>(Context(),
                                                                                          std::move(operand));
            in->Negated = tail.Taken(10);
            in->Query.Reset(MakeSubSelectStatement(set.Sub(0)));
            return in;
        }
        TastPtr<TSQLExpressionInSet> in =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionInSet>(Context(), std::move(operand));
        in->Negated = tail.Taken(10);
        in->Values.Reset(MakeExpressionsList(set.Sub(0)));
        return in;
    }
    }
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeValueExpression(const TacRecordView& view) const {
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeTerm(operand); });
}

// '!=' and '<>' stay as written.
TastPtr<TSQLOperator> SQL2003TreeBuilder::MakeOperator(const TacRecordView& view) const {
    return TSQLOperator::CreateWithText(Context(), std::u16string(FirstToken(view).Text));
}

// The quantifier's branch is its number: ALL 0, SOME 1, ANY 2.
TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpressionCompWithSubQuery(const TacRecordView& view,
                                                                               TastPtr<TSQLExpressionItem> operand,
                                                                               TastPtr<TSQLOperator> op) const {
    TastPtr<TSQLExpressionCompWithSubQuery> comparison =
        TSQLExpressionOperator::CreateWithOperandAndOperator<TSQLExpressionCompWithSubQuery>(
            Context(), std::move(operand), std::move(op));
    comparison->Quantifier = static_cast<std::uint8_t>(view.Branch(1));
    comparison->Query.Reset(MakeSubSelectStatement(view.Sub(2)));
    return comparison;
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpressionOverlaps(const TacRecordView& view) const {
    TastPtr<TSQLExpressionOverlaps> overlaps = New<TSQLExpressionOverlaps>();
    overlaps->FirstStart.Reset(MakeExpression(view.Sub(1)));
    overlaps->FirstEnd.Reset(MakeExpression(view.Sub(3)));
    overlaps->SecondStart.Reset(MakeExpression(view.Sub(7)));
    overlaps->SecondEnd.Reset(MakeExpression(view.Sub(9)));
    return overlaps;
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeTerm(const TacRecordView& view) const {
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeExpressionOperatorPrefix(operand); });
}

// - - x nests one node per sign; the signs are collected first so that a long run does not recurse.
TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpressionOperatorPrefix(const TacRecordView& view) const {
    std::vector<const TacToken*> signs;
    TacRecordView at = view;
    while (at.Branch(1) == 0) {
        const TacRecordView branch = at.Construct(1);
        signs.push_back(&FirstToken(branch));
        at = branch.Sub(1);
    }
    TastPtr<TSQLExpressionItem> result = MakePrimary(at.Construct(1).Sub(0));
    for (auto sign = signs.rbegin(); sign != signs.rend(); ++sign) {
        TastPtr<TSQLExpressionOperatorPrefix> prefix =
            TSQLExpressionOperator::CreateWithOperatorText<TSQLExpressionOperatorPrefix>(Context(),
                                                                                         std::u16string((*sign)->Text));
        prefix->Operand.Reset(std::move(result));
        result = std::move(prefix);
    }
    return result;
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakePrimary(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0:
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(Context(),
                                                                                       MakeExpression(branch.Sub(1)));
    case 1: return MakeExpressionConstant(branch.Sub(0));
    case 2: {
        TastPtr<TSQLExpressionColumn> column = New<TSQLExpressionColumn>();
        column->Column.Reset(MakeObjectColumn(branch.Sub(0)));
        return column;
    }
    case 3: return MakeExpressionFunction(branch.Sub(0));
    case 4: {
        TastPtr<TSQLExpressionSelect> select = New<TSQLExpressionSelect>();
        select->Query.Reset(MakeSubSelectStatement(branch.Sub(1)));
        return select;
    }
    case 5: return MakeExpressionCaseFunction(branch.Sub(0));
    case 6: return MakeExpressionCast(branch.Sub(0));
    case 7: return MakeValueFunction(branch.Sub(0));
    case 8: return MakeExpressionFunctionSubString(branch.Sub(0));
    default: {
        TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
        const bool question = branch.Decision() == 9;
        parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), question ? u"?" : u":"));
        const TacRecordView name = branch.Construct(question ? 2 : 3);
        if (!question && name.Decision() == 0)
            parameter->Name.Reset(MakeIdentifier(name.Sub(0)));
        else if (!name.Empty())
            parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(name.Text(0))));
        return parameter;
    }
    }
}

// The alternatives by number: 0 and 1 numbers, 2 NULL, 3 a string, 4 to 6 a typed string, 7 an interval,
// 8 to 10 the truth values, 11 on the value keywords (built-in names), 14 with a type name after it.
TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpressionConstant(const TacRecordView& view) const {
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    const TacRecordView branch = view.Construct(1);
    const int alternative = branch.Decision();
    switch (alternative) {
    case 0:
    case 1: constant->AddNumber(std::u16string(branch.Text(0))); break;
    case 3: constant->Add(MakeTokenString(branch.Sub(0))); break;
    case 4:
    case 5:
    case 6:
        constant->AddKeyword(SQL2003FixedTexts()[branch.Token(0)]);
        constant->AddSpace(2);
        constant->Add(MakeTokenString(branch.Sub(1)));
        break;
    case 7: MakeIntervalLiteral(branch.Sub(0), *constant); break;
    case 2:
    case 8:
    case 9:
    case 10: constant->AddKeyword(SQL2003FixedTexts()[branch.Token(0)]); break;
    default:
        constant->AddBuiltin(SQL2003FixedTexts()[branch.Token(0)]);
        if (alternative == 14) {
            constant->AddSpace(2);
            constant->Add(MakeQualifiedName(branch.Sub(1)));
        }
        break;
    }
    return constant;
}

TastPtr<TSQLObjectColumn> SQL2003TreeBuilder::MakeObjectColumn(const TacRecordView& view) const {
    return DottedName<TSQLObjectColumn>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

// An aggregate keeps what was written between its brackets: no arguments stay empty brackets rather than
// becoming '*', and DISTINCT before the arguments of a name the dialect does not list as an aggregate (a
// user-defined aggregate) makes it an aggregate, so that DISTINCT is written back.
TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpressionFunction(const TacRecordView& view) const {
    const TacRecordView nameBranch = view.Construct(1);
    TastPtr<TSQLQualifiedName> name =
        nameBranch.Decision() == 0 ? MakeBuiltinFunctionName(nameBranch.Sub(0)) : MakeQualifiedName(nameBranch.Sub(0));
    const TacRecordView arguments = view.Construct(2);
    if (arguments.Decision() == 0) {
        TastPtr<TSQLExpressionAggregate> aggregate = New<TSQLExpressionAggregate>();
        aggregate->Name.Reset(std::move(name));
        return aggregate;
    }
    const TacRecordView quantifier = arguments.Construct(3);
    const bool distinct = quantifier.Decision() == 1 && quantifier.Branch(4) == 1;
    TastPtr<TSQLExpressionsList> list = MakeArgumentList(arguments.Sub(1));
    const TacQualifiedNameParts parts = NameParts(*name);
    const bool listed = Context().IsDistinctAggregate(parts) || Context().IsNonDistinctAggregate(parts);
    if (!listed && !distinct) {
        TastPtr<TSQLExpressionFunction> function = New<TSQLExpressionFunction>();
        function->Name.Reset(std::move(name));
        function->Arguments.Reset(std::move(list));
        return function;
    }
    if (listed) {
        if (const std::optional<TacQualifiedNameParts> spelling = Context().NormalizeAggregateName(parts))
            Respell(*name, *spelling);
    }
    TastPtr<TSQLExpressionAggregate> aggregate = New<TSQLExpressionAggregate>();
    aggregate->Name.Reset(std::move(name));
    aggregate->Quantifier =
        distinct ? TSQLExpressionAggregate::QuantifierDistinct : TSQLExpressionAggregate::QuantifierNone;
    aggregate->Arguments.Reset(list ? std::move(list) : New<TSQLExpressionsList>());
    return aggregate;
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpressionCaseFunction(const TacRecordView& view) const {
    TastPtr<TSQLExpressionCaseFunction> function = New<TSQLExpressionCaseFunction>();
    const TacRecordView form = view.Construct(1);
    const bool searched = form.Decision() == 1;
    TastPtr<TSQLCaseFunctionItem> item;
    ForEachProduction(form, [&](const TacRecordView& part) {
        if (!searched && !function->Subject) {
            function->Subject.Reset(MakeExpression(part));
        } else if (!item) {
            item = New<TSQLCaseFunctionItem>();
            item->WhenValue.Reset(searched ? MakeSearchCondition(part) : MakeExpression(part));
        } else {
            item->ThenValue.Reset(MakeExpression(part));
            function->Add(std::move(item));
        }
    });
    if (view.Taken(4)) function->ElseValue.Reset(MakeExpression(view.Construct(4).Sub(1)));
    return function;
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpressionCast(const TacRecordView& view) const {
    TastPtr<TSQLExpressionCast> cast =
        TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionCast>(Context(), MakeExpression(view.Sub(2)));
    cast->TypeNode.Reset(MakeDataType(view.Sub(4)));
    return cast;
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeValueFunction(const TacRecordView& view) const {
    return MakeExtract(view.Sub(0));
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpressionFunctionSubString(const TacRecordView& view) const {
    TastPtr<TSQLExpressionFunctionSubString> function = New<TSQLExpressionFunctionSubString>();
    function->Arguments.Reset(
        ListOf<TSQLExpressionsList>(view, [&](const TacRecordView& argument) { return MakeExpression(argument); }));
    return function;
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExtract(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> nodes = New<TastNodeWithList>();
    nodes->AddBuiltin(SQL2003FixedTexts()[view.Token(0)]);
    nodes->AddSymbol(u"(");
    nodes->AddNode(MakeExtractField(view.Sub(2)));
    nodes->AddSpace(2);
    nodes->AddKeyword(u"From");
    nodes->AddSpace(2);
    nodes->AddNode(MakeExpression(view.Sub(4)));
    nodes->AddSymbol(u")");
    TastPtr<TSQLExpressionNodesList> list = New<TSQLExpressionNodesList>();
    list->Body.Reset(std::move(nodes));
    return list;
}

TastPtr<TastToken> SQL2003TreeBuilder::MakeExtractField(const TacRecordView& view) const {
    return NewToken<TastTokenKeyword>(Context(), SQL2003FixedTexts()[FirstToken(view)]);
}

TastPtr<TSQLQualifiedName> SQL2003TreeBuilder::MakeBuiltinFunctionName(const TacRecordView& view) const {
    TastPtr<TSQLQualifiedName> name = New<TSQLQualifiedName>();
    name->AddBuiltin(SQL2003FixedTexts()[FirstToken(view)]);
    return name;
}

void SQL2003TreeBuilder::MakeIntervalLiteral(const TacRecordView& view, TSQLExpressionConstant& constant) const {
    constant.AddKeyword(u"Interval");
    constant.AddSpace(2);
    if (view.Taken(1)) constant.AddSymbol(std::u16string(FirstToken(view.Construct(1)).Text));
    constant.Add(MakeTokenString(view.Sub(2)));
    constant.AddSpace(2);
    TastPtr<TastNodeWithList> qualifier = New<TastNodeWithList>();
    MakeTypeItems(view.Sub(3), *qualifier);
    constant.Add(std::move(qualifier));
}

} // namespace velmar
