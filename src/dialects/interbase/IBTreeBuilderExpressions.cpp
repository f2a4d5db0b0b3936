#include "dialects/firebird/FirebirdTextSearch.h"
#include "dialects/interbase/GrammarNames.h"
#include "dialects/interbase/IBScanner.h"
#include "dialects/interbase/IBTextSearch.h"
#include "dialects/interbase/IBTreeBuilder.h"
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
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

using G = grammar::interbase;

namespace {

// The constants' keywords and the types' words in the spelling the tree stores.
const TacFixedTexts& FixedWords() {
    static const TacFixedTexts texts(IBScanner::Vocabulary(), {TacFixedTexts::BasicTypeWords()},
                                     {{"NULL", u"Null"},
                                      {"USER", u"User"},
                                      {"RDB$DB_KEY", u"RDB$DB_Key"},
                                      {"CURRENT_DATE", u"Current_Date"},
                                      {"CURRENT_TIME", u"Current_Time"},
                                      {"CURRENT_TIMESTAMP", u"Current_Timestamp"},
                                      {"DATE", u"Date"},
                                      {"TIME", u"Time"},
                                      {"TIMESTAMP", u"TimeStamp"},
                                      {"BLOB", u"BLOb"},
                                      {"NCHAR", u"NChar"},
                                      {"VARCHAR", u"VarChar"},
                                      {"NATIONAL", u"National"},
                                      {"VARYING", u"Varying"}});
    return texts;
}

// The kinds a type's token list tells apart: its punctuation, its numbers and the words written after a space.
struct TypeKinds {
    int Integer, LParen, Comma, RParen, Precision, Varying, National;
};

const TypeKinds& TypeTokenKinds() {
    static const TypeKinds kinds = [] {
        const TacTokenVocabulary& v = IBScanner::Vocabulary();
        return TypeKinds{v.Find("integer"),   v.Find("'('"),     v.Find("','"),     v.Find("')'"),
                         v.Find("PRECISION"), v.Find("VARYING"), v.Find("NATIONAL")};
    }();
    return kinds;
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

} // namespace

TastPtr<TSQLExpressionItem> IBTreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    return Descend([&] {
        return ConditionChain(view, {LevelOf(view, Level::Or), LevelOf(view, Level::And), LevelOf(view, Level::Not)},
                              PrefixLabelsOf<G::ExpressionNot>(),
                              [&](const TacRecordView& predicate) { return MakePredicate(predicate); });
    });
}

TastPtr<TSQLExpressionItem> IBTreeBuilder::MakePredicate(const TacRecordView& view) const {
    using R = G::Predicate;
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    case R::Bracketed:
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(
            Context(), MakeSearchCondition(form.Sub(R::Inner)));
    case R::Exists: {
        TastPtr<TSQLExpressionExists> exists = New<TSQLExpressionExists>();
        exists->Query.Reset(MakeSubSelectStatement(form.Sub(R::Tested)));
        return exists;
    }
    case R::Singular: {
        TastPtr<TSQLExpressionSingular> singular = New<TSQLExpressionSingular>();
        singular->Query.Reset(MakeSubSelectStatement(form.Sub(R::Tested)));
        return singular;
    }
    default: {
        const TacRecordView left = form.Construct(R::Left);
        TastPtr<TSQLExpressionItem> operand =
            left.Decision() == R::Present ? MakeExpression(left.Sub(R::Operand)) : nullptr;
        return MakePredicateTail(std::move(operand), form.Construct(R::Tail));
    }
    }
}

