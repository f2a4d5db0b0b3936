/*
 * Builds the expression part of an Oracle query tree: conditions, predicate tails, operands,
 * calls, types and names, each from the record view of one grammar production. A builder asks its
 * view which alternative was read, whether an optional part is there and how often a part repeats,
 * then makes a node and hands the sub-views to the builders of the nested productions. Control
 * runs from a condition or an expression down the precedence ladder to MakePrimaryExpression,
 * which leads back to MakeExpression for nested operands. The word tables, the type writer and the
 * ladders are function-local statics, built on first use and shared by later calls. Constructs
 * such as EXTRACT, CURSOR or a windowed call become a flat list of words, symbols and sub-nodes,
 * wrapped by NodesExpression.
 */
#include "dialects/oracle/OracleScanner.h"
#include "dialects/oracle/OracleTreeBuilder.h"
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

using G = grammar::oracle;
using namespace oracle;

namespace {

// The words the grammar fixes, in the spelling the tree stores: the types, the datetime fields and the constants.
const TacFixedTexts& FixedWords() {
    // Three shared word lists are joined by the words listed here, and a lookup by token gives the
    // spelling to store, so the tree doesn't depend on how the user typed the word. TypeTokens,
    // MakeConstant and MakeExtractFunction all read this table; a changed spelling shows up in
    // types and constants alike. LONG_RAW is a single entry with an underscore in its stored form
    // too.
    static const TacFixedTexts texts(
        OracleScanner::Vocabulary(),
        {TacFixedTexts::BasicTypeWords(), TacFixedTexts::ExtendedTypeWords(), TacFixedTexts::DateTimeFieldWords()},
        {{"VARCHAR2", u"VarChar2"},
         {"NVARCHAR2", u"NVarChar2"},
         {"NUMBER", u"Number"},
         {"LONG", u"Long"},
         {"BINARY_FLOAT", u"Binary_Float"},
         {"BINARY_DOUBLE", u"Binary_Double"},
         {"RAW", u"Raw"},
         {"LONG_RAW", u"Long_Raw"},
         {"ROWID", u"RowId"},
         {"UROWID", u"URowId"},
         {"CLOB", u"CLOB"},
         {"NCLOB", u"NCLOB"},
         {"BLOB", u"BLOB"},
         {"BFILE", u"BFile"},
         {"BYTE", u"Byte"},
         {"LOCAL", u"Local"},
         {"NULL", u"Null"},
         {"SYSDATE", u"SysDate"},
         {"UID", u"UId"},
         {"USER", u"User"}});
    return texts;
}

// The keywords that name a function although they are no identifiers.
const TacFixedTexts& FunctionWords() {
    // Kept apart from FixedWords because these words serve as function names: MakeFunctionCall
    // looks here when the grammar read the name as a keyword. A keyword newly allowed as a
    // function name needs an entry here as well.
    static const TacFixedTexts texts(
        OracleScanner::Vocabulary(),
        {{"ALL", u"All"}, {"DISTINCT", u"Distinct"}, {"SET", u"Set"}, {"UNIQUE", u"Unique"}, {"EXTRACT", u"Extract"}});
    return texts;
}

// Turns the tokens of a type into tree tokens with the spellings of FixedWords. MakeDataType uses
// it for a whole standard type and MakeConstant for the qualifier of an interval.
const TacTypeTokens& TypeTokens() {
    // Calling FixedWords() here builds that table first, so the order in which the two statics
    // come to life doesn't depend on the caller.
    static const TacTypeTokens tokens(OracleScanner::Vocabulary(), FixedWords());
    return tokens;
}

// The precedence levels of an expression, from the loosest to the tightest binding; their order
// decides the shape of the tree. For a + b * c the additive level takes a and the product b * c as
// its operands, because the multiplicative level lies below it.
const TacOperatorLadder<4>& Ladder(const TacRecordView& view) {
    // The view is read just once, when the first expression constructs the static; later calls get
    // the same ladder whatever view they pass. Nothing that belongs to one particular expression
    // may therefore go into the levels.
    static const TacOperatorLadder<4> ladder(
        view, {WrappedLevel("Expression", G::Expression::Value), BinaryLevel("AdditiveExpression"),
               BinaryLevel("MultiplicativeExpression"),
               PrefixLevel("UnaryExpression", PrefixLabelsOf<G::UnaryExpression>())});
    return ladder;
}

} // namespace

