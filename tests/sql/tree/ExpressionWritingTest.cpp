/*
 * Checks the SQL text that hand-built expression nodes write, and how those nodes behave when
 * cloned, assigned or searched for sub-selects. Small helpers assemble nodes in a given context,
 * and a table pairs a node factory with the text expected under two keyword formats. The
 * parameterised fixture runs each table entry twice: once written through two builders, once
 * cloned into a second context and written after the original is gone. A second fixture holds the
 * cases that need more than one expected text, such as builder options, list edits and sub-select
 * replacement. Both fixtures give the context its syntax provider in SetUp, before a test body
 * creates any node.
 */
#include "DialectProvider.h"
#include "ExpressionTrees.h"
#include "rtl/Exception.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/WideStrings.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/ExpressionExpressionsList.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/ExpressionIfExpression.h"
#include "sql/tree/ExpressionLogicalOperation.h"
#include "sql/tree/ExpressionParameter.h"
#include "sql/tree/ExpressionTypeCast.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SelectItem.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmar {
namespace {

using namespace test;

using MakeNode = std::function<TastPtr<TastNode>(TacBaseSQLContext&)>;

// Lists the functions the tests call as built-in ones.
class FunctionsProvider : public DialectProvider {
public:
    // The spelling given here is the one expected in the output: the cases pass "upper" and "NOW"
    // and expect "Upper" and "Now". Changing the case of an entry here changes the expected texts
    // of those cases.
    void GetBuiltinFunctionNames(TacWideStrings& names) const override {
        names.Clear();
        names.Add(u"Upper");
        names.Add(u"Now");
    }
};

// A dotted name from its parts as written, leftmost first; a built-in name is one built-in token.
TastPtr<TSQLQualifiedName> FunctionName(TacBaseSQLContext& c, std::initializer_list<const char16_t*> parts,
                                        bool builtin = false) {
    TastPtr<TSQLQualifiedName> qualified = NewNode<TSQLQualifiedName>(c);
    for (const char16_t* part : parts) {
        // A built-in part becomes a token of its own class, which is what lets the writer replace
        // its spelling by the provider's. Other parts go in as name text and come out as written,
        // so "count" and "Count" stay different in the aggregate cases.
        if (builtin)
            qualified->AddPart(NewToken<TastTokenBuiltin>(c, part));
        else
            qualified->AddPartText(part);
    }
    return qualified;
}

// Takes ownership of both the name and the arguments. A null argument list is allowed and still
// gives the brackets, as in "Now()".
TastPtr<TastNode> Function(TacBaseSQLContext& c, TastPtr<TSQLQualifiedName> name,
                           TastPtr<TSQLExpressionsList> arguments) {
    TastPtr<TSQLExpressionFunction> function = NewNode<TSQLExpressionFunction>(c);
    function->Name.Reset(std::move(name));
    function->Arguments.Reset(std::move(arguments));
    return function;
}

// No name is set, because this node writes the word SubString itself. The number of arguments
// picks the form: two give "From" alone, three give "From ... For ...".
TastPtr<TastNode> SubString(TacBaseSQLContext& c, TastPtr<TSQLExpressionsList> arguments) {
    TastPtr<TSQLExpressionFunctionSubString> function = NewNode<TSQLExpressionFunctionSubString>(c);
    function->Arguments.Reset(std::move(arguments));
    return function;
}

// Quantifier 0 writes no word before the arguments; the class's own constants give Distinct or
// Unique. Null arguments are written as a star, so "count" with 0 and null gives "count(*)".
TastPtr<TastNode> Aggregate(TacBaseSQLContext& c, TastPtr<TSQLQualifiedName> name, std::uint8_t quantifier,
                            TastPtr<TSQLExpressionsList> arguments) {
    TastPtr<TSQLExpressionAggregate> aggregate = NewNode<TSQLExpressionAggregate>(c);
    aggregate->Name.Reset(std::move(name));
    aggregate->Quantifier = quantifier;
    aggregate->Arguments.Reset(std::move(arguments));
    return aggregate;
}

// A standard type written as given: VarChar(10) is {"VarChar", "(", "10", ")"}.
TastPtr<TSQLType> Type(TacBaseSQLContext& c, std::initializer_list<const char16_t*> tokens) {
    TastPtr<TSQLTypeStandard> type = NewNode<TSQLTypeStandard>(c);
    type->Tokens.Reset(NewNode<TastTokenList>(c));
    // Only the first token is the type's name. For {"VarChar", "(", "10", ")"} the loop adds one
    // built-in token, a symbol, a number and a symbol.
    bool first = true;
    for (const char16_t* token : tokens) {
        if (first)
            type->Tokens->AddBuiltin(token);
        else if (token[0] >= u'0' && token[0] <= u'9')
            type->Tokens->AddNumber(token);
        else
            type->Tokens->AddSymbol(token);
        first = false;
    }
    return type;
}

// The cast class is chosen by the caller, but the result is typed as the base node. A caller that
// must set a further field, such as the style of a convert, has to cast it back.
template <class Cast>
TastPtr<TastNode> TypeCast(TacBaseSQLContext& c, Expr operand, TastPtr<TSQLType> type) {
    TastPtr<Cast> cast = TSQLExpressionExpressionItem::CreateWithOperand<Cast>(c, std::move(operand));
    cast->TypeNode.Reset(std::move(type));
    return cast;
}

// Returns the concrete predicate type, not the base node, so that a case can go on to fill the
// fields particular to it, such as Values or LowValue, before handing it over.
template <class Predicate>
TastPtr<Predicate> Negatable(TacBaseSQLContext& c, Expr operand, bool negated) {
    TastPtr<Predicate> predicate = TSQLExpressionExpressionItem::CreateWithOperand<Predicate>(c, std::move(operand));
    predicate->Negated = negated;
    return predicate;
}

// Subject and elseValue may both be null, and then their parts are left out: the text runs from
// "Case When 1" to "'two' End". The two WHEN branches are fixed, which the list tests below rely
// on when they count items and children.
TastPtr<TastNode> Case(TacBaseSQLContext& c, Expr subject, Expr elseValue) {
    TastPtr<TSQLExpressionCaseFunction> caseNode = NewNode<TSQLExpressionCaseFunction>(c);
    caseNode->Subject.Reset(std::move(subject));
    // std::pair turns the literals into pointers, so both pairs have the same type and the braced
    // list can be deduced whatever the lengths of the strings.
    for (const auto& [when, then] : {std::pair{u"1", u"'one'"}, std::pair{u"2", u"'two'"}}) {
        TastPtr<TSQLCaseFunctionItem> item = NewNode<TSQLCaseFunctionItem>(c);
        item->WhenValue.Reset(Number(c, when));
        item->ThenValue.Reset(String(c, then));
        caseNode->Add(std::move(item));
    }
    caseNode->ElseValue.Reset(std::move(elseValue));
    return caseNode;
}

// The expression is always "a + 1" and the alias "x", so the expected texts differ only in where
// the alias stands and whether AS is written.
template <class Alias>
TastPtr<TastNode> AliasedItem(TacBaseSQLContext& c, bool asWritten) {
    TastPtr<TSQLSelectItemExpression> item = NewNode<TSQLSelectItemExpression>(c);
    item->Expression.Reset(Binary(c, Name(c, u"a"), u"+", Number(c, u"1")));
    TastPtr<Alias> alias = NewNode<Alias>(c);
    alias->AliasName.Reset(TastTokenIdentifier::CreateFromSQL(c, u"x"));
    // The flag is set only for the alias class that is written after its expression. The
    // compile-time test drops the statement for other alias classes, so they need no such member,
    // and asWritten has no effect for them.
    if constexpr (std::is_same_v<Alias, TSQLAliasExpressionAlias>) alias->AsWritten = asWritten;
    item->Alias.Reset(std::move(alias));
    return item;
}

// One row of the table: a label, a way to build the node and the text it must give under each
// keyword format.
struct WriteCase {
    const char* Name;
    // A factory and not a finished node, because the table is built before any test's context
    // exists. Each call makes a fresh tree in the context it is given, so tests cannot affect each
    // other through a node.
    MakeNode Make;
    // With the builder's default keyword format (as the tree holds them) and in lower case.
    const char* Written;
    // Only keywords change here. Names of types and built-in functions keep their case, so "Cast(a
    // As VarChar(10))" becomes "cast(a as VarChar(10))".
    const char* Lowered;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.Name; }

// To cover another node, add a row: both parameterised tests pick it up, so its factory must work
// in any context and its node must survive cloning.
const WriteCase writeCases[] = {
    {"constant tokens keep their own spaces",
     [](TacBaseSQLContext& c) {
         // Three kinds of token are mixed on purpose. In lower case "Date" changes because it was
         // added as a keyword, while "Text", added as a built-in, does not. The expected text has
         // a blank before the literal and none around "::".
         TastPtr<TSQLExpressionConstant> constant = NewNode<TSQLExpressionConstant>(c);
         constant->AddKeyword(u"Date");
         constant->AddString(u"'2020-01-31'", true);
         constant->AddSymbol(u"::", false);
         constant->AddBuiltin(u"Text");
         return constant;
     },
     "Date '2020-01-31'::Text", "date '2020-01-31'::Text"},
    {"parameter symbol and name are adjacent",
     [](TacBaseSQLContext& c) {
         TastPtr<TSQLExpressionParameter> parameter = NewNode<TSQLExpressionParameter>(c);
         parameter->Symbol.Reset(NewToken<TastTokenSymbol>(c, u":"));
         parameter->Name.Reset(TastTokenIdentifier::CreateFromSQL(c, u"p1"));
         return parameter;
     },
     ":p1", ":p1"},
    {"variable",
     [](TacBaseSQLContext& c) {
         TastPtr<TSQLExpressionVariable> variable = NewNode<TSQLExpressionVariable>(c);
         variable->Name.Reset(TastTokenIdentifier::CreateFromSQL(c, u"version"));
         return variable;
     },
     "@@version", "@@version"},
    {"built-in function written as the dialect lists it",
     [](TacBaseSQLContext& c) {
         return Function(c, FunctionName(c, {u"upper"}, true), ListOf(c, Name(c, u"a"), Number(c, u"1")));
     },
     "Upper(a, 1)", "Upper(a, 1)"},
    {"built-in function without arguments keeps its brackets",
     [](TacBaseSQLContext& c) { return Function(c, FunctionName(c, {u"NOW"}, true), nullptr); }, "Now()", "Now()"},
    {"user function written as its name",
     [](TacBaseSQLContext& c) {
         return Function(c, FunctionName(c, {u"s", u"total"}), ListOf(c, Name(c, u"a")));
     },
     "s.total(a)", "s.total(a)"},
    {"substring from and for",
     [](TacBaseSQLContext& c) { return SubString(c, ListOf(c, Name(c, u"a"), Number(c, u"2"), Number(c, u"3"))); },
     "SubString(a From 2 For 3 )", "SubString(a from 2 for 3 )"},
    {"substring from only",
     [](TacBaseSQLContext& c) { return SubString(c, ListOf(c, Name(c, u"a"), Number(c, u"2"))); },
     "SubString(a From 2)", "SubString(a from 2)"},
    {"count star", [](TacBaseSQLContext& c) { return Aggregate(c, FunctionName(c, {u"count"}), 0, nullptr); },
     "count(*)", "count(*)"},
    {"count distinct",
     [](TacBaseSQLContext& c) {
         return Aggregate(c, FunctionName(c, {u"Count"}), TSQLExpressionAggregate::QuantifierDistinct,
                          ListOf(c, Name(c, u"x")));
     },
     "Count(Distinct x)", "Count(distinct x)"},
    {"aggregate unique",
     [](TacBaseSQLContext& c) {
         return Aggregate(c, FunctionName(c, {u"Sum"}), TSQLExpressionAggregate::QuantifierUnique,
                          ListOf(c, Name(c, u"x")));
     },
     "Sum(Unique x)", "Sum(unique x)"},
    {"user-defined aggregate with its database link",
     [](TacBaseSQLContext& c) {
         // Three parts make a name with a database, and the link is then written after it, as
         // "@lnk". The next case has the same link but only two parts, and there the link is
         // dropped.
         TastPtr<TSQLQualifiedName> name = FunctionName(c, {u"db", u"s", u"agg"});
         name->DatabaseLink.Reset(FunctionName(c, {u"lnk"}));
         return Aggregate(c, std::move(name), 0, ListOf(c, Name(c, u"x")));
     },
     "db.s.agg@lnk(x)", "db.s.agg@lnk(x)"},
    {"the link of an aggregate without database is not written",
     [](TacBaseSQLContext& c) {
         TastPtr<TSQLQualifiedName> name = FunctionName(c, {u"s", u"agg"});
         name->DatabaseLink.Reset(FunctionName(c, {u"lnk"}));
         return Aggregate(c, std::move(name), 0, ListOf(c, Name(c, u"x")));
     },
     "s.agg(x)", "s.agg(x)"},
    {"if expression",
     [](TacBaseSQLContext& c) {
         TastPtr<TSQLExpressionIfExpression> ifNode = NewNode<TSQLExpressionIfExpression>(c);
         ifNode->Condition.Reset(Binary(c, Name(c, u"a"), u">", Number(c, u"0")));
         ifNode->ThenValue.Reset(Number(c, u"1"));
         ifNode->ElseValue.Reset(Number(c, u"2"));
         return ifNode;
     },
     "If a > 0 Then 1 Else 2 EndIf", "if a > 0 then 1 else 2 endif"},
    {"row value",
     [](TacBaseSQLContext& c) {
         TastPtr<TSQLExpressionExpressionsList> row = NewNode<TSQLExpressionExpressionsList>(c);
         row->List.Reset(ListOf(c, Name(c, u"a"), Number(c, u"1")));
         return row;
     },
     "(a, 1)", "(a, 1)"},
    {"case with subject and else", [](TacBaseSQLContext& c) { return Case(c, Name(c, u"x"), String(c, u"'many'")); },
     "Case x When 1 Then 'one' When 2 Then 'two' Else 'many' End",
     "case x when 1 then 'one' when 2 then 'two' else 'many' end"},
    {"case without subject and else", [](TacBaseSQLContext& c) { return Case(c, nullptr, nullptr); },
     "Case When 1 Then 'one' When 2 Then 'two' End", "case when 1 then 'one' when 2 then 'two' end"},
    {"cast",
     [](TacBaseSQLContext& c) {
         return TypeCast<TSQLExpressionCast>(c, Name(c, u"a"), Type(c, {u"VarChar", u"(", u"10", u")"}));
     },
     "Cast(a As VarChar(10))", "cast(a as VarChar(10))"},
    {"cast operator",
     [](TacBaseSQLContext& c) { return TypeCast<TSQLExpressionCastOperator>(c, Name(c, u"a"), Type(c, {u"Int"})); },
     "a::Int", "a::Int"},
    {"convert has no blanks after its commas",
     [](TacBaseSQLContext& c) {
         TastPtr<TastNode> node =
             TypeCast<TSQLExpressionConvert>(c, Name(c, u"a"), Type(c, {u"Char", u"(", u"8", u")"}));
         // The cast down is valid because TypeCast was just asked for this very class. The style
         // is the third part of the text, after the type and the operand.
         static_cast<TSQLExpressionConvert&>(*node).Style.Reset(NewToken<TastTokenNumber>(c, u"112"));
         return node;
     },
     "Convert(Char(8),a,112)", "convert(Char(8),a,112)"},
    {"brackets and field selection",
     [](TacBaseSQLContext& c) {
         TastPtr<TSQLExpressionFieldSelection> field =
             TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionFieldSelection>(c,
                                                                                           Brackets(c, Name(c, u"a")));
         field->FieldName.Reset(TastTokenIdentifier::CreateFromSQL(c, u"b"));
         return field;
     },
     "(a).b", "(a).b"},
    {"field selection of all fields",
     [](TacBaseSQLContext& c) {
         // FieldName is left unset, and an absent field name is written as a star.
         return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionFieldSelection>(c, Name(c, u"a"));
     },
     "a.*", "a.*"},
    {"alias after the expression", [](TacBaseSQLContext& c) { return AliasedItem<TSQLAliasExpressionAlias>(c, false); },
     "a + 1 x", "a + 1 x"},
    {"alias written with AS", [](TacBaseSQLContext& c) { return AliasedItem<TSQLAliasExpressionAlias>(c, true); },
     "a + 1 As x", "a + 1 as x"},
    {"alias before the expression",
     [](TacBaseSQLContext& c) { return AliasedItem<TSQLAliasEqualsExpression>(c, false); }, "x = a + 1", "x = a + 1"},
    {"select items",
     [](TacBaseSQLContext& c) {
         TastPtr<TSQLSelectItems> items = NewNode<TSQLSelectItems>(c);
         items->Add(NewNode<TSQLSelectItemAllColumns>(c));
         items->Add(AliasedItem<TSQLAliasExpressionAlias>(c, true));
         return items;
     },
     "*, a + 1 As x", "*, a + 1 as x"},
    {"prefix and postfix operators",
     [](TacBaseSQLContext& c) {
         // Each operator is placed on its own side of its operand and touches it: "5!" and "-a".
         // The blanks in the result come from the binary operator between them.
         Expr negative =
             TSQLExpressionOperator::CreateWithOperandAndText<TSQLExpressionOperatorPrefix>(c, Name(c, u"a"), u"-");
         Expr factorial =
             TSQLExpressionOperator::CreateWithOperandAndText<TSQLExpressionOperatorPostfix>(c, Number(c, u"5"), u"!");
         return Binary(c, std::move(factorial), u"*", std::move(negative));
     },
     "5! * -a", "5! * -a"},
    {"a postfix operator stays apart from the operator before it, which it would join",
     [](TacBaseSQLContext& c) {
         // Builds the text from the inside out: "5!", then "-5!", then "a + -5!", then a second
         // "!" over the whole sum. No brackets are added for that last step, and the blank before
         // it keeps the two marks from reading as one operator "!!".
         Expr factorial =
             TSQLExpressionOperator::CreateWithOperandAndText<TSQLExpressionOperatorPostfix>(c, Number(c, u"5"), u"!");
         Expr prefixed = TSQLExpressionOperator::CreateWithOperandAndText<TSQLExpressionOperatorPrefix>(
             c, std::move(factorial), u"-");
         Expr twice = Binary(c, Name(c, u"a"), u"+", std::move(prefixed));
         return TSQLExpressionOperator::CreateWithOperandAndText<TSQLExpressionOperatorPostfix>(c, std::move(twice),
                                                                                                u"!");
     },
     "a + -5! !", "a + -5! !"},
    {"a prefix operator other than a sign stays apart from a name, which it would join",
     [](TacBaseSQLContext& c) {
         // Compare with the "-a" of an earlier case: a sign touches the name after it, whereas "~"
         // is followed by a blank.
         Expr complement =
             TSQLExpressionOperator::CreateWithOperandAndText<TSQLExpressionOperatorPrefix>(c, Name(c, u"a"), u"~");
         return Binary(c, Name(c, u"b"), u"*", std::move(complement));
     },
     "b * ~ a", "b * ~ a"},
    {"isnull and notnull",
     [](TacBaseSQLContext& c) {
         return And(c, TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsNullOp>(c, Name(c, u"a")),
                    TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionNotNull>(c, Name(c, u"b")));
     },
     "a IsNull And b NotNull", "a isnull and b notnull"},
    {"is not null", [](TacBaseSQLContext& c) { return Negatable<TSQLExpressionIsNull>(c, Name(c, u"x"), true); },
     "x Is Not Null", "x is not null"},
    {"is true, false, unknown, nan, empty",
     [](TacBaseSQLContext& c) {
         return Or(c, Negatable<TSQLExpressionIsTrue>(c, Name(c, u"a"), false),
                   Negatable<TSQLExpressionIsFalse>(c, Name(c, u"b"), false),
                   Negatable<TSQLExpressionIsUnknown>(c, Name(c, u"c"), true),
                   Negatable<TSQLExpressionIsNaN>(c, Name(c, u"d"), false),
                   Negatable<TSQLExpressionIsEmpty>(c, Name(c, u"e"), false));
     },
     "a Is True Or b Is False Or c Is Not Unknown Or d Is NaN Or e Is Empty",
     "a is true or b is false or c is not unknown or d is nan or e is empty"},
    {"is of type",
     [](TacBaseSQLContext& c) {
         TastPtr<TSQLExpressionIsOfType> isOf = Negatable<TSQLExpressionIsOfType>(c, Name(c, u"a"), false);
         // Adds the word Type after "Is Of". The next case leaves the flag and the types unset and
         // expects "Is Not Of ()", with empty brackets.
         isOf->TypeKeyword = true;
         isOf->Types.Reset(NewNode<TastNodeWithList>(c));
         isOf->Types->Add(Type(c, {u"Int"}));
         isOf->Types->Add(Type(c, {u"Real"}));
         return isOf;
     },
     "a Is Of Type (Int, Real)", "a is of type (Int, Real)"},
    {"is not of without types",
     [](TacBaseSQLContext& c) { return Negatable<TSQLExpressionIsOfType>(c, Name(c, u"a"), true); }, "a Is Not Of ()",
     "a is not of ()"},
    {"not in a set",
     [](TacBaseSQLContext& c) {
         TastPtr<TSQLExpressionInSet> in = Negatable<TSQLExpressionInSet>(c, Name(c, u"x"), true);
         in->Values.Reset(ListOf(c, Number(c, u"1"), Number(c, u"2")));
         return in;
     },
     "x Not In (1, 2)", "x not in (1, 2)"},
    {"not between",
     [](TacBaseSQLContext& c) {
         TastPtr<TSQLExpressionBetween> between = Negatable<TSQLExpressionBetween>(c, Name(c, u"x"), true);
         between->LowValue.Reset(Number(c, u"1"));
         between->HighValue.Reset(Number(c, u"2"));
         return between;
     },
     "x Not Between 1 And 2", "x not between 1 and 2"},
    {"not like with escape",
     [](TacBaseSQLContext& c) {
         TastPtr<TSQLExpressionLikeTemplate> like = Negatable<TSQLExpressionLikeTemplate>(c, Name(c, u"x"), true);
         // The operator is held as text, so a dialect can supply its own word, as the ILike case
         // does. It still follows the keyword format: "ILike" becomes "ilike".
         like->LikeOperator = u"Like";
         like->Pattern.Reset(String(c, u"'a%'"));
         like->EscapeValue.Reset(String(c, u"'\\'"));
         return like;
     },
     "x Not Like 'a%' Escape '\\'", "x not like 'a%' escape '\\'"},
    {"a dialect's like operator",
     [](TacBaseSQLContext& c) {
         TastPtr<TSQLExpressionLikeTemplate> like = Negatable<TSQLExpressionLikeTemplate>(c, Name(c, u"x"), false);
         like->LikeOperator = u"ILike";
         like->Pattern.Reset(String(c, u"'a%'"));
         return like;
     },
     "x ILike 'a%'", "x ilike 'a%'"},
    {"overlaps writes no operand and no blanks after its commas",
     [](TacBaseSQLContext& c) {
         TastPtr<TSQLExpressionOverlaps> overlaps = NewNode<TSQLExpressionOverlaps>(c);
         // The operand is filled only to prove that it does not reach the text; the four bounds
         // are all that is written.
         overlaps->Operand.Reset(Name(c, u"ignored"));
         overlaps->FirstStart.Reset(Name(c, u"a"));
         overlaps->FirstEnd.Reset(Name(c, u"b"));
         overlaps->SecondStart.Reset(Name(c, u"c"));
         overlaps->SecondEnd.Reset(Name(c, u"d"));
         return overlaps;
     },
     "(a,b) Overlaps (c,d)", "(a,b) overlaps (c,d)"},
    {"is not distinct from",
     [](TacBaseSQLContext& c) {
         TastPtr<TSQLExpressionIsDistinctFrom> distinct =
             Negatable<TSQLExpressionIsDistinctFrom>(c, Name(c, u"a"), true);
         distinct->Right.Reset(Name(c, u"b"));
         return distinct;
     },
     "a Is Not Distinct From b", "a is not distinct from b"},
    {"comparison with a set of expressions",
     [](TacBaseSQLContext& c) {
         auto any = TSQLExpressionOperator::CreateWithOperandAndText<TSQLExpressionCompWithSetSetOfExpressions>(
             c, Name(c, u"x"), u">");
         // The quantifier is written between the operator and the brackets, giving "> Any(" for
         // this case.
         any->Quantifier = TSQLExpressionCompWithSet::QuantifierAny;
         any->Values.Reset(ListOf(c, Number(c, u"1"), Number(c, u"2")));
         return any;
     },
     "x > Any(1, 2)", "x > any(1, 2)"},
    {"comparison with a set expression",
     [](TacBaseSQLContext& c) {
         auto some = TSQLExpressionOperator::CreateWithOperandAndText<TSQLExpressionCompWithSetExpression>(
             c, Name(c, u"x"), u"=");
         some->Quantifier = TSQLExpressionCompWithSet::QuantifierSome;
         some->Expression.Reset(Name(c, u"arr"));
         return some;
     },
     "x = Some(arr)", "x = some(arr)"},
    {"not, and, or written plainly without brackets",
     [](TacBaseSQLContext& c) { return And(c, Not(c, Name(c, u"a")), Or(c, Name(c, u"b"), Name(c, u"c"))); },
     "Not a And b Or c", "not a and b or c"},
};

class ExpressionWritingTest : public ::testing::TestWithParam<WriteCase> {
protected:
    // Declared before the context, which keeps a pointer to it. Members are destroyed in reverse
    // order, so the context goes first and never outlives its provider.
    FunctionsProvider provider;
    TacBaseSQLContext context;

