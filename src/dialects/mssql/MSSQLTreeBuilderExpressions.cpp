/*
 * Builds the operand side of the tree: conditions, predicates, expressions, calls, data types,
 * names and strings. Conditions and expressions each go through a ladder of operator levels that
 * calls back for its leaves, MakePredicate for the first and MakePrimaryExpression for the second.
 * MakePrimaryExpression picks a builder by the form that was read, and brackets and arguments lead
 * back into MakeExpression, so nesting runs through that one method. Words fixed by the grammar
 * take their spelling from FixedWords, while names and strings end in MakeIdentifier and
 * MakeTokenString.
 */
#include "dialects/mssql/MSSQLExtenders.h"
#include "dialects/mssql/MSSQLNodes.h"
#include "dialects/mssql/MSSQLScanner.h"
#include "dialects/mssql/MSSQLTreeBuilder.h"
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
#include "sql/tree/OrderByClause.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SubSelectStatement.h"

#include <array>

namespace velmar {

using G = grammar::mssql;
using namespace mssql;

namespace {

// The words the grammar fixes, in the spelling the tree stores: constants, function names and the words of types.
const TacFixedTexts& FixedWords() {
    // Built once and shared by constants, dotted names, keyword calls, date functions and data
    // types. A word that the grammar newly fixes in one of these places needs a row here, as the
    // callers look it up by its token and have no spelling of their own to fall back on.
    static const TacFixedTexts texts(MSSQLScanner::Vocabulary(), {{"CURRENT_TIMESTAMP", u"Current_TimeStamp"},
                                                                  {"CURRENT_USER", u"Current_User"},
                                                                  {"SESSION_USER", u"Session_User"},
                                                                  {"SYSTEM_USER", u"System_User"},
                                                                  {"IDENTITYCOL", u"IdentityCol"},
                                                                  {"ROWGUIDCOL", u"RowGUIDCol"},
                                                                  {"USER", u"User"},
                                                                  {"ALL", u"All"},
                                                                  {"DISTINCT", u"Distinct"},
                                                                  {"LEFT", u"Left"},
                                                                  {"RIGHT", u"Right"},
                                                                  {"CHAR", u"Char"},
                                                                  {"NCHAR", u"NChar"},
                                                                  {"COALESCE", u"Coalesce"},
                                                                  {"NULLIF", u"NullIf"},
                                                                  {"DATENAME", u"DateName"},
                                                                  {"DATEPART", u"DatePart"},
                                                                  {"DATEDIFF", u"DateDiff"},
                                                                  {"DATEADD", u"DateAdd"},
                                                                  {"NATIONAL", u"National"},
                                                                  {"TEXT", u"Text"},
                                                                  {"DOUBLE", u"Double"},
                                                                  {"PRECISION", u"Precision"},
                                                                  {"CHARACTER", u"Character"},
                                                                  {"VARYING", u"Varying"},
                                                                  {"BINARY", u"Binary"}});
    return texts;
}

const TacOperatorLadder<5>& Ladder(const TacRecordView& view) {
    // Levels run from the loosest binding to the tightest, so in a + b * c the product is grouped
    // first and becomes the right operand of the sum. The order of the rows is therefore the
    // precedence, and the 5 must match their number. The object is static: the view of the first
    // call sets it up and later calls reuse it, which holds as long as they all read the same
    // grammar.
    static const TacOperatorLadder<5> ladder(
        view, {WrappedLevel("Expression", G::Expression::Value), BinaryLevel("BitwiseExpression"),
               BinaryLevel("AdditiveExpression"), BinaryLevel("MultiplicativeExpression"),
               PrefixLevel("ExpressionOperatorPrefix", PrefixLabelsOf<G::ExpressionOperatorPrefix>())});
    return ladder;
}

} // namespace

TastPtr<TSQLExpressionItem> MSSQLTreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    // The ladder handles the logical operators and calls the lambda for each predicate.
    // MakeOwnPredicate and MakeOwnPredicateTail below supply the predicates that are special to
    // this dialect.
    return StandardConditions<G>(view).Build(*this, view,
                                             [&](const TacRecordView& predicate) { return MakePredicate(predicate); });
}

