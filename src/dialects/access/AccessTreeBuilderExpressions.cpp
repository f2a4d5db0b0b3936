/*
 * Builds the tree of conditions, operands, names and constants from parsed records. Control runs
 * down the grammar's levels: search condition, logical operators, predicate, arithmetic, primary.
 * Brackets lead back up to MakeExpression, and the right side of a comparison leads back to
 * MakePredicate. A record may belong to a lower level than the method it is given to, so the upper
 * methods compare its production before reading its parts. Production numbers, operator ladders
 * and spelling tables are static: they are built at first use and then shared by all builders.
 */
#include "dialects/access/AccessScanner.h"
#include "dialects/access/AccessTreeBuilder.h"
#include "sql/engine/OperatorLadder.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionParameter.h"
#include "sql/tree/ExpressionSubQueryOperation.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SubSelectStatement.h"

#include <array>

namespace velmar {

using G = grammar::access;

namespace {

// The levels of the condition and expression chains, which the grammar marks %passthrough: the builder of each
// takes the record of a lower level in place of its own.
enum class Level { Condition, Predicate, Operation };

// Looks the production numbers up by name once, from the first record that arrives, and keeps them
// for later calls. Every record passed in must therefore come from the same grammar. The names
// stand in the order of Level, whose value is the index: Level::Operation is 2 and picks
// "PredicateOperation". A new level has to be added at the same position in both, and the array
// size raised.
int LevelOf(const TacRecordView& view, Level level) {
    static const std::array<int, 3> levels =
        TacTreeBuilder::ProductionIndices<3>(view, {"SearchCondition", "Predicate", "PredicateOperation"});
    return levels[static_cast<std::size_t>(level)];
}

// '+', '-' and '&' share one level and nest to the left, each kept as written; '^' stands in one chain with '*',
// '/', '\' and MOD: a * b ^ c is (a * b) ^ c.
const TacOperatorLadder<3>& Ladder(const TacRecordView& view) {
    // The levels run from the loosest binding to the tightest, and MakeAdditiveExpression starts
    // at index 0. In a + b * c the additive level takes a and the whole product b * c as its
    // operands, because the product belongs to the next level down. Like the production numbers,
    // the ladder is built from the first record seen and then kept.
    static const TacOperatorLadder<3> ladder(
        view, {BinaryLevel("AdditiveExpression"), BinaryLevel("MultiplicativeExpression"),
               PrefixLevel("ExpressionOperatorPrefix", PrefixLabelsOf<G::ExpressionOperatorPrefix>())});
    return ladder;
}

// The built-in function names in their fixed spelling; the six function-name words that are also keywords of the
// statement (ALL, DISTINCT, NOT ...) are written as keywords.
const TacFixedTexts& KeywordFunctionNames() {
    // MakeFunctionName asks this table first and takes a word missing here to be in
    // BuiltinFunctionNames. The two tables share no word, so moving an entry between them changes
    // whether the name is added as a keyword or as a built-in.
    static const TacFixedTexts texts(ACCESSScanner::Vocabulary(), {{"ALL", u"All"},
                                                                   {"BNOT", u"BNot"},
                                                                   {"DISTINCT", u"Distinct"},
                                                                   {"FIRST", u"First"},
                                                                   {"LAST", u"Last"},
                                                                   {"NOT", u"Not"}});
    return texts;
}

// Each key is a word of the scanner's vocabulary, and the text beside it is what the tree holds,
// however the query wrote the word. A name with '$' is an entry of its own: LEFT gives "Left" and
// LEFT$ gives "Left$", so neither can stand in for the other. MakeFunctionName reads this table
// without asking Has first, so a function word added to the grammar needs an entry here or in
// KeywordFunctionNames.
const TacFixedTexts& BuiltinFunctionNames() {
    static const TacFixedTexts texts(ACCESSScanner::Vocabulary(), {
                                                                      {"ABS", u"Abs"},
                                                                      {"ASC", u"Asc"},
                                                                      {"ATN", u"Atn"},
                                                                      {"CBOOL", u"CBool"},
                                                                      {"CBYTE", u"CByte"},
                                                                      {"CCUR", u"CCur"},
                                                                      {"CDATE", u"CDate"},
                                                                      {"CDBL", u"CDbl"},
                                                                      {"CHR", u"Chr"},
                                                                      {"CHRB", u"ChrB"},
                                                                      {"CHRW", u"ChrW"},
                                                                      {"CHR$", u"Chr$"},
                                                                      {"CHRB$", u"ChrB$"},
                                                                      {"CINT", u"CInt"},
                                                                      {"CLNG", u"CLng"},
                                                                      {"COS", u"Cos"},
                                                                      {"CSNG", u"CSng"},
                                                                      {"CSTR", u"CStr"},
                                                                      {"CVAR", u"Cvar"},
                                                                      {"CVDATE", u"CVDate"},
                                                                      {"CVERR", u"CVErr"},
                                                                      {"DATE", u"Date"},
                                                                      {"DATE$", u"Date$"},
                                                                      {"DATEADD", u"DateAdd"},
                                                                      {"DATEDIFF", u"DateDiff"},
                                                                      {"DATEPART", u"DatePart"},
                                                                      {"DATESERIAL", u"DateSerial"},
                                                                      {"DATEVALUE", u"DateValue"},
                                                                      {"DAY", u"Day"},
                                                                      {"DDB", u"DDB"},
                                                                      {"ERROR", u"Error"},
                                                                      {"ERROR$", u"Error$"},
                                                                      {"EXP", u"Exp"},
                                                                      {"FIX", u"Fix"},
                                                                      {"FORMAT", u"Format"},
                                                                      {"FORMAT$", u"Format$"},
                                                                      {"FV", u"FV"},
                                                                      {"HEX", u"Hex"},
                                                                      {"HEX$", u"Hex$"},
                                                                      {"HOUR", u"Hour"},
                                                                      {"IIF", u"IIF"},
                                                                      {"INSTR", u"InStr"},
                                                                      {"INT", u"Int"},
                                                                      {"IPMT", u"IPmt"},
                                                                      {"IRR", u"IRR"},
                                                                      {"ISDATE", u"IsDate"},
                                                                      {"ISEMPTY", u"IsEmpty"},
                                                                      {"ISERROR", u"IsError"},
                                                                      {"ISNULL", u"IsNull"},
                                                                      {"ISNUMERIC", u"IsNumeric"},
                                                                      {"ISOBJECT", u"IsObject"},
                                                                      {"LCASE", u"LCase"},
                                                                      {"LCASE$", u"LCase$"},
                                                                      {"LEFT", u"Left"},
                                                                      {"LEFTB", u"LeftB"},
                                                                      {"LEFT$", u"Left$"},
                                                                      {"LEFTB$", u"LeftB$"},
                                                                      {"LEN", u"Len"},
                                                                      {"LOG", u"Log"},
                                                                      {"LTRIM", u"LTrim"},
                                                                      {"LTRIM$", u"LTrim$"},
                                                                      {"MID", u"Mid"},
                                                                      {"MID$", u"Mid$"},
                                                                      {"MINUTE", u"Minute"},
                                                                      {"MIRR", u"MIRR"},
                                                                      {"MONTH", u"Month"},
                                                                      {"NOW", u"Now"},
                                                                      {"NPER", u"NPer"},
                                                                      {"NPV", u"NPV"},
                                                                      {"OCT", u"Oct"},
                                                                      {"OCT$", u"Oct$"},
                                                                      {"PMT", u"Pmt"},
                                                                      {"PPMT", u"PPmt"},
                                                                      {"PV", u"PV"},
                                                                      {"QBCOLOR", u"QBColor"},
                                                                      {"RATE", u"Rate"},
                                                                      {"RGB", u"RGB"},
                                                                      {"RIGHT", u"Right"},
                                                                      {"RIGHTB", u"RightB"},
                                                                      {"RIGHT$", u"Right$"},
                                                                      {"RIGHTB$", u"RightB$"},
                                                                      {"RND", u"Rnd"},
                                                                      {"RTRIM", u"RTrim"},
                                                                      {"RTRIM$", u"RTrim$"},
                                                                      {"SECOND", u"Second"},
                                                                      {"SGN", u"Sgn"},
                                                                      {"SIN", u"Sin"},
                                                                      {"SLN", u"SLN"},
                                                                      {"SPACE", u"Space"},
                                                                      {"SPACE$", u"Space$"},
                                                                      {"SQR", u"Sqr"},
                                                                      {"STR", u"Str"},
                                                                      {"STR$", u"Str$"},
                                                                      {"STRCOMP", u"StrComp"},
                                                                      {"STRCONV", u"StrConv"},
                                                                      {"STRING", u"String"},
                                                                      {"STRING$", u"String$"},
                                                                      {"SYD", u"SYD"},
                                                                      {"TAN", u"Tan"},
                                                                      {"TIME", u"Time"},
                                                                      {"TIME$", u"Time$"},
                                                                      {"TIMER", u"Timer"},
                                                                      {"TIMESERIAL", u"TimeSerial"},
                                                                      {"TIMEVALUE", u"TimeValue"},
                                                                      {"TRIM", u"Trim"},
                                                                      {"TRIM$", u"Trim$"},
                                                                      {"TYPENAME", u"TypeName"},
                                                                      {"UCASE", u"UCase"},
                                                                      {"UCASE$", u"UCase$"},
                                                                      {"VAL", u"Val"},
                                                                      {"VARTYPE", u"VarType"},
                                                                      {"WEEKDAY", u"Weekday"},
                                                                      {"YEAR", u"Year"},
                                                                  });
    return texts;
}

// The words of the constants.
const TacFixedTexts& ConstantWords() {
    // Read by the last case of MakeExpressionConstant, which takes any constant that is not a
    // number, string, date or GUID to be one of these words. A new constant word in the grammar
    // needs its entry here too.
    static const TacFixedTexts texts(
        ACCESSScanner::Vocabulary(),
        {{"NULL", u"Null"}, {"YES", u"Yes"}, {"NO", u"No"}, {"TRUE", u"True"}, {"FALSE", u"False"}});
    return texts;
}

} // namespace

// When the condition is the bare record of a lower level, it has no Condition part to open. The
// production is compared first for that reason, and such a record goes to MakeExpression as it is.
TastPtr<TSQLExpressionItem> AccessTreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    if (view.Production() == LevelOf(view, Level::Condition))
        return MakeExpression(view.Sub(G::SearchCondition::Condition));
    return MakeExpression(view);
}

