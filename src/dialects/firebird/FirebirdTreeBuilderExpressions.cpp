/*
 * Builds the condition, expression, type and name nodes of the Firebird tree. A condition is split
 * into predicates, a predicate into expressions, and an expression into primaries, which may hold
 * brackets or functions and so lead back to the top. Productions marked %passthrough may hand over
 * the record of what they contain, so MakePredicate and MakePrimary first check which production
 * they were given. Operands are moved into the node that takes them, and fixed words are stored in
 * the tree's spelling, while numbers and names keep the text's.
 */
#include "dialects/firebird/FirebirdScanner.h"
#include "dialects/firebird/FirebirdTextSearchTail.h"
#include "dialects/firebird/FirebirdTreeBuilder.h"
#include "sql/engine/OperatorLadder.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionExpressionsList.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionLogicalOperation.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionParameter.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SubSelectStatement.h"

#include <algorithm>
#include <array>

namespace velmar {

using G = grammar::firebird;

namespace {

// The words the grammar fixes, in the spelling the tree stores: types, constants, date-time fields and the words
// of the special functions.
const TacFixedTexts& FixedWords() {
    // MakeSpecialFunction and MakeDataType both look their words up here, so a new type or
    // function word needs an entry. MILLISECOND stands beside the date-time fields taken from the
    // shared list.
    static const TacFixedTexts texts(FBScanner::Vocabulary(), {TacFixedTexts::DateTimeFieldWords()},
                                     {{"SMALLINT", u"SmallInt"},
                                      {"INTEGER", u"Integer"},
                                      {"BIGINT", u"BigInt"},
                                      {"FLOAT", u"Float"},
                                      {"DOUBLE", u"Double"},
                                      {"PRECISION", u"Precision"},
                                      {"DATE", u"Date"},
                                      {"TIME", u"Time"},
                                      {"TIMESTAMP", u"TimeStamp"},
                                      {"BLOB", u"BLOb"},
                                      {"NCHAR", u"NChar"},
                                      {"VARYING", u"Varying"},
                                      {"VARCHAR", u"VarChar"},
                                      {"NATIONAL", u"National"},
                                      {"CHAR", u"Char"},
                                      {"CHARACTER", u"Character"},
                                      {"DECIMAL", u"Decimal"},
                                      {"NUMERIC", u"Numeric"},
                                      {"MILLISECOND", u"Millisecond"},
                                      {"IIF", u"iif"},
                                      {"EXTRACT", u"Extract"},
                                      {"DATEADD", u"DateAdd"},
                                      {"DATEDIFF", u"DateDiff"},
                                      {"OVERLAY", u"Overlay"},
                                      {"POSITION", u"Position"},
                                      {"FROM", u"From"},
                                      {"TO", u"To"},
                                      {"PLACING", u"Placing"},
                                      {"FOR", u"For"},
                                      {"IN", u"In"}});
    return texts;
}

// Predicate is marked %passthrough: its builder takes an operand's record in place of its own.
int PredicateLevel(const TacRecordView& view) {
    // The index is looked up with the first view and kept for all later ones, which holds as long
    // as the views come from the one Firebird grammar.
    static const int level = TacTreeBuilder::ProductionIndex(view, "Predicate");
    return level;
}

} // namespace

TastPtr<TSQLExpressionItem> FirebirdTreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    // The shared table handles the logical operators; each predicate they join comes back to
    // MakePredicate.
    return StandardConditions<G>(view).Build(*this, view,
                                             [&](const TacRecordView& predicate) { return MakePredicate(predicate); });
}

// Predicate is marked %passthrough: the view may be an operand's record.
TastPtr<TSQLExpressionItem> FirebirdTreeBuilder::MakePredicate(const TacRecordView& view) const {
    // A condition that is just an operand arrives as that operand's record. Reading it with the
    // positions of Predicate would pick the wrong parts, so it goes to MakeExpression.
    if (view.Production() != PredicateLevel(view)) return MakeExpression(view);
    return TacSelectTreeBuilder::MakePredicate(view);
}