// CONTAINS and FREETEXT.
TastPtr<TSQLExpressionItem> MSSQLTreeBuilder::MakeOwnPredicate(const TacRecordView& form) const {
    using R = G::Predicate;
    TastPtr<TSQLExpressionFulltextSearchItem> search = New<TSQLExpressionFulltextSearchItem>();
    search->Keyword.Reset(
        NewToken<TastTokenKeyword>(Context(), form.Branch(R::Keyword) == R::Contains ? u"Contains" : u"FreeText"));
    const TacRecordView column = form.Construct(R::ColumnChoice);
    // CONTAINS(body, 'word') sets Column to body. Any choice other than a named column leaves it
    // null, the same rule as for the full-text sources in FROM.
    if (column.Decision() == R::Column) search->Column.Reset(MakeObjectColumn(column.Sub(R::Searched)));
    search->SearchText.Reset(MakeTokenString(form.Sub(R::Text)));
    return search;
}

// IS [NOT] NULL, FALSE, TRUE or UNKNOWN.
TastPtr<TSQLExpressionItem> MSSQLTreeBuilder::MakeOwnPredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                                   const TacRecordView& tail) const {
    using R = G::Predicate;
    // All four tests share this base type, which lets the negation be set once after the switch.
    // The operand is moved in exactly one case, and it may be null where a predicate is allowed to
    // lack its left side.
    TastPtr<TSQLExpressionIs> test;
    switch (tail.Branch(R::IsWhat)) {
    case R::IsNull:
        test = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsNull>(Context(), std::move(operand));
        break;
    case R::IsFalse:
        test = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsFalse>(Context(), std::move(operand));
        break;
    case R::IsTrue:
        test = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsTrue>(Context(), std::move(operand));
        break;
    // UNKNOWN is what remains after the three cases above, so a further word after IS would need a
    // case of its own.
    default:
        test = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsUnknown>(Context(), std::move(operand));
        break;
    }
    // NOT is a flag on the node and not a node around it: x IS NOT NULL is the null test on x with
    // Negated set.
    test->Negated = tail.Taken(R::IsNegated);
    return test;
}

TastPtr<TSQLOperator> MSSQLTreeBuilder::MakeComparisonOperator(const TacRecordView& view) const {
    using R = G::ComparisonOperator;
    // *= and =* are the old outer join comparisons. Their labels are passed separately because the
    // shared code can't know them, and Form covers the ordinary operators.
    return ComparisonOperator(view, R::Form, R::StarEquals, R::EqualsStar);
}

TastPtr<TSQLExpressionItem> MSSQLTreeBuilder::MakeExpression(const TacRecordView& view) const {
    // Building starts at level 0, the loosest, so a whole expression is read wherever one is
    // allowed. Arguments and bracketed parts re-enter here, which takes each level of nesting
    // through Descend.
    return Descend([&] {
        return Ladder(view).Build(*this, view, 0,
                                  [&](const TacRecordView& primary) { return MakePrimaryExpression(primary); });
    });
}