// Builds a condition from three nested levels, the loosest first, and hands each predicate at the
// bottom to MakePredicate. In a OR NOT b AND c the NOT covers b alone, the AND joins that with c,
// and the OR comes out on top.
TastPtr<TSQLExpressionItem> OracleTreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    // As in Ladder, the view of the first call sets up the static, and later conditions reuse it.
    static const TacConditionLadder conditions(view, {"SearchCondition", "AndCondition", "NotCondition"},
                                               PrefixLabelsOf<G::NotCondition>());
    return conditions.Build(*this, view, [&](const TacRecordView& predicate) { return MakePredicate(predicate); });
}

// IS [NOT] NAN, IS [NOT] EMPTY and IS [NOT] OF [TYPE] (types).
TastPtr<TSQLExpressionItem> OracleTreeBuilder::MakeOwnPredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                                    const TacRecordView& tail) const {
    using R = G::Predicate;
    // Shared by the two tests that differ just in node class and NOT label. It moves the operand
    // away, so it may run once per call, which holds because each case returns straight after it.
    // The class can't be deduced from the argument, hence the explicit operator() calls below.
    const auto isTest = [&]<class Test>(TacConstructLabel negated) -> TastPtr<TSQLExpressionItem> {
        TastPtr<Test> test = TSQLExpressionExpressionItem::CreateWithOperand<Test>(Context(), std::move(operand));
        test->Negated = tail.Taken(negated);
        return test;
    };
    switch (tail.Decision()) {
    case R::IsNan: return isTest.operator()<TSQLExpressionIsNaN>(R::NanNegated);
    case R::IsEmpty: return isTest.operator()<TSQLExpressionIsEmpty>(R::EmptyNegated);
    // Takes whatever is neither IS NAN nor IS EMPTY, so a further tail needs a case of its own
    // above; otherwise it would be read with the labels of the type test.
    default: {
        TastPtr<TSQLExpressionIsOfType> test =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsOfType>(Context(), std::move(operand));
        test->Negated = tail.Taken(R::TypeNegated);
        test->TypeKeyword = tail.Taken(R::TypeWord);
        TastPtr<TastNodeWithList> types = New<TastNodeWithList>();
        types->Add(MakeTypeListItem(tail.Sub(R::FirstType)));
        // The first type has its own label and the others are rounds counted from 1: for (a, b, c)
        // the line above adds a, and rounds 1 and 2 add b and c. With a single type there are no
        // rounds and the loop doesn't run.
        for (int round = 1; round <= tail.Rounds(R::MoreTypes); ++round)
            types->Add(MakeTypeListItem(tail.Round(R::MoreTypes, round).Sub(R::NextType)));
        test->Types.Reset(std::move(types));
        return test;
    }
    }
}