    void SetUp() override { context.SetSyntaxProvider(&provider); }
};

// Writes the same tree twice, with a builder of a different class each time, so it also shows that
// the first writing leaves the node fit to be written again.
TEST_P(ExpressionWritingTest, WritesTheTextThroughTheBuilder) {
    TastPtr<TastNode> node = GetParam().Make(context);
    EXPECT_EQ(Written(*node), GetParam().Written);

    TSQLBuilderPiped lower;
    lower.SetKeywordFormat(TacKeywordFormat::akfLowerCase);
    EXPECT_EQ(ShowBreaks(node->GetSQLText(lower)), GetParam().Lowered);
}

// Cloning into a different context makes a node left behind in the old one visible, which equal
// text alone would not show.
TEST_P(ExpressionWritingTest, CloneWritesTheSameTextAndSharesNoNode) {
    TastPtr<TastNode> node = GetParam().Make(context);
    TacBaseSQLContext otherContext;
    otherContext.SetSyntaxProvider(&provider);
    TastPtr<TastNode> copy = node->Clone(otherContext);
    TastNodeList originals;
    TastNodeList copies;
    node->GetDescendants(originals);
    copy->GetDescendants(copies);
    // Equal counts catch a child that the clone lost or doubled. The check is fatal, so the loop
    // below runs only over trees of the same size.
    ASSERT_EQ(copies.size(), originals.size());
    for (TastNodeBase* descendant : copies) {
        // Compares addresses, not contents: a copy must be a new object even when it reads the
        // same.
        EXPECT_EQ(std::count(originals.begin(), originals.end(), descendant), 0);
        EXPECT_EQ(&descendant->Context(), &otherContext);
    }
    // The original is released before the copy is written, so the copy has to produce its text
    // from its own nodes.
    node.reset();
    EXPECT_EQ(Written(*copy), GetParam().Written);
}

INSTANTIATE_TEST_SUITE_P(Nodes, ExpressionWritingTest, ::testing::ValuesIn(writeCases));

// Uses the plain dialect provider, as these tests call no built-in functions.
class ExpressionNodesTest : public ::testing::Test {
protected:
    DialectProvider provider;
    TacBaseSQLContext context;