TastPtr<TSQLExpressionItem> MSSQLTreeBuilder::MakePrimaryExpression(const TacRecordView& view) const {
    using R = G::PrimaryExpression;
    const TacRecordView form = view.Construct(R::Form);
    TastPtr<TSQLExpressionItem> primary;
    // Many forms keep their record under the same label, Operand, but each time it was made by a
    // different rule. Only the decision tells which builder can read it, so a case must not be
    // paired with another form's builder.
    switch (form.Decision()) {
    // The brackets are kept around the inner expression, so (a + b) * c stays distinct from a + b
    // * c when the tree is written out.
    case R::Bracketed: primary = Brackets(MakeExpression(form.Sub(R::Inner))); break;
    case R::SubQuery: primary = ScalarSubQuery(form.Sub(R::Query)); break;
    case R::Constant: primary = MakeExpressionConstant(form.Sub(R::Operand)); break;
    case R::Column: primary = ColumnOperand(MakeObjectColumn(form.Sub(R::Operand))); break;
    case R::Call: primary = MakeFunctionCall(form.Sub(R::Operand)); break;
    case R::Windowed: primary = MakeExpressionNodesList(form.Sub(R::Operand)); break;
    case R::Case: primary = MakeCaseFunction(form.Sub(R::Operand)); break;
    case R::Cast: primary = MakeCast(form.Sub(R::Operand), G::ExpressionCast::Operand, G::ExpressionCast::Type); break;
    case R::Convert: primary = MakeExpressionConvert(form.Sub(R::Operand)); break;
    case R::DatePartCall: primary = MakeExpressionFunction(form.Sub(R::Operand)); break;
    // A parameter is a bare token and not a record of its own, so it is fetched with Token and not
    // with Sub.
    default: primary = MakeParameter(form.Token(R::Parameter)); break;
    }
    // COLLATE binds to the primary and not to the whole expression: in a + b COLLATE c it belongs
    // to b alone. It goes on an extender because any of the node types above may carry it, so each
    // case must leave a node in primary.
    if (view.Taken(R::Collated))
        ExtenderOf<TMSSQLExpressionItemExtender>(*primary).Collate.Reset(
            MakeCollate(view.Construct(R::Collated).Sub(R::Collation)));
    return primary;
}

// @@name is a variable of the server, never a value the user is asked for; the name stays as written.
TastPtr<TSQLExpressionItem> MSSQLTreeBuilder::MakeParameter(const TacToken& token) const {
    // This test has to come before the single-character one. Otherwise @@ROWCOUNT would become a
    // parameter with the symbol @ and the name @ROWCOUNT; here it becomes a variable named
    // ROWCOUNT, and the node type stands for the two signs.
    if (token.Text.starts_with(u"@@")) {
        TastPtr<TSQLExpressionVariable> variable = New<TSQLExpressionVariable>();
        variable->Name.Reset(NewToken<TastToken>(Context(), std::u16string(token.Text.substr(2))));
        return variable;
    }
    TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
    // The first character is the marker and the rest the name: :id gives the symbol : and the name
    // id. A lone ? has nothing after it, so Name stays unset and tells an unnamed parameter from a
    // named one.
    parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), std::u16string(token.Text.substr(0, 1))));
    if (token.Text.size() > 1)
        parameter->Name.Reset(NewToken<TastToken>(Context(), std::u16string(token.Text.substr(1))));
    return parameter;
}

// A global variable's word keeps the text as written; a string keeps its N; a money literal keeps its currency
// symbol, without which it would be another type's number.
TastPtr<TSQLExpressionItem> MSSQLTreeBuilder::MakeExpressionConstant(const TacRecordView& view) const {
    using R = G::ExpressionConstant;
    const TacRecordView form = view.Construct(R::Form);
    const int decision = form.Decision();
    // Only these three forms must keep their text in a special way. The others go to the shared
    // builder, which gets the whole view and the table of fixed spellings.
    if (decision != R::Global && decision != R::String && decision != R::Money)
        return MakeConstant(view, &FixedWords());
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    // N'abc' goes through the string builder, and $12.50 is added with its sign as part of the
    // number's text. The last branch takes the token as it was typed and skips FixedWords, since
    // such a word is not in that table.
    if (decision == R::String)
        constant->Add(MakeTokenString(form.Sub(R::Value)));
    else if (decision == R::Money)
        constant->AddNumber(std::u16string(form.Text(R::Value)), false, 2);
    else
        constant->AddKeyword(std::u16string(FirstToken(form).Text), false, 2);
    return constant;
}

