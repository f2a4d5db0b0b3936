#include "dialects/sql89/SQL89Scanner.h"
#include "dialects/sql89/SQL89TreeBuilder.h"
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

namespace {

// The words of the grammar that the tree stores in a fixed spelling.
const TacFixedTexts& FixedTexts() {
    static const TacFixedTexts texts(SQL89Scanner::Vocabulary(), {{"NULL", u"Null"},
                                                                  {"CURRENT_TIMESTAMP", u"Current_TimeStamp"},
                                                                  {"CURRENT_USER", u"Current_User"},
                                                                  {"SESSION_USER", u"Session_User"},
                                                                  {"SYSTEM_USER", u"System_User"},
                                                                  {"INT", u"Int"},
                                                                  {"INTEGER", u"Integer"},
                                                                  {"SMALLINT", u"SmallInt"},
                                                                  {"REAL", u"Real"},
                                                                  {"DOUBLE", u"Double"},
                                                                  {"PRECISION", u"Precision"},
                                                                  {"CHAR", u"Char"},
                                                                  {"CHARACTER", u"Character"},
                                                                  {"FLOAT", u"Float"},
                                                                  {"DECIMAL", u"Decimal"},
                                                                  {"DEC", u"Dec"},
                                                                  {"NUMERIC", u"Numeric"}});
    return texts;
}

// PRECISION stands apart from the DOUBLE before it.
int PrecisionKind() {
    static const int kind = SQL89Scanner::Vocabulary().Find("PRECISION");
    return kind;
}

} // namespace

TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    return Descend([&] {
        return Collect<TSQLExpressionOr>(view, [&](const TacRecordView& term) { return MakeExpressionAnd(term); });
    });
}

TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakeExpressionAnd(const TacRecordView& view) const {
    return Collect<TSQLExpressionAnd>(view, [&](const TacRecordView& factor) { return MakeExpressionNot(factor); });
}

// NOT NOT ... nests one node per NOT; they are counted first so that a long run does not recurse.
TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakeExpressionNot(const TacRecordView& view) const {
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

TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakePredicate(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    switch (view.Branch(1)) {
    case 0:
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(
            Context(), MakeSearchCondition(branch.Sub(1)));
    case 1: {
        const TacRecordView operand = branch.Construct(2);
        return MakePredicateTail(operand.Empty() ? nullptr : MakeExpression(operand.Sub(0)), branch.Construct(3));
    }
    default: {
        TastPtr<TSQLExpressionExists> exists = New<TSQLExpressionExists>();
        exists->Query.Reset(MakeSubSelectStatement(branch.Sub(2)));
        return exists;
    }
    }
}

TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakePredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                                const TacRecordView& tail) const {
    switch (tail.Decision()) {
    case 0: {
        TastPtr<TSQLExpressionConstant> truth = New<TSQLExpressionConstant>();
        truth->AddKeyword(tail.Branch(4) == 0 ? u"True" : u"False", false, 2);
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
        binary->Right.Reset(MakeExpression(right.Sub(0)));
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
        like->Pattern.Reset(MakeExpression(tail.Sub(2)));
        if (tail.Taken(8)) like->EscapeValue.Reset(MakeExpression(tail.Construct(8).Sub(1)));
        return like;
    }
    case 4: {
        TastPtr<TSQLExpressionBetween> between =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBetween>(Context(), std::move(operand));
        between->Negated = tail.Taken(9);
        between->LowValue.Reset(MakeExpression(tail.Sub(2)));
        between->HighValue.Reset(MakeExpression(tail.Sub(4)));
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

// '!=' and '<>' stay as written.
TastPtr<TSQLOperator> SQL89TreeBuilder::MakeOperator(const TacRecordView& view) const {
    return TSQLOperator::CreateWithText(Context(), std::u16string(FirstToken(view).Text));
}

// The quantifier's branch is its number: ALL 0, SOME 1, ANY 2.
TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakeExpressionCompWithSubQuery(const TacRecordView& view,
                                                                             TastPtr<TSQLExpressionItem> operand,
                                                                             TastPtr<TSQLOperator> op) const {
    TastPtr<TSQLExpressionCompWithSubQuery> comparison =
        TSQLExpressionOperator::CreateWithOperandAndOperator<TSQLExpressionCompWithSubQuery>(
            Context(), std::move(operand), std::move(op));
    comparison->Quantifier = static_cast<std::uint8_t>(view.Branch(1));
    comparison->Query.Reset(MakeSubSelectStatement(view.Sub(2)));
    return comparison;
}

TastPtr<TSQLExpressionsList> SQL89TreeBuilder::MakeExpressionsList(const TacRecordView& view) const {
    return ListOf<TSQLExpressionsList>(view, [&](const TacRecordView& item) { return MakeExpression(item); });
}

TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakeExpression(const TacRecordView& view) const {
    return Descend([&] { return MakeValueExpression(view.Sub(0)); });
}

TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakeValueExpression(const TacRecordView& view) const {
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeTerm(operand); });
}

TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakeTerm(const TacRecordView& view) const {
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeExpressionOperatorPrefix(operand); });
}

