#include "dialects/mysql/GrammarNames.h"
#include "dialects/mysql/MySQLScanner.h"
#include "dialects/mysql/MySQLServerWords.h"
#include "dialects/mysql/MySQLTreeBuilder.h"
#include "sql/engine/KeywordText.h"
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
#include "sql/tree/Token.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmar {

namespace {

using G = grammar::mysql;

// The words the builders write in a fixed spelling, whatever the case of the text: the date and user words of
// the constants, the fields of EXTRACT, the units of INTERVAL and the built-in type words.
const TacFixedTexts& FixedTexts() {
    static const TacFixedTexts texts(MySQLScanner::Vocabulary(), {{"CURRENT_DATE", u"Current_Date"},
                                                                  {"CURRENT_TIME", u"Current_Time"},
                                                                  {"CURRENT_TIMESTAMP", u"Current_TimeStamp"},
                                                                  {"CURRENT_USER", u"Current_User"},
                                                                  {"LOCALTIME", u"LocalTime"},
                                                                  {"LOCALTIMESTAMP", u"LocalTimeStamp"},
                                                                  {"TIMEZONE_HOUR", u"TimeZone_Hour"},
                                                                  {"TIMEZONE_MINUTE", u"TimeZone_Minute"},
                                                                  {"MICROSECOND", u"Microsecond"},
                                                                  {"SECOND", u"Second"},
                                                                  {"MINUTE", u"Minute"},
                                                                  {"HOUR", u"Hour"},
                                                                  {"DAY", u"Day"},
                                                                  {"WEEK", u"Week"},
                                                                  {"MONTH", u"Month"},
                                                                  {"QUARTER", u"Quarter"},
                                                                  {"YEAR", u"Year"},
                                                                  {"SECOND_MICROSECOND", u"Second_Microsecond"},
                                                                  {"MINUTE_MICROSECOND", u"Minute_Microsecond"},
                                                                  {"MINUTE_SECOND", u"Minute_Second"},
                                                                  {"HOUR_MICROSECOND", u"Hour_Microsecond"},
                                                                  {"HOUR_SECOND", u"Hour_Second"},
                                                                  {"HOUR_MINUTE", u"Hour_Minute"},
                                                                  {"DAY_MICROSECOND", u"Day_Microsecond"},
                                                                  {"DAY_SECOND", u"Day_Second"},
                                                                  {"DAY_MINUTE", u"Day_Minute"},
                                                                  {"DAY_HOUR", u"Day_Hour"},
                                                                  {"YEAR_MONTH", u"Year_Month"},
                                                                  {"BOOL", u"Bool"},
                                                                  {"BOOLEAN", u"Boolean"},
                                                                  {"DATE", u"Date"},
                                                                  {"TIME", u"Time"},
                                                                  {"TINYBLOB", u"TinyBLOb"},
                                                                  {"TINYTEXT", u"TinyText"},
                                                                  {"MEDIUMBLOB", u"MediumBLOb"},
                                                                  {"MEDIUMTEXT", u"MediumText"},
                                                                  {"LONGBLOB", u"LongBLOb"},
                                                                  {"LONGTEXT", u"LongText"},
                                                                  {"GEOMETRY", u"Geometry"},
                                                                  {"POINT", u"Point"},
                                                                  {"LINESTRING", u"LineString"},
                                                                  {"POLYGON", u"Polygon"},
                                                                  {"MULTIGEOMETRY", u"MultiGeometry"},
                                                                  {"MULTIPOINT", u"MultiPoint"},
                                                                  {"MULTILINESTRING", u"MultiLineString"},
                                                                  {"MULTIPOLYGON", u"MultiPolygon"},
                                                                  {"BIT", u"Bit"},
                                                                  {"TINYINT", u"TinyInt"},
                                                                  {"SMALLINT", u"SmallInt"},
                                                                  {"MEDIUMINT", u"MediumInt"},
                                                                  {"INT", u"Int"},
                                                                  {"INTEGER", u"Integer"},
                                                                  {"BIGINT", u"BigInt"},
                                                                  {"TIMESTAMP", u"TimeStamp"},
                                                                  {"NCHAR", u"NChar"},
                                                                  {"NVARCHAR", u"NVarChar"},
                                                                  {"VARCHAR", u"VarChar"},
                                                                  {"NATIONAL", u"National"},
                                                                  {"CHAR", u"Char"},
                                                                  {"CHARACTER", u"Character"},
                                                                  {"VARYING", u"Varying"},
                                                                  {"BINARY", u"Binary"},
                                                                  {"VARBINARY", u"VarBinary"},
                                                                  {"BLOB", u"BLOb"},
                                                                  {"TEXT", u"Text"},
                                                                  {"FLOAT", u"Float"},
                                                                  {"DOUBLE", u"Double"},
                                                                  {"PRECISION", u"Precision"},
                                                                  {"DECIMAL", u"Decimal"},
                                                                  {"DEC", u"Dec"},
                                                                  {"NUMERIC", u"Numeric"},
                                                                  {"FIXED", u"Fixed"},
                                                                  {"ENUM", u"Enum"},
                                                                  {"SET", u"Set"}});
    return texts;
}

// The kinds of the type words that stand apart from their neighbours.
struct SpacedWordKinds {
    int National, Varying, Precision;
};

const SpacedWordKinds& SpacedWords() {
    static const SpacedWordKinds kinds = [] {
        const TacTokenVocabulary& v = MySQLScanner::Vocabulary();
        return SpacedWordKinds{v.Find("NATIONAL"), v.Find("VARYING"), v.Find("PRECISION")};
    }();
    return kinds;
}

// The levels of the condition and expression chains, which the grammar marks %passthrough: the builder of each
// takes the record of a lower level in place of its own.
enum class Level { SearchCondition, Predicate };

[[gnu::always_inline]] inline int LevelOf(const TacRecordView& view, Level level) {
    static const std::array<int, 2> levels =
        TacTreeBuilder::ProductionIndices<2>(view, {"SearchCondition", "Predicate"});
    return levels[static_cast<std::size_t>(level)];
}

const TacOperatorLadder<3>& Ladder(const TacRecordView& view) {
    static const TacOperatorLadder<3> ladder(
        view, {BinaryLevel("AdditiveExpression"), BinaryLevel("MultiplicativeExpression"),
               PrefixLevel("UnaryExpression", PrefixLabelsOf<G::UnaryExpression>())});
    return ladder;
}

// The option of empty brackets that may follow a date or user word of a constant.
TacConstructLabel BracketsAfter(int word) {
    switch (word) {
    case G::Constant::CurrentDate: return G::Constant::CurrentDateBrackets;
    case G::Constant::CurrentTime: return G::Constant::CurrentTimeBrackets;
    case G::Constant::CurrentTimeStamp: return G::Constant::CurrentTimeStampBrackets;
    case G::Constant::CurrentUser: return G::Constant::CurrentUserBrackets;
    case G::Constant::LocalTime: return G::Constant::LocalTimeBrackets;
    default: return G::Constant::LocalTimeStampBrackets;
    }
}

// Whether a blank or a comment stands between the token before the '(' of a call and the '('.
template <class Label>
bool BlankBefore(const TacRecordView& view, Label open) {
    const TacToken& bracket = view.Token(open);
    const TacToken& last = view.Scanner().GetToken(view[open].TokenIndex() - 1);
    return last.Pos + static_cast<std::int32_t>(last.Text.size()) != bracket.Pos;
}

// Whether the server reads the name before a '(' as its own function, which a quoted name would not call: one
// of its words, unquoted, but a function word only with the '(' right after it.
bool NamesServerFunction(const TSQLQualifiedName& name, bool blank) {
    if (name.GetCount() != 1) return false;
    const auto* word = NodeAs<TastTokenIdentifier>(*name.GetToken(0));
    if (word == nullptr || word->CaseSensitive) return false;
    return IsKeywordOfList(MySQLServerWords(), word->Text()) &&
           !(blank && IsKeywordOfList(MySQLFunctionWords(), word->Text()));
}

// The calls the server parses itself whose first argument is one of its words: the unit of TIMESTAMPDIFF and
// TIMESTAMPADD (with the SQL_TSI_ forms it reads as the same units) and the kind of GET_FORMAT. There the bare
// word is that keyword, whatever column the query's sources hold; quoted, the server refuses it.
struct KeywordArgument {
    std::u16string_view Function;
    std::span<const std::string_view> Words;
};

constexpr std::string_view kTimestampUnits[] = {"day",
                                                "hour",
                                                "microsecond",
                                                "minute",
                                                "month",
                                                "quarter",
                                                "second",
                                                "sql_tsi_day",
                                                "sql_tsi_hour",
                                                "sql_tsi_minute",
                                                "sql_tsi_month",
                                                "sql_tsi_quarter",
                                                "sql_tsi_second",
                                                "sql_tsi_week",
                                                "sql_tsi_year",
                                                "week",
                                                "year"};
constexpr std::string_view kFormatKinds[] = {"date", "datetime", "time", "timestamp"};
constexpr KeywordArgument kKeywordArguments[] = {
    {u"get_format", kFormatKinds}, {u"timestampadd", kTimestampUnits}, {u"timestampdiff", kTimestampUnits}};

// The first argument of a call of the server's own that takes a keyword there, read as a bare column of one of
// its words, becomes that keyword.
void KeywordFirstArgument(TSQLExpressionFunction& call) {
    auto* arguments = NodeAs<TSQLExpressionsList>(call.Arguments.Get());
    if (arguments == nullptr || arguments->GetCount() == 0) return;
    const auto* column = NodeAs<TSQLExpressionColumn>(arguments->GetItem(0));
    if (column == nullptr || column->Column->GetCount() != 1) return;
    const auto* word = NodeAs<TastTokenIdentifier>(*column->Column->GetToken(0));
    if (word == nullptr || word->CaseSensitive) return;
    const std::u16string_view function = call.Name->GetToken(0)->Text();
    const auto takes = std::ranges::find_if(
        kKeywordArguments, [&](const KeywordArgument& a) { return KeywordSameText(function, a.Function); });
    if (takes == std::end(kKeywordArguments) || !IsKeywordOfList(takes->Words, word->Text())) return;
    TastPtr<TSQLExpressionConstant> keyword = NewNode<TSQLExpressionConstant>(call.Context());
    keyword->AddKeyword(word->Text(), false, 2);
    arguments->Delete(0);
    arguments->Insert(0, std::move(keyword));
}

TastPtr<TSQLExpressionItem> WithBlankBeforeArguments(TastPtr<TSQLExpressionItem> call, bool blank) {
    if (auto* function = NodeAs<TSQLExpressionFunction>(call.get()))
        function->BlankBeforeArguments = blank;
    else if (auto* aggregate = NodeAs<TSQLExpressionAggregate>(call.get()))
        aggregate->BlankBeforeArguments = blank;
    return call;
}

} // namespace