TastPtr<TSQLDatabaseObject> MSSQLTreeBuilder::MakeDatabaseObject(const TacRecordView& view) const {
    // Parts may be left out between dots, as in db..orders, where the owner is missing. The reader
    // for empty parts keeps the place of the gap, so db is not taken for the owner.
    return DottedNameWithEmptyParts<TSQLDatabaseObject>(
        view, msDot, FixedWords(), [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLObjectColumn> MSSQLTreeBuilder::MakeObjectColumn(const TacRecordView& view) const {
    // Same reading as for objects, but into the column node. The fixed spellings matter here for
    // words such as IDENTITYCOL that stand in a column's place.
    return DottedNameWithEmptyParts<TSQLObjectColumn>(view, msDot, FixedWords(),
                                                      [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLExpressionItem> MSSQLTreeBuilder::MakeFunctionCall(const TacRecordView& view) const {
    using R = G::FunctionCall;
    const TacRecordView nameForm = view.Construct(R::NameForm);
    TastPtr<TSQLQualifiedName> name;
    // LEFT or COALESCE are keywords of the grammar, so they are stored as builtins in their fixed
    // spelling. Any other call has an ordinary name, which may have several parts, such as dbo.f,
    // and keeps them.
    if (nameForm.Decision() == R::Keyword) {
        name = New<TSQLQualifiedName>();
        name->AddBuiltin(FixedWords()[FirstToken(nameForm.Sub(R::Name))]);
    } else {
        name = MakeQualifiedName(nameForm.Sub(R::Name));
    }
    return Call(std::move(name), view, CallLabelsOf<R>());
}

// call Over ( [Partition By a, b] [Order By c] ) as a list of the call, the words, the symbols and the operands.
TastPtr<TSQLExpressionItem> MSSQLTreeBuilder::MakeExpressionNodesList(const TacRecordView& view) const {
    using R = G::ExpressionNodesList;
    // The inner call is built as usual and becomes the start of the list. WindowedCall leaves the
    // list open after the window's parts, so the closing bracket must be added before the list is
    // wrapped as an expression.
    TastPtr<TastNodeWithList> body = WindowedCall(MakeFunctionCall(view.Sub(R::Call)), view, WindowLabelsOf<R>());
    body->AddSymbol(u")");
    return NodesExpression(std::move(body));
}

TastPtr<TSQLExpressionItem> MSSQLTreeBuilder::MakeExpressionConvert(const TacRecordView& view) const {
    using R = G::ExpressionConvert;
    // The node is created around its operand, so the operand is read first although the type comes
    // first in the text. CONVERT(varchar(10), d, 120) gives the operand d, the type varchar(10)
    // and the style 120.
    TastPtr<TSQLExpressionConvert> convert = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionConvert>(
        Context(), MakeExpression(view.Sub(R::Operand)));
    convert->TypeNode.Reset(MakeDataType(view.Sub(R::Type)));
    // The style is optional and stays unset when left out. It is kept as the digits that were
    // read.
    if (view.Taken(R::Styled))
        convert->Style.Reset(
            NewToken<TastTokenNumber>(Context(), std::u16string(view.Construct(R::Styled).Text(R::Style))));
    return convert;
}

// DATEADD(day, 1, d): the date part is a word of the server, written as read.
TastPtr<TSQLExpressionItem> MSSQLTreeBuilder::MakeExpressionFunction(const TacRecordView& view) const {
    using R = G::ExpressionFunction;
    TastPtr<TSQLExpressionFunction> function = New<TSQLExpressionFunction>();
    TastPtr<TSQLQualifiedName> name = New<TSQLQualifiedName>();
    // The function's own word is the first token of the whole record, so no label is needed to
    // find it.
    name->AddBuiltin(FixedWords()[FirstToken(view)]);
    function->Name.Reset(std::move(name));
    TastPtr<TastNodeWithList> arguments = New<TastNodeWithList>();
    // The date part becomes a builtin token and does not pass through MakeExpression, which would
    // turn day into a column. It stands first in the same list as the real arguments.
    arguments->Add(NewToken<TastTokenBuiltin>(Context(), std::u16string(FirstToken(view.Sub(R::Part)).Text)));
    // For DATEADD(day, 1, d) there are two rounds, 1 and d, so the list ends up as day, 1, d. No
    // commas are added here; the list holds the arguments alone.
    for (int round = 1; round <= view.Rounds(R::Arguments); ++round)
        arguments->Add(MakeExpression(view.Round(R::Arguments, round).Sub(R::Argument)));
    function->Arguments.Reset(std::move(arguments));
    return function;
}

TastPtr<TMSSQLCollate> MSSQLTreeBuilder::MakeCollate(const TacRecordView& view) const {
    TastPtr<TMSSQLCollate> collate = New<TMSSQLCollate>();
    // The collation is read as an identifier and not as an expression, so its name can't be
    // mistaken for a column.
    collate->CollationName.Reset(MakeIdentifier(view.Sub(G::Collate::Name)));
    return collate;
}

// A type named by a name keeps the name's parts; the words of the others are keywords in their fixed spelling, so
// that Double Precision and National Char Varying are never written as quoted names.
TastPtr<TSQLType> MSSQLTreeBuilder::MakeDataType(const TacRecordView& view) const {
    using R = G::TypeStandard;
    // Both kinds of type end up in one flat token list, to which the size is then appended in the
    // same way.
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::Named) {
        // The parts stand right to left in the name: the last one is the leftmost.
        TastPtr<TSQLQualifiedName> name = MakeQualifiedName(form.Sub(R::Name));
        // For dbo.phone the name holds phone and then dbo. Taking from the end gives dbo, a dot,
        // phone, which is the order of the text. ExtractToken takes the part out of the name, so
        // the count falls and the loop ends; the dot is skipped while the list is still empty.
        while (name->GetCount() > 0) {
            if (tokens->GetCount() > 0) tokens->AddSymbol(u".");
            tokens->Add(name->ExtractToken(name->GetCount() - 1));
        }
    } else {
        // A type may consist of several words, so each leaf is visited and not just the first
        // token. Every word that can occur here has to be in FixedWords. The flag is false for the
        // first word and true for those after it, which sets the later words apart.
        ForEachLeaf(form, [&](const TacRecordItem& leaf) {
            tokens->AddKeyword(FixedWords()[leaf.Token()], tokens->GetCount() > 0, 2);
        });
    }
    if (view.Taken(R::Sized)) {
        const TacRecordView sized = view.Construct(R::Sized);
        tokens->AddSymbol(u"(");
        tokens->AddNumber(std::u16string(sized.Text(R::Size)));
        // The scale lies inside the size, so it can't occur alone: decimal(10, 2) adds both
        // numbers with a comma between them, varchar(50) only the one.
        if (sized.Taken(R::Scaled)) {
            tokens->AddSymbol(u",");
            tokens->AddNumber(std::u16string(sized.Construct(R::Scaled).Text(R::Scale)));
        }
        tokens->AddSymbol(u")");
    }
    // The list is moved into the node last, after the size has been added, because tokens can't be
    // used once it has been given away.
    TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
    standard->Tokens.Reset(std::move(tokens));
    return standard;
}

TastPtr<TastTokenIdentifier> MSSQLTreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    using R = G::Identifier;
    const TacRecordView form = view.Construct(R::Form);
    // The flag and the two marks record how the name was delimited, so [Order Details] and "Order
    // Details" can each be written back in their own style. Plain names get no marks.
    switch (form.Decision()) {
    case R::Bracketed: return Identifier(form.Token(R::Name), true, u"[", u"]");
    case R::Quoted: return Identifier(form.Token(R::Name), true, u"\"", u"\"");
    // A keyword that may also serve as a name sits in a record of its own, so its token is reached
    // through the first token of that record. Token(Name), as used for the other forms, would not
    // apply.
    case R::NonReserved: return Identifier(FirstToken(form.Sub(R::Name)), false, u"", u"");
    default: return Identifier(form.Token(R::Name), false, u"", u"");
    }
}

TastPtr<TastTokenString> MSSQLTreeBuilder::MakeTokenString(const TacRecordView& view) const {
    // The token is taken from the Form as it was read, prefix included, which is how a leading N
    // survives for MakeExpressionConstant. String aliases and full-text search texts come through
    // here as well.
    return TokenWithText<TastTokenString>(view, view.Construct(G::TokenString::Form).Token(G::TokenString::Text));
}

} // namespace velmar
