#include "dialects/universal/GrammarNames.h"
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

using G = grammar::universal;

namespace {

// The words of the grammar that the tree stores in a fixed spelling.
const TacFixedTexts& FixedTexts() {
    static const TacFixedTexts texts(
        UNIVERSALScanner::Vocabulary(),
        {TacFixedTexts::BasicTypeWords(), TacFixedTexts::ExtendedTypeWords(), TacFixedTexts::ValueWords()},
        {{"CURRENT_TIMESTAMP", u"Current_TimeStamp"},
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
    static const TacFixedTexts texts(UNIVERSALScanner::Vocabulary(), {TacFixedTexts::StandardFunctionWords()},
                                     {{"BIT_LENGTH", u"Bit_Length"},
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
                                      {"YEAR", u"Year"}});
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
        return MakeAdditiveExpression(
            view.Production() == LevelOf(view, Level::Expression) ? view.Sub(G::Expression::Value) : view);
    });
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    return Descend([&] {
        return ConditionChain(view, {LevelOf(view, Level::Or), LevelOf(view, Level::And), LevelOf(view, Level::Not)},
                              PrefixLabelsOf<G::ExpressionNot>(),
                              [&](const TacRecordView& predicate) { return MakePredicate(predicate); });
    });
}

TastPtr<TSQLExpressionsList> UniversalTreeBuilder::MakeExpressionsList(const TacRecordView& view) const {
    return ListOf<TSQLExpressionsList>(view, [&](const TacRecordView& item) { return MakeExpression(item); });
}

// The left operand is absent where a criteria cell leaves it out.
TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakePredicate(const TacRecordView& view) const {
    using R = G::Predicate;
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::Bracketed)
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(
            Context(), MakeSearchCondition(form.Sub(R::Inner)));
    if (form.Decision() == R::Exists) {
        TastPtr<TSQLExpressionExists> exists = New<TSQLExpressionExists>();
        exists->Query.Reset(MakeSubSelectStatement(form.Sub(R::Tested)));
        return exists;
    }
    const TacRecordView left = form.Construct(R::Left);
    return MakePredicateTail(left.Decision() == R::Present ? MakeExpression(left.Sub(R::Operand)) : nullptr,
                             form.Construct(R::Tail));
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakePredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                                    const TacRecordView& tail) const {
    using R = G::Predicate;
    switch (tail.Decision()) {
    case R::Truth: {
        TastPtr<TSQLExpressionConstant> truth = New<TSQLExpressionConstant>();
        truth->AddKeyword(tail.Branch(R::TruthValue) == R::True ? u"True" : u"False", false, 2);
        return TSQLExpressionOperatorBinary::CreateWithOperands(
            Context(), std::move(operand), TSQLOperator::CreateWithText(Context(), u"="), std::move(truth));
    }
    case R::Comparison: {
        TastPtr<TSQLOperator> op = MakeOperator(tail.Sub(R::Comparator));
        const TacRecordView right = tail.Construct(R::RightSide);
        if (right.Decision() == R::Quantified)
            return MakeExpressionCompWithSubQuery(right.Sub(R::Right), std::move(operand), std::move(op));
        TastPtr<TSQLExpressionOperatorBinary> binary =
            TSQLExpressionOperatorBinary::CreateWithLeftAndOperator(Context(), std::move(operand), std::move(op));
        binary->Right.Reset(MakeExpression(right.Sub(R::Right)));
        return binary;
    }
    case R::IsNull: return IsNull(std::move(operand), tail.Taken(R::IsNegated));
    case R::Like: {
        TastPtr<TSQLExpressionLikeTemplate> like =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionLikeTemplate>(Context(), std::move(operand));
        like->Negated = tail.Taken(R::LikeNegated);
        like->LikeOperator = u"Like";
        like->Pattern.Reset(MakeExpression(tail.Sub(R::Pattern)));
        if (tail.Taken(R::EscapeClause))
            like->EscapeValue.Reset(MakeExpression(tail.Construct(R::EscapeClause).Sub(R::Escape)));
        return like;
    }
    case R::Between: {
        return Between(std::move(operand), tail.Taken(R::BetweenNegated), MakeExpression(tail.Sub(R::Low)),
                       MakeExpression(tail.Sub(R::High)));
    }
    default: break;
    }
    const TacRecordView set = tail.Construct(R::Set);
    const bool negated = tail.Taken(R::InNegated);
    if (set.Decision() == R::InQuery) return InQuery(std::move(operand), negated, set.Sub(R::Query));
    return InValues(std::move(operand), negated, MakeExpressionsList(set.Sub(R::Values)));
}

