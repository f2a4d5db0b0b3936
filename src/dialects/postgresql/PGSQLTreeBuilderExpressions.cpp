#include "dialects/postgresql/PGSQLTreeBuilder.h"

#include "dialects/postgresql/PGSQLExpressionArraySelection.h"
#include "dialects/postgresql/PGSQLOperator.h"
#include "dialects/postgresql/PGSQLPositionalParam.h"
#include "dialects/postgresql/PGSQLScanner.h"
#include "dialects/postgresql/PGSQLTypeWords.h"
#include "rtl/Exception.h"
#include "rtl/StrToNumber.h"
#include "rtl/Unicode.h"
#include "sql/engine/Grammar.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionExpressionsList.h"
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
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"

namespace velmar {

namespace {

// The words the tree stores in a fixed spelling whatever the case of the text: the standard types, the
// datetime fields and the length functions.
const TacFixedTexts& FixedTexts() {
    static const TacFixedTexts texts(PGSQLScanner::Vocabulary(),
                                     {PGSQLTypeWords(), TacFixedTexts::DateTimeFieldWords()},
                                     {{"TO", u"To"},
                                      {"CHAR_LENGTH", u"Char_Length"},
                                      {"CHARACTER_LENGTH", u"Character_Length"},
                                      {"OCTET_LENGTH", u"Octet_Length"},
                                      {"BIT_LENGTH", u"Bit_Length"}});
    return texts;
}

std::int32_t Number(std::u16string_view text) { return StrToInt(Utf16ToUtf8(text)); }

// IS [NOT] TRUE, FALSE, NULL or UNKNOWN, by the branch of the word.
TastPtr<TSQLExpressionItem> IsTest(TacBaseSQLContext& context, int word, bool negated,
                                   TastPtr<TSQLExpressionItem> operand) {
    TastPtr<TSQLExpressionIs> test;
    switch (word) {
    case 0:
        test = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsTrue>(context, std::move(operand));
        break;
    case 1:
        test = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsFalse>(context, std::move(operand));
        break;
    case 2:
        test = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsNull>(context, std::move(operand));
        break;
    default:
        test = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsUnknown>(context, std::move(operand));
        break;
    }
    test->Negated = negated;
    return test;
}

// The builders MakeExpression hands a record to, chosen by its production.
enum class Kind : std::uint8_t {
    Other,
    Or,
    And,
    Not,
    OperatorChain,
    Like,
    Between,
    Overlaps,
    In,
    OperatorExpression,
    NotNull,
    IsNull,
    Is,
    Signed,
    ArraySelection,
    CastOperator,
    Primary,
    Literal,
    Column,
    FunctionCall,
    Case,
    Cast,
    Extract,
    Length,
    Quantified
};

Kind KindOf(const TacRecordView& view) {
    static const std::vector<Kind> kinds = [&] {
        static constexpr std::pair<std::string_view, Kind> kNamed[] = {
            {"SearchCondition", Kind::Or},
            {"ExpressionAnd", Kind::And},
            {"ExpressionNot", Kind::Not},
            {"EqualityComparison", Kind::OperatorChain},
            {"RelationalComparison", Kind::OperatorChain},
            {"AdditiveExpression", Kind::OperatorChain},
            {"MultiplicativeExpression", Kind::OperatorChain},
            {"ExponentExpression", Kind::OperatorChain},
            {"LikePredicate", Kind::Like},
            {"BetweenPredicate", Kind::Between},
            {"OverlapsPredicate", Kind::Overlaps},
            {"InPredicate", Kind::In},
            {"OperatorExpression", Kind::OperatorExpression},
            {"NotNullTest", Kind::NotNull},
            {"IsNullTest", Kind::IsNull},
            {"IsTest", Kind::Is},
            {"SignedExpression", Kind::Signed},
            {"ArraySelection", Kind::ArraySelection},
            {"CastOperatorExpression", Kind::CastOperator},
            {"ValueExpressionPrimary", Kind::Primary},
            {"Literal", Kind::Literal},
            {"ColumnReference", Kind::Column},
            {"FunctionCall", Kind::FunctionCall},
            {"CaseExpression", Kind::Case},
            {"CastSpecification", Kind::Cast},
            {"ExtractExpression", Kind::Extract},
            {"LengthExpression", Kind::Length},
            {"QuantifiedComparison", Kind::Quantified}};
        std::vector<Kind> byProduction(view.Grammar().Productions().size(), Kind::Other);
        for (const auto& [name, kind] : kNamed)
            byProduction[static_cast<std::size_t>(TacTreeBuilder::ProductionIndex(view, name))] = kind;
        return byProduction;
    }();
    return kinds[static_cast<std::size_t>(view.Production())];
}

} // namespace

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    return MakeExpression(view);
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeExpression(const TacRecordView& view) const {
    return Descend([&]() -> TastPtr<TSQLExpressionItem> {
        switch (KindOf(view)) {
        case Kind::Or:
            return Collect<TSQLExpressionOr>(view, [&](const TacRecordView& term) { return MakeExpression(term); });
        case Kind::And:
            return Collect<TSQLExpressionAnd>(view, [&](const TacRecordView& term) { return MakeExpression(term); });
        case Kind::Not: return NotChain(view, [&](const TacRecordView& operand) { return MakeExpression(operand); });
        case Kind::OperatorChain: return MakeOperatorChain(view);
        case Kind::Like: return MakeLikePredicate(view);
        case Kind::Between: return MakeBetweenPredicate(view);
        case Kind::Overlaps: return MakeOverlaps(view);
        case Kind::In: return MakeInPredicate(view);
        case Kind::OperatorExpression: return MakeOperatorExpression(view);
        case Kind::NotNull: return MakeNullTest<TSQLExpressionNotNull>(view);
        case Kind::IsNull: return MakeNullTest<TSQLExpressionIsNullOp>(view);
        case Kind::Is: return MakeIsTest(view);
        case Kind::Signed:
            return PrefixChain(view, [&](const TacRecordView& operand) { return MakeExpression(operand); });
        case Kind::ArraySelection: return MakeArraySelection(view);
        case Kind::CastOperator: return MakeCastOperatorExpression(view);
        case Kind::Primary: return MakeValueExpressionPrimary(view);
        case Kind::Literal: return MakeLiteral(view);
        case Kind::Column: return MakeExpressionColumn(view);
        case Kind::FunctionCall: return MakeFunctionCall(view);
        case Kind::Case: return MakeCaseExpression(view);
        case Kind::Cast: return MakeCastSpecification(view);
        case Kind::Extract: return MakeExtractExpression(view);
        case Kind::Length: return MakeLengthExpression(view);
        default: return PassThrough(view);
        }
    });
}

// Predicate and NumericValueFunction, where a replay keeps the records of the levels passed through, hand on the
// one production their branch holds.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::PassThrough(const TacRecordView& view) const {
    TacRecordView operand;
    int productions = 0;
    bool tokens = false;
    ForEachLeaf(view, [&](const TacRecordItem& leaf) {
        if (leaf.IsToken()) {
            tokens = true;
        } else {
            operand = leaf.Record();
            ++productions;
        }
    });
    if (tokens || productions != 1)
        throw EInvalidOperation("No PostgreSQL tree builder reads " + view.ProductionName());
    return MakeExpression(operand);
}

