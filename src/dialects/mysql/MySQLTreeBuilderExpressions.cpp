#include "dialects/mysql/MySQLScanner.h"
#include "dialects/mysql/MySQLTreeBuilder.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionExpressionsList.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionLogicalOperation.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionParameter.h"
#include "sql/tree/ExpressionSelect.h"
#include "sql/tree/ExpressionSubQueryOperation.h"
#include "sql/tree/ExpressionTypeCast.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"

#include <array>

namespace velmar {

namespace {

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
enum class Level { SearchCondition, Or, And, Not, Predicate, Additive, Multiplicative, Unary };

[[gnu::always_inline]] inline int LevelOf(const TacRecordView& view, Level level) {
    static const std::array<int, 8> levels = TacTreeBuilder::ProductionIndices<8>(
        view, {"SearchCondition", "Expression", "ExpressionAnd", "ExpressionNot", "Predicate", "AdditiveExpression",
               "MultiplicativeExpression", "UnaryExpression"});
    return levels[static_cast<std::size_t>(level)];
}

} // namespace

// A join's ON condition is an Expression of its own; the shared join builder reads it as a condition too.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    return MakeExpression(view.Production() == LevelOf(view, Level::SearchCondition) ? view.Sub(0) : view);
}

// OR and ||, AND and && make the same nodes.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeExpression(const TacRecordView& view) const {
    return Descend([&] {
        if (view.Production() != LevelOf(view, Level::Or)) return MakeExpressionAnd(view);
        return Collect<TSQLExpressionOr>(view, [&](const TacRecordView& term) { return MakeExpressionAnd(term); });
    });
}

TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeExpressionAnd(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::And)) return MakeExpressionNot(view);
    return Collect<TSQLExpressionAnd>(view, [&](const TacRecordView& factor) { return MakeExpressionNot(factor); });
}

TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeExpressionNot(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Not)) return MakePredicate(view);
    return NotChain(view, [&](const TacRecordView& predicate) { return MakePredicate(predicate); });
}

// One test per predicate; its left operand is null in a criteria cell that omits it.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakePredicate(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Predicate)) return MakeAdditiveExpression(view);
    const TacRecordView form = view.Construct(1);
    if (form.Decision() == 0) return MakeAdditiveExpression(form.Sub(0));
    if (form.Decision() == 2) {
        TastPtr<TSQLExpressionExists> exists = New<TSQLExpressionExists>();
        exists->Query.Reset(MakeSubSelectStatement(form.Sub(2)));
        return exists;
    }
    const TacRecordView left = form.Construct(2);
    TastPtr<TSQLExpressionItem> operand = left.Decision() == 1 ? MakeAdditiveExpression(left.Sub(0)) : nullptr;
    const TacRecordView tail = form.Construct(3);
    switch (tail.Decision()) {
    case 0: {
        TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
        constant->AddKeyword(tail.Branch(4) == 0 ? u"True" : u"False", false, 2);
        return TSQLExpressionOperatorBinary::CreateWithOperands(
            Context(), std::move(operand), TSQLOperator::CreateWithText(Context(), u"="), std::move(constant));
    }
    case 1: {
        TastPtr<TSQLOperator> op = MakeComparisonOperator(tail.Sub(0));
        const TacRecordView right = tail.Construct(5);
        if (right.Decision() == 1) return MakeQuantifiedComparison(right.Sub(0), std::move(operand), std::move(op));
        return TSQLExpressionOperatorBinary::CreateWithOperands(Context(), std::move(operand), std::move(op),
                                                                MakeAdditiveExpression(right.Sub(0)));
    }
    case 2: {
        TastPtr<TSQLExpressionIsNull> isNull =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsNull>(Context(), std::move(operand));
        isNull->Negated = tail.Taken(6);
        return isNull;
    }
    case 3:
    case 4: {
        TastPtr<TSQLExpressionLikeTemplate> like =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionLikeTemplate>(Context(), std::move(operand));
        like->Pattern.Reset(MakeAdditiveExpression(tail.Sub(2)));
        if (tail.Decision() == 3) {
            like->Negated = tail.Taken(7);
            like->LikeOperator = u"Like";
            if (tail.Taken(8)) like->EscapeValue.Reset(MakeAdditiveExpression(tail.Construct(8).Sub(1)));
        } else {
            like->Negated = tail.Taken(9);
            like->LikeOperator = tail.Branch(10) == 0 ? u"RLike" : u"RegExp";
        }
        return like;
    }
    case 5: {
        TastPtr<TSQLExpressionBetween> between =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBetween>(Context(), std::move(operand));
        between->Negated = tail.Taken(11);
        between->LowValue.Reset(MakeAdditiveExpression(tail.Sub(2)));
        between->HighValue.Reset(MakeAdditiveExpression(tail.Sub(4)));
        return between;
    }
    default: {
        const TacRecordView set = tail.Construct(13);
        TastPtr<TSQLExpressionIn> in;
        if (set.Decision() == 0) {
            TastPtr<TSQLExpressionInSubQuery> query =
                TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionInSubQuery>(Context(),
                                                                                          std::move(operand));
            query->Query.Reset(MakeSubSelectStatement(set.Sub(0)));
            in = std::move(query);
        } else {
            TastPtr<TSQLExpressionInSet> values =
                TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionInSet>(Context(), std::move(operand));
            values->Values.Reset(MakeInValueList(set.Sub(0)));
            in = std::move(values);
        }
        in->Negated = tail.Taken(12);
        return in;
    }
    }
}