// The quantified set may be a list of values as well as a query.
TastPtr<TSQLExpressionItem> OracleTreeBuilder::MakeQuantifiedComparison(const TacRecordView& view,
                                                                        TastPtr<TSQLExpressionItem> operand,
                                                                        TastPtr<TSQLOperator> op) const {
    using Q = G::QuantifiedComparison;
    // The quantifier is read before the set is examined because both the query form and the list
    // form need it.
    const int quantifier = view.Branch(Q::Kind);
    const TacRecordView set = view.Construct(Q::Set);
    // The query form goes to the shared builder, which receives Some and Any as labels to compare
    // the quantifier with. The operand and the operator are moved into that call, so nothing after
    // it could still use them.
    if (set.Decision() == Q::Query)
        return QuantifiedComparison(std::move(operand), std::move(op), quantifier, Q::Some, Q::Any,
                                    set.Sub(Q::SetQuery));
    TastPtr<TSQLExpressionCompWithSetSetOfExpressions> comparison =
        TSQLExpressionOperator::CreateWithOperandAndOperator<TSQLExpressionCompWithSetSetOfExpressions>(
            Context(), std::move(operand), std::move(op));
    // The grammar's branch is translated into the node's own constants; a branch that is neither
    // Some nor Any counts as All.
    comparison->Quantifier = quantifier == Q::Some  ? TSQLExpressionCompWithSet::QuantifierSome
                             : quantifier == Q::Any ? TSQLExpressionCompWithSet::QuantifierAny
                                                    : TSQLExpressionCompWithSet::QuantifierAll;
    comparison->Values.Reset(MakeExpressionsList(set.Sub(Q::Values)));
    return comparison;
}

// One entry of an IS OF TYPE list, kept as a small node list so that the optional word stays with
// its type: ONLY t gives the word Only, a space and the type, while t alone gives just the type.
TastPtr<TastNodeWithList> OracleTreeBuilder::MakeTypeListItem(const TacRecordView& view) const {
    using R = G::TypeListItem;
    TastPtr<TastNodeWithList> item = New<TastNodeWithList>();
    if (view.Taken(R::Only)) {
        item->AddKeyword(u"Only");
        item->AddSpace(2);
    }
    item->Add(MakeDataType(view.Sub(R::Type)));
    return item;
}

// Nested expressions come back through this method, for brackets, arguments, frame distances and
// the like, so Descend wraps each level of nesting. The ladder starts at level 0, its loosest, and
// calls MakePrimaryExpression for the operands at the bottom.
TastPtr<TSQLExpressionItem> OracleTreeBuilder::MakeExpression(const TacRecordView& view) const {
    return Descend([&] {
        return Ladder(view).Build(*this, view, 0,
                                  [&](const TacRecordView& primary) { return MakePrimaryExpression(primary); });
    });
}

// Picks the builder for one operand by the alternative the grammar read. The label must match the
// alternative: Bracketed and Prior keep their expression under Inner, a subquery lies under Query,
// a parameter is a bare token, and the others lie under Operand. The default is the parameter, so
// a new alternative without a case would wrongly be read as one.
TastPtr<TSQLExpressionItem> OracleTreeBuilder::MakePrimaryExpression(const TacRecordView& view) const {
    using R = G::PrimaryExpression;
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    case R::Bracketed: return Brackets(MakeExpression(form.Sub(R::Inner)));
    // A row such as (a, b) becomes a list node, unlike (a), which is the Bracketed case and stays
    // a single expression in brackets.
    case R::List: {
        TastPtr<TSQLExpressionExpressionsList> row = New<TSQLExpressionExpressionsList>();
        row->List.Reset(MakeExpressionsList(form.Sub(R::Operand)));
        return row;
    }
    case R::Constant: return MakeConstant(form.Sub(R::Operand));
    case R::Column: return ColumnOperand(MakeObjectColumn(form.Sub(R::Operand)));
    case R::Call: return MakeFunctionCall(form.Sub(R::Operand));
    case R::SubQuery: return ScalarSubQuery(form.Sub(R::Query));
    case R::Analytic: return MakeAnalyticFunction(form.Sub(R::Operand));
    case R::Case: return MakeCaseFunction(form.Sub(R::Operand));
    case R::Cast: return MakeCastExpression(form.Sub(R::Operand));
    case R::Substring: return MakeSubstringFunction(form.Sub(R::Operand));
    case R::Translate: return MakeTranslateUsingFunction(form.Sub(R::Operand));
    case R::Prior: {
        // PRIOR takes the whole expression after it.
        TastPtr<TastNodeWithList> body = New<TastNodeWithList>();
        body->AddBuiltin(u"Prior");
        body->AddSpace(2);
        // In PRIOR a + 1 the list thus holds the word and the whole sum, not the word and a with
        // the addition outside.
        body->Add(MakeExpression(form.Sub(R::Inner)));
        return NodesExpression(std::move(body));
    }
    case R::Extract: return MakeExtractFunction(form.Sub(R::Operand));
    case R::Cursor: return MakeCursorExpression(form.Sub(R::Operand));
    default: return MakeParameter(form.Token(R::Parameter));
    }
}