TastPtr<TSQLExpressionItem> AccessTreeBuilder::MakeExpression(const TacRecordView& view) const {
    // Only the ladder is static. The builder and the callback are passed anew on each call, so
    // nothing of one builder or its context is kept for the next. The prefix labels belong to the
    // last production, ExpressionNot.
    static const TacConditionLadder conditions(view, {"Expression", "ExpressionAnd", "ExpressionNot"},
                                               PrefixLabelsOf<G::ExpressionNot>());
    // The ladder handles the logical operators and calls back for what lies below them: a = 1 AND
    // b = 2 reaches MakePredicate twice, once for each comparison.
    return conditions.Build(*this, view, [&](const TacRecordView& predicate) { return MakePredicate(predicate); });
}

// A criteria cell's condition may leave out the left operand: its operation's record then stands for the
// predicate.
TastPtr<TSQLExpressionItem> AccessTreeBuilder::MakePredicate(const TacRecordView& view) const {
    using R = G::Predicate;
    // A bare operation record, such as "> 5" in a criteria cell, has no operand in front of it. It
    // must be caught before the next test, which would take it for an arithmetic expression
    // because it is not a Predicate record either.
    if (view.Production() == LevelOf(view, Level::Operation)) return MakePredicateOperation(nullptr, view);
    // A record from below the predicate level, such as that of a + 1, has no Form to read and is
    // built directly as an operand.
    if (view.Production() != LevelOf(view, Level::Predicate)) return MakeAdditiveExpression(view);
    // From here on the record is a full Predicate. "> 5" takes the omitted form and gets a null
    // left side. In "a > 5" the operand a is built first and then handed to the operation. A lone
    // "a" has nothing tested and comes back as the operand itself, with no node around it.
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::Omitted) return MakePredicateOperation(nullptr, form.Sub(R::Operation));
    TastPtr<TSQLExpressionItem> operand = MakeAdditiveExpression(form.Sub(R::Operand));
    if (!form.Taken(R::Tested)) return operand;
    // Ownership of the operand passes to the operation, so operand is empty after this line.
    return MakePredicateOperation(std::move(operand), form.Construct(R::Tested).Sub(R::Operation));
}

