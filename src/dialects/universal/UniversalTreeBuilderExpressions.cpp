#include "dialects/universal/UNIVERSALScanner.h"
#include "dialects/universal/UniversalTreeBuilder.h"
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
#include "sql/tree/NodeWithList.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SubSelectStatement.h"

#include <vector>

namespace velmar {

namespace {

// The words of the grammar that the tree stores in a fixed spelling.
const TacFixedTexts& FixedTexts() {
    static const TacFixedTexts texts(UNIVERSALScanner::Vocabulary(), {TacFixedTexts::StandardTypeWords()},
                                     {{"NULL", u"Null"},
                                      {"CURRENT_TIMESTAMP", u"Current_TimeStamp"},
                                      {"CURRENT_USER", u"Current_User"},
                                      {"SESSION_USER", u"Session_User"},
                                      {"SYSTEM_USER", u"System_User"},
                                      {"YEAR", u"Year"},
                                      {"MONTH", u"Month"},
                                      {"DAY", u"Day"},
                                      {"HOUR", u"Hour"},
                                      {"MINUTE", u"Minute"},
                                      {"SECOND", u"Second"}});
    return texts;
}

// Built-in function names; the function CURRENT_TIMESTAMP is spelt apart from the literal.
const TacFixedTexts& BuiltinNames() {
    static const TacFixedTexts texts(UNIVERSALScanner::Vocabulary(), {{"POSITION", u"Position"},
                                                                      {"CHAR_LENGTH", u"Char_Length"},
                                                                      {"CHARACTER_LENGTH", u"Character_Length"},
                                                                      {"OCTET_LENGTH", u"Octet_Length"},
                                                                      {"BIT_LENGTH", u"Bit_Length"},
                                                                      {"EXTRACT", u"Extract"},
                                                                      {"SUBSTRING", u"SubString"},
                                                                      {"UPPER", u"Upper"},
                                                                      {"LOWER", u"Lower"},
                                                                      {"CONVERT", u"Convert"},
                                                                      {"TRANSLATE", u"Translate"},
                                                                      {"TRIM", u"Trim"},
                                                                      {"LEFT", u"Left"},
                                                                      {"RIGHT", u"Right"},
                                                                      {"CURRENT_TIME", u"Current_Time"},
                                                                      {"CURRENT_TIMESTAMP", u"Current_Timestamp"},
                                                                      {"DAY", u"Day"},
                                                                      {"HOUR", u"Hour"},
                                                                      {"MICROSECOND", u"Microsecond"},
                                                                      {"MINUTE", u"Minute"},
                                                                      {"MONTH", u"Month"},
                                                                      {"SECOND", u"Second"},
                                                                      {"YEAR", u"Year"},
                                                                      {"NULLIF", u"NullIf"},
                                                                      {"COALESCE", u"Coalesce"}});
    return texts;
}

// The levels of the condition and expression chains, which the grammar marks %passthrough: the builder of each
// takes the record of a lower level in place of its own.
enum class Level { Or, And, Not, Expression, Additive, Multiplicative, Prefix };

[[gnu::always_inline]] inline int LevelOf(const TacRecordView& view, Level level) {
    static const std::array<int, 7> levels = TacTreeBuilder::ProductionIndices<7>(
        view, {"SearchCondition", "ExpressionAnd", "ExpressionNot", "Expression", "AdditiveExpression",
               "MultiplicativeExpression", "ExpressionOperatorPrefix"});
    return levels[static_cast<std::size_t>(level)];
}

const TacTypeTokens& TypeTokens() {
    static const TacTypeTokens tokens(UNIVERSALScanner::Vocabulary(), FixedTexts());
    return tokens;
}

} // namespace

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeExpression(const TacRecordView& view) const {
    return Descend([&] {
        return MakeAdditiveExpression(view.Production() == LevelOf(view, Level::Expression) ? view.Sub(0) : view);
    });
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    return Descend([&] {
        if (view.Production() != LevelOf(view, Level::Or)) return MakeExpressionAnd(view);
        return Collect<TSQLExpressionOr>(view, [&](const TacRecordView& term) { return MakeExpressionAnd(term); });
    });
}

TastPtr<TSQLExpressionsList> UniversalTreeBuilder::MakeExpressionsList(const TacRecordView& view) const {
    return ListOf<TSQLExpressionsList>(view, [&](const TacRecordView& item) { return MakeExpression(item); });
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeExpressionAnd(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::And)) return MakeExpressionNot(view);
    return Collect<TSQLExpressionAnd>(view, [&](const TacRecordView& factor) { return MakeExpressionNot(factor); });
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeExpressionNot(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Not)) return MakePredicate(view);
    return NotChain(view, [&](const TacRecordView& predicate) { return MakePredicate(predicate); });
}