TastPtr<TSQLExpressionItem> FirebirdTreeBuilder::MakeOwnPredicate(const TacRecordView& form) const {
    return Singular(form.Sub(G::Predicate::SingularQuery));
}

TastPtr<TSQLExpressionItem> FirebirdTreeBuilder::MakeOwnPredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                                      const TacRecordView& tail) const {
    using R = G::Predicate;
    switch (tail.Decision()) {
    case R::IsDistinct: {
        TastPtr<TSQLExpressionIsDistinctFrom> distinct =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsDistinctFrom>(Context(),
                                                                                          std::move(operand));
        // The left side is already in place from CreateWithOperand. It may be null where an
        // incomplete condition is accepted, so nothing here looks into it.
        distinct->Negated = tail.Taken(R::DistinctNegated);
        distinct->Right.Reset(MakeExpression(tail.Sub(R::Other)));
        return distinct;
    }
    case R::Similar: {
        TastPtr<TSQLExpressionLikeTemplate> match =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionLikeTemplate>(Context(), std::move(operand));
        // SIMILAR TO shares the LIKE node and differs by its operator text. A NOT SIMILAR TO B
        // ESCAPE C gives Negated true, Pattern B and EscapeValue C; without ESCAPE the last stays
        // unset.
        match->LikeOperator = u"Similar To";
        match->Negated = tail.Taken(R::SimilarNegated);
        match->Pattern.Reset(MakeExpression(tail.Sub(R::SimilarPattern)));
        if (tail.Taken(R::SimilarEscaped))
            match->EscapeValue.Reset(MakeExpression(tail.Construct(R::SimilarEscaped).Sub(R::SimilarEscape)));
        return match;
    }
    default:
        // CONTAINING and STARTING are told apart inside this call. A new kind of tail needs its
        // own case above, or it would be read as one of these two.
        return firebird::TextSearchTail<R, firebird::TSQLExpressionContaining, firebird::TSQLExpressionStarting>(
            *this, std::move(operand), tail);
    }
}

TastPtr<TSQLExpressionItem> FirebirdTreeBuilder::MakeExpression(const TacRecordView& view) const {
    return Descend([&] {
        // The ladder starts at level 0 and hands its operands to MakePrimary. A bracketed operand
        // calls MakeExpression again, so every such nesting passes through Descend.
        return ArithmeticLadder<G>(view).Build(*this, view, 0,
                                               [&](const TacRecordView& primary) { return MakePrimary(primary); });
    });
}

// Primary is marked %passthrough too: the view may be the record of the production a branch holds alone.
TastPtr<TSQLExpressionItem> FirebirdTreeBuilder::MakePrimary(const TacRecordView& view) const {
    static const LoneBranches lone = LoneProductionBranches(view, "Primary");
    // A result of 0 or more is the branch whose production the view already is, so the operand is
    // the view itself. A negative result means a real Primary record, and its Form has to be
    // opened first.
    if (const int passed = lone.Of(view); passed >= 0) return MakePrimaryOperand(passed, view);
    using R = G::Primary;
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    case R::Bracketed: return Brackets(MakeExpression(form.Sub(R::Inner)));
    case R::SubQuery: return ScalarSubQuery(form.Sub(R::Query));
    // The three marks differ only in the first character of the token, which MakeParameter reads,
    // so no branch number needs to be passed on.
    case R::Question:
    case R::Colon:
    case R::At: return MakeParameter(form.Token(R::Parameter));
    default: return MakePrimaryOperand(form.Decision(), form.Sub(R::Operand));
    }
}