// The right side of a comparison is a whole predicate, so a = b = c nests to the right.
TastPtr<TSQLExpressionItem> AccessTreeBuilder::MakePredicateOperation(TastPtr<TSQLExpressionItem> left,
                                                                      const TacRecordView& view) const {
    using R = G::PredicateOperation;
    // Predicates can nest through the right side of a comparison, so the work is done inside
    // Descend. The return type is written out so that the different node pointers of the branches
    // all convert to one type. Left may be null in any branch and is passed on without being read
    // here.
    return Descend([&]() -> TastPtr<TSQLExpressionItem> {
        const TacRecordView form = view.Construct(R::Form);
        switch (form.Decision()) {
        // For a = b = c, left is a, and MakePredicate reads "b = c", which comes back to this case
        // with b on the left and c on the right. C++ does not fix the order in which the arguments
        // are evaluated; that does no harm, as the other two do not use left.
        case R::Compared:
            return TSQLExpressionOperatorBinary::CreateWithOperands(Context(), std::move(left),
                                                                    MakeComparisonOperator(form.Sub(R::Operator)),
                                                                    MakePredicate(form.Sub(R::Right)));
        // The flag is true for IS NOT NULL and false for IS NULL.
        case R::IsNull: return IsNull(std::move(left), form.Taken(R::IsNegated));
        case R::Like:
            // The pattern and the escape are read at the arithmetic level, so in a LIKE b & '*'
            // the whole b & '*' is the pattern. Without ESCAPE the last argument is null, and the
            // Escaped record is not opened.
            return Like(std::move(left), form.Taken(R::LikeNegated), MakeAdditiveExpression(form.Sub(R::Pattern)),
                        form.Taken(R::Escaped) ? MakeAdditiveExpression(form.Construct(R::Escaped).Sub(R::Escape))
                                               : nullptr);
        case R::Between:
            // Both bounds are arithmetic expressions, which contain no bare AND. In a BETWEEN 1
            // AND 2 + 3 the AND therefore separates the bounds, the low one being 1 and the high
            // one 2 + 3.
            return Between(std::move(left), form.Taken(R::BetweenNegated), MakeAdditiveExpression(form.Sub(R::Low)),
                           MakeAdditiveExpression(form.Sub(R::High)));
        // The remaining form is IN, whose set is either a sub-query or a list of values. For a NOT
        // IN (1, 2) negated is true, the set is not a query, and the values 1 and 2 become an
        // expressions list. A new predicate form in the grammar needs a case above, or it would be
        // read as IN.
        default: {
            const TacRecordView set = form.Construct(R::Set);
            const bool negated = form.Taken(R::InNegated);
            if (set.Decision() == R::InQuery) return InQuery(std::move(left), negated, set.Sub(R::SetQuery));
            return InValues(std::move(left), negated, MakeExpressionsList(set.Sub(R::Values)));
        }
        }
    });
}