// A join's ON condition is an Expression of its own; the shared join builder reads it as a condition too.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    return MakeExpression(
        view.Production() == LevelOf(view, Level::SearchCondition) ? view.Sub(G::SearchCondition::Value) : view);
}

// OR and ||, AND and && make the same nodes.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeExpression(const TacRecordView& view) const {
    static const TacConditionLadder conditions(view, {"Expression", "ExpressionAnd", "ExpressionNot"},
                                               PrefixLabelsOf<G::ExpressionNot>());
    return conditions.Build(*this, view, [&](const TacRecordView& predicate) { return MakePredicate(predicate); });
}

// Predicate is marked %passthrough: the view may be an operand's record.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakePredicate(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Predicate)) return MakePredicateValue(view);
    return TacSelectTreeBuilder::MakePredicate(view);
}

// An operand alone is a predicate too.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeOwnPredicate(const TacRecordView& form) const {
    return MakePredicateValue(form.Sub(G::Predicate::Single));
}

// [NOT] RLIKE and [NOT] REGEXP: a LIKE by another word, with no escape.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeOwnPredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                                   const TacRecordView& tail) const {
    using P = G::Predicate;
    TastPtr<TSQLExpressionLikeTemplate> match =
        TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionLikeTemplate>(Context(), std::move(operand));
    match->Pattern.Reset(MakePredicateValue(tail.Sub(P::Pattern)));
    match->Negated = tail.Taken(P::NotMatches);
    match->LikeOperator = tail.Branch(P::MatchWord) == P::RLike ? u"RLike" : u"RegExp";
    return match;
}

TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeQuantifiedComparison(const TacRecordView& view,
                                                                       TastPtr<TSQLExpressionItem> operand,
                                                                       TastPtr<TSQLOperator> op) const {
    using Q = G::QuantifiedComparison;
    return QuantifiedComparison(std::move(operand), std::move(op), view.Branch(Q::Quantifier), Q::Some, Q::Any,
                                view.Sub(Q::Query));
}

// The operands of a predicate are additive expressions, the top of the operators' ladder; the ten operators of
// the multiplicative level keep MOD and DIV in the case written, and a sign is never folded into a number: -5 is
// a prefix operation on 5.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakePredicateValue(const TacRecordView& view) const {
    return Ladder(view).Build(*this, view, 0,
                              [&](const TacRecordView& primary) { return MakePrimaryExpression(primary); });
}

TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakePrimaryExpression(const TacRecordView& view) const {
    using P = G::PrimaryExpression;
    const TacRecordView branch = view.Construct(P::Form);
    switch (branch.Decision()) {
    case P::Bracketed: return Brackets(MakeExpression(branch.Sub(P::Inner)));
    case P::Constant: return MakeConstant(branch.Sub(P::Value));
    case P::Column: return ColumnOperand(MakeObjectColumn(branch.Sub(P::Value)));
    case P::Function: return MakeFunctionCall(branch.Sub(P::Value));
    case P::SubQuery: return ScalarSubQuery(branch.Sub(P::Query));
    case P::Extract: return MakeExtractFunction(branch.Sub(P::Value));
    case P::Case: return MakeCaseFunction(branch.Sub(P::Value));
    case P::Cast: return MakeCast(branch.Sub(P::Value), G::CastExpression::Value, G::CastExpression::Type);
    case P::GroupConcat: return MakeGroupConcatFunction(branch.Sub(P::Value));
    case P::Convert: return MakeConvertFunction(branch.Sub(P::Value));
    case P::Interval: return MakeIntervalLiteral(branch.Sub(P::Value));
    case P::AggregateAll: return MakeAggregateWithAll(branch.Sub(P::Value));
    default: return MakeParameter(branch.Token(P::Placeholder));
    }
}

