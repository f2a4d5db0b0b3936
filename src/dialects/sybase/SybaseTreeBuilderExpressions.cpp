/*
 * Turns the records of conditions, expressions, types and names into tree nodes. A condition is
 * split into predicates, whose operands reach MakeExpression; that splits off the operators and
 * hands the operands to MakePrimaryExpression, which picks a builder by the form the parser chose.
 * Brackets, IF and CONVERT lead back to MakeExpression, so the methods call each other
 * recursively. FixedWords is the one shared table and is not changed after it is built. Token
 * texts are copied into the nodes, so the tree does not depend on the parsed text for them.
 */
#include "dialects/sybase/SybaseScanner.h"
#include "dialects/sybase/SybaseTreeBuilder.h"
#include "sql/engine/OperatorLadder.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/ExpressionIfExpression.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionLogicalOperation.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionParameter.h"
#include "sql/tree/ExpressionSubQueryOperation.h"
#include "sql/tree/ExpressionTypeCast.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SubSelectStatement.h"

#include <array>

namespace velmar {

using G = grammar::sybase;

namespace {

// The words the grammar fixes, in the spelling the tree stores: constants, column words and the words of types.
const TacFixedTexts& FixedWords() {
    // The table is built on the first call and shared from then on. It maps the scanner's keyword
    // to the stored spelling, for example BIGINT to BigInt, however the text wrote it.
    // MakeDataType looks up the words of built-in types here, so a type word added to the grammar
    // needs an entry as well.
    static const TacFixedTexts texts(SybaseScanner::Vocabulary(), {{"CURRENT_TIMESTAMP", u"Current_TimeStamp"},
                                                                   {"CURRENT_USER", u"Current_User"},
                                                                   {"SESSION_USER", u"Session_User"},
                                                                   {"SYSTEM_USER", u"System_User"},
                                                                   {"IDENTITYCOL", u"IdentityCol"},
                                                                   {"ROWGUIDCOL", u"RowGUIDCol"},
                                                                   {"BIGINT", u"BigInt"},
                                                                   {"INT", u"Int"},
                                                                   {"INTEGER", u"Integer"},
                                                                   {"SMALLINT", u"SmallInt"},
                                                                   {"TINYINT", u"TinyInt"},
                                                                   {"BIT", u"Bit"},
                                                                   {"REAL", u"Real"},
                                                                   {"MONEY", u"Money"},
                                                                   {"SMALLMONEY", u"SmallMoney"},
                                                                   {"DATETIME", u"DateTime"},
                                                                   {"SMALLDATETIME", u"SmallDateTime"},
                                                                   {"TEXT", u"Text"},
                                                                   {"NTEXT", u"NText"},
                                                                   {"NATIONAL", u"National"},
                                                                   {"IMAGE", u"Image"},
                                                                   {"CURSOR", u"Cursor"},
                                                                   {"DOUBLE", u"Double"},
                                                                   {"PRECISION", u"Precision"},
                                                                   {"SQL_VARIANT", u"SQL_Variant"},
                                                                   {"TABLE", u"Table"},
                                                                   {"TIMESTAMP", u"TimeStamp"},
                                                                   {"ROWVERSION", u"RowVersion"},
                                                                   {"UNIQUEIDENTIFIER", u"UniqueIdentifier"},
                                                                   {"XML", u"XML"},
                                                                   {"FLOAT", u"Float"},
                                                                   {"NCHAR", u"NChar"},
                                                                   {"NVARCHAR", u"NVarChar"},
                                                                   {"VARCHAR", u"VarChar"},
                                                                   {"CHAR", u"Char"},
                                                                   {"CHARACTER", u"Character"},
                                                                   {"VARYING", u"Varying"},
                                                                   {"BINARY", u"Binary"},
                                                                   {"VARBINARY", u"VarBinary"},
                                                                   {"DECIMAL", u"Decimal"},
                                                                   {"DEC", u"Dec"},
                                                                   {"NUMERIC", u"Numeric"}});
    return texts;
}

} // namespace

TastPtr<TSQLExpressionItem> SybaseTreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    // The shared builder handles the logical structure and calls back for the predicates, which
    // are the leaves of a condition.
    return StandardConditions<G>(view).Build(*this, view,
                                             [&](const TacRecordView& predicate) { return MakePredicate(predicate); });
}

TastPtr<TSQLOperator> SybaseTreeBuilder::MakeComparisonOperator(const TacRecordView& view) const {
    using R = G::ComparisonOperator;
    // The labels of the two star forms are passed so that the old outer join signs *= and =* are
    // recognised beside the ordinary comparisons.
    return ComparisonOperator(view, R::Form, R::StarEquals, R::EqualsStar);
}