TastPtr<TSQLExpressionItem> AccessTreeBuilder::MakeAdditiveExpression(const TacRecordView& view) const {
    // Level 0 is the additive one, so all arithmetic operators are open to this record. a - b + c
    // becomes (a - b) + c, and each of a, b and c goes to MakePrimary through the callback.
    return Ladder(view).Build(*this, view, 0, [&](const TacRecordView& primary) { return MakePrimary(primary); });
}

// The lowest level: each form leads to a builder of its own, and Bracketed starts again at
// MakeExpression. A whole condition such as (a = 1 OR b = 2) can thus stand where an operand is
// expected, and the brackets are kept as a node.
TastPtr<TSQLExpressionItem> AccessTreeBuilder::MakePrimary(const TacRecordView& view) const {
    using R = G::Primary;
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    case R::Bracketed: return Brackets(MakeExpression(form.Sub(R::Inner)));
    case R::Constant: return MakeExpressionConstant(form.Sub(R::Operand));
    case R::Column: return ColumnOperand(MakeObjectColumn(form.Sub(R::Operand)));
    case R::Call: return MakeExpressionFunction(form.Sub(R::Operand));
    case R::SubQuery: return ScalarSubQuery(form.Sub(R::Query));
    case R::Exists: return Exists(form.Sub(R::ExistsQuery));
    // What remains are the parameter forms. The branch itself is passed, not a part of it, because
    // MakeParameter reads the Name token straight from it.
    default: return MakeParameter(form);
    }
}

// The mark is the token's first character; a name after it is kept as written, so that no layout quotes it.
TastPtr<TSQLExpressionItem> AccessTreeBuilder::MakeParameter(const TacRecordView& branch) const {
    // Text is a view into the token, so both pieces below are copied into strings of their own.
    // ":id" gives the symbol ":" and the name "id".
    const std::u16string_view text = branch.Token(G::Primary::Name).Text;
    TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
    parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), std::u16string(text.substr(0, 1))));
    // A lone '?' has size 1, so it gets a symbol and no name.
    if (text.size() > 1) parameter->Name.Reset(NewToken<TastToken>(Context(), std::u16string(text.substr(1))));
    return parameter;
}

TastPtr<TastTokenIdentifier> AccessTreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    using R = G::Identifier;
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    // A name such as [Order Details] records its brackets as the opening and closing quote; the
    // two forms below pass empty quotes.
    case R::Bracketed: return Identifier(form.Token(R::Name), true, u"[", u"]");
    // A non-reserved word has a record of its own, so the token is the first one in that record
    // and is not read from this form directly.
    case R::NonReserved: return Identifier(FirstToken(form.Sub(R::Name)), false, u"", u"");
    default: return Identifier(form.Token(R::Name), false, u"", u"");
    }
}