// ?, :name and @name: the first character is the symbol, the rest, when there is one, the name.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeParameter(const TacToken& token) const {
    TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
    const std::u16string_view text = token.Text;
    parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), std::u16string(text.substr(0, 1))));
    if (text.size() > 1) parameter->Name.Reset(NewToken<TastToken>(Context(), std::u16string(text.substr(1))));
    return parameter;
}

// Numbers, system variables and ODBC escapes as written; TRUE, FALSE, the date and user words in their fixed
// spelling, the latter with the brackets after them when written.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeConstant(const TacRecordView& view) const {
    using P = G::Constant;
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    const TacRecordView branch = view.Construct(P::Form);
    const int decision = branch.Decision();
    switch (decision) {
    case P::Integer:
    case P::Real:
    case P::Hex: constant->AddNumber(std::u16string(branch.Text(P::Number)), false, 2); break;
    case P::Null: constant->AddKeyword(u"Null", false, 2); break;
    case P::String: constant->Add(MakeStringLiteral(branch.Sub(P::Literal))); break;
    case P::EscapeLiteral: constant->AddString(std::u16string(branch.Text(P::Escape)), false, 2); break;
    case P::System: constant->AddKeyword(std::u16string(FirstToken(branch.Sub(P::Variable)).Text), false, 2); break;
    case P::True: constant->AddKeyword(u"True", false, 2); break;
    case P::False: constant->AddKeyword(u"False", false, 2); break;
    default:
        constant->AddKeyword(FixedTexts()[branch.Token(P::Word)], false, 2);
        if (branch.Taken(BracketsAfter(decision))) {
            constant->AddSymbol(u"(", false, 2);
            constant->AddSymbol(u")", false, 2);
        }
        break;
    }
    return constant;
}

// Part 0 is the column, 1 the table, 2 the database, which may be left empty (.t.c).
TastPtr<TSQLObjectColumn> MySQLTreeBuilder::MakeObjectColumn(const TacRecordView& view) const {
    using P = G::ObjectColumn;
    TastPtr<TSQLObjectColumn> column = New<TSQLObjectColumn>();
    if (view.Taken(P::Qualified)) {
        const TacRecordView qualifier = view.Construct(P::Qualified);
        if (qualifier.Taken(P::Database)) {
            const TacRecordView part = qualifier.Construct(P::Database).Construct(P::Qualifier);
            InsertQualifier(*column, part.Decision() == P::Named ? part.Sub(P::Part) : TacRecordView());
        }
        column->InsertToken(0, MakeIdentifier(qualifier.Sub(P::Table)));
    }
    column->InsertToken(0, MakeIdentifier(view.Sub(P::Column)));
    return column;
}

