/*
 * Turns parse records of DB2 expressions, search conditions, data types and names into the SQL
 * tree. A value enters at MakeExpression and falls through the operator levels, loosest first: the
 * upper ladder, the additive level, the lower ladder and the labeled duration, down to
 * MakePrimaryExpression, which picks a builder by the alternative the parser chose. Brackets and
 * the operands of EXTRACT, POSITION and TRIM go back up to MakeExpression, so the builders are
 * mutually recursive. Keywords are written from fixed spelling tables, while literals, symbols and
 * names keep the text of their tokens. The tables, level indices and ladders are function-local
 * statics, built on first use and shared by later calls.
 */
#include "dialects/db2/DB2Scanner.h"
#include "dialects/db2/DB2TreeBuilder.h"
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
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SubSelectStatement.h"

#include <array>

namespace velmar {

using G = grammar::db2;

namespace {

// The words the grammar fixes, in the spelling the tree stores: the special registers, the duration units and
// datetime fields, the function words and the words of the built-in types.
const TacFixedTexts& FixedWords() {
    // Built once, on the first call, against the scanner's vocabulary, and looked up by token. The
    // stored text is what the tree shows, and it can differ from the source in more than case: NUM
    // comes out as Numeric. Apart from the additive operators, the builders index the table
    // without asking Has first, so a word newly admitted by the grammar in one of those places
    // needs an entry here too.
    static const TacFixedTexts texts(DB2Scanner::Vocabulary(), {{"CONCAT", u"Concat"},
                                                                {"YEAR", u"Year"},
                                                                {"YEARS", u"Years"},
                                                                {"MONTH", u"Month"},
                                                                {"MONTHS", u"Months"},
                                                                {"DAY", u"Day"},
                                                                {"DAYS", u"Days"},
                                                                {"HOUR", u"Hour"},
                                                                {"HOURS", u"Hours"},
                                                                {"MINUTE", u"Minute"},
                                                                {"MINUTES", u"Minutes"},
                                                                {"SECOND", u"Second"},
                                                                {"SECONDS", u"Seconds"},
                                                                {"MICROSECOND", u"Microsecond"},
                                                                {"MICROSECONDS", u"Microseconds"},
                                                                {"RIGHT", u"Right"},
                                                                {"LEFT", u"Left"},
                                                                {"CURRENT", u"Current"},
                                                                {"CLIENT", u"Client"},
                                                                {"CLIENT_ACCTNG", u"Client_Acctng"},
                                                                {"CLIENT_APPLNAME", u"Client_ApplName"},
                                                                {"CLIENT_USERID", u"Client_UserId"},
                                                                {"CLIENT_WRKSTNNAME", u"Client_WrkStnName"},
                                                                {"ACCTNG", u"Acctng"},
                                                                {"APPLNAME", u"ApplName"},
                                                                {"USERID", u"UserId"},
                                                                {"WRKSTNNAME", u"WrkStnName"},
                                                                {"DATE", u"Date"},
                                                                {"DBPARTITIONNUM", u"DBPartitionNum"},
                                                                {"DEFAULT", u"Default"},
                                                                {"TRANSFORM", u"Transform"},
                                                                {"GROUP", u"Group"},
                                                                {"DEGREE", u"Degree"},
                                                                {"EXPLAIN", u"Explain"},
                                                                {"MODE", u"Mode"},
                                                                {"SNAPSHOT", u"Snapshot"},
                                                                {"FEDERATED", u"Federated"},
                                                                {"ASYNCHRONY", u"Asynchrony"},
                                                                {"IMPLICIT", u"Implicit"},
                                                                {"XMLPARSE", u"XMLParse"},
                                                                {"OPTION", u"Option"},
                                                                {"ISOLATION", u"Isolation"},
                                                                {"LOCK", u"Lock"},
                                                                {"TIMEOUT", u"Timeout"},
                                                                {"MAINTAINED", u"Maintained"},
                                                                {"TABLE", u"Table"},
                                                                {"TYPES", u"Types"},
                                                                {"FOR", u"For"},
                                                                {"OPTIMIZATION", u"Optimization"},
                                                                {"PACKAGE", u"Package"},
                                                                {"PATH", u"Path"},
                                                                {"QUERY", u"Query"},
                                                                {"REFRESH", u"Refresh"},
                                                                {"AGE", u"Age"},
                                                                {"SCHEMA", u"Schema"},
                                                                {"SERVER", u"Server"},
                                                                {"TIME", u"Time"},
                                                                {"TIMESTAMP", u"TimeStamp"},
                                                                {"TIMEZONE", u"TimeZone"},
                                                                {"USER", u"User"},
                                                                {"CURRENT_DATE", u"Current_Date"},
                                                                {"CURRENT_PATH", u"Current_Path"},
                                                                {"CURRENT_SCHEMA", u"Current_Schema"},
                                                                {"CURRENT_SERVER", u"Current_Server"},
                                                                {"CURRENT_TIME", u"Current_Time"},
                                                                {"CURRENT_TIMESTAMP", u"Current_TimeStamp"},
                                                                {"CURRENT_TIMEZONE", u"Current_TimeZone"},
                                                                {"CURRENT_USER", u"Current_User"},
                                                                {"SESSION_USER", u"Session_User"},
                                                                {"SYSTEM_USER", u"System_User"},
                                                                {"TIMEZONE_HOUR", u"TimeZone_Hour"},
                                                                {"TIMEZONE_MINUTE", u"TimeZone_Minute"},
                                                                {"CODEUNITS16", u"CodeUnits16"},
                                                                {"CODEUNITS32", u"CodeUnits32"},
                                                                {"OCTETS", u"Octets"},
                                                                {"DOUBLE", u"Double"},
                                                                {"PRECISION", u"Precision"},
                                                                {"CHARACTER", u"Character"},
                                                                {"CHAR", u"Char"},
                                                                {"VARYING", u"Varying"},
                                                                {"LARGE", u"Large"},
                                                                {"OBJECT", u"Object"},
                                                                {"VARCHAR", u"varchar"},
                                                                {"CLOB", u"clob"},
                                                                {"GRAPHIC", u"Graphic"},
                                                                {"VARGRAPHIC", u"VarGraphic"},
                                                                {"DBCLOB", u"DBClob"},
                                                                {"CCSID", u"CCSID"},
                                                                {"ASCII", u"ASCII"},
                                                                {"EBCDIC", u"EBCDIC"},
                                                                {"UNICODE", u"Unicode"},
                                                                {"SBCS", u"SBCS"},
                                                                {"MIXED", u"Mixed"},
                                                                {"BIT", u"Bit"},
                                                                {"DATA", u"Data"},
                                                                {"FLOAT", u"Float"},
                                                                {"DECIMAL", u"Decimal"},
                                                                {"DEC", u"Dec"},
                                                                {"NUMERIC", u"Numeric"},
                                                                {"NUM", u"Numeric"},
                                                                {"WITH", u"With"},
                                                                {"ZONE", u"Zone"},
                                                                {"INTERVAL", u"Interval"},
                                                                {"TO", u"To"}});
    return texts;
}

// The words that specify which end TRIM takes the characters from.
const TacFixedTexts& TrimSpecifications() {
    // Kept apart from FixedWords because these words, the one-letter B, L and T among them, matter
    // only to MakeTrimFunction. A short form stays short: L is written as L and isn't expanded to
    // Leading.
    static const TacFixedTexts texts(
        DB2Scanner::Vocabulary(),
        {{"BOTH", u"Both"}, {"B", u"B"}, {"LEADING", u"Leading"}, {"L", u"L"}, {"TRAILING", u"Trailing"}, {"T", u"T"}});
    return texts;
}

// The levels of the expression chain that are the dialect's own, which the grammar marks %passthrough: the
// builder of each takes the record of a lower level in place of its own.
enum class Level { Additive, Duration };

// Gives the production index of a level, to be compared with a record's Production(). The two
// indices are resolved by name from the first view passed in and then reused, so later views must
// belong to the same grammar.
int LevelOf(const TacRecordView& view, Level level) {
    // The names stand in the order of the Level enumerators, since the enumerator's value is the
    // array index: Additive is 0 and Duration is 1. A new level has to be added at the same
    // position in both and the array size raised.
    static const std::array<int, 2> levels =
        TacTreeBuilder::ProductionIndices<2>(view, {"AdditiveExpression", "LabeledDuration"});
    return levels[static_cast<std::size_t>(level)];
}

// The additive level spells CONCAT as a fixed word, so it is the dialect's own, between the ladder above it and the
// ladder below it down to the labeled durations.
const TacOperatorLadder<1>& UpperLadder(const TacRecordView& view) {
    // The ladder is made from the first view and kept. It holds one level only; whatever lies
    // below that level is handed to the callback that MakeExpression supplies, which continues at
    // the additive level.
    static const TacOperatorLadder<1> ladder(view, {WrappedLevel("Expression", G::Expression::Value)});
    return ladder;
}

// Covers the two levels that bind tighter than the additive one: the multiplicative operators,
// then the prefix operators on a single operand. The order of the entries is the order of
// precedence, so in a + b * c the product is built here first and reaches the additive builder as
// one operand.
const TacOperatorLadder<2>& LowerLadder(const TacRecordView& view) {
    static const TacOperatorLadder<2> ladder(
        view, {BinaryLevel("MultiplicativeExpression"),
               PrefixLevel("ExpressionOperatorPrefix", PrefixLabelsOf<G::ExpressionOperatorPrefix>())});
    return ladder;
}

// Shows the condition ladder where the record of a NOT keeps its parts. The labels are matched by
// position, so their order must follow the fields of TacPrefixLabels.
constexpr TacPrefixLabels kNotLabels{G::ExpressionNot::Form, G::ExpressionNot::Negated, G::ExpressionNot::Inner,
                                     G::ExpressionNot::Operand};

} // namespace

// The three names run from the loosest level to the tightest, which makes NOT bind before AND.
// What remains below the NOT level is a predicate and goes to the inherited MakePredicate; the
// ladder itself is built on the first call and reused.
TastPtr<TSQLExpressionItem> DB2TreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    static const TacConditionLadder conditions(view, {"SearchCondition", "ExpressionAnd", "ExpressionNot"}, kNotLabels);
    return conditions.Build(*this, view, [&](const TacRecordView& predicate) { return MakePredicate(predicate); });
}