// The name stays as written, quotes included where it was quoted.
TastPtr<TSQLExpressionItem> OracleTreeBuilder::MakeParameter(const TacToken& token) const {
    TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
    parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), std::u16string(token.Text.substr(0, 1))));
    // A lone ? has a length of 1 and leaves Name unset, so readers of the node must expect that;
    // :id gives the symbol : and the name id.
    if (token.Text.size() > 1)
        parameter->Name.Reset(NewToken<TastToken>(Context(), std::u16string(token.Text.substr(1))));
    return parameter;
}

// LEVEL is the pseudo-column of a hierarchy, kept as a built-in word; an interval, a date or a timestamp keeps
// its string as written.
TastPtr<TSQLExpressionItem> OracleTreeBuilder::MakeConstant(const TacRecordView& view) const {
    using R = G::Constant;
    const TacRecordView form = view.Construct(R::Form);
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    switch (form.Decision()) {
    case R::Level: constant->AddBuiltin(u"Level", false, 2); break;
    case R::Dated:
        // The leading word takes its spelling from the table, whereas the string after it is
        // copied as the user wrote it.
        constant->AddKeyword(FixedWords()[FirstToken(form.Construct(R::Word))], false, 2);
        constant->AddSpace(2);
        constant->Add(MakeStringLiteral(form.Sub(R::Typed)));
        break;
    case R::Interval: {
        using I = G::IntervalLiteral;
        const TacRecordView interval = form.Sub(R::Value);
        constant->AddKeyword(u"Interval", false, 2);
        constant->AddSpace(2);
        // The sign is optional, and its branch may be asked for only once Taken has confirmed it.
        // INTERVAL -'1' DAY stores the word, the symbol - and then the string, so the sign never
        // becomes part of the string.
        if (interval.Taken(I::Signed))
            constant->AddSymbol(interval.Construct(I::Signed).Branch(I::Sign) == I::Plus ? u"+" : u"-", false, 2);
        constant->Add(MakeStringLiteral(interval.Sub(I::Text)));
        constant->AddSpace(2);
        // The qualifier gets a list of its own, so that it hangs under the constant as one child
        // however many tokens it has.
        TastPtr<TastNodeWithList> qualifier = New<TastNodeWithList>();
        TypeTokens().Add(interval.Sub(I::Qualifier), *qualifier);
        constant->Add(std::move(qualifier));
        break;
    }
    // The remaining constants go to the base builder along with the Oracle spellings. It is given
    // the whole view and not the form already opened here.
    default: return TacSelectTreeBuilder::MakeConstant(view, &FixedWords());
    }
    return constant;
}

TastPtr<TastTokenString> OracleTreeBuilder::MakeStringLiteral(const TacRecordView& view) const {
    return TokenWithText<TastTokenString>(view, G::StringLiteral::Text);
}

// Name chooses the node to make and R the labels to read, so one body serves several productions.
// Each part is inserted at the front, which stores the name back to front: for a.b.c the list
// grows from a to b, a and ends as c, b, a. Index 0 is therefore the object itself and index 1 its
// nearest qualifier; appending instead would reverse that for readers of the node.
template <class Name, class R>
TastPtr<Name> OracleTreeBuilder::LinkedName(const TacRecordView& view) const {
    TastPtr<Name> name = New<Name>();
    for (int round = 1; round <= view.Rounds(R::Qualifiers); ++round)
        name->InsertToken(0, MakeIdentifier(view.Round(R::Qualifiers, round).Sub(R::Qualifier)));
    name->InsertToken(0, MakeIdentifier(view.Sub(R::Name)));
    if (view.Taken(R::Linked))
        name->DatabaseLink.Reset(LinkedName<TSQLQualifiedName>(view.Construct(R::Linked).Sub(R::Link)));
    return name;
}

