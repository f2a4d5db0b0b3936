/*
 * Builds the expression and data type nodes of SQL-89 trees. MakeExpression walks a ladder of four
 * operator levels and calls MakePrimary for the operands at its foot, which passes function calls
 * on to MakeFunctionCall. MakeDataType flattens a standard type into a list of tokens. The fixed
 * spellings, the ladder and the kind of PRECISION are static and made on first use.
 */
#include "dialects/sql89/SQL89Scanner.h"
#include "dialects/sql89/SQL89TreeBuilder.h"
#include "sql/SQLContext.h"
#include "sql/engine/OperatorLadder.h"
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
#include "sql/tree/ExpressionSubQueryOperation.h"
#include "sql/tree/ExpressionTypeCast.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

namespace {

using G = grammar::sql89;

// The words of the grammar that the tree stores in a fixed spelling.
const TacFixedTexts& FixedTexts() {
    // Tokens are matched by kind, so a stored word does not depend on the case typed in the query.
    // The last list sets single spellings: CURRENT_TIMESTAMP is kept as Current_TimeStamp.
    static const TacFixedTexts texts(SQL89Scanner::Vocabulary(),
                                     {TacFixedTexts::BasicTypeWords(), TacFixedTexts::ValueWords()},
                                     {{"CURRENT_TIMESTAMP", u"Current_TimeStamp"}});
    return texts;
}

// The levels of the expression chain, which the grammar marks %passthrough.
const TacOperatorLadder<4>& Ladder(const TacRecordView& view) {
    // Only the view of the first call is used to build the ladder; later views are ignored. It
    // must therefore hold nothing that differs from one record to another. Levels run from the
    // outermost inwards, and MakeExpression starts at index 0.
    static const TacOperatorLadder<4> ladder(
        view, {WrappedLevel("Expression", G::Expression::Value), BinaryLevel("ValueExpression"), BinaryLevel("Term"),
               PrefixLevel("ExpressionOperatorPrefix", PrefixLabelsOf<G::ExpressionOperatorPrefix>())});
    return ladder;
}

// PRECISION stands apart from the DOUBLE before it.
int PrecisionKind() {
    // SQL89TokenKind has no enumerator for PRECISION, so its kind is found by name, once; the
    // keyword table gives 67.
    static const int kind = SQL89Scanner::Vocabulary().Find("PRECISION");
    return kind;
}

} // namespace

TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakeExpression(const TacRecordView& view) const {
    // Expressions nest, for example as function arguments, so this method can be entered again
    // before it returns.
    return Descend([&] {
        return Ladder(view).Build(*this, view, 0, [&](const TacRecordView& primary) { return MakePrimary(primary); });
    });
}

// No value function nor SUBSTRING: the parameters follow CAST.
TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakePrimary(const TacRecordView& view) const {
    return Primary(view, "Primary", &SQL89TreeBuilder::MakeFunctionCall, nullptr);
}

TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakeExpressionConstant(const TacRecordView& view) const {
    return MakeConstant(view, &FixedTexts());
}

TastPtr<TSQLExpressionItem> SQL89TreeBuilder::MakeFunctionCall(const TacRecordView& view) const {
    return Call(MakeQualifiedName(view.Sub(G::FunctionCall::Name)), view, CallLabelsOf<G::FunctionCall>());
}

TastPtr<TSQLType> SQL89TreeBuilder::MakeDataType(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(G::DataType::Kind);
    // A user type is only a name and returns early; the token list below is for standard types.
    if (branch.Decision() == G::DataType::User) return MakeTypeUser(branch.Sub(G::DataType::Type), G::TypeUser::Name);
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    // The leaves come in the order of the text: DECIMAL(10,2) gives a keyword, a symbol, a number,
    // a symbol, a number and a symbol. Kinds without a case are taken as type words and stored in
    // their fixed spelling.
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

} // namespace velmar