// The entry point for a value at any depth. Nested values, such as a bracketed one or the operand
// of EXTRACT, come back through here, so each of these nestings passes through Descend. A new
// builder that takes a full expression should call this method and not a lower level.
TastPtr<TSQLExpressionItem> DB2TreeBuilder::MakeExpression(const TacRecordView& view) const {
    return Descend([&] {
        return UpperLadder(view).Build(*this, view, 0,
                                       [&](const TacRecordView& additive) { return MakeAdditiveExpression(additive); });
    });
}

// + - || and CONCAT share a level and nest to the left; CONCAT keeps its fixed spelling, the symbols their text.
TastPtr<TSQLExpressionItem> DB2TreeBuilder::MakeAdditiveExpression(const TacRecordView& view) const {
    // Builds one operand of this level: through the lower ladder from its first level, and from
    // there to the labeled duration. It serves both the operands of an additive chain and a record
    // that has no additive operator at all.
    const auto below = [&](const TacRecordView& operand) {
        return LowerLadder(operand).Build(*this, operand, 0,
                                          [&](const TacRecordView& duration) { return MakeLabeledDuration(duration); });
    };
    // A passthrough level leaves no record of its own when it has no operator, so the view may
    // already be that of a lower level. Reading it as an additive chain would then take apart the
    // wrong record, hence the check on the production first.
    if (view.Production() != LevelOf(view, Level::Additive)) return below(view);
    TastPtr<TSQLExpressionItem> result;
    // The operator read last, waiting for its right operand. It points at the token inside the
    // leaf and is used only during the same walk.
    const TacToken* pending = nullptr;
    // The leaves alternate between operands and operator tokens. For a + b CONCAT c, a becomes the
    // result, + is remembered, b gives (a + b), CONCAT is remembered and c gives ((a + b) Concat
    // c). Folding into the result at each operand is what makes the chain nest to the left, which
    // matters for a - b - c.
    ForEachLeaf(view, [&](const TacRecordItem& leaf) {
        if (leaf.IsToken()) {
            pending = &leaf.Token();
            return;
        }
        TastPtr<TSQLExpressionItem> operand = below(leaf.Record());
        // The first operand has no operator before it, so pending is still null here. Returning
        // early keeps the dereference below for later operands, which an operator token always
        // precedes.
        if (!result) {
            result = std::move(operand);
            return;
        }
        // The table decides which kind of operator this is: CONCAT has an entry and gives Concat,
        // while + - and || have none and are copied from the source.
        const std::u16string op = FixedWords().Has(*pending) ? FixedWords()[*pending] : std::u16string(pending->Text);
        result = BinaryOperation(std::move(result), op, std::move(operand));
    });
    return result;
}