// Operands with an operator token before each but the first, nesting to the left; the operand before the first
// operator is null where a criteria cell leaves it out, and a quantified comparison takes what stands before it
// and the operator.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeOperatorChain(const TacRecordView& view) const {
    if (const TacRecordView sole = view.SoleProduction()) return MakeExpression(sole);
    TastPtr<TSQLExpressionItem> result;
    const TacToken* pending = nullptr;
    ForEachLeaf(view, [&](const TacRecordItem& leaf) {
        if (leaf.IsToken()) {
            pending = &leaf.Token();
            return;
        }
        if (!pending) {
            result = MakeExpression(leaf.Record());
            return;
        }
        result = MakeRightOperand(
            std::move(result), TSQLOperator::CreateWithText(Context(), std::u16string(pending->Text)), leaf.Record());
    });
    return result;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeRightOperand(TastPtr<TSQLExpressionItem> left,
                                                               TastPtr<TSQLOperator> op,
                                                               const TacRecordView& right) const {
    if (KindOf(right) == Kind::Quantified) return MakeQuantifiedComparison(right, std::move(left), std::move(op));
    return TSQLExpressionOperatorBinary::CreateWithOperands(Context(), std::move(left), std::move(op),
                                                            MakeExpression(right));
}

// The quantifier's branch is its number: ALL 0, SOME 1, ANY 2.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeQuantifiedComparison(const TacRecordView& view,
                                                                       TastPtr<TSQLExpressionItem> left,
                                                                       TastPtr<TSQLOperator> op) const {
    const TacRecordView set = view.Construct(2);
    TastPtr<TSQLExpressionCompWithSet> comparison;
    if (set.Decision() == 0) {
        TastPtr<TSQLExpressionCompWithSetExpression> expression =
            TSQLExpressionOperator::CreateWithOperandAndOperator<TSQLExpressionCompWithSetExpression>(
                Context(), std::move(left), std::move(op));
        expression->Expression.Reset(MakeExpression(set.Sub(0)));
        comparison = std::move(expression);
    } else {
        TastPtr<TSQLExpressionCompWithSubQuery> query =
            TSQLExpressionOperator::CreateWithOperandAndOperator<TSQLExpressionCompWithSubQuery>(
                Context(), std::move(left), std::move(op));
        query->Query.Reset(MakeSubSelectStatement(set.Sub(0)));
        comparison = std::move(query);
    }
    comparison->Quantifier = static_cast<std::uint8_t>(view.Branch(1));
    return comparison;
}