TastPtr<TSQLExpressionItem> SybaseTreeBuilder::MakeExpression(const TacRecordView& view) const {
    return Descend([&] {
        // The ladder deals with the operators and calls back for an operand. In (a + b) * c the
        // first operand is the bracketed form, so MakePrimaryExpression calls this method again
        // for a + b; that nesting is why the work runs inside Descend.
        return ArithmeticLadder<G>(view).Build(
            *this, view, 0, [&](const TacRecordView& primary) { return MakePrimaryExpression(primary); });
    });
}

TastPtr<TSQLExpressionItem> SybaseTreeBuilder::MakePrimaryExpression(const TacRecordView& view) const {
    using R = G::PrimaryExpression;
    const TacRecordView form = view.Construct(R::Form);
    // R::Operand stands for a different production from case to case, so it may be read only after
    // the decision is known.
    switch (form.Decision()) {
    // The brackets become a node of their own around the inner expression, so the grouping the
    // text had is not lost.
    case R::Bracketed: return Brackets(MakeExpression(form.Sub(R::Inner)));
    case R::SubQuery: return ScalarSubQuery(form.Sub(R::Query));
    case R::Variable: {
        // The server's variable: the name is the server's word, written as it stands, never quoted.
        TastPtr<TSQLExpressionVariable> variable = New<TSQLExpressionVariable>();
        variable->Name.Reset(NameAsWritten(form.Sub(R::VariableName)));
        return variable;
    }
    case R::Constant: return MakeExpressionConstant(form.Sub(R::Operand));
    case R::Column: return ColumnOperand(MakeObjectColumn(form.Sub(R::Operand)));
    case R::Call: return MakeFunctionCall(form.Sub(R::Operand));
    case R::Case: return MakeCaseFunction(form.Sub(R::Operand));
    case R::If: return MakeExpressionIfExpression(form.Sub(R::Operand));
    // A cast has just an operand and a type, so the shared builder does with those two labels;
    // CONVERT may carry a style too and has its own method.
    case R::Cast: return MakeCast(form.Sub(R::Operand), G::ExpressionCast::Operand, G::ExpressionCast::Type);
    case R::Convert: return MakeExpressionConvert(form.Sub(R::Operand));
    // Every form without a case above is taken for a parameter. A form newly added to the grammar
    // needs its own case, or it ends up here unnoticed.
    default: return MakeParameter(form);
    }
}

// The name or number after the mark is the parameter's as written: a name in brackets keeps them, and no quoting
// of names is put around it.
TastPtr<TSQLExpressionItem> SybaseTreeBuilder::MakeParameter(const TacRecordView& form) const {
    TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
    // The form's first token is the mark. In @total the mark @ becomes Symbol and total becomes
    // Name; a lone ? has nothing after it, so Name stays unset.
    const TacToken& mark = FirstToken(form);
    parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), std::u16string(mark.Text)));
    const TacToken* name = nullptr;
    // The mark is told apart by its address, not its text, so a later token is accepted whatever
    // it says. This walk finds a number, or another token standing directly in the form; items
    // that are not tokens are passed over.
    ForEachLeaf(form, [&](const TacRecordItem& leaf) {
        if (leaf.IsToken() && &leaf.Token() != &mark) name = &leaf.Token();
    });
    if (name == nullptr) {
        // A name written as an identifier is a production, not a direct token, so it is looked for
        // in a second walk when the first found nothing. Taking its first token keeps any
        // brackets, as MakeIdentifier is not involved.
        ForEachProduction(form, [&](const TacRecordView& identifier) { name = &FirstToken(identifier); });
    }
    if (name != nullptr) parameter->Name.Reset(NewToken<TastToken>(Context(), std::u16string(name->Text)));
    return parameter;
}

// A global variable's word keeps the text as written.
TastPtr<TSQLExpressionItem> SybaseTreeBuilder::MakeExpressionConstant(const TacRecordView& view) const {
    using R = G::ExpressionConstant;
    const TacRecordView form = view.Construct(R::Form);
    // Other constants get the table so that their fixed words take the stored spelling. A global
    // variable is an open set of names and not in that table, so its own text is used.
    if (form.Decision() != R::Global) return MakeConstant(view, &FixedWords());
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    constant->AddKeyword(std::u16string(FirstToken(form).Text), false, 2);
    return constant;
}