// The qualifiers are identifiers; the last part may be a keyword, kept as written and not case-sensitive. A '!'
// between two parts leaves nothing of its own: the name is written back with '.'.
TastPtr<TSQLObjectColumn> AccessTreeBuilder::MakeObjectColumn(const TacRecordView& view) const {
    using R = G::ObjectColumn;
    // Collects the parts that are identifiers. If the last part is a keyword, it is missing from
    // the result at this point and is added below.
    TastPtr<TSQLObjectColumn> column =
        DottedName<TSQLObjectColumn>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
    const TacRecordView last = view.Construct(R::Column);
    // Index 0 is the place of the last part, the column's own name. For Orders.Date with Date read
    // as a keyword, DottedName supplies Orders, and Date is then inserted in front of it.
    // Appending it instead would make it a qualifier. The quotes are empty because a keyword here
    // was written without brackets.
    if (last.Decision() != R::Named) column->InsertToken(0, Identifier(FirstToken(last), false, u"", u""));
    return column;
}

TastPtr<TSQLExpressionItem> AccessTreeBuilder::MakeExpressionFunction(const TacRecordView& view) const {
    using R = G::ExpressionFunction;
    const TacRecordView nameForm = view.Construct(R::NameForm);
    // A built-in word gets its spelling from the tables, while other functions keep a qualified
    // name. Both end as the same node type, so the call below does not need to know which one it
    // has.
    TastPtr<TSQLQualifiedName> name = nameForm.Decision() == R::Builtin ? MakeFunctionName(nameForm.Sub(R::Word))
                                                                        : MakeQualifiedName(nameForm.Sub(R::Name));
    // The arguments are read from the same record as the name, under the labels of this
    // production; the name is handed over to the call.
    return Call(std::move(name), view, CallLabelsOf<R>());
}

TastPtr<TSQLQualifiedName> AccessTreeBuilder::MakeFunctionName(const TacRecordView& view) const {
    // The record holds a single word, whose token is the key in both spelling tables.
    const TacToken& word = FirstToken(view);
    TastPtr<TSQLQualifiedName> name = New<TSQLQualifiedName>();
    // Has must come first: most function words are not in the small keyword table, and this test
    // alone decides between AddKeyword and AddBuiltin. DISTINCT is added as the keyword
    // "Distinct", UCASE as the built-in "UCase".
    if (KeywordFunctionNames().Has(word))
        name->AddKeyword(KeywordFunctionNames()[word]);
    else
        name->AddBuiltin(BuiltinFunctionNames()[word]);
    return name;
}

// Numbers and strings as written; dates and GUIDs as strings with their '#' signs or braces; the keyword GUID
// before a GUID in braces is written in lower case.
TastPtr<TSQLExpressionItem> AccessTreeBuilder::MakeExpressionConstant(const TacRecordView& view) const {
    using R = G::ExpressionConstant;
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    case R::Integer:
    case R::Real:
    // The digits are copied as text and never turned into a number, so 1.50 keeps its last zero
    // and a very long integer cannot overflow.
    case R::Hex: constant->AddNumber(std::u16string(form.Text(R::Value)), false, 2); break;
    // Uses the same token builder as a string alias, so both keep their text in the same way.
    case R::String: constant->Add(MakeTokenString(form.Sub(R::Value))); break;
    case R::Date:
    // Text is copied whole, so #1/2/2000# stays in the order it was written; nothing here reads it
    // as a day or a month.
    case R::Guid: constant->AddString(std::u16string(form.Text(R::Value)), false, 2); break;
    // Three pieces make up one constant: the opening "{guid ", the value with its own braces, and
    // the closing "}". The space belongs to the first piece; without it the word and the value
    // would run together.
    case R::BracedGuid:
        constant->AddString(u"{guid ", false, 2);
        constant->AddString(std::u16string(form.Text(R::BracedValue)), false, 2);
        constant->AddString(u"}", false, 2);
        break;
    // No value part is read here: the word itself is the constant, so TRUE in any case is stored
    // as "True".
    default: constant->AddKeyword(ConstantWords()[FirstToken(form)], false, 2); break;
    }
    return constant;
}

// Serves both string constants and string aliases; the text is taken from the token without
// removing its quotes.
TastPtr<TastTokenString> AccessTreeBuilder::MakeTokenString(const TacRecordView& view) const {
    return TokenWithText<TastTokenString>(view, G::TokenString::Text);
}

// Gives null for every record, so a caller must be ready to get no type node.
TastPtr<TSQLType> AccessTreeBuilder::MakeDataType(const TacRecordView& /*view*/) const { return nullptr; }

} // namespace velmar