    void SetUp() override { context.SetSyntaxProvider(&provider); }
};

// With skDontCare the alias's own flag decides whether AS is written. The other two modes override
// it in both directions: a flag of true gives "a + 1 x" under skSkipIfPossible, and false gives "a
// + 1 As x" under skPrintAlways.
TEST_F(ExpressionNodesTest, AsBeforeAnAliasFollowsTheBuilderOption) {
    struct Case {
        TacSkipKeywordMode Mode;
        bool AsWritten;
        const char* Written;
    };
    const Case cases[] = {
        {TacSkipKeywordMode::skDontCare, true, "a + 1 As x"},
        {TacSkipKeywordMode::skDontCare, false, "a + 1 x"},
        {TacSkipKeywordMode::skSkipIfPossible, true, "a + 1 x"},
        {TacSkipKeywordMode::skPrintAlways, false, "a + 1 As x"},
    };
    for (const Case& c : cases) {
        TastPtr<TastNode> item = AliasedItem<TSQLAliasExpressionAlias>(context, c.AsWritten);
        TSQLBuilderFast builder;
        builder.SetAsKeywordInExpressionAlias(c.Mode);
        EXPECT_EQ(ShowBreaks(item->GetSQLText(builder)), c.Written) << static_cast<int>(c.Mode) << " " << c.AsWritten;
    }

    // A dialect that requires AS gets it whatever the option says.
    struct AsProvider : DialectProvider {
        bool RequiresAsForExpressionAlias() const override { return true; }
    } asProvider;
    // Swaps the provider for the rest of this test. The option asks to skip AS and the alias was
    // not written with it, so only the dialect's requirement can bring the word into the text.
    context.SetSyntaxProvider(&asProvider);
    TastPtr<TastNode> item = AliasedItem<TSQLAliasExpressionAlias>(context, false);
    TSQLBuilderFast builder;
    builder.SetAsKeywordInExpressionAlias(TacSkipKeywordMode::skSkipIfPossible);
    EXPECT_EQ(ShowBreaks(item->GetSQLText(builder)), "a + 1 As x");
    // The item is released while its context still has a provider. The pointer is then cleared,
    // because asProvider is local to this test body and the fixture's context lives longer.
    item.reset();
    context.SetSyntaxProvider(nullptr);
}

// The two classes are different but share the operand and the negation. Those are taken from the
// source, while Values, which the source does not have, ends up empty and not with its old "1".
TEST_F(ExpressionNodesTest, AssignKeepsTheFieldsOfTheCommonClassAndClearsTheOthers) {
    TastPtr<TSQLExpressionInSet> inSet = Negatable<TSQLExpressionInSet>(context, Name(context, u"x"), false);
    inSet->Values.Reset(ListOf(context, Number(context, u"1")));
    TastPtr<TSQLExpressionInSubQuery> inQuery = Negatable<TSQLExpressionInSubQuery>(context, Name(context, u"y"), true);
    inSet->Assign(*inQuery);
    EXPECT_FALSE(inSet->Values);
    EXPECT_TRUE(inSet->Negated);
    ASSERT_TRUE(inSet->Operand);
    // The operand must be a copy: each node owns its child, so both cannot hold the same one.
    EXPECT_NE(inSet->Operand.Get(), inQuery->Operand.Get());
    // The text shows all three effects at once: the operand is now y, Not is present and the set's
    // brackets are empty.
    EXPECT_EQ(Written(*inSet), "y Not In ()");
}

TEST_F(ExpressionNodesTest, AssignCopiesTheParameterDetails) {
    TastPtr<TSQLExpressionParameter> source = NewNode<TSQLExpressionParameter>(context);
    source->Symbol.Reset(NewToken<TastTokenSymbol>(context, u"?"));
    // These four fields never appear in the written text, which is just "?", so comparing text
    // would not notice if cloning lost them. That is why each is checked by itself.
    source->DataType = 7;
    source->CompareOperator = u">=";
    source->FieldName = u"price";
    source->ObjectName = u"o";
    TastPtr<TSQLExpressionParameter> copy = NodeCast<TSQLExpressionParameter>(source->Clone(context));
    EXPECT_EQ(copy->DataType, 7);
    EXPECT_EQ(copy->CompareOperator, u">=");
    EXPECT_EQ(copy->FieldName, u"price");
    EXPECT_EQ(copy->ObjectName, u"o");
    EXPECT_EQ(Written(*copy), "?");
}

TEST_F(ExpressionNodesTest, CopiesOfListItemsAreIndependent) {
    TastPtr<TastNode> source = Case(context, Name(context, u"x"), nullptr);
    auto& caseNode = static_cast<TSQLExpressionCaseFunction&>(*source);
    TastPtr<TSQLExpressionCaseFunction> copy = NewNode<TSQLExpressionCaseFunction>(context);
    // The copy starts with an item of its own. Assign has to replace the list and not append to
    // it, or the comparison of texts below would fail.
    copy->Add(NewNode<TSQLCaseFunctionItem>(context));
    copy->Assign(caseNode);
    EXPECT_EQ(Written(*copy), Written(caseNode));

    // Changes the inside of one copied item and then the length of the copied list. The source
    // must keep both "'one'" and its second branch, which shows that neither the items nor the
    // list are shared.
    static_cast<TSQLCaseFunctionItem&>(*copy->GetItem(0)).ThenValue.Reset(Number(context, u"0"));
    copy->Extract(1);
    EXPECT_EQ(Written(caseNode), "Case x When 1 Then 'one' When 2 Then 'two' End");
    EXPECT_EQ(Written(*copy), "Case x When 1 Then 0 End");

    TastNodeList children;
    caseNode.GetChildren(children);
    // Three children are the subject and the two branches, in the order they are written. The
    // absent ELSE value adds no null entry.
    ASSERT_EQ(children.size(), 3U);
    EXPECT_EQ(children[0], caseNode.Subject.Get());
    EXPECT_EQ(children[1], caseNode.GetItem(0));
    // Indexes start at zero, so with two items index 2 is the first one out of range, and it
    // raises an error instead of returning null.
    EXPECT_THROW(caseNode.GetItem(2), EListError);
}

// Stands for a sub-select statement and for the query builder's proxy of one.
class TestStatement : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TestStatement, TSQLExpressionItem)
    bool IsSubSelectStatement() const override { return true; }
    // One fixed word is written, so the result of the replacement can be read straight from the
    // text of the list.
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) override {
        builder.AppendKeyword(u"Query");
    }