TastPtr<TSQLExpressionItem> IBTreeBuilder::MakePredicateTail(TastPtr<TSQLExpressionItem> left,
                                                             const TacRecordView& tail) const {
    using R = G::Predicate;
    switch (tail.Decision()) {
    case R::Truth: {
        TastPtr<TSQLExpressionConstant> truth = New<TSQLExpressionConstant>();
        truth->AddKeyword(tail.Branch(R::Word) == R::True ? u"True" : u"False", false, 2);
        return TSQLExpressionOperatorBinary::CreateWithOperands(
            Context(), std::move(left), TSQLOperator::CreateWithText(Context(), u"="), std::move(truth));
    }
    case R::Compared: {
        TastPtr<TSQLOperator> op = MakeComparisonOperator(tail.Sub(R::Operator));
        const TacRecordView side = tail.Construct(R::Side);
        if (side.Decision() == R::Single)
            return TSQLExpressionOperatorBinary::CreateWithOperands(Context(), std::move(left), std::move(op),
                                                                    MakeExpression(side.Sub(R::Right)));
        using Q = G::ExpressionCompWithSubQuery;
        const TacRecordView quantified = side.Sub(R::Right);
        return QuantifiedComparison(std::move(left), std::move(op), quantified.Branch(Q::Quantifier), Q::Some, Q::Any,
                                    quantified.Sub(Q::Query));
    }
    case R::IsNull: return IsNull(std::move(left), tail.Taken(R::IsNegated));
    case R::Like: {
        TastPtr<TSQLExpressionLikeTemplate> like =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionLikeTemplate>(Context(), std::move(left));
        like->Negated = tail.Taken(R::LikeNegated);
        like->LikeOperator = u"Like";
        like->Pattern.Reset(MakeExpression(tail.Sub(R::Pattern)));
        if (tail.Taken(R::EscapeClause))
            like->EscapeValue.Reset(MakeExpression(tail.Construct(R::EscapeClause).Sub(R::Escape)));
        return like;
    }
    case R::Between: {
        return Between(std::move(left), tail.Taken(R::BetweenNegated), MakeExpression(tail.Sub(R::Low)),
                       MakeExpression(tail.Sub(R::High)));
    }
    case R::In: {
        const TacRecordView set = tail.Construct(R::Set);
        const bool negated = tail.Taken(R::InNegated);
        if (set.Decision() == R::InQuery) return InQuery(std::move(left), negated, set.Sub(R::Query));
        return InValues(std::move(left), negated, MakeExpressionsList(set.Sub(R::Values)));
    }
    case R::Containing:
        return firebird::MakeTextSearch<interbase::TSQLExpressionContaining>(
            Context(), std::move(left), tail.Taken(R::ContainingNegated), MakeExpression(tail.Sub(R::Searched)));
    default: {
        TastPtr<interbase::TSQLExpressionStarting> starting =
            firebird::MakeTextSearch<interbase::TSQLExpressionStarting>(
                Context(), std::move(left), tail.Taken(R::StartingNegated), MakeExpression(tail.Sub(R::Start)));
        starting->WithKeyword = tail.Taken(R::With);
        return starting;
    }
    }
}

// '!=' and '<>' stay as written.
TastPtr<TSQLOperator> IBTreeBuilder::MakeComparisonOperator(const TacRecordView& view) const {
    return TSQLOperator::CreateWithText(Context(), std::u16string(FirstToken(view).Text));
}

TastPtr<TSQLExpressionsList> IBTreeBuilder::MakeExpressionsList(const TacRecordView& view) const {
    return ListOf<TSQLExpressionsList>(view, [&](const TacRecordView& item) { return MakeExpression(item); });
}

TastPtr<TSQLExpressionItem> IBTreeBuilder::MakeExpression(const TacRecordView& view) const {
    return Descend([&] {
        if (view.Production() != LevelOf(view, Level::Expression)) return MakeAdditiveExpression(view);
        return MakeAdditiveExpression(view.Sub(G::Expression::Operand));
    });
}

TastPtr<TSQLExpressionItem> IBTreeBuilder::MakeAdditiveExpression(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Additive)) return MakeMultiplicativeExpression(view);
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeMultiplicativeExpression(operand); });
}

TastPtr<TSQLExpressionItem> IBTreeBuilder::MakeMultiplicativeExpression(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Multiplicative)) return MakeExpressionOperatorPrefix(view);
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeExpressionOperatorPrefix(operand); });
}

TastPtr<TSQLExpressionItem> IBTreeBuilder::MakeExpressionOperatorPrefix(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Prefix)) return MakePrimary(view);
    return PrefixChain(view, PrefixLabelsOf<G::ExpressionOperatorPrefix>(),
                       [&](const TacRecordView& primary) { return MakePrimary(primary); });
}