// 3 DAYS: the value and the unit's keyword a space apart, as one list.
TastPtr<TSQLExpressionItem> DB2TreeBuilder::MakeLabeledDuration(const TacRecordView& view) const {
    using R = G::LabeledDuration;
    // Same passthrough rule as at the additive level: a record of another production is a plain
    // primary.
    if (view.Production() != LevelOf(view, Level::Duration)) return MakePrimaryExpression(view);
    TastPtr<TSQLExpressionItem> operand = MakePrimaryExpression(view.Sub(R::Operand));
    // Even a record of this production may lack the unit. The operand is then returned bare,
    // without a list around it, so that a simple value keeps its own node type.
    if (!view.Taken(R::Duration)) return operand;
    TastPtr<TastNodeWithList> body = New<TastNodeWithList>();
    body->Add(std::move(operand));
    // The unit's word sits in the optional construct and is looked up by its token, so days in any
    // letter case is stored as Days. The true asks for the space between the value and the unit.
    body->AddKeyword(FixedWords()[FirstToken(view.Construct(R::Duration))], true, 2);
    return NodesExpression(std::move(body));
}

// Dispatches on the alternative the parser chose. Most alternatives hold one sub-record, which is
// passed on alone; the bracketed and parameter forms have their parts directly in the form, so
// their builders receive the form itself.
TastPtr<TSQLExpressionItem> DB2TreeBuilder::MakePrimaryExpression(const TacRecordView& view) const {
    using R = G::PrimaryExpression;
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    case R::Bracketed: return MakeBracketed(form);
    case R::Constant: return MakeExpressionConstant(form.Sub(R::Operand));
    case R::Column: return ColumnOperand(MakeObjectColumn(form.Sub(R::Reference)));
    case R::Call: return MakeExpressionFunction(form.Sub(R::Operand));
    case R::SubQuery: return ScalarSubQuery(form.Sub(R::Query));
    case R::Olap: return MakeOlapFunction(form.Sub(R::Operand));
    case R::Case: return MakeCaseFunction(form.Sub(R::Operand));
    case R::Cast: return MakeCast(form.Sub(R::Operand), G::ExpressionCast::Operand, G::ExpressionCast::Type);
    case R::Extract: return MakeExtractFunction(form.Sub(R::Operand));
    // SUBSTRING has a node type of its own, so it doesn't go through MakeExpressionFunction: only
    // the argument list is read, and the node stands for the name.
    case R::Substring: {
        TastPtr<TSQLExpressionFunctionSubString> function = New<TSQLExpressionFunctionSubString>();
        function->Arguments.Reset(MakeExpressionsList(form.Sub(R::Operand)));
        return function;
    }
    case R::Position: return MakePositionFunction(form.Sub(R::Operand));
    case R::Trim: return MakeTrimFunction(form.Sub(R::Operand));
    // Takes the alternatives not listed above, the question mark and the colon forms. A new
    // alternative in the grammar needs its own case, or it would be read here as a parameter.
    default: return MakeParameter(form);
    }
}