// A call written with '*' is an aggregate whatever its name; with arguments the provider's lists decide. The
// server reads a built-in function's name only right before its '(' (MIN(x)); after a blank or a comment it
// reads the name of a stored function (MIN (x)), so the blank is kept. The name of the server's own function
// is never quoted.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeFunctionCall(const TacRecordView& view) const {
    using P = G::FunctionCall;
    const TacRecordView nameForm = view.Construct(P::NameForm);
    TastPtr<TSQLQualifiedName> name = nameForm.Decision() == P::Keyword ? MakeFunctionKeywordName(nameForm.Sub(P::Name))
                                                                        : MakeQualifiedName(nameForm.Sub(P::Name));
    const bool blank = BlankBefore(view, P::Open);
    TastPtr<TSQLExpressionItem> call = Call(std::move(name), view, CallLabelsOf<P>());
    if (auto* function = NodeAs<TSQLExpressionFunction>(call.get());
        function && NamesServerFunction(*function->Name, blank)) {
        function->Name.Reset(BuiltinName(function->Name->GetToken(0)->Text()));
        KeywordFirstArgument(*function);
    }
    return WithBlankBeforeArguments(std::move(call), blank);
}

// ALL leaves an aggregate as it is.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeAggregateWithAll(const TacRecordView& view) const {
    using P = G::AggregateWithAll;
    TastPtr<TSQLQualifiedName> name = New<TSQLQualifiedName>();
    name->InsertToken(0, Identifier(FirstToken(view.Sub(P::Name)), false, u"", u""));
    TastPtr<TSQLExpressionsList> arguments = New<TSQLExpressionsList>();
    arguments->Add(MakeExpression(view.Sub(P::Argument)));
    return WithBlankBeforeArguments(FunctionCall(std::move(name), false, std::move(arguments)),
                                    BlankBefore(view, P::Open));
}

TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeExtractFunction(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> nodes = New<TastNodeWithList>();
    nodes->AddBuiltin(u"Extract", false, 2);
    nodes->AddSymbol(u"(", false, 2);
    nodes->AddNode(MakeExtractField(view.Sub(G::ExtractFunction::Field)), false, 2);
    nodes->AddSpace(2);
    nodes->AddKeyword(u"From", false, 2);
    nodes->AddSpace(2);
    nodes->AddNode(MakeExpression(view.Sub(G::ExtractFunction::Source)), false, 2);
    nodes->AddSymbol(u")", false, 2);
    return NodesExpression(std::move(nodes));
}

TastPtr<TastToken> MySQLTreeBuilder::MakeExtractField(const TacRecordView& view) const {
    return NewToken<TastTokenKeyword>(Context(), FixedTexts()[FirstToken(view)]);
}

// Only a call with ORDER BY or SEPARATOR is read here (a plain one is a function call), and it is kept as the
// tokens it writes back.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeGroupConcatFunction(const TacRecordView& view) const {
    using P = G::GroupConcatFunction;
    const bool distinct = view.Taken(P::Distinct);
    TastPtr<TSQLExpressionItem> first = MakeExpression(view.Sub(P::First));
    const TacRecordView tail = view.Construct(P::Tail);
    if (tail.Decision() == P::Plain) {
        TastPtr<TSQLQualifiedName> name = New<TSQLQualifiedName>();
        name->AddPartText(u"Group_Concat");
        if (const std::optional<TacQualifiedNameParts> spelling = Context().NormalizeAggregateName(NameParts(*name)))
            Respell(*name, *spelling);
        TastPtr<TSQLExpressionAggregate> aggregate = New<TSQLExpressionAggregate>();
        aggregate->Name.Reset(std::move(name));
        aggregate->Quantifier =
            distinct ? TSQLExpressionAggregate::QuantifierDistinct : TSQLExpressionAggregate::QuantifierNone;
        TastPtr<TSQLExpressionsList> arguments = New<TSQLExpressionsList>();
        arguments->Add(std::move(first));
        aggregate->Arguments.Reset(std::move(arguments));
        return aggregate;
    }
    TastPtr<TastNodeWithList> nodes = New<TastNodeWithList>();
    nodes->AddKeyword(u"Group_Concat", false, 2);
    nodes->AddSymbol(u"(", false, 2);
    if (distinct) {
        nodes->AddKeyword(u"Distinct", false, 2);
        nodes->AddSpace(2);
    }
    nodes->AddNode(std::move(first), false, 2);
    for (int round = 1; round <= tail.Rounds(P::More); ++round) {
        nodes->AddSymbol(u",", false, 2);
        nodes->AddSpace(2);
        nodes->AddNode(MakeExpression(tail.Round(P::More, round).Sub(P::Next)), false, 2);
    }
    if (tail.Taken(P::OrderBy)) {
        for (const char16_t* word : {u"Order", u"By"}) {
            nodes->AddSpace(2);
            nodes->AddKeyword(word, false, 2);
        }
        nodes->AddSpace(2);
        nodes->AddNode(MakeOrderByClause(tail.Construct(P::OrderBy).Sub(P::Ordering)), false, 2);
    }
    if (tail.Taken(P::SeparatorClause)) {
        nodes->AddSpace(2);
        nodes->AddKeyword(u"Separator", false, 2);
        nodes->AddSpace(2);
        nodes->AddNode(MakeStringLiteral(tail.Construct(P::SeparatorClause).Sub(P::Separator)), false, 2);
    }
    nodes->AddSymbol(u")", false, 2);
    return NodesExpression(std::move(nodes));
}

TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeConvertFunction(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> nodes = New<TastNodeWithList>();
    nodes->AddKeyword(u"Convert", false, 2);
    nodes->AddSymbol(u"(", false, 2);
    using P = G::ConvertFunction;
    nodes->AddNode(MakeExpression(view.Sub(P::Value)), false, 2);
    if (view.Branch(P::Joiner) == P::Using) {
        nodes->AddSpace(2);
        nodes->AddKeyword(u"Using", false, 2);
    } else {
        nodes->AddSymbol(u",", false, 2);
    }
    nodes->AddSpace(2);
    nodes->AddNode(MakeDataType(view.Sub(P::Type)), false, 2);
    nodes->AddSymbol(u")", false, 2);
    return NodesExpression(std::move(nodes));
}

TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeIntervalLiteral(const TacRecordView& view) const {
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    constant->AddKeyword(u"Interval", false, 2);
    constant->AddSpace(2);
    constant->Add(MakeExpression(view.Sub(G::IntervalLiteral::Value)));
    constant->AddSpace(2);
    constant->AddKeyword(FixedTexts()[FirstToken(view.Construct(G::IntervalLiteral::Unit))], false, 2);
    return constant;
}

// The type's words in their fixed spelling, the numbers as written, the brackets and commas as symbols and
// the strings of ENUM and SET as string nodes. NATIONAL stands apart from what follows it, VARYING and
// PRECISION from what stands before them.
TastPtr<TSQLType> MySQLTreeBuilder::MakeDataType(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(G::DataType::Form);
    if (branch.Decision() == G::DataType::User) return MakeUserType(branch.Sub(G::DataType::Name));
    const SpacedWordKinds& spaced = SpacedWords();
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    ForEachLeaf(branch, [&](const TacRecordItem& leaf) {
        if (!leaf.IsToken()) {
            tokens->AddNode(MakeStringLiteral(leaf.Record()), false, 2);
            return;
        }
        const TacToken& token = leaf.Token();
        switch (token.Kind) {
        case mysqlInteger: tokens->AddNumber(std::u16string(token.Text), false, 2); break;
        case mysqlLParen:
        case mysqlComma:
        case mysqlRParen: tokens->AddSymbol(std::u16string(token.Text), false, 2); break;
        default:
            tokens->AddKeyword(FixedTexts()[token], token.Kind == spaced.Varying || token.Kind == spaced.Precision, 2);
            if (token.Kind == spaced.National) tokens->AddSpace(2);
            break;
        }
    });
    TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
    standard->Tokens.Reset(std::move(tokens));
    return standard;
}

// A type word the grammar does not list (SIGNED, UNSIGNED, a plug-in type) is the server's own: quoted, it would
// name no type.
TastPtr<TSQLType> MySQLTreeBuilder::MakeUserType(const TacRecordView& view) const {
    TastPtr<TSQLTypeUser> user = New<TSQLTypeUser>();
    TastPtr<TSQLQualifiedName> name = MakeQualifiedName(view.Sub(G::UserType::Name));
    const auto* word = name->GetCount() == 1 ? NodeAs<TastTokenIdentifier>(*name->GetToken(0)) : nullptr;
    user->Name.Reset(word != nullptr && !word->CaseSensitive ? BuiltinName(word->Text()) : std::move(name));
    return user;
}

TastPtr<TSQLQualifiedName> MySQLTreeBuilder::MakeFunctionKeywordName(const TacRecordView& view) const {
    return BuiltinName(view.Branch(G::FunctionKeywordName::Word) == G::FunctionKeywordName::Left ? u"Left" : u"Right");
}

TastPtr<TSQLQualifiedName> MySQLTreeBuilder::BuiltinName(const std::u16string& word) const {
    TastPtr<TSQLQualifiedName> name = New<TSQLQualifiedName>();
    name->AddBuiltin(word, false, 2);
    return name;
}

} // namespace velmar