TastPtr<TSQLDatabaseObject> SybaseTreeBuilder::MakeDatabaseObject(const TacRecordView& view) const {
    // The word table is passed because a part of the name can be a fixed word instead of an
    // identifier, such as IDENTITYCOL, stored as IdentityCol. Other parts go through
    // MakeIdentifier and keep their kind of quoting.
    return DottedNameWithEmptyParts<TSQLDatabaseObject>(
        view, syDot, FixedWords(), [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLObjectColumn> SybaseTreeBuilder::MakeObjectColumn(const TacRecordView& view) const {
    // The reading is the same as for database objects; the node type alone tells a column
    // reference from an object's name.
    return DottedNameWithEmptyParts<TSQLObjectColumn>(view, syDot, FixedWords(),
                                                      [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLExpressionItem> SybaseTreeBuilder::MakeFunctionCall(const TacRecordView& view) const {
    // The name is read as a qualified one, so a call with an owner in front, such as dbo.f(1), is
    // kept whole. The rest of the call is read from the same view by the rule's labels.
    return Call(MakeQualifiedName(view.Sub(G::FunctionCall::Name)), view, CallLabelsOf<G::FunctionCall>());
}

TastPtr<TSQLExpressionItem> SybaseTreeBuilder::MakeExpressionIfExpression(const TacRecordView& view) const {
    using R = G::ExpressionIfExpression;
    TastPtr<TSQLExpressionIfExpression> expression = New<TSQLExpressionIfExpression>();
    // The condition needs the condition builder while both values are plain expressions. Without
    // an ELSE branch ElseValue stays unset, which differs from a branch that says NULL.
    expression->Condition.Reset(MakeSearchCondition(view.Sub(R::Condition)));
    expression->ThenValue.Reset(MakeExpression(view.Sub(R::Then)));
    if (view.Taken(R::ElseBranch))
        expression->ElseValue.Reset(MakeExpression(view.Construct(R::ElseBranch).Sub(R::Else)));
    return expression;
}

TastPtr<TSQLExpressionItem> SybaseTreeBuilder::MakeExpressionConvert(const TacRecordView& view) const {
    using R = G::ExpressionConvert;
    // The operand is built first and handed over at creation, although the text has the type in
    // front of it. Convert(VarChar(10), d, 101) gives the operand d, the type VarChar(10) and the
    // style 101.
    TastPtr<TSQLExpressionConvert> convert = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionConvert>(
        Context(), MakeExpression(view.Sub(R::Operand)));
    convert->TypeNode.Reset(MakeDataType(view.Sub(R::Type)));
    // The style is a choice between two forms, so Decision is asked here instead of Taken. It is
    // copied as a number token and not built as an expression; without one Style stays unset.
    const TacRecordView style = view.Construct(R::StyleForm);
    if (style.Decision() == R::Styled)
        convert->Style.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(style.Text(R::Style))));
    return convert;
}

// A built-in type's words are keywords in their fixed spelling, a word after another one a space apart; its numbers
// keep their text.
TastPtr<TSQLType> SybaseTreeBuilder::MakeDataType(const TacRecordView& view) const {
    using R = G::TypeStandard;
    const TacRecordView form = view.Construct(R::Form);
    // A type that is not built in is just a name and takes none of the token handling below.
    if (form.Decision() == R::User) return MakeTypeUser(form.Sub(R::Name), G::TypeUser::Name);
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    // This tells whether the previous token was a word, which decides the space before the next
    // one. For double precision, Double is added with false and Precision with true, giving Double
    // Precision. In decimal(10, 2) the word comes first and the symbols and numbers follow as
    // tokens of their own.
    bool afterWord = false;
    ForEachLeaf(form, [&](const TacRecordItem& leaf) {
        // Unlike the walk in MakeParameter, this one does not test for tokens: it relies on the
        // built-in forms having nothing but tokens as leaves.
        const TacToken& token = leaf.Token();
        if (token.Kind == syInteger) {
            tokens->AddNumber(std::u16string(token.Text));
        } else if (token.Kind == syLParen || token.Kind == syComma || token.Kind == syRParen) {
            tokens->AddSymbol(std::u16string(token.Text));
        } else {
            // Whatever is neither a number nor one of the three symbols is treated as a keyword
            // and looked up in FixedWords.
            tokens->AddKeyword(FixedWords()[token], afterWord, 2);
            afterWord = true;
            return;
        }
        // Reached after numbers and symbols only, since the branch for words returns early.
        // Without this reset a word after a closing bracket would still count as following a word.
        afterWord = false;
    });
    TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
    standard->Tokens.Reset(std::move(tokens));
    return standard;
}

TastPtr<TastTokenIdentifier> SybaseTreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    using R = G::Identifier;
    const TacRecordView form = view.Construct(R::Form);
    // The form decides where the token sits and which quotes go with it. A name such as [Order
    // Details] is passed on with its square brackets as the quotes, and one in double quotes has
    // its own helper.
    switch (form.Decision()) {
    case R::Bracketed: return Identifier(form.Token(R::Name), true, u"[", u"]");
    case R::Quoted: return DoubleQuotedIdentifier(form.Token(R::Name));
    // A keyword that may serve as a name sits one production deeper than a plain name, so its
    // token is fetched through Sub and FirstToken; after that both are treated alike.
    case R::NonReserved: return Identifier(FirstToken(form.Sub(R::Name)), false, u"", u"");
    default: return Identifier(form.Token(R::Name), false, u"", u"");
    }
}

TastPtr<TastTokenString> SybaseTreeBuilder::MakeTokenString(const TacRecordView& view) const {
    // MakeAliasName uses this for aliases written as strings.
    return TokenWithText<TastTokenString>(view, G::TokenString::Text);
}

} // namespace velmar