// Primary is marked %passthrough too: the view may be the record of the production a branch holds alone.
TastPtr<TSQLExpressionItem> IBTreeBuilder::MakePrimary(const TacRecordView& view) const {
    static const LoneBranches lone = LoneProductionBranches(view, "Primary");
    if (const int passed = lone.Of(view); passed >= 0) return MakePrimaryOperand(passed, view);
    using R = G::Primary;
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    case R::Bracketed:
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(
            Context(), MakeExpression(form.Sub(R::Inner)));
    case R::Constant:
    case R::Column:
    case R::Function:
    case R::Cast: return MakePrimaryOperand(form.Decision(), form.Sub(R::Operand));
    case R::SubQuery: {
        TastPtr<TSQLExpressionSelect> select = New<TSQLExpressionSelect>();
        select->Query.Reset(MakeSubSelectStatement(form.Sub(R::Query)));
        return select;
    }
    default: return MakeParameter(form);
    }
}

TastPtr<TSQLExpressionItem> IBTreeBuilder::MakePrimaryOperand(int branch, const TacRecordView& view) const {
    using R = G::Primary;
    switch (branch) {
    case R::Constant: return MakeConstant(view, &FixedWords());
    case R::Column: return ColumnOperand(MakeObjectColumn(view));
    case R::Function: return MakeExpressionFunction(view);
    default: return MakeCast(view, G::ExpressionCast::Operand, G::ExpressionCast::Type);
    }
}

// ?, ?3, :name and :3.
TastPtr<TSQLExpressionItem> IBTreeBuilder::MakeParameter(const TacRecordView& branch) const {
    using R = G::Primary;
    TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
    if (branch.Decision() == R::Question) {
        parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), u"?"));
        const TacRecordView index = branch.Construct(R::Index);
        if (index.Taken())
            parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(index.Text(R::Number))));
        return parameter;
    }
    parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), u":"));
    const TacRecordView key = branch.Construct(R::Key);
    if (key.Decision() == R::ByName)
        parameter->Name.Reset(NameAsWritten(key.Sub(R::Name)));
    else
        parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(key.Text(R::Number))));
    return parameter;
}

// COUNT(*) is an aggregate whatever its name; with arguments the provider's lists decide, and a function
// drops ALL and DISTINCT.
TastPtr<TSQLExpressionItem> IBTreeBuilder::MakeExpressionFunction(const TacRecordView& view) const {
    using R = G::ExpressionFunction;
    TastPtr<TSQLQualifiedName> name = MakeQualifiedName(view.Sub(R::Name));
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::Star) return StarAggregate(std::move(name));
    const bool distinct =
        form.Taken(R::Quantified) && form.Construct(R::Quantified).Branch(R::Quantifier) == R::Distinct;
    return FunctionCall(std::move(name), distinct, MakeArgumentList(form.Sub(R::Arguments)));
}

// The type's words in their fixed spelling, the numbers of a length, precision or scale as written and the
// brackets and comma as symbols. PRECISION and VARYING stand after a space, and a space follows NATIONAL.
TastPtr<TSQLType> IBTreeBuilder::MakeDataType(const TacRecordView& view) const {
    using R = G::DataType;
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::UserDefined) return MakeTypeUser(form.Sub(R::User), G::TypeUser::Name);
    const TypeKinds& kinds = TypeTokenKinds();
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    ForEachLeaf(form, [&](const TacRecordItem& leaf) {
        const TacToken& token = leaf.Token();
        if (token.Kind == kinds.Integer)
            tokens->AddNumber(std::u16string(token.Text));
        else if (token.Kind == kinds.LParen)
            tokens->AddSymbol(u"(");
        else if (token.Kind == kinds.Comma)
            tokens->AddSymbol(u",");
        else if (token.Kind == kinds.RParen)
            tokens->AddSymbol(u")");
        else
            tokens->AddKeyword(FixedWords()[token], token.Kind == kinds.Precision || token.Kind == kinds.Varying, 2);
        if (token.Kind == kinds.National) tokens->AddSpace(2);
    });
    TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
    standard->Tokens.Reset(std::move(tokens));
    return standard;
}

} // namespace velmar