// (x) is a bracketed value; (x, y, ...) a row, kept as its items between the brackets.
TastPtr<TSQLExpressionItem> DB2TreeBuilder::MakeBracketed(const TacRecordView& form) const {
    using R = G::PrimaryExpression;
    // Both shapes begin with an expression, so it is built before the shape is known. The shape
    // then tells whether the bracket closes at once or more items follow.
    TastPtr<TSQLExpressionItem> first = MakeExpression(form.Sub(R::First));
    const TacRecordView shape = form.Construct(R::Shape);
    if (shape.Decision() == R::Closed) return Brackets(std::move(first));
    TastPtr<TastNodeWithList> body = New<TastNodeWithList>();
    body->AddSymbol(u"(");
    body->Add(std::move(first));
    // Each further item brings its own comma in front, which leaves none after the last: (1, 2, 3)
    // is added as the bracket and 1, then comma and 2, then comma and 3, then the closing bracket.
    ForEachProduction(shape, [&](const TacRecordView& item) {
        body->AddSymbol(u",");
        body->AddNode(MakeExpression(item), true, 2);
    });
    body->AddSymbol(u")");
    return NodesExpression(std::move(body));
}

// ? [n] and the host variable :name or :n. The host variable's name is the program's, written as it stands: a
// plain token, never quoted as a name of the database.
TastPtr<TSQLExpressionItem> DB2TreeBuilder::MakeParameter(const TacRecordView& form) const {
    using R = G::PrimaryExpression;
    TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
    // The first token of the form is the marker itself, ? or :, so one line serves both kinds
    // before the forms part.
    parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), std::u16string(FirstToken(form).Text)));
    if (form.Decision() == R::Question) {
        // The number after ? is optional. Without it only the symbol is set and Name is left as
        // the new node has it.
        if (form.Taken(R::Numbered))
            parameter->Name.Reset(
                NewToken<TastTokenNumber>(Context(), std::u16string(form.Construct(R::Numbered).Text(R::Number))));
        return parameter;
    }
    // Only the colon form gets this far. Its inner construct separates :name, whose text is kept
    // by NameAsWritten, from :1, which becomes a number token.
    const TacRecordView name = form.Construct(R::ColonForm);
    if (name.Decision() == R::ColonName)
        parameter->Name.Reset(NameAsWritten(name.Sub(R::Name)));
    else
        parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(name.Text(R::Number))));
    return parameter;
}