// The left operand is absent where a criteria cell leaves it out.
TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakePredicate(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0)
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(
            Context(), MakeSearchCondition(branch.Sub(1)));
    if (branch.Decision() == 2) {
        TastPtr<TSQLExpressionExists> exists = New<TSQLExpressionExists>();
        exists->Query.Reset(MakeSubSelectStatement(branch.Sub(2)));
        return exists;
    }
    const TacRecordView operand = branch.Construct(2);
    return MakePredicateTail(operand.Empty() ? nullptr : MakeExpression(operand.Sub(0)), branch.Construct(3));
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakePredicateTail(TastPtr<TSQLExpressionItem> operand,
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
    default: break;
    }
    const TacRecordView set = tail.Construct(11);
    if (set.Decision() == 0) {
        TastPtr<TSQLExpressionInSubQuery> in =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionInSubQuery>(Context(), std::move(operand));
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

// '!=' and '<>' stay as written.
TastPtr<TSQLOperator> UniversalTreeBuilder::MakeOperator(const TacRecordView& view) const {
    return TSQLOperator::CreateWithText(Context(), std::u16string(FirstToken(view).Text));
}

// The quantifier's branch is its number: ALL 0, SOME 1, ANY 2.
TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeExpressionCompWithSubQuery(const TacRecordView& view,
                                                                                 TastPtr<TSQLExpressionItem> operand,
                                                                                 TastPtr<TSQLOperator> op) const {
    TastPtr<TSQLExpressionCompWithSubQuery> comparison =
        TSQLExpressionOperator::CreateWithOperandAndOperator<TSQLExpressionCompWithSubQuery>(
            Context(), std::move(operand), std::move(op));
    comparison->Quantifier = static_cast<std::uint8_t>(view.Branch(1));
    comparison->Query.Reset(MakeSubSelectStatement(view.Sub(2)));
    return comparison;
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeAdditiveExpression(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Additive)) return MakeMultiplicativeExpression(view);
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeMultiplicativeExpression(operand); });
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeMultiplicativeExpression(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Multiplicative)) return MakeExpressionOperatorPrefix(view);
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeExpressionOperatorPrefix(operand); });
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeExpressionOperatorPrefix(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Prefix)) return MakePrimary(view);
    return PrefixChain(view, [&](const TacRecordView& primary) { return MakePrimary(primary); });
}

// Primary is marked %passthrough: the view may be the record of the production a branch holds alone.
TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakePrimary(const TacRecordView& view) const {
    static const LoneBranches lone = LoneProductionBranches(view, "Primary");
    if (const int passed = lone.Of(view); passed >= 0) return MakePrimaryOperand(passed, view);
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0:
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(Context(),
                                                                                       MakeExpression(branch.Sub(1)));
    case 5: {
        TastPtr<TSQLExpressionSelect> select = New<TSQLExpressionSelect>();
        select->Query.Reset(MakeSubSelectStatement(branch.Sub(1)));
        return select;
    }
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 7: return MakePrimaryOperand(branch.Decision(), branch.Sub(0));
    default: break;
    }
    // '?' [ integer ], ':' ( Identifier | integer ) or '@' ( Identifier | integer ).
    TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
    parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), std::u16string(branch.Text(0))));
    const TacRecordView name = branch.Construct(branch.Decision() - 6);
    if (branch.Decision() != 8 && name.Decision() == 0)
        parameter->Name.Reset(MakeIdentifier(name.Sub(0)));
    else if (!name.Empty())
        parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(name.Text(0))));
    return parameter;
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakePrimaryOperand(int branch, const TacRecordView& view) const {
    switch (branch) {
    case 1: return MakeExpressionConstant(view);
    case 2: return ColumnOperand(MakeObjectColumn(view));
    case 3: return MakeFunctionCall(view);
    case 4: return MakeExpressionFunctionSubString(view);
    case 6: return MakeExpressionCaseFunction(view);
    default: return MakeExpressionCast(view);
    }
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeExpressionConstant(const TacRecordView& view) const {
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

TastPtr<TSQLObjectColumn> UniversalTreeBuilder::MakeObjectColumn(const TacRecordView& view) const {
    return DottedName<TSQLObjectColumn>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeFunctionCall(const TacRecordView& view) const {
    const TacRecordView nameBranch = view.Construct(1);
    TastPtr<TSQLQualifiedName> name =
        nameBranch.Decision() == 0 ? MakeBuiltinFunctionName(nameBranch.Sub(0)) : MakeQualifiedName(nameBranch.Sub(0));
    const TacRecordView arguments = view.Construct(2);
    if (arguments.Decision() == 0) return StarAggregate(std::move(name));
    const TacRecordView quantifier = arguments.Construct(3);
    const bool distinct = quantifier.Decision() == 1 && quantifier.Branch(4) == 1;
    return FunctionCall(std::move(name), distinct, MakeFunctionArguments(arguments.Sub(1)));
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeExpressionFunctionSubString(const TacRecordView& view) const {
    TastPtr<TSQLExpressionFunctionSubString> function = New<TSQLExpressionFunctionSubString>();
    function->Arguments.Reset(
        ListOf<TSQLExpressionsList>(view, [&](const TacRecordView& argument) { return MakeExpression(argument); }));
    return function;
}

// The simple form has its case operand before the first WHEN; the searched form has conditions after WHEN.
TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeExpressionCaseFunction(const TacRecordView& view) const {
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

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeExpressionCast(const TacRecordView& view) const {
    TastPtr<TSQLExpressionCast> cast =
        TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionCast>(Context(), MakeExpression(view.Sub(2)));
    cast->TypeNode.Reset(MakeDataType(view.Sub(4)));
    return cast;
}

TastPtr<TSQLType> UniversalTreeBuilder::MakeTypeUser(const TacRecordView& view) const {
    TastPtr<TSQLTypeUser> user = New<TSQLTypeUser>();
    user->Name.Reset(MakeQualifiedName(view.Sub(0)));
    return user;
}

TastPtr<TSQLQualifiedName> UniversalTreeBuilder::MakeQualifiedName(const TacRecordView& view) const {
    return DottedName<TSQLQualifiedName>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLType> UniversalTreeBuilder::MakeDataType(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0) return MakeTypeUser(branch.Sub(0));
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    TypeTokens().Add(branch, *tokens);
    TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
    standard->Tokens.Reset(std::move(tokens));
    return standard;
}

TastPtr<TSQLQualifiedName> UniversalTreeBuilder::MakeBuiltinFunctionName(const TacRecordView& view) const {
    TastPtr<TSQLQualifiedName> name = New<TSQLQualifiedName>();
    name->AddBuiltin(BuiltinNames()[FirstToken(view)], false, 2);
    return name;
}

} // namespace velmar