// This production has labels of its own, so it is passed as R in place of the default
// QualifiedName.
TastPtr<TSQLDatabaseObject> OracleTreeBuilder::MakeDatabaseObject(const TacRecordView& view) const {
    return LinkedName<TSQLDatabaseObject, G::DatabaseObject>(view);
}

// ROWNUM is the keyword of the row's number, never a quoted name; (+) marks the outer side of a join.
TastPtr<TSQLObjectColumn> OracleTreeBuilder::MakeObjectColumn(const TacRecordView& view) const {
    using R = G::ObjectColumn;
    // Qualifiers and column go in at the front as in LinkedName, so index 0 is the column. The
    // loop is written out here because the last part may be a keyword, which LinkedName doesn't
    // handle.
    TastPtr<TSQLObjectColumn> column = New<TSQLObjectColumn>();
    for (int round = 1; round <= view.Rounds(R::Qualifiers); ++round)
        column->InsertToken(0, MakeIdentifier(view.Round(R::Qualifiers, round).Sub(R::Qualifier)));
    const TacRecordView name = view.Construct(R::Column);
    // ROWNUM is stored as a keyword token and not as an identifier, which lets the tree tell it
    // from a column whose quoted name has the same letters.
    if (name.Decision() == R::RowNum)
        column->InsertToken(0, NewToken<TastTokenKeyword>(Context(), u"RowNum"));
    else
        column->InsertToken(0, MakeIdentifier(name.Sub(R::Name)));
    if (view.Taken(R::Linked))
        column->DatabaseLink.Reset(LinkedName<TSQLQualifiedName>(view.Construct(R::Linked).Sub(R::Link)));
    column->OuterJoinMark = view.Taken(R::OuterJoin);
    return column;
}

// Makes the name first and then lets Call read the arguments from the whole view.
// MakeAnalyticFunction uses it too, for the call in front of OVER.
TastPtr<TSQLExpressionItem> OracleTreeBuilder::MakeFunctionCall(const TacRecordView& view) const {
    using R = G::FunctionCall;
    const TacRecordView nameForm = view.Construct(R::NameForm);
    TastPtr<TSQLQualifiedName> name;
    // A keyword name is a single built-in word with no qualifier or link; another name may have
    // both, so pkg.f is stored as f, pkg.
    if (nameForm.Decision() == R::Keyword) {
        name = New<TSQLQualifiedName>();
        name->AddBuiltin(FunctionWords()[FirstToken(nameForm.Sub(R::Name))]);
    } else {
        name = LinkedName<TSQLQualifiedName>(nameForm.Sub(R::Name));
    }
    return Call(std::move(name), view, CallLabelsOf<R>());
}