// - - x nests one node per sign; the signs are collected first so that a long run does not recurse.
TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakeExpressionOperatorPrefix(const TacRecordView& view) const {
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

TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakePrimary(const TacRecordView& view) const {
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
    case 3: return MakeFunctionCall(branch.Sub(0));
    case 4: {
        TastPtr<TSQLExpressionSelect> select = New<TSQLExpressionSelect>();
        select->Query.Reset(MakeSubSelectStatement(branch.Sub(1)));
        return select;
    }
    case 5: return MakeExpressionCaseFunction(branch.Sub(0));
    case 6: return MakeExpressionCast(branch.Sub(0));
    default: {
        TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
        const bool question = branch.Decision() == 7;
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

TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakeExpressionConstant(const TacRecordView& view) const {
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0:
    case 1:
    case 4: constant->AddNumber(std::u16string(branch.Text(0)), false, 2); break;
    case 3: constant->Add(MakeTokenString(branch.Sub(0))); break;
    case 5: constant->AddString(std::u16string(branch.Text(0)), false, 2); break;
    default: constant->AddKeyword(FixedTexts()[branch.Token(0)], false, 2); break;
    }
    return constant;
}

TastPtr<TSQLObjectColumn> SQL89TreeBuilder::MakeObjectColumn(const TacRecordView& view) const {
    return DottedName<TSQLObjectColumn>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakeFunctionCall(const TacRecordView& view) const {
    TastPtr<TSQLQualifiedName> name = MakeQualifiedName(view.Sub(0));
    const TacRecordView arguments = view.Construct(1);
    if (arguments.Decision() == 0) return StarAggregate(std::move(name));
    const TacRecordView quantifier = arguments.Construct(2);
    const bool distinct = quantifier.Decision() == 1 && quantifier.Branch(3) == 1;
    return FunctionCall(std::move(name), distinct, MakeArgumentList(arguments.Sub(1)));
}

TastPtr<TSQLQualifiedName> SQL89TreeBuilder::MakeQualifiedName(const TacRecordView& view) const {
    return DottedName<TSQLQualifiedName>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakeExpressionCaseFunction(const TacRecordView& view) const {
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

TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakeExpressionCast(const TacRecordView& view) const {
    TastPtr<TSQLExpressionCast> cast =
        TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionCast>(Context(), MakeExpression(view.Sub(2)));
    cast->TypeNode.Reset(MakeDataType(view.Sub(4)));
    return cast;
}

TastPtr<TSQLType> SQL89TreeBuilder::MakeDataType(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0) return MakeTypeUser(branch.Sub(0));
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    ForEachLeaf(branch, [&](const TacRecordItem& leaf) {
        const TacToken& token = leaf.Token();
        switch (token.Kind) {
        case sql89Integer: tokens->AddNumber(std::u16string(token.Text)); break;
        case sql89LParen:
        case sql89Comma:
        case sql89RParen: tokens->AddSymbol(std::u16string(token.Text)); break;
        default: tokens->AddKeyword(FixedTexts()[token], token.Kind == PrecisionKind(), 2); break;
        }
    });
    TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
    standard->Tokens.Reset(std::move(tokens));
    return standard;
}

TastPtr<TSQLType> SQL89TreeBuilder::MakeTypeUser(const TacRecordView& view) const {
    TastPtr<TSQLTypeUser> user = New<TSQLTypeUser>();
    user->Name.Reset(MakeQualifiedName(view.Sub(0)));
    return user;
}

} // namespace velmar