// A function named by a keyword (DAY, LEFT) keeps the word's fixed spelling.
TastPtr<TSQLExpressionItem> DB2TreeBuilder::MakeExpressionFunction(const TacRecordView& view) const {
    using R = G::ExpressionFunction;
    const TacRecordView naming = view.Construct(R::NameForm);
    // The two namings need different readers: a keyword is a single token looked up in the fixed
    // words, while an ordinary name may have several parts and is built as a qualified name.
    TastPtr<TSQLQualifiedName> name = naming.Decision() == R::KeywordName ? MakeKeywordFunctionName(naming.Sub(R::Name))
                                                                          : MakeQualifiedName(naming.Sub(R::Name));
    // The arguments are read from the whole record, not from the naming part; the labels tell the
    // shared Call where to find them.
    return Call(std::move(name), view, CallLabelsOf<R>());
}

// Wraps the single word in a qualified name, so that Call receives the same type for DAY(x) as for
// a function with an ordinary name. The word is added as a builtin and not as an identifier.
TastPtr<TSQLQualifiedName> DB2TreeBuilder::MakeKeywordFunctionName(const TacRecordView& view) const {
    TastPtr<TSQLQualifiedName> name = New<TSQLQualifiedName>();
    name->AddBuiltin(FixedWords()[FirstToken(view)], false, 2);
    return name;
}

// A literal keeps its text; NULL and the special registers get their fixed spelling, the words of one register a
// space apart; DATE, TIME or TIMESTAMP before a string is the type's word and the string as written.
TastPtr<TSQLExpressionItem> DB2TreeBuilder::MakeExpressionConstant(const TacRecordView& view) const {
    using R = G::ExpressionConstant;
    const TacRecordView form = view.Construct(R::Form);
    const int decision = form.Decision();
    // These kinds are left to the shared MakeConstant, which is given the whole record rather than
    // the form. The remaining kinds, plain strings, typed strings and special registers, are
    // assembled below.
    if (decision == R::Integer || decision == R::Real || decision == R::Null || decision == R::Hex ||
        decision == R::Escaped)
        return MakeConstant(view, nullptr);
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    if (decision == R::String) {
        constant->Add(MakeTokenString(form.Sub(R::Value)));
        return constant;
    }
    // For TIME '10:00' the constant holds three pieces: the keyword Time, a space and the string.
    // The space is a separate step because the string is added by Add, which is given no spacing
    // flag here.
    if (decision == R::Dated) {
        constant->AddKeyword(FixedWords()[FirstToken(form.Construct(R::Word))], false, 2);
        constant->AddSpace(2);
        constant->Add(MakeTokenString(form.Sub(R::Typed)));
        return constant;
    }
    // What is left is a special register, whose leaves are all read as keyword tokens. The count
    // is 0 for the first word, so only later words get a space: CURRENT LOCK TIMEOUT becomes
    // Current Lock Timeout.
    ForEachLeaf(form, [&](const TacRecordItem& leaf) {
        constant->AddBuiltin(FixedWords()[leaf.Token()], constant->GetCount() > 0, 2);
    });
    return constant;
}