TastPtr<TSQLExpressionItem> FirebirdTreeBuilder::MakePrimaryOperand(int branch, const TacRecordView& view) const {
    using R = G::Primary;
    // The view is the operand's own record, never the Primary around it; both calls in MakePrimary
    // keep to this. The branch numbers are those of Primary's Decision.
    switch (branch) {
    case R::Constant: return MakeExpressionConstant(view);
    case R::Column: return ColumnOperand(MakeObjectColumn(view));
    case R::Function: return MakeExpressionFunction(view);
    case R::Case: return MakeCaseFunction(view);
    case R::Cast: return MakeCast(view, G::ExpressionCast::Operand, G::ExpressionCast::Type);
    case R::Substring: return MakeExpressionFunctionSubString(view);
    // Whatever has no case above is taken for a special function, whose parts are written back one
    // by one.
    default: return MakeSpecialFunction(view);
    }
}

// ?, ?name, :name and @name: the mark, and the name as written after it, quotes included.
TastPtr<TSQLExpressionItem> FirebirdTreeBuilder::MakeParameter(const TacToken& token) const {
    TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
    parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), std::u16string(token.Text.substr(0, 1))));
    // For :ID the symbol is : and the name is ID. A lone ? has length 1, so Name stays unset,
    // which marks a parameter without a name.
    if (token.Text.size() > 1)
        parameter->Name.Reset(NewToken<TastToken>(Context(), std::u16string(token.Text.substr(1))));
    return parameter;
}

TastPtr<TSQLExpressionItem> FirebirdTreeBuilder::MakeExpressionConstant(const TacRecordView& view) const {
    using R = G::ExpressionConstant;
    const TacRecordView form = view.Construct(R::Form);
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    switch (form.Decision()) {
    case R::Integer:
    case R::Real:
    // Numbers keep the text as written, hexadecimal ones included; nothing is converted, so
    // neither precision nor range can be lost.
    case R::Hex: constant->AddNumber(std::u16string(form.Text(R::Value))); break;
    case R::Null: constant->AddKeyword(u"Null"); break;
    case R::String: constant->Add(MakeTokenString(form.Sub(R::Value))); break;
    case R::User: constant->AddKeyword(u"User"); break;
    case R::DbKey: constant->AddKeyword(u"RDB$DB_Key"); break;
    case R::Time:
    case R::Date:
    case R::Timestamp: {
        // These are typed literals: TIME '10:00' becomes the keyword Time, a space and the string.
        // The string is read at Typed, not at Value as for a plain one.
        const int decision = form.Decision();
        constant->AddKeyword(decision == R::Time ? u"Time" : decision == R::Date ? u"Date" : u"Timestamp");
        constant->AddSpace(2);
        constant->Add(MakeTokenString(form.Sub(R::Typed)));
        break;
    }
    case R::CurrentDate: constant->AddBuiltin(u"Current_Date"); break;
    case R::CurrentTime: constant->AddBuiltin(u"Current_Time"); break;
    // The default stands for CURRENT_TIMESTAMP, so a constant form added to the grammar without a
    // case of its own would silently turn into it.
    default: constant->AddBuiltin(u"Current_Timestamp"); break;
    }
    return constant;
}

TastPtr<TSQLExpressionItem> FirebirdTreeBuilder::MakeExpressionFunction(const TacRecordView& view) const {
    return Call(MakeQualifiedName(view.Sub(G::ExpressionFunction::Name)), view, CallLabelsOf<G::ExpressionFunction>());
}

TastPtr<TSQLExpressionItem> FirebirdTreeBuilder::MakeExpressionFunctionSubString(const TacRecordView& view) const {
    TastPtr<TSQLExpressionFunctionSubString> function = New<TSQLExpressionFunctionSubString>();
    // Only the argument expressions are collected, in the order read; unlike MakeSpecialFunction,
    // this builder stores no words or brackets between them.
    function->Arguments.Reset(
        ListOf<TSQLExpressionsList>(view, [&](const TacRecordView& argument) { return MakeExpression(argument); }));
    return function;
}

