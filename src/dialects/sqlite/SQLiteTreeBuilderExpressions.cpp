#include "dialects/postgresql/PGSQLTypeWords.h"
#include "dialects/sqlite/SQLiteExpressionInTable.h"
#include "dialects/sqlite/SQLiteScanner.h"
#include "dialects/sqlite/SQLiteTreeBuilder.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionExpressionItem.h"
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
#include "sql/tree/SQLType.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

namespace {

// The standard type words in the spelling the tree stores.
const TacFixedTexts& TypeWords() {
    static const TacFixedTexts texts(SQLiteScanner::Vocabulary(), {PGSQLTypeWords()}, {});
    return texts;
}

// The kinds of the words written apart from the word before them.
struct SpacedWordKinds {
    int Precision, Varying, Without, With, Time, Zone;
};

const SpacedWordKinds& SpacedWords() {
    static const SpacedWordKinds kinds = [] {
        const TacTokenVocabulary& v = SQLiteScanner::Vocabulary();
        return SpacedWordKinds{v.Find("PRECISION"), v.Find("VARYING"), v.Find("WITHOUT"),
                               v.Find("WITH"),      v.Find("TIME"),    v.Find("ZONE")};
    }();
    return kinds;
}

// The levels of the condition and expression chains, which the grammar marks %passthrough: the builder of each
// takes the record of a lower level in place of its own.
enum class Level { Or, And, Not, Predicate, Inequality, Bit, Additive, Concat, Multiplicative, Prefix };

[[gnu::always_inline]] inline int LevelOf(const TacRecordView& view, Level level) {
    static const std::array<int, 10> levels = TacTreeBuilder::ProductionIndices<10>(
        view, {"Expression", "ExpressionAnd", "ExpressionNot", "Predicate", "InequalityExpression", "BitExpression",
               "AdditiveExpression", "ConcatExpression", "MultiplicativeExpression", "ExpressionOperatorPrefix"});
    return levels[static_cast<std::size_t>(level)];
}

} // namespace

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeExpression(const TacRecordView& view) const {
    return Descend([&] {
        if (view.Production() != LevelOf(view, Level::Or)) return MakeExpressionAnd(view);
        return Collect<TSQLExpressionOr>(view, [&](const TacRecordView& term) { return MakeExpressionAnd(term); });
    });
}

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    return MakeExpression(view.Sub(0));
}

TastPtr<TSQLExpressionsList> SQLiteTreeBuilder::MakeExpressionsList(const TacRecordView& view) const {
    return ListOf<TSQLExpressionsList>(view, [&](const TacRecordView& item) { return MakeExpression(item); });
}

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeExpressionAnd(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::And)) return MakeExpressionNot(view);
    return Collect<TSQLExpressionAnd>(view, [&](const TacRecordView& factor) { return MakeExpressionNot(factor); });
}

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeExpressionNot(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Not)) return MakePredicate(view);
    return NotChain(view, [&](const TacRecordView& predicate) { return MakePredicate(predicate); });
}

// Each tail wraps everything before it: a = b IS NULL tests the comparison.
TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakePredicate(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Predicate)) return MakeInequalityExpression(view);
    const TacRecordView first = view.Construct(1);
    TastPtr<TSQLExpressionItem> result = first.Decision() == 1 ? MakeInequalityExpression(first.Sub(0)) : nullptr;
    for (int round = 1; round <= view.Rounds(2); ++round)
        result = MakePredicateTail(std::move(result), view.Round(2, round).Construct(3));
    return result;
}

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakePredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                                 const TacRecordView& tail) const {
    switch (tail.Decision()) {
    case 0:
        return TSQLExpressionOperatorBinary::CreateWithOperands(
            Context(), std::move(operand), MakeComparisonOperator(tail.Sub(0)), MakeInequalityExpression(tail.Sub(1)));
    case 1: {
        TastPtr<TSQLExpressionIsNull> isNull =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsNull>(Context(), std::move(operand));
        isNull->Negated = tail.Taken(4);
        return isNull;
    }
    case 2: {
        TastPtr<TSQLExpressionLikeTemplate> like =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionLikeTemplate>(Context(), std::move(operand));
        like->Negated = tail.Taken(5);
        static constexpr const char16_t* kOperators[] = {u"Like", u"GLOB", u"RegExp", u"Match"};
        like->LikeOperator = kOperators[tail.Branch(6)];
        like->Pattern.Reset(MakeInequalityExpression(tail.Sub(2)));
        if (tail.Taken(7)) like->EscapeValue.Reset(MakeBitExpression(tail.Construct(7).Sub(1)));
        return like;
    }
    case 3: {
        TastPtr<TSQLExpressionBetween> between =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBetween>(Context(), std::move(operand));
        between->Negated = tail.Taken(8);
        between->LowValue.Reset(MakeInequalityExpression(tail.Sub(2)));
        between->HighValue.Reset(MakeInequalityExpression(tail.Sub(4)));
        return between;
    }
    case 4: {
        const TacRecordView set = tail.Construct(10);
        TastPtr<TSQLExpressionIn> in;
        switch (set.Decision()) {
        case 0: {
            TastPtr<TSQLExpressionInSubQuery> query =
                TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionInSubQuery>(Context(),
                                                                                          std::move(operand));
            query->Query.Reset(MakeSubSelectStatement(set.Sub(0)));
            in = std::move(query);
            break;
        }
        case 1: {
            TastPtr<TSQLExpressionInSet> values =
                TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionInSet>(Context(), std::move(operand));
            values->Values.Reset(MakeExpressionsList(set.Sub(0)));
            in = std::move(values);
            break;
        }
        default: {
            TastPtr<TSQLiteExpressionInTable> table =
                TSQLExpressionExpressionItem::CreateWithOperand<TSQLiteExpressionInTable>(Context(),
                                                                                          std::move(operand));
            table->TableObject.Reset(MakeDatabaseObject(set.Sub(0)));
            in = std::move(table);
            break;
        }
        }
        in->Negated = tail.Taken(9);
        return in;
    }
    case 5:
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionNotNull>(Context(), std::move(operand));
    default:
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsNullOp>(Context(), std::move(operand));
    }
}