// '!>', '!<' and '<=>' stay as written.
TastPtr<TSQLOperator> MySQLTreeBuilder::MakeComparisonOperator(const TacRecordView& view) const {
    return TSQLOperator::CreateWithText(Context(), std::u16string(FirstToken(view).Text));
}

TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeQuantifiedComparison(const TacRecordView& view,
                                                                       TastPtr<TSQLExpressionItem> left,
                                                                       TastPtr<TSQLOperator> op) const {
    TastPtr<TSQLExpressionCompWithSubQuery> comparison =
        TSQLExpressionOperator::CreateWithOperandAndOperator<TSQLExpressionCompWithSubQuery>(Context(), std::move(left),
                                                                                             std::move(op));
    comparison->Quantifier = static_cast<std::uint8_t>(view.Branch(1));
    comparison->Query.Reset(MakeSubSelectStatement(view.Sub(2)));
    return comparison;
}

TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeAdditiveExpression(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Additive)) return MakeMultiplicativeExpression(view);
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeMultiplicativeExpression(operand); });
}

// The ten operators share one level; MOD and DIV keep the case written.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeMultiplicativeExpression(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Multiplicative)) return MakeUnaryExpression(view);
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeUnaryExpression(operand); });
}

// A sign is never folded into a number: -5 is a prefix operation on 5.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeUnaryExpression(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Unary)) return MakePrimaryExpression(view);
    return PrefixChain(view, [&](const TacRecordView& primary) { return MakePrimaryExpression(primary); });
}

TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakePrimaryExpression(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0:
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(Context(),
                                                                                       MakeExpression(branch.Sub(1)));
    case 1: return MakeConstant(branch.Sub(0));
    case 2: return ColumnOperand(MakeObjectColumn(branch.Sub(0)));
    case 3: return MakeFunctionCall(branch.Sub(0));
    case 4: {
        TastPtr<TSQLExpressionSelect> select = New<TSQLExpressionSelect>();
        select->Query.Reset(MakeSubSelectStatement(branch.Sub(1)));
        return select;
    }
    case 5: return MakeExtractFunction(branch.Sub(0));
    case 6: return MakeCaseFunction(branch.Sub(0));
    case 7: return MakeCastExpression(branch.Sub(0));
    case 8: return MakeGroupConcatFunction(branch.Sub(0));
    case 9: return MakeConvertFunction(branch.Sub(0));
    case 10: return MakeIntervalLiteral(branch.Sub(0));
    default: return MakeParameter(branch.Token(0));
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
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    const TacRecordView branch = view.Construct(1);
    const int decision = branch.Decision();
    switch (decision) {
    case 0:
    case 1:
    case 4: constant->AddNumber(std::u16string(branch.Text(0)), false, 2); break;
    case 2: constant->AddKeyword(u"Null", false, 2); break;
    case 3: constant->Add(MakeStringLiteral(branch.Sub(0))); break;
    case 5: constant->AddString(std::u16string(branch.Text(0)), false, 2); break;
    case 6: constant->AddKeyword(std::u16string(FirstToken(branch.Sub(0)).Text), false, 2); break;
    case 13: constant->AddKeyword(u"True", false, 2); break;
    case 14: constant->AddKeyword(u"False", false, 2); break;
    default:
        constant->AddKeyword(FixedTexts()[branch.Token(0)], false, 2);
        if (branch.Taken(decision - 5)) {
            constant->AddSymbol(u"(", false, 2);
            constant->AddSymbol(u")", false, 2);
        }
        break;
    }
    return constant;
}

// Part 0 is the column, 1 the table, 2 the database, which may be left empty (.t.c).
TastPtr<TSQLObjectColumn> MySQLTreeBuilder::MakeObjectColumn(const TacRecordView& view) const {
    TastPtr<TSQLObjectColumn> column = New<TSQLObjectColumn>();
    if (view.Taken(1)) {
        const TacRecordView qualifier = view.Construct(1);
        if (qualifier.Taken(2)) InsertQualifier(*column, qualifier.Construct(2).Construct(3));
        column->InsertToken(0, MakeIdentifier(qualifier.Sub(1)));
    }
    column->InsertToken(0, MakeIdentifier(view.Sub(1)));
    return column;
}

// A call written with '*' is an aggregate whatever its name; with arguments the provider's lists decide.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeFunctionCall(const TacRecordView& view) const {
    const TacRecordView nameForm = view.Construct(1);
    TastPtr<TSQLQualifiedName> name =
        nameForm.Decision() == 0 ? MakeFunctionKeywordName(nameForm.Sub(0)) : MakeQualifiedName(nameForm.Sub(0));
    const TacRecordView arguments = view.Construct(2);
    if (arguments.Decision() == 0) return StarAggregate(std::move(name));
    const bool distinct = arguments.Taken(3) && arguments.Construct(3).Branch(4) == 1;
    return FunctionCall(std::move(name), distinct, MakeArgumentList(arguments.Sub(1)));
}

TastPtr<TSQLExpressionsList> MySQLTreeBuilder::MakeInValueList(const TacRecordView& view) const {
    return ListOf<TSQLExpressionsList>(view, [&](const TacRecordView& item) { return MakeExpression(item); });
}

TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeExtractFunction(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> nodes = New<TastNodeWithList>();
    nodes->AddBuiltin(u"Extract", false, 2);
    nodes->AddSymbol(u"(", false, 2);
    nodes->AddNode(MakeExtractField(view.Sub(2)), false, 2);
    nodes->AddSpace(2);
    nodes->AddKeyword(u"From", false, 2);
    nodes->AddSpace(2);
    nodes->AddNode(MakeExpression(view.Sub(4)), false, 2);
    nodes->AddSymbol(u")", false, 2);
    TastPtr<TSQLExpressionNodesList> list = New<TSQLExpressionNodesList>();
    list->Body.Reset(std::move(nodes));
    return list;
}

TastPtr<TastToken> MySQLTreeBuilder::MakeExtractField(const TacRecordView& view) const {
    return NewToken<TastTokenKeyword>(Context(), FixedTexts()[FirstToken(view)]);
}

TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeCastExpression(const TacRecordView& view) const {
    TastPtr<TSQLExpressionCast> cast =
        TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionCast>(Context(), MakeExpression(view.Sub(2)));
    cast->TypeNode.Reset(MakeDataType(view.Sub(4)));
    return cast;
}