// The function's name as a built-in word, its other words and the date-time fields as keywords, a space between two
// parts but after '(' and before ',' and ')'. IIF's condition and the operands are built as conditions, which
// their builders read at whatever level the record stands.
TastPtr<TSQLExpressionItem> FirebirdTreeBuilder::MakeSpecialFunction(const TacRecordView& view) const {
    // Looked up once. These productions wrap a date-time field word, which must be told from an
    // operand: built as a condition, the word would be taken for an expression.
    static const std::array<int, 4> fields =
        ProductionIndices<4>(view, {"ExtractField", "DatetimeField", "NonSecondDatetimeField", "TimeZoneField"});
    const TacFixedTexts& words = FixedWords();
    TastPtr<TastNodeWithList> nodes = New<TastNodeWithList>();
    bool spaced = false;
    const auto addWord = [&](const TacToken& token) {
        const bool closing = token.Kind == fbRParen || token.Kind == fbComma;
        if (spaced && !closing) nodes->AddSpace(2);
        // An empty list means this is the function's own name, the one word stored as a built-in.
        if (nodes->GetCount() == 0)
            nodes->AddBuiltin(words[token]);
        else if (closing || token.Kind == fbLParen)
            nodes->AddSymbol(std::u16string(token.Text));
        else
            nodes->AddKeyword(words[token]);
        // The count is still 1 after the name, so no space comes before the opening bracket,
        // unlike in PLAN. POSITION ( A IN B ) becomes Position(A In B): the bracket clears the
        // flag, and A and In set it again.
        spaced = token.Kind != fbLParen && nodes->GetCount() > 1;
    };
    ForEachLeaf(view, [&](const TacRecordItem& item) {
        if (item.IsToken()) {
            addWord(item.Token());
            return;
        }
        const TacRecordView part = item.Record();
        if (std::ranges::find(fields, part.Production()) != fields.end()) {
            addWord(FirstToken(part));
            return;
        }
        if (spaced) nodes->AddSpace(2);
        nodes->Add(MakeSearchCondition(part));
        spaced = true;
    });
    return NodesExpression(std::move(nodes));
}

TastPtr<TSQLType> FirebirdTreeBuilder::MakeDataType(const TacRecordView& view) const {
    using R = G::DataType;
    const TacRecordView form = view.Construct(R::Form);
    // A user-defined type has a name of its own and must leave before the loop, which finds its
    // words in the fixed table.
    if (form.Decision() == R::UserDefined) return MakeTypeUser(form.Sub(R::User), G::TypeUser::Name);
    const TacFixedTexts& words = FixedWords();
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    ForEachLeaf(form, [&](const TacRecordItem& leaf) {
        // Each leaf is taken as a token without a check, so the standard type forms have to
        // consist of tokens alone. A sub-production added to them would need handling here first.
        const TacToken& token = leaf.Token();
        switch (token.Kind) {
        case fbInteger: tokens->AddNumber(std::u16string(token.Text)); break;
        case fbLParen:
        case fbComma:
        case fbRParen: tokens->AddSymbol(std::u16string(token.Text)); break;
        // The words of a type stand apart: Double Precision, National Char Varying.
        default: tokens->AddKeyword(words[token], tokens->GetCount() > 0, 2); break;
        }
    });
    TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
    standard->Tokens.Reset(std::move(tokens));
    return standard;
}

TastPtr<TastTokenIdentifier> FirebirdTreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    using R = G::Identifier;
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    // A quoted name is flagged and given its quote marks, so it can be written back quoted. A
    // non-reserved word used as a name sits in a production of its own, hence FirstToken in the
    // next case; it then counts as a plain name.
    case R::Quoted: return Identifier(form.Token(R::Name), true, u"\"", u"\"");
    case R::NonReserved: return Identifier(FirstToken(form.Sub(R::Name)), false, u"", u"");
    default: return Identifier(form.Token(R::Name), false, u"", u"");
    }
}

TastPtr<TastTokenString> FirebirdTreeBuilder::MakeTokenString(const TacRecordView& view) const {
    return TokenWithText<TastTokenString>(view, view.Construct(G::TokenString::Form).Token(G::TokenString::Text));
}

} // namespace velmar