// The operands nest to the left: a < b < c compares a < b with c.
TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeInequalityExpression(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Inequality)) return MakeBitExpression(view);
    const TacRecordView first = view.Construct(1);
    TastPtr<TSQLExpressionItem> result = first.Decision() == 1 ? MakeBitExpression(first.Sub(0)) : nullptr;
    for (int round = 1; round <= view.Rounds(2); ++round) {
        const TacRecordView next = view.Round(2, round);
        result = TSQLExpressionOperatorBinary::CreateWithOperands(
            Context(), std::move(result), MakeComparisonOperator(next.Sub(0)), MakeBitExpression(next.Sub(1)));
    }
    return result;
}

// '==' and '!=' stay as written.
TastPtr<TSQLOperator> SQLiteTreeBuilder::MakeComparisonOperator(const TacRecordView& view) const {
    return TSQLOperator::CreateWithText(Context(), std::u16string(FirstToken(view).Text));
}

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeBitExpression(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Bit)) return MakeAdditiveExpression(view);
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeAdditiveExpression(operand); });
}

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeAdditiveExpression(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Additive)) return MakeConcatExpression(view);
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeConcatExpression(operand); });
}

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeConcatExpression(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Concat)) return MakeMultiplicativeExpression(view);
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeMultiplicativeExpression(operand); });
}

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeMultiplicativeExpression(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Multiplicative)) return MakeExpressionOperatorPrefix(view);
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeExpressionOperatorPrefix(operand); });
}

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeExpressionOperatorPrefix(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Prefix)) return MakePrimary(view);
    return PrefixChain(view, [&](const TacRecordView& primary) { return MakePrimary(primary); });
}

// Primary is marked %passthrough too: the view may be the record of the production a branch holds alone.
TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakePrimary(const TacRecordView& view) const {
    static const LoneBranches lone = LoneProductionBranches(view, "Primary");
    if (const int passed = lone.Of(view); passed >= 0) return MakePrimaryOperand(passed, view);
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0:
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(Context(),
                                                                                       MakeExpression(branch.Sub(1)));
    case 1:
    case 2:
    case 3:
    case 5:
    case 6: return MakePrimaryOperand(branch.Decision(), branch.Sub(0));
    case 4: {
        TastPtr<TSQLExpressionSelect> select = New<TSQLExpressionSelect>();
        select->Query.Reset(MakeSubSelectStatement(branch.Sub(1)));
        return select;
    }
    case 7: {
        TastPtr<TSQLExpressionExists> exists = New<TSQLExpressionExists>();
        exists->Query.Reset(MakeSubSelectStatement(branch.Sub(2)));
        return exists;
    }
    default: return MakeParameter(branch);
    }
}

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakePrimaryOperand(int branch, const TacRecordView& view) const {
    switch (branch) {
    case 1: return MakeExpressionConstant(view);
    case 2: return ColumnOperand(MakeObjectColumn(view));
    case 3: return MakeExpressionFunction(view);
    case 5: return MakeCaseFunction(view);
    default: return MakeExpressionCast(view);
    }
}