// call Over ( [Partition By a, b] [Order [Siblings] By c [Rows | Range window]] ) as the kit's windowed call with the
// window and the closing bracket after it.
TastPtr<TSQLExpressionItem> OracleTreeBuilder::MakeAnalyticFunction(const TacRecordView& view) const {
    using R = G::AnalyticFunction;
    // WindowedCall leaves the bracket after OVER open. The frame has to be added next and the
    // bracket last, or the frame would end up outside the window.
    TastPtr<TastNodeWithList> body =
        WindowedCall(MakeFunctionCall(view.Sub(R::Call)), view, WindowLabelsOf<R>(), G::OrderByClause::Siblings);
    // The frame is nested in the ORDER BY part of the production, so it can be asked for only when
    // that part was taken.
    if (view.Taken(R::Ordered)) {
        const TacRecordView ordered = view.Construct(R::Ordered);
        if (ordered.Taken(R::Window)) {
            const TacRecordView window = ordered.Construct(R::Window);
            body->AddSpace(2);
            body->AddKeyword(window.Branch(R::Unit) == R::Rows ? u"Rows" : u"Range");
            body->AddSpace(2);
            const TacRecordView extent = window.Construct(R::Extent);
            // BETWEEN has two bounds, Low and High, and the short form has one under Bound; all
            // three are built by MakeWindowFrameBound.
            if (extent.Decision() == R::Between) {
                body->AddKeyword(u"Between");
                body->AddSpace(2);
                body->Add(MakeWindowFrameBound(extent.Sub(R::Low)));
                body->AddSpace(2);
                body->AddKeyword(u"And");
                body->AddSpace(2);
                body->Add(MakeWindowFrameBound(extent.Sub(R::High)));
            } else {
                body->Add(MakeWindowFrameBound(extent.Sub(R::Bound)));
            }
        }
    }
    // Added outside the conditions above, because the bracket must be closed for a window without
    // ORDER BY or frame as well.
    body->AddSymbol(u")");
    return NodesExpression(std::move(body));
}

// One end of a window frame: CURRENT ROW, or an amount followed by a direction. 3 PRECEDING
// becomes the expression 3, a space and the word Preceding.
TastPtr<TastNodeWithList> OracleTreeBuilder::MakeWindowFrameBound(const TacRecordView& view) const {
    using R = G::WindowFrameBound;
    TastPtr<TastNodeWithList> bound = New<TastNodeWithList>();
    const TacRecordView form = view.Construct(R::Form);
    // CURRENT ROW has no amount or side, so it returns before those labels are read.
    if (form.Decision() == R::CurrentRow) {
        bound->AddKeyword(u"Current");
        bound->AddSpace(2);
        bound->AddKeyword(u"Row");
        return bound;
    }
    const TacRecordView amount = form.Construct(R::Amount);
    if (amount.Decision() == R::Unbounded)
        bound->AddKeyword(u"Unbounded");
    else
        bound->Add(MakeExpression(amount.Sub(R::Distance)));
    // The direction belongs to the form and not to the amount, so it is added once for both
    // UNBOUNDED and a distance.
    bound->AddSpace(2);
    bound->AddKeyword(form.Branch(R::Side) == R::Preceding ? u"Preceding" : u"Following");
    return bound;
}

// CAST(MULTISET(query) AS type) casts the query's rows, kept as the word and the query.
TastPtr<TSQLExpressionItem> OracleTreeBuilder::MakeCastExpression(const TacRecordView& view) const {
    using R = G::CastExpression;
    // The form covers just what is being cast; the target type belongs to the production itself,
    // so both paths read it from view.
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::Value) {
        TastPtr<TSQLExpressionCast> cast = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionCast>(
            Context(), MakeExpression(form.Sub(R::Operand)));
        cast->TypeNode.Reset(MakeDataType(view.Sub(R::Type)));
        return cast;
    }
    // The word and the query are wrapped into one expression, so that the cast has a single
    // operand here as it does for a plain value.
    TastPtr<TastNodeWithList> multiset = New<TastNodeWithList>();
    multiset->AddKeyword(u"Multiset");
    multiset->Add(ScalarSubQuery(form.Sub(R::Query)));
    TastPtr<TSQLExpressionCast> cast = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionCast>(
        Context(), NodesExpression(std::move(multiset)));
    cast->TypeNode.Reset(MakeDataType(view.Sub(R::Type)));
    return cast;
}

// The production's own view is passed on as the argument list, without a sub-view, so its grammar
// labels must stay those that MakeExpressionsList reads.
TastPtr<TSQLExpressionItem> OracleTreeBuilder::MakeSubstringFunction(const TacRecordView& view) const {
    TastPtr<TSQLExpressionFunctionSubString> function = New<TSQLExpressionFunctionSubString>();
    function->Arguments.Reset(MakeExpressionsList(view));
    return function;
}

