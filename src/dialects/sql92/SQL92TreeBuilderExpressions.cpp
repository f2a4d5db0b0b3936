/*
 * Builds the expression, function and type nodes of SQL-92 from parse records. MakeExpression
 * works through the arithmetic operators and hands the operands to MakePrimaryExpression, which
 * has calls and EXTRACT built by their own methods. EXTRACT takes its source through
 * MakeExpression again, so the methods recurse. Keywords get their spelling from static tables
 * that are built on first use and then shared by all builders.
 */
#include "dialects/sql92/SQL92Scanner.h"
#include "dialects/sql92/SQL92TreeBuilder.h"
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

using G = grammar::sql92;

// The words of the grammar that the tree stores in a fixed spelling.
const TacFixedTexts& FixedTexts() {
    // This table and BuiltinNames cannot be merged: CURRENT_TIMESTAMP maps to Current_TimeStamp
    // here and to Current_Timestamp there.
    static const TacFixedTexts texts(SQL92Scanner::Vocabulary(),
                                     {TacFixedTexts::BasicTypeWords(), TacFixedTexts::ExtendedTypeWords(),
                                      TacFixedTexts::DateTimeFieldWords(), TacFixedTexts::ValueWords()},
                                     {{"CURRENT_DATE", u"Current_Date"},
                                      {"CURRENT_TIME", u"Current_Time"},
                                      {"CURRENT_TIMESTAMP", u"Current_TimeStamp"}});
    return texts;
}

// Built-in function names; the function CURRENT_TIMESTAMP is spelt apart from the literal.
const TacFixedTexts& BuiltinNames() {
    static const TacFixedTexts texts(SQL92Scanner::Vocabulary(), {TacFixedTexts::StandardFunctionWords()},
                                     {{"BIT_LENGTH", u"Bit_Length"},
                                      {"CURRENT_DATE", u"Current_Date"},
                                      {"CURRENT_TIME", u"Current_Time"},
                                      {"CURRENT_TIMESTAMP", u"Current_Timestamp"}});
    return texts;
}

const TacTypeTokens& TypeTokens() {
    // Building this table calls FixedTexts(), so that one is complete first and, as statics are
    // destroyed in reverse order, outlives this one.
    static const TacTypeTokens tokens(SQL92Scanner::Vocabulary(), FixedTexts());
    return tokens;
}

} // namespace

TastPtr<TSQLExpressionItem> SQL92TreeBuilder::MakeExpression(const TacRecordView& view) const {
    // The source of an EXTRACT comes back to this method, so each such nesting runs inside one
    // more Descend.
    return Descend([&] {
        // The ladder starts at level 0 and calls the lambda for its operands. The lambda captures
        // by reference, so it must not be kept beyond this call.
        return ArithmeticLadder<G>(view).Build(
            *this, view, 0, [&](const TacRecordView& primary) { return MakePrimaryExpression(primary); });
    });
}

TastPtr<TSQLExpressionItem> SQL92TreeBuilder::MakePrimaryExpression(const TacRecordView& view) const {
    // The two member pointers give the shared Primary code this dialect's own builders for calls
    // and for EXTRACT.
    return Primary(view, "PrimaryExpression", &SQL92TreeBuilder::MakeFunctionCall,
                   &SQL92TreeBuilder::MakeExtractExpression);
}

TastPtr<TSQLExpressionItem> SQL92TreeBuilder::MakeExpressionConstant(const TacRecordView& view) const {
    // Constants look their words up in FixedTexts, not in BuiltinNames, so CURRENT_TIMESTAMP as a
    // constant finds Current_TimeStamp.
    return MakeConstant(view, &FixedTexts());
}

TastPtr<TSQLExpressionItem> SQL92TreeBuilder::MakeFunctionCall(const TacRecordView& view) const {
    return CallWithBuiltinNames<G::FunctionCall>(view);
}

TastPtr<TSQLQualifiedName> SQL92TreeBuilder::MakeBuiltinFunctionName(const TacRecordView& view) const {
    TastPtr<TSQLQualifiedName> name = New<TSQLQualifiedName>();
    // The name comes from the table, not from the query text, so BIT_LENGTH is stored as
    // Bit_Length.
    name->AddBuiltin(BuiltinNames()[FirstToken(view)], false, 2);
    return name;
}

TastPtr<TSQLExpressionItem> SQL92TreeBuilder::MakeExtractExpression(const TacRecordView& view) const {
    return MakeExpressionNodesList(view.Sub(G::ExtractExpression::Nodes));
}

TastPtr<TSQLExpressionItem> SQL92TreeBuilder::MakeExpressionNodesList(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> nodes = New<TastNodeWithList>();
    using P = G::ExpressionNodesList;
    // The pieces go in by reading order. For EXTRACT(YEAR FROM d) they are the function word, the
    // opening bracket, the field, From, the source d and the closing bracket, with spaces
    // requested on both sides of From.
    nodes->AddBuiltin(BuiltinNames()[view.Token(P::Word)]);
    nodes->AddSymbol(u"(");
    nodes->AddNode(MakeExtractField(view.Sub(P::Field)));
    nodes->AddSpace(2);
    nodes->AddKeyword(u"From");
    nodes->AddSpace(2);
    nodes->AddNode(MakeExpression(view.Sub(P::Source)));
    nodes->AddSymbol(u")");
    // The list is moved into the expression, so nodes must not be used after this line.
    return NodesExpression(std::move(nodes));
}

// The field of EXTRACT, a date-time or a time-zone field: one keyword in its fixed spelling.
TastPtr<TastToken> SQL92TreeBuilder::MakeExtractField(const TacRecordView& view) const {
    return NewToken<TastTokenKeyword>(Context(), FixedTexts()[FirstToken(view)]);
}

TastPtr<TSQLType> SQL92TreeBuilder::MakeDataType(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(G::DataType::Kind);
    // A user-defined type is kept by its name and leaves here; any other branch is stored as its
    // run of tokens in a TSQLTypeStandard.
    if (branch.Decision() == G::DataType::User) return MakeTypeUser(branch.Sub(G::DataType::Type), G::TypeUser::Name);
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    // The tokens have to be gathered before Reset below takes the list over.
    TypeTokens().Add(branch, *tokens);
    TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
    standard->Tokens.Reset(std::move(tokens));
    return standard;
}

} // namespace velmar