// The criteria-cell form leaves the tested operand null.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeLikePredicate(const TacRecordView& view) const {
    const TacRecordView operand = view.Construct(1);
    TastPtr<TSQLExpressionLikeTemplate> like =
        TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionLikeTemplate>(
            Context(), operand.Decision() == 0 ? nullptr : MakeExpression(operand.Sub(0)));
    like->Negated = view.Taken(2);
    static constexpr const char16_t* kOperators[] = {u"Like", u"ILike", u"Similar To"};
    like->LikeOperator = kOperators[view.Branch(3)];
    like->Pattern.Reset(MakeExpression(view.Sub(3)));
    if (view.Taken(4)) like->EscapeValue.Reset(MakeExpression(view.Construct(4).Sub(1)));
    return like;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeBetweenPredicate(const TacRecordView& view) const {
    const TacRecordView first = view.Construct(1);
    // [ NOT ] BETWEEN low AND high, the NOT option numbered notOption.
    const auto between = [&](TastPtr<TSQLExpressionItem> operand, const TacRecordView& range, int notOption) {
        TastPtr<TSQLExpressionBetween> node =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBetween>(Context(), std::move(operand));
        node->Negated = range.Taken(notOption);
        node->LowValue.Reset(MakeExpression(range.Sub(2)));
        node->HighValue.Reset(MakeExpression(range.Sub(4)));
        return node;
    };
    TastPtr<TSQLExpressionItem> result =
        first.Decision() == 0 ? between(nullptr, first, 2) : MakeExpression(first.Sub(0));
    for (int round = 1; round <= view.Rounds(3); ++round) result = between(std::move(result), view.Round(3, round), 4);
    return result;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeInPredicate(const TacRecordView& view) const {
    // [ NOT ] IN '(' ( query | values ) ')', the NOT option numbered notOption and the set after it.
    const auto in = [&](TastPtr<TSQLExpressionItem> operand, const TacRecordView& test,
                        int notOption) -> TastPtr<TSQLExpressionItem> {
        const TacRecordView set = test.Construct(notOption + 1);
        TastPtr<TSQLExpressionIn> node;
        if (set.Decision() == 0) {
            TastPtr<TSQLExpressionInSubQuery> query =
                TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionInSubQuery>(Context(),
                                                                                          std::move(operand));
            query->Query.Reset(MakeSubSelectStatement(set.Sub(0)));
            node = std::move(query);
        } else {
            TastPtr<TSQLExpressionInSet> values =
                TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionInSet>(Context(), std::move(operand));
            values->Values.Reset(ListOf<TSQLExpressionsList>(
                set.Sub(0), [&](const TacRecordView& value) { return MakeExpression(value); }));
            node = std::move(values);
        }
        node->Negated = test.Taken(notOption);
        return node;
    };
    const TacRecordView first = view.Construct(1);
    TastPtr<TSQLExpressionItem> result = first.Decision() == 0 ? in(nullptr, first, 2) : MakeExpression(first.Sub(0));
    for (int round = 1; round <= view.Rounds(4); ++round) result = in(std::move(result), view.Round(4, round), 5);
    return result;
}

// Binary operators, each an operator token or an OPERATOR(...) form, nest to the left, then the postfix
// operators; the criteria-cell form leaves the first left operand null.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeOperatorExpression(const TacRecordView& view) const {
    const TacRecordView first = view.Construct(1);
    TastPtr<TSQLExpressionItem> result =
        first.Decision() == 0 ? MakeRightOperand(nullptr, MakeOperator(first.Sub(0)), first.Construct(2).Sub(0))
                              : MakeExpression(first.Sub(0));
    for (int round = 1; round <= view.Rounds(3); ++round) {
        const TacRecordView next = view.Round(3, round);
        result = MakeRightOperand(std::move(result), MakeOperator(next.Sub(0)), next.Construct(4).Sub(0));
    }
    for (int round = 1; round <= view.Rounds(5); ++round)
        result = TSQLExpressionOperator::CreateWithOperandAndOperator<TSQLExpressionOperatorPostfix>(
            Context(), std::move(result), MakeOperator(view.Round(5, round).Sub(0)));
    return result;
}