protected:
    explicit TestStatement(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}
};

// Inherits the answer that it is a sub-select statement. The replacement therefore must not visit
// a proxy it has just put in, or it would wrap it again.
class TestProxy : public TestStatement {
    VELMAR_NODE_CLASS(TestProxy, TestStatement)
    TastPtr<TastNode> Statement;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) override {
        builder.AppendKeyword(u"Proxy");
    }

protected:
    explicit TestProxy(TacBaseSQLContext& context) : TestStatement(context) {}
};

TEST_F(ExpressionNodesTest, SubSelectsAmongListItemsAreReplacedByProxies) {
    TastPtr<TSQLExpressionItemWithList> list = NewNode<TSQLExpressionItemWithList>(context);
    list->Add(NewNode<TestStatement>(context));
    list->Add(Name(context, u"a"));
    // Remembers the address before ownership moves, to check at the end that the proxy holds the
    // original statement and not a copy.
    TastNode* statement = list->GetItem(0);
    std::vector<TastNodeBase*> parents;
    // The callback receives ownership of the statement taken out of the tree and must return the
    // node that takes its place. Here the proxy keeps the statement alive; otherwise it would be
    // destroyed with the parameter.
    list->ReplaceSubSelectsTree([&](TacBaseSQLContext& in, TastNodeBase& parent, TastPtr<TastNode> taken) {
        parents.push_back(&parent);
        TastPtr<TestProxy> proxy = NewNode<TestProxy>(in);
        proxy->Statement = std::move(taken);
        return TastPtr<TastNode>(std::move(proxy));
    });
    EXPECT_EQ(Written(*list), "Proxy, a");
    // A single call proves two things: the plain name "a" was left alone, and the new proxy was
    // not handed to the callback in its turn.
    ASSERT_EQ(parents.size(), 1U);
    EXPECT_EQ(parents[0], list.get());
    EXPECT_EQ(static_cast<TestProxy&>(*list->GetItem(0)).Statement.get(), statement);
}

} // namespace
} // namespace velmar