// Builds the function as an ordinary call first, then hands it to WindowedCall together with the
// record that holds the partition and order parts.
TastPtr<TSQLExpressionItem> DB2TreeBuilder::MakeOlapFunction(const TacRecordView& view) const {
    using R = G::OlapFunction;
    // Maps the parts of the window to the labels of this grammar. The first partition item and the
    // ones after it have separate labels, as does the flag for whether there are more.
    static constexpr TacWindowLabels window{R::Partition,      R::MorePartitions, R::Ordered,
                                            R::FirstPartition, R::NextPartition,  R::Order};
    TastPtr<TastNodeWithList> body = WindowedCall(MakeExpressionFunction(view.Sub(R::Function)), view, window);
    // WindowedCall returns the list with its bracket still open, so the closing one must be the
    // last thing added. Anything that belongs inside the window has to go in before this line.
    body->AddSymbol(u")");
    return NodesExpression(std::move(body));
}

// Writes the call piece by piece because its argument isn't a comma list: extract(year from d)
// becomes Extract(Year From d). The field is a keyword from the fixed table and follows the
// bracket directly, while From and the operand each take a space.
TastPtr<TSQLExpressionItem> DB2TreeBuilder::MakeExtractFunction(const TacRecordView& view) const {
    using R = G::ExtractFunction;
    TastPtr<TastNodeWithList> body = New<TastNodeWithList>();
    body->AddBuiltin(u"Extract");
    body->AddSymbol(u"(");
    body->AddKeyword(FixedWords()[FirstToken(view.Sub(R::Field))]);
    body->AddKeyword(u"From", true, 2);
    body->AddNode(MakeExpression(view.Sub(R::Operand)), true, 2);
    body->AddSymbol(u")");
    return NodesExpression(std::move(body));
}

// Handles two spellings and keeps the one that was used: POSITION(a IN b USING OCTETS) and
// POSITION(a, b, OCTETS). The searched-for value comes first in both, so it is built before the
// form is examined.
TastPtr<TSQLExpressionItem> DB2TreeBuilder::MakePositionFunction(const TacRecordView& view) const {
    using R = G::PositionFunction;
    TastPtr<TastNodeWithList> body = New<TastNodeWithList>();
    body->AddBuiltin(u"Position");
    body->AddSymbol(u"(");
    body->Add(MakeExpression(view.Sub(R::Needle)));
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::In) {
        body->AddKeyword(u"In", true, 2);
        body->AddNode(MakeExpression(form.Sub(R::Haystack)), true, 2);
        // With IN the unit is optional and is read only when USING was taken; its record lies
        // inside that construct. In the comma form below, the unit is a direct part of the form
        // and is read without a test.
        if (form.Taken(R::Using)) {
            body->AddKeyword(u"Using", true, 2);
            body->AddKeyword(FixedWords()[FirstToken(form.Construct(R::Using).Sub(R::UsingUnit))], true, 2);
        }
    } else {
        body->AddSymbol(u",");
        body->AddNode(MakeExpression(form.Sub(R::Haystack)), true, 2);
        body->AddSymbol(u",");
        body->AddKeyword(FixedWords()[FirstToken(form.Sub(R::Unit))], true, 2);
    }
    body->AddSymbol(u")");
    return NodesExpression(std::move(body));
}

// TRIM([specification] [characters] FROM value). The grammar reads a specification word alone before FROM (BOTH,
// B, LEADING, L, TRAILING, T) as the specification, never as a column to trim by.
TastPtr<TSQLExpressionItem> DB2TreeBuilder::MakeTrimFunction(const TacRecordView& view) const {
    using R = G::TrimFunction;
    // Both constructs are read up front, since each may be absent independently of the other and
    // the spacing of FROM depends on both.
    const TacRecordView specification = view.Construct(R::Specification);
    const TacRecordView characters = view.Construct(R::CharactersPart);
    TastPtr<TastNodeWithList> body = New<TastNodeWithList>();
    body->AddBuiltin(u"Trim");
    body->AddSymbol(u"(");
    // Tells whether something already stands after the opening bracket, and so whether the next
    // piece needs a space before it. TRIM(BOTH 'x' FROM c) gives Trim(Both 'x' From c); with
    // neither part, From follows the bracket directly.
    bool spaced = false;
    if (specification.Decision() != R::NoSpecification) {
        body->AddKeyword(TrimSpecifications()[FirstToken(specification)]);
        spaced = true;
    }
    if (characters.Decision() == R::Given) {
        body->AddNode(MakeExpression(characters.Sub(R::Characters)), spaced, 2);
        spaced = true;
    }
    // FROM is written in every case, even when neither a specification nor characters were given.
    body->AddKeyword(u"From", spaced, 2);
    body->AddNode(MakeExpression(view.Sub(R::Operand)), true, 2);
    body->AddSymbol(u")");
    return NodesExpression(std::move(body));
}

