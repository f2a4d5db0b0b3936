/*
 * Turns the parse records of expressions into nodes of the SQL tree. MakeExpression and
 * MakeSearchCondition give a record to a shared ladder template, with MakePrimary or MakePredicate
 * as the callback for its operands. MakePrimary passes constants, columns, calls, CASE and casts
 * on to their own builders, and these come back to MakeExpression for nested expressions. A
 * record's decision number selects the shape of the node, while the word tables at the top supply
 * the fixed spelling of keywords and built-in names.
 */
#include "dialects/universal/GrammarNames.h"
#include "dialects/universal/UNIVERSALScanner.h"
#include "dialects/universal/UniversalTreeBuilder.h"
#include "sql/engine/OperatorLadder.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionParameter.h"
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
    // Built on the first call and shared from then on, so Vocabulary() is not asked for during
    // static initialisation, when the order between source files is not fixed.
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
    // This has to stay a separate table, because one word can need two spellings. The date and
    // time units from YEAR to SECOND stand in both tables, so a change to one of their spellings
    // has to be made twice.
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

const TacTypeTokens& TypeTokens() {
    // Asking for FixedTexts() here makes sure that table is built before this one.
    static const TacTypeTokens tokens(UNIVERSALScanner::Vocabulary(), FixedTexts());
    return tokens;
}

} // namespace

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeExpression(const TacRecordView& view) const {
    // Brackets, CASE parts and SUBSTRING arguments come back through this method, so Descend wraps
    // each of those levels of nesting.
    return Descend([&] {
        return ArithmeticLadder<G>(view).Build(*this, view, 0,
                                               [&](const TacRecordView& primary) { return MakePrimary(primary); });
    });
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    return StandardConditions<G>(view).Build(*this, view,
                                             [&](const TacRecordView& predicate) { return MakePredicate(predicate); });
}

// Primary is marked %passthrough: the view may be the record of the production a branch holds alone.
TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakePrimary(const TacRecordView& view) const {
    // Worked out from the first view that arrives and then reused, so the result must hold for
    // every later view and not just for that record.
    static const LoneBranches lone = LoneProductionBranches(view, "Primary");
    // This test has to come before the form is read: a record that was passed through belongs to
    // the operand's own production and has no Primary form. A negative number means a real Primary
    // record.
    if (const int passed = lone.Of(view); passed >= 0) return MakePrimaryOperand(passed, view);
    using R = G::Primary;
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    case R::Bracketed: return Brackets(MakeExpression(form.Sub(R::Inner)));
    case R::SubQuery: return ScalarSubQuery(form.Sub(R::Query));
    // These six branches share one operand slot. Their decision numbers mean the same to
    // MakePrimaryOperand as the number found for a lone branch, so both ways in end in the same
    // switch.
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
    // The explicit std::u16string gives the token its own copy of the text.
    parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), std::u16string(form.Text(R::Symbol))));
    if (form.Decision() == R::Question) {
        // The index is optional: "?" alone leaves Name unset, while "?3" stores the number token
        // 3.
        const TacRecordView index = form.Construct(R::Index);
        if (index.Taken())
            parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(index.Text(R::Number))));
        return parameter;
    }
    // Colon and at-sign keep their keys in separate constructs with the same two alternatives.
    // ":id" gets an identifier as its Name, ":2" a number token.
    const TacRecordView key = form.Construct(form.Decision() == R::Colon ? R::ColonKey : R::AtKey);
    if (key.Decision() == R::ByName)
        parameter->Name.Reset(NameAsWritten(key.Sub(R::Name)));
    else
        parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(key.Text(R::Number))));
    return parameter;
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakePrimaryOperand(int branch, const TacRecordView& view) const {
    using R = G::Primary;
    // The default takes whatever is not listed as a cast, so a new operand branch needs a case
    // here as well as in MakePrimary.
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
    // A built-in callee takes its spelling from BuiltinNames, any other goes through
    // MakeQualifiedName. Call then takes over the name and reads the arguments from the whole
    // view, not from the callee.
    const TacRecordView callee = view.Construct(R::Callee);
    TastPtr<TSQLQualifiedName> name = callee.Decision() == R::Builtin ? MakeBuiltinFunctionName(callee.Sub(R::Name))
                                                                      : MakeQualifiedName(callee.Sub(R::Name));
    return Call(std::move(name), view, CallLabelsOf<R>());
}

TastPtr<TSQLExpressionItem> UniversalTreeBuilder::MakeExpressionFunctionSubString(const TacRecordView& view) const {
    TastPtr<TSQLExpressionFunctionSubString> function = New<TSQLExpressionFunctionSubString>();
    // All arguments go into one list in this node; no separate field is set for the start or the
    // length.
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
    // Holds the WHEN branch that still waits for its THEN value, and is empty between branches.
    TastPtr<TSQLCaseFunctionItem> item;
    // The parts arrive as a flat sequence. CASE x WHEN 1 THEN a WHEN 2 THEN b END gives x, 1, a,
    // 2, b: x becomes the subject, 1 opens an item, a completes it, and 2 and b make the second
    // item.
    ForEachProduction(form, [&](const TacRecordView& part) {
        if (!searched && !function->Subject) {
            function->Subject.Reset(MakeExpression(part));
        } else if (!item) {
            item = New<TSQLCaseFunctionItem>();
            item->WhenValue.Reset(searched ? MakeSearchCondition(part) : MakeExpression(part));
        } else {
            item->ThenValue.Reset(MakeExpression(part));
            // The move leaves item empty, which is what makes the next part start a new WHEN.
            function->Add(std::move(item));
        }
    });
    // ELSE is read from the view and not from the form, so the loop does not handle it. Without
    // one, ElseValue stays unset.
    if (view.Taken(R::ElseBranch))
        function->ElseValue.Reset(MakeExpression(view.Construct(R::ElseBranch).Sub(R::Else)));
    return function;
}

TastPtr<TSQLType> UniversalTreeBuilder::MakeDataType(const TacRecordView& view) const {
    using R = G::DataType;
    const TacRecordView form = view.Construct(R::Form);
    // A user-defined type has a name node of its own and must leave before the token list is made.
    if (form.Decision() == R::UserDefined) return MakeTypeUser(form.Sub(R::User), G::TypeUser::Name);
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    // A standard type is kept as a list of tokens, not split into a name and sizes.
    TypeTokens().Add(form, *tokens);
    TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
    standard->Tokens.Reset(std::move(tokens));
    return standard;
}

TastPtr<TSQLQualifiedName> UniversalTreeBuilder::MakeBuiltinFunctionName(const TacRecordView& view) const {
    TastPtr<TSQLQualifiedName> name = New<TSQLQualifiedName>();
    // The first token is the key to the table, so the word LEFT is stored as "Left" and the source
    // spelling is not used.
    name->AddBuiltin(BuiltinNames()[FirstToken(view)], false, 2);
    return name;
}

} // namespace velmar