// An operator token as written, or the OPERATOR(...) form with its schema.
TastPtr<TSQLOperator> PGSQLTreeBuilder::MakeOperator(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0) return TSQLOperator::CreateWithText(Context(), std::u16string(branch.Text(0)));
    TastPtr<TPGSQLOperator> op = New<TPGSQLOperator>();
    op->Text = std::u16string(branch.Text(3));
    if (branch.Taken(2)) op->Schema.Reset(MakeIdentifier(branch.Construct(2).Sub(0)));
    return op;
}

// NOTNULL and ISNULL after an operand, or alone in a criteria cell.
template <class Test>
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeNullTest(const TacRecordView& view) const {
    const TacRecordView first = view.Construct(1);
    TastPtr<TSQLExpressionItem> result = first.Decision() == 0
                                             ? TSQLExpressionExpressionItem::CreateWithOperand<Test>(Context(), nullptr)
                                             : MakeExpression(first.Sub(0));
    for (int round = 1; round <= view.Rounds(2); ++round)
        result = TSQLExpressionExpressionItem::CreateWithOperand<Test>(Context(), std::move(result));
    return result;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeIsTest(const TacRecordView& view) const {
    const TacRecordView first = view.Construct(1);
    TastPtr<TSQLExpressionItem> result = first.Decision() == 0
                                             ? IsTest(Context(), first.Branch(3), first.Taken(2), nullptr)
                                             : MakeExpression(first.Sub(0));
    for (int round = 1; round <= view.Rounds(4); ++round) {
        const TacRecordView test = view.Round(4, round);
        result = IsTest(Context(), test.Branch(6), test.Taken(5), std::move(result));
    }
    return result;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeArraySelection(const TacRecordView& view) const {
    TastPtr<TSQLExpressionItem> result = MakeExpression(view.Sub(0));
    for (int round = 1; round <= view.Rounds(1); ++round) {
        const TacRecordView subscript = view.Round(1, round);
        TastPtr<TPGSQLExpressionArraySelection> selection =
            TSQLExpressionExpressionItem::CreateWithOperand<TPGSQLExpressionArraySelection>(Context(),
                                                                                            std::move(result));
        selection->Index.Reset(MakeExpression(subscript.Sub(1)));
        if (subscript.Taken(2)) selection->UpperBound.Reset(MakeExpression(subscript.Construct(2).Sub(1)));
        result = std::move(selection);
    }
    return result;
}

// x::int::text is a cast to text over a cast to int.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeCastOperatorExpression(const TacRecordView& view) const {
    TastPtr<TSQLExpressionItem> result = MakeExpression(view.Sub(0));
    for (int round = 1; round <= view.Rounds(1); ++round) {
        TastPtr<TSQLExpressionCastOperator> cast =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionCastOperator>(Context(), std::move(result));
        cast->TypeNode.Reset(MakeDataType(view.Round(1, round).Sub(1)));
        result = std::move(cast);
    }
    return result;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeValueExpressionPrimary(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    // The field selections '.' name that follow a bracketed expression or a positional parameter.
    const auto selectFields = [&](TastPtr<TSQLExpressionItem> operand, int repetition) {
        for (int round = 1; round <= branch.Rounds(repetition); ++round) {
            TastPtr<TSQLExpressionFieldSelection> selection =
                TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionFieldSelection>(Context(),
                                                                                              std::move(operand));
            selection->FieldName.Reset(MakeIdentifier(branch.Round(repetition, round).Sub(1)));
            operand = std::move(selection);
        }
        return operand;
    };
    switch (branch.Decision()) {
    case 0: {
        const TacRecordView sign = branch.Construct(2);
        TastPtr<TSQLOperator> op = sign.Decision() == 0
                                       ? MakeOperator(sign.Sub(0))
                                       : TSQLOperator::CreateWithText(Context(), std::u16string(sign.Text(0)));
        return TSQLExpressionOperator::CreateWithOperandAndOperator<TSQLExpressionOperatorPrefix>(
            Context(), MakeExpression(branch.Sub(1)), std::move(op));
    }
    case 1:
        return selectFields(TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(
                                Context(), MakeExpression(branch.Sub(1))),
                            3);
    case 2: return MakeLiteral(branch.Sub(0));
    case 3: {
        TastPtr<TPGSQLPositionalParam> param = New<TPGSQLPositionalParam>();
        param->Number = Number(branch.Text(1));
        return selectFields(std::move(param), 4);
    }
    case 4: return MakeExpressionColumn(branch.Sub(0));
    case 6: {
        TastPtr<TSQLExpressionSelect> select = New<TSQLExpressionSelect>();
        select->Query.Reset(MakeSubSelectStatement(branch.Sub(1)));
        return select;
    }
    case 10: {
        TastPtr<TSQLExpressionExists> exists = New<TSQLExpressionExists>();
        exists->Query.Reset(MakeSubSelectStatement(branch.Sub(2)));
        return exists;
    }
    case 11: {
        TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
        parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), u"?"));
        const TacRecordView number = branch.Construct(5);
        if (number.Decision() == 1)
            parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(number.Text(0))));
        return parameter;
    }
    case 12: {
        TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
        parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), u":"));
        const TacRecordView name = branch.Construct(6);
        if (name.Decision() == 0)
            parameter->Name.Reset(MakeIdentifier(name.Sub(0)));
        else
            parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(name.Text(0))));
        return parameter;
    }
    default: return MakeExpression(branch.Sub(0));
    }
}