// Keeps TRANSLATE(x USING cs) as a flat list in written order. The character set is built by
// MakeExpression just like the operand, so it is an expression in the tree and not a keyword.
TastPtr<TSQLExpressionItem> OracleTreeBuilder::MakeTranslateUsingFunction(const TacRecordView& view) const {
    using R = G::TranslateUsingFunction;
    TastPtr<TastNodeWithList> body = New<TastNodeWithList>();
    body->AddBuiltin(u"Translate");
    body->AddSymbol(u"(");
    body->Add(MakeExpression(view.Sub(R::Operand)));
    body->AddSpace(2);
    body->AddKeyword(u"Using");
    body->AddSpace(2);
    body->Add(MakeExpression(view.Sub(R::CharacterSet)));
    body->AddSymbol(u")");
    return NodesExpression(std::move(body));
}

// Keeps EXTRACT(field FROM x) as a flat list. The field is a fixed word looked up in FixedWords,
// while the operand may be any expression.
TastPtr<TSQLExpressionItem> OracleTreeBuilder::MakeExtractFunction(const TacRecordView& view) const {
    using R = G::ExtractFunction;
    TastPtr<TastNodeWithList> body = New<TastNodeWithList>();
    body->AddBuiltin(u"Extract");
    body->AddSymbol(u"(");
    const TacRecordView field = view.Sub(R::Field);
    body->AddKeyword(FixedWords()[FirstToken(field)]);
    body->AddSpace(2);
    body->AddKeyword(u"From");
    body->AddSpace(2);
    body->Add(MakeExpression(view.Sub(R::Operand)));
    body->AddSymbol(u")");
    return NodesExpression(std::move(body));
}

// Holds a full sub-select statement between brackets that are added here as symbols, where the
// operand of CAST(MULTISET ...) goes through ScalarSubQuery.
TastPtr<TSQLExpressionItem> OracleTreeBuilder::MakeCursorExpression(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> body = New<TastNodeWithList>();
    body->AddKeyword(u"Cursor");
    body->AddSymbol(u"(");
    body->Add(MakeSubSelectStatement(view.Sub(G::CursorExpression::Query)));
    body->AddSymbol(u")");
    return NodesExpression(std::move(body));
}

// A type named by a name keeps the name's parts; the words of the others are keywords in their fixed spelling.
TastPtr<TSQLType> OracleTreeBuilder::MakeDataType(const TacRecordView& view) const {
    using R = G::DataType;
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::User) {
        TastPtr<TSQLTypeUser> user = New<TSQLTypeUser>();
        // Two steps lead to the name: the form holds a UserType production, and that production in
        // turn holds the qualified name.
        user->Name.Reset(LinkedName<TSQLQualifiedName>(form.Sub(R::Name).Sub(G::UserType::Name)));
        return user;
    }
    // The token list is filled before it is handed to the node, since the move below leaves this
    // pointer without it.
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    TypeTokens().Add(form, *tokens);
    TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
    standard->Tokens.Reset(std::move(tokens));
    return standard;
}

// A keyword read as a name keeps its text as written and is not case-sensitive.
TastPtr<TastTokenIdentifier> OracleTreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    using R = G::Identifier;
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    // The quote marks are passed apart from the name, and the flag marks it as case-sensitive:
    // "Abc" and Abc give different identifiers.
    case R::Quoted: return Identifier(form.Token(R::Name), true, u"\"", u"\"");
    // A keyword sits in a production of its own, so its token is fetched with FirstToken; a plain
    // name is a token of the form itself.
    case R::Keyword: return Identifier(FirstToken(form.Sub(R::Name)), false, u"", u"");
    default: return Identifier(form.Token(R::Name), false, u"", u"");
    }
}

} // namespace velmar