// Only a call with ORDER BY or SEPARATOR is read here (a plain one is a function call), and it is kept as the
// tokens it writes back.
TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeGroupConcatFunction(const TacRecordView& view) const {
    const bool distinct = view.Taken(1);
    TastPtr<TSQLExpressionItem> first = MakeExpression(view.Sub(3));
    const TacRecordView tail = view.Construct(2);
    if (tail.Decision() == 0) {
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
    for (int round = 1; round <= tail.Rounds(3); ++round) {
        nodes->AddSymbol(u",", false, 2);
        nodes->AddSpace(2);
        nodes->AddNode(MakeExpression(tail.Round(3, round).Sub(1)), false, 2);
    }
    if (tail.Taken(4)) {
        for (const char16_t* word : {u"Order", u"By"}) {
            nodes->AddSpace(2);
            nodes->AddKeyword(word, false, 2);
        }
        nodes->AddSpace(2);
        nodes->AddNode(MakeOrderByClause(tail.Construct(4).Sub(0)), false, 2);
    }
    if (tail.Taken(5)) {
        nodes->AddSpace(2);
        nodes->AddKeyword(u"Separator", false, 2);
        nodes->AddSpace(2);
        nodes->AddNode(MakeStringLiteral(tail.Construct(5).Sub(1)), false, 2);
    }
    nodes->AddSymbol(u")", false, 2);
    TastPtr<TSQLExpressionNodesList> list = New<TSQLExpressionNodesList>();
    list->Body.Reset(std::move(nodes));
    return list;
}

TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeConvertFunction(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> nodes = New<TastNodeWithList>();
    nodes->AddKeyword(u"Convert", false, 2);
    nodes->AddSymbol(u"(", false, 2);
    nodes->AddNode(MakeExpression(view.Sub(2)), false, 2);
    if (view.Branch(1) == 0) {
        nodes->AddSpace(2);
        nodes->AddKeyword(u"Using", false, 2);
    } else {
        nodes->AddSymbol(u",", false, 2);
    }
    nodes->AddSpace(2);
    nodes->AddNode(MakeDataType(view.Sub(4)), false, 2);
    nodes->AddSymbol(u")", false, 2);
    TastPtr<TSQLExpressionNodesList> list = New<TSQLExpressionNodesList>();
    list->Body.Reset(std::move(nodes));
    return list;
}

TastPtr<TSQLExpressionItem> MySQLTreeBuilder::MakeIntervalLiteral(const TacRecordView& view) const {
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    constant->AddKeyword(u"Interval", false, 2);
    constant->AddSpace(2);
    constant->Add(MakeExpression(view.Sub(1)));
    constant->AddSpace(2);
    constant->AddKeyword(FixedTexts()[FirstToken(view.Construct(1))], false, 2);
    return constant;
}

// The type's words in their fixed spelling, the numbers as written, the brackets and commas as symbols and
// the strings of ENUM and SET as string nodes. NATIONAL stands apart from what follows it, VARYING and
// PRECISION from what stands before them.
TastPtr<TSQLType> MySQLTreeBuilder::MakeDataType(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0) return MakeUserType(branch.Sub(0));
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

TastPtr<TSQLType> MySQLTreeBuilder::MakeUserType(const TacRecordView& view) const {
    TastPtr<TSQLTypeUser> user = New<TSQLTypeUser>();
    user->Name.Reset(MakeQualifiedName(view.Sub(0)));
    return user;
}

TastPtr<TSQLQualifiedName> MySQLTreeBuilder::MakeQualifiedName(const TacRecordView& view) const {
    return DottedName<TSQLQualifiedName>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLQualifiedName> MySQLTreeBuilder::MakeFunctionKeywordName(const TacRecordView& view) const {
    TastPtr<TSQLQualifiedName> name = New<TSQLQualifiedName>();
    name->AddBuiltin(view.Branch(1) == 0 ? u"Left" : u"Right", false, 2);
    return name;
}

} // namespace velmar