// Numbers and strings keep their text as written.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeLiteral(const TacRecordView& view) const {
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0:
    case 1: constant->AddNumber(std::u16string(branch.Text(0)), false, 2); break;
    case 2: constant->AddKeyword(u"Null", false, 2); break;
    case 3: constant->AddKeyword(u"True", false, 2); break;
    case 4: constant->AddKeyword(u"False", false, 2); break;
    case 5:
    case 6: constant->AddToken(TokenWithText<TastTokenString>(branch, 0), false, 2); break;
    case 7: constant->AddToken(TokenWithText<TastTokenString>(branch, FirstToken(branch.Sub(0))), false, 2); break;
    default: MakeIntervalLiteral(branch.Sub(0), *constant); break;
    }
    return constant;
}

// INTERVAL [ sign ] string [ qualifier ]: the qualifier's list is there also when none was written.
void PGSQLTreeBuilder::MakeIntervalLiteral(const TacRecordView& view, TSQLExpressionConstant& constant) const {
    constant.AddKeyword(u"Interval", false, 2);
    constant.AddSpace(2);
    if (view.Taken(1)) constant.AddSymbol(std::u16string(FirstToken(view.Construct(1)).Text), false, 2);
    constant.AddString(std::u16string(FirstToken(view.Sub(2)).Text), false, 2);
    constant.AddSpace(2);
    TastPtr<TastNodeWithList> qualifier = New<TastNodeWithList>();
    if (view.Taken(3)) AddIntervalFields(view.Construct(3).Sub(0), *qualifier);
    constant.Add(std::move(qualifier));
}

// The field words, TO between blanks, and the precisions in brackets.
void PGSQLTreeBuilder::AddIntervalFields(const TacRecordView& view, TastNodeWithList& fields) const {
    for (const TacRecordItem item : view) {
        if (!item.IsToken()) {
            AddIntervalFields(item.Record(), fields);
            continue;
        }
        const TacToken& token = item.Token();
        switch (token.Kind) {
        case pgsql::tokInteger: fields.AddNumber(std::u16string(token.Text), false, 2); break;
        case pgsql::tokLParen:
        case pgsql::tokComma:
        case pgsql::tokRParen: fields.AddSymbol(std::u16string(token.Text), false, 2); break;
        default: {
            const std::u16string& word = FixedTexts()[token];
            const bool to = word == u"To";
            if (to) fields.AddSpace(2);
            fields.AddKeyword(word, false, 2);
            if (to) fields.AddSpace(2);
            break;
        }
        }
    }
}