// ?, ?3, :name, :3 and $name.
TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeParameter(const TacRecordView& branch) const {
    TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
    switch (branch.Decision()) {
    case 8: {
        parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), u"?"));
        const TacRecordView number = branch.Construct(2);
        if (number.Decision() == 1)
            parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(number.Text(0))));
        break;
    }
    case 9: {
        parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), u":"));
        const TacRecordView name = branch.Construct(3);
        if (name.Decision() == 0)
            parameter->Name.Reset(MakeIdentifier(name.Sub(0)));
        else
            parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(name.Text(0))));
        break;
    }
    default:
        parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), u"$"));
        parameter->Name.Reset(MakeIdentifier(branch.Sub(1)));
        break;
    }
    return parameter;
}

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeExpressionConstant(const TacRecordView& view) const {
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0:
    case 1:
    case 4: constant->AddNumber(std::u16string(branch.Text(0)), false, 2); break;
    case 2: constant->AddKeyword(u"Null", false, 2); break;
    case 3: constant->Add(MakeTokenString(branch.Sub(0))); break;
    default: constant->AddString(std::u16string(branch.Text(0)), false, 2); break;
    }
    return constant;
}

// Part 0 is the column, 1 the table, 2 the database.
TastPtr<TSQLObjectColumn> SQLiteTreeBuilder::MakeObjectColumn(const TacRecordView& view) const {
    TastPtr<TSQLObjectColumn> column = New<TSQLObjectColumn>();
    if (view.Taken(1)) {
        const TacRecordView qualifier = view.Construct(1);
        if (qualifier.Taken(2)) column->InsertToken(0, MakeIdentifier(qualifier.Construct(2).Sub(0)));
        column->InsertToken(0, MakeIdentifier(qualifier.Sub(1)));
    }
    const TacRecordView last = view.Construct(3);
    static constexpr const char16_t* kRowIds[] = {u"RowId", u"OId", u"_RowId_"};
    if (last.Decision() == 0)
        column->InsertToken(0, MakeIdentifier(last.Sub(0)));
    else
        column->InsertKeyword(0, kRowIds[last.Decision() - 1]);
    return column;
}

// count(*) is an aggregate whatever its name; with arguments the provider's lists decide, and a function
// drops ALL and DISTINCT.
TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeExpressionFunction(const TacRecordView& view) const {
    TastPtr<TSQLQualifiedName> name = MakeQualifiedName(view.Sub(0));
    const TacRecordView arguments = view.Construct(1);
    if (arguments.Decision() == 0) {
        TastPtr<TSQLExpressionAggregate> aggregate = New<TSQLExpressionAggregate>();
        aggregate->Name.Reset(std::move(name));
        return aggregate;
    }
    const bool distinct = arguments.Taken(2) && arguments.Construct(2).Branch(3) == 1;
    return FunctionCall(std::move(name), distinct, MakeArgumentList(arguments.Sub(1)));
}

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeExpressionCast(const TacRecordView& view) const {
    TastPtr<TSQLExpressionCast> cast =
        TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionCast>(Context(), MakeExpression(view.Sub(2)));
    cast->TypeNode.Reset(MakeDataType(view.Sub(4)));
    return cast;
}

TastPtr<TSQLType> SQLiteTreeBuilder::MakeTypeUser(const TacRecordView& view) const {
    TastPtr<TSQLTypeUser> user = New<TSQLTypeUser>();
    user->Name.Reset(MakeQualifiedName(view.Sub(0)));
    return user;
}

TastPtr<TSQLQualifiedName> SQLiteTreeBuilder::MakeQualifiedName(const TacRecordView& view) const {
    return DottedName<TSQLQualifiedName>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

// The type's words in their fixed spelling, the numbers of a length, precision or scale as written and the
// brackets and comma as symbols. The second word of a type stands after a space, but FLOAT of INTERVAL FLOAT
// does not.
TastPtr<TSQLType> SQLiteTreeBuilder::MakeDataType(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0) return MakeTypeUser(branch.Sub(0));
    const SpacedWordKinds& spaced = SpacedWords();
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    int previous = -1;
    ForEachLeaf(branch, [&](const TacRecordItem& leaf) {
        const TacToken& token = leaf.Token();
        const int kind = token.Kind;
        switch (kind) {
        case sqliteInteger: tokens->AddNumber(std::u16string(token.Text)); break;
        case sqliteLParen: tokens->AddSymbol(u"("); break;
        case sqliteComma: tokens->AddSymbol(u","); break;
        case sqliteRParen: tokens->AddSymbol(u")"); break;
        default: {
            const bool zonePart = previous == spaced.With || previous == spaced.Without || kind == spaced.Zone;
            const bool spaceBefore = kind == spaced.Precision || kind == spaced.Varying || kind == spaced.With ||
                                     kind == spaced.Without || (kind == spaced.Time && zonePart) || kind == spaced.Zone;
            tokens->AddKeyword(TypeWords()[token], spaceBefore, 2);
            break;
        }
        }
        previous = kind;
    });
    TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
    standard->Tokens.Reset(std::move(tokens));
    return standard;
}

} // namespace velmar