// A built-in type's words are keywords in their fixed spelling, each a space after what comes before it but an
// opening bracket or a comma; a number follows a word (CCSID 1208) a space apart and a bracket or a comma directly.
TastPtr<TSQLType> DB2TreeBuilder::MakeDataType(const TacRecordView& view) const {
    using R = G::DataType;
    const TacRecordView form = view.Construct(R::Form);
    // A user-defined type is a name and not a run of keywords, so it leaves before the token list
    // is started; its words would have no place in the fixed table.
    if (form.Decision() == R::User) return MakeTypeUser(form.Sub(R::Name), G::TypeUser::Name);
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    // Starts as true so that the first word of the type gets no space in front, just as if it
    // followed a bracket.
    bool afterOpening = true;
    bool afterWord = false;
    // A generic lambda can't call itself by name while its type is being deduced, so it receives
    // itself as the first argument. Nested records are walked in source order and share the two
    // flags by reference, so spacing carries on correctly across record borders.
    const auto addLeaves = [&](const auto& self, const TacRecordView& part) -> void {
        ForEachLeaf(part, [&](const TacRecordItem& leaf) {
            if (!leaf.IsToken()) {
                self(self, leaf.Record());
                return;
            }
            const TacToken& token = leaf.Token();
            // A word is defined by exclusion: whatever isn't an integer, a bracket or a comma is
            // looked up in FixedWords. If the type grammar gains another symbol, it must be
            // excluded here as well.
            const bool word = token.Kind != db2::tokInteger && token.Kind != db2::tokLParen &&
                              token.Kind != db2::tokComma && token.Kind != db2::tokRParen;
            // For CHAR(10) FOR BIT DATA, Char opens without a space, the bracket and 10 follow
            // directly, and For gets a space because a closing bracket doesn't count as an
            // opening: Char(10) For Bit Data. DECIMAL(10, 2) comes out as Decimal(10,2), since the
            // 2 follows a comma and not a word.
            if (word)
                tokens->AddKeyword(FixedWords()[token], !afterOpening, 2);
            else if (token.Kind == db2::tokInteger)
                tokens->AddNumber(std::u16string(token.Text), afterWord, 2);
            else
                tokens->AddSymbol(std::u16string(token.Text));
            // Both flags describe the token just added, so they are updated only after it has been
            // written; setting them earlier would space the token by its own kind.
            afterOpening = token.Kind == db2::tokLParen || token.Kind == db2::tokComma;
            afterWord = word;
        });
    };
    addLeaves(addLeaves, form);
    TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
    standard->Tokens.Reset(std::move(tokens));
    return standard;
}

// Each part of the dotted name goes through MakeIdentifier, so a name such as t."Col" keeps track
// of quoting part by part.
TastPtr<TSQLObjectColumn> DB2TreeBuilder::MakeObjectColumn(const TacRecordView& view) const {
    return DottedName<TSQLObjectColumn>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

// Sorts names into quoted, keyword and plain ones. Only the quoted form is marked as quoted and
// given double quotes as its delimiters; the other two get empty ones.
TastPtr<TastTokenIdentifier> DB2TreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    using R = G::Identifier;
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    case R::Quoted: return Identifier(form.Token(R::Name), true, u"\"", u"\"");
    // A keyword used as a name sits one record deeper, so its token is taken from the sub-record.
    // It isn't looked up in FixedWords: here the word is the user's name, not syntax.
    case R::Keyword: return Identifier(FirstToken(form.Sub(R::Name)), false, u"", u"");
    default: return Identifier(form.Token(R::Name), false, u"", u"");
    }
}

} // namespace velmar