// '!=' and '<>' stay as written.
TastPtr<TSQLOperator> UniversalTreeBuilder::MakeOperator(const TacRecordView& view) const {
    return TSQLOperator::CreateWithText(Context(), std::u16string(FirstToken(view).Text));
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeExpressionCompWithSubQuery(const TacRecordView& view,
                                                                                 TastPtr<TSQLExpressionItem> operand,
                                                                                 TastPtr<TSQLOperator> op) const {
    using R = G::ExpressionCompWithSubQuery;
    return QuantifiedComparison(std::move(operand), std::move(op), view.Branch(R::Quantifier), R::Some, R::Any,
                                view.Sub(R::Query));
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
    return PrefixChain(view, PrefixLabelsOf<G::ExpressionOperatorPrefix>(),
                       [&](const TacRecordView& primary) { return MakePrimary(primary); });
}

// Primary is marked %passthrough: the view may be the record of the production a branch holds alone.
TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakePrimary(const TacRecordView& view) const {
    static const LoneBranches lone = LoneProductionBranches(view, "Primary");
    if (const int passed = lone.Of(view); passed >= 0) return MakePrimaryOperand(passed, view);
    using R = G::Primary;
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    case R::Bracketed:
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(
            Context(), MakeExpression(form.Sub(R::Inner)));
    case R::SubQuery: {
        TastPtr<TSQLExpressionSelect> select = New<TSQLExpressionSelect>();
        select->Query.Reset(MakeSubSelectStatement(form.Sub(R::Query)));
        return select;
    }
    case R::Constant:
    case R::Column:
    case R::Function:
    case R::SubString:
    case R::Case:
    case R::Cast: return MakePrimaryOperand(form.Decision(), form.Sub(R::Operand));
    default: break;
    }
    // '?' [ integer ], ':' ( Identifier | integer ) or '@' ( Identifier | integer ).
    TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
    parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), std::u16string(form.Text(R::Symbol))));
    if (form.Decision() == R::Question) {
        const TacRecordView index = form.Construct(R::Index);
        if (index.Taken())
            parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(index.Text(R::Number))));
        return parameter;
    }
    const TacRecordView key = form.Construct(form.Decision() == R::Colon ? R::ColonKey : R::AtKey);
    if (key.Decision() == R::ByName)
        parameter->Name.Reset(NameAsWritten(key.Sub(R::Name)));
    else
        parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(key.Text(R::Number))));
    return parameter;
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakePrimaryOperand(int branch, const TacRecordView& view) const {
    using R = G::Primary;
    switch (branch) {
    case R::Constant: return MakeConstant(view, &FixedTexts());
    case R::Column: return ColumnOperand(MakeObjectColumn(view));
    case R::Function: return MakeFunctionCall(view);
    case R::SubString: return MakeExpressionFunctionSubString(view);
    case R::Case: return MakeExpressionCaseFunction(view);
    default: return MakeCast(view, G::ExpressionCast::Operand, G::ExpressionCast::Type);
    }
}

TastPtr<TSQLObjectColumn> UniversalTreeBuilder::MakeObjectColumn(const TacRecordView& view) const {
    return DottedName<TSQLObjectColumn>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeFunctionCall(const TacRecordView& view) const {
    using R = G::FunctionCall;
    const TacRecordView callee = view.Construct(R::Callee);
    TastPtr<TSQLQualifiedName> name = callee.Decision() == R::Builtin ? MakeBuiltinFunctionName(callee.Sub(R::Name))
                                                                      : MakeQualifiedName(callee.Sub(R::Name));
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::Star) return StarAggregate(std::move(name));
    const TacRecordView quantified = form.Construct(R::Quantified);
    const bool distinct = quantified.Taken() && quantified.Branch(R::Quantifier) == R::Distinct;
    return FunctionCall(std::move(name), distinct, MakeFunctionArguments(form.Sub(R::Arguments)));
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
    using R = G::ExpressionCaseFunction;
    const TacRecordView form = view.Construct(R::Form);
    const bool searched = form.Decision() == R::Searched;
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
    if (view.Taken(R::ElseBranch))
        function->ElseValue.Reset(MakeExpression(view.Construct(R::ElseBranch).Sub(R::Else)));
    return function;
}

TastPtr<TSQLType> UniversalTreeBuilder::MakeDataType(const TacRecordView& view) const {
    using R = G::DataType;
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::UserDefined) return MakeTypeUser(form.Sub(R::User), G::TypeUser::Name);
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    TypeTokens().Add(form, *tokens);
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