TastPtr<TSQLObjectColumn> PGSQLTreeBuilder::MakeColumnReference(const TacRecordView& view) const {
    return DottedName<TSQLObjectColumn>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeExpressionColumn(const TacRecordView& view) const {
    return ColumnOperand(MakeColumnReference(view));
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeFunctionCall(const TacRecordView& view) const {
    TastPtr<TSQLQualifiedName> name = MakeQualifiedName(view.Sub(0));
    const TacRecordView arguments = view.Construct(1);
    if (arguments.Decision() == 0) return StarAggregate(std::move(name));
    const bool distinct = arguments.Taken(2) && arguments.Construct(2).Branch(3) == 1;
    return FunctionCall(std::move(name), distinct, MakeArgumentList(arguments.Sub(1)));
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeCaseExpression(const TacRecordView& view) const {
    TastPtr<TSQLExpressionCaseFunction> function = New<TSQLExpressionCaseFunction>();
    if (view.Taken(1)) function->Subject.Reset(MakeExpression(view.Construct(1).Sub(0)));
    const auto addWhen = [&](const TacRecordView& when, int at) {
        TastPtr<TSQLCaseFunctionItem> item = New<TSQLCaseFunctionItem>();
        item->WhenValue.Reset(MakeExpression(when.Sub(at)));
        item->ThenValue.Reset(MakeExpression(when.Sub(at + 2)));
        function->Add(std::move(item));
    };
    addWhen(view, 3);
    for (int round = 1; round <= view.Rounds(2); ++round) addWhen(view.Round(2, round), 1);
    if (view.Taken(3)) function->ElseValue.Reset(MakeExpression(view.Construct(3).Sub(1)));
    return function;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeCastSpecification(const TacRecordView& view) const {
    TastPtr<TSQLExpressionCast> cast =
        TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionCast>(Context(), MakeExpression(view.Sub(2)));
    cast->TypeNode.Reset(MakeDataType(view.Sub(4)));
    return cast;
}

// EXTRACT(field FROM value), written out as the call reads.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeExtractExpression(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> body = New<TastNodeWithList>();
    body->AddBuiltin(u"Extract", false, 2);
    body->AddSymbol(u"(", false, 2);
    body->AddNode(NewToken<TastTokenKeyword>(Context(), FixedTexts()[FirstToken(view.Sub(2))]), false, 2);
    body->AddSpace(2);
    body->AddKeyword(u"From", false, 2);
    body->AddSpace(2);
    body->AddNode(MakeExpression(view.Sub(4)), false, 2);
    body->AddSymbol(u")", false, 2);
    TastPtr<TSQLExpressionNodesList> list = New<TSQLExpressionNodesList>();
    list->Body.Reset(std::move(body));
    return list;
}

// CHAR_LENGTH(value) and the other length functions, written out as the call reads.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeLengthExpression(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> body = New<TastNodeWithList>();
    body->AddBuiltin(FixedTexts()[FirstToken(view)], false, 2);
    body->AddSymbol(u"(", false, 2);
    body->AddNode(MakeExpression(view.Sub(2)), false, 2);
    body->AddSymbol(u")", false, 2);
    TastPtr<TSQLExpressionNodesList> list = New<TSQLExpressionNodesList>();
    list->Body.Reset(std::move(body));
    return list;
}

// A standard type's words in their fixed spelling, each after the first one after a blank; its numbers as
// written and its brackets and comma as symbols.
TastPtr<TSQLType> PGSQLTreeBuilder::MakeDataType(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0) {
        TastPtr<TSQLTypeUser> user = New<TSQLTypeUser>();
        user->Name.Reset(MakeQualifiedName(branch.Sub(0).Sub(0)));
        return user;
    }
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    bool first = true;
    ForEachLeaf(branch, [&](const TacRecordItem& leaf) {
        const TacToken& token = leaf.Token();
        switch (token.Kind) {
        case pgsql::tokInteger: tokens->AddNumber(std::u16string(token.Text)); break;
        case pgsql::tokLParen:
        case pgsql::tokComma:
        case pgsql::tokRParen: tokens->AddSymbol(std::u16string(token.Text)); break;
        default:
            tokens->AddKeyword(FixedTexts()[token], !first, 2);
            first = false;
            break;
        }
    });
    TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
    standard->Tokens.Reset(std::move(tokens));
    return standard;
}

} // namespace velmar
