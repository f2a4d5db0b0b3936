/*
 * Builds conditions, expressions, parameters, columns and data types from the parser's records.
 * Control descends by precedence from MakeExpression through MakePredicate,
 * MakeInequalityExpression and MakeBitExpression to MakePrimary, which returns to MakeExpression
 * for a bracketed expression. A level that adds no operator may be replaced by the record of a
 * lower one, so the builders check which production they were given before reading its parts. The
 * lookup tables are function-local statics, built on first use and shared by later calls, which
 * ties them to one grammar and one vocabulary.
 */
#include "dialects/postgresql/PGSQLTypeWords.h"
#include "dialects/sqlite/GrammarNames.h"
#include "dialects/sqlite/SQLiteExpressionInTable.h"
#include "dialects/sqlite/SQLiteScanner.h"
#include "dialects/sqlite/SQLiteTreeBuilder.h"
#include "sql/engine/OperatorLadder.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionLogicalOperation.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionParameter.h"
#include "sql/tree/ExpressionSubQueryOperation.h"
#include "sql/tree/ExpressionTypeCast.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

using G = grammar::sqlite;

namespace {

// The standard type words in the spelling the tree stores.
const TacFixedTexts& TypeWords() {
    // The word list is shared with the PostgreSQL dialect, but is resolved against SQLite's token
    // kinds, so a change to that list reaches this builder too.
    static const TacFixedTexts texts(SQLiteScanner::Vocabulary(), {PGSQLTypeWords()}, {});
    return texts;
}

// The kinds of the words written apart from the word before them.
struct SpacedWordKinds {
    // SpacedWords fills these by position, and as all are ints, a different order would compile
    // and mix up the words.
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

// The levels of the condition chain down to the comparisons, which the grammar marks %passthrough: the builder of
// each takes the record of a lower level in place of its own.
enum class Level { Predicate, Inequality };

[[gnu::always_inline]] inline int LevelOf(const TacRecordView& view, Level level) {
    // The enumerator is the index into this array, so the names must stand in the order of Level.
    static const std::array<int, 2> levels =
        TacTreeBuilder::ProductionIndices<2>(view, {"Predicate", "InequalityExpression"});
    return levels[static_cast<std::size_t>(level)];
}

// The operators below the inequalities.
const TacOperatorLadder<5>& Ladder(const TacRecordView& view) {
    // The order sets the nesting, from the loosest operators at level 0 to the prefix operators
    // just above the primary: in a + b || c the concatenation is the right operand of the plus.
    static const TacOperatorLadder<5> ladder(
        view, {BinaryLevel("BitExpression"), BinaryLevel("AdditiveExpression"), BinaryLevel("ConcatExpression"),
               BinaryLevel("MultiplicativeExpression"),
               PrefixLevel("ExpressionOperatorPrefix", PrefixLabelsOf<G::ExpressionOperatorPrefix>())});
    return ladder;
}

} // namespace

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeExpression(const TacRecordView& view) const {
    // The ladder is static and takes the builder and the callback anew on each Build, so it keeps
    // no pointer to a builder that may be gone.
    static const TacConditionLadder conditions(view, {"Expression", "ExpressionAnd", "ExpressionNot"},
                                               PrefixLabelsOf<G::ExpressionNot>());
    return conditions.Build(*this, view, [&](const TacRecordView& predicate) { return MakePredicate(predicate); });
}

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    return MakeExpression(view.Sub(G::SearchCondition::Condition));
}

// Each tail wraps everything before it: a = b IS NULL tests the comparison.
TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakePredicate(const TacRecordView& view) const {
    using R = G::Predicate;
    // A condition without a tail, such as a lone column, arrives as the record of a lower level.
    // Reading it with the labels of Predicate would pick the wrong parts.
    if (view.Production() != LevelOf(view, Level::Predicate)) return MakeInequalityExpression(view);
    const TacRecordView left = view.Construct(R::Left);
    // The left operand may be missing in an incomplete condition; the first tail then wraps a
    // null.
    TastPtr<TSQLExpressionItem> result =
        left.Decision() == R::Present ? MakeInequalityExpression(left.Sub(R::Operand)) : nullptr;
    // a = b = c takes two rounds: the first returns a = b, the second compares that result with c.
    for (int round = 1; round <= view.Rounds(R::Tails); ++round)
        result = MakePredicateTail(std::move(result), view.Round(R::Tails, round).Construct(R::Tail));
    return result;
}

// Takes ownership of the operand, which may be null, and returns it inside the new node. The
// caller must go on with the returned node.
TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakePredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                                 const TacRecordView& tail) const {
    using R = G::Predicate;
    switch (tail.Decision()) {
    // The right side is read one level down, so a = b < c compares a with b < c, and a further =
    // is left to the next tail.
    case R::Compared:
        return TSQLExpressionOperatorBinary::CreateWithOperands(Context(), std::move(operand),
                                                                MakeComparisonOperator(tail.Sub(R::Operator)),
                                                                MakeInequalityExpression(tail.Sub(R::Right)));
    case R::IsNull: return IsNull(std::move(operand), tail.Taken(R::IsNegated));
    // One node type serves LIKE, GLOB, REGEXP and MATCH; only the operator's text tells them
    // apart.
    case R::Matched: {
        TastPtr<TSQLExpressionLikeTemplate> like =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionLikeTemplate>(Context(), std::move(operand));
        like->Negated = tail.Taken(R::MatchNegated);
        switch (tail.Branch(R::Matcher)) {
        case R::Glob: like->LikeOperator = u"GLOB"; break;
        case R::RegExp: like->LikeOperator = u"RegExp"; break;
        case R::Match: like->LikeOperator = u"Match"; break;
        default: like->LikeOperator = u"Like"; break;
        }
        like->Pattern.Reset(MakeInequalityExpression(tail.Sub(R::Pattern)));
        // The escape value is read below the inequalities, while the pattern above may itself
        // contain a comparison.
        if (tail.Taken(R::EscapeClause))
            like->EscapeValue.Reset(MakeBitExpression(tail.Construct(R::EscapeClause).Sub(R::Escape)));
        return like;
    }
    case R::Between: {
        // Building the lower bound in its own statement makes it come before the upper one; as two
        // arguments of one call, their order would be unspecified.
        TastPtr<TSQLExpressionItem> low = MakeInequalityExpression(tail.Sub(R::Low));
        return Between(std::move(operand), tail.Taken(R::BetweenNegated), std::move(low),
                       MakeInequalityExpression(tail.Sub(R::High)));
    }
    case R::In: {
        const TacRecordView set = tail.Construct(R::Set);
        const bool negated = tail.Taken(R::InNegated);
        switch (set.Decision()) {
        case R::InQuery: return InQuery(std::move(operand), negated, set.Sub(R::Query));
        case R::InList: return InValues(std::move(operand), negated, MakeExpressionsList(set.Sub(R::Values)));
        // The set is a bare table name, as in a IN t, which gets a node of its own because it has
        // neither a query nor a value list.
        default: {
            TastPtr<TSQLiteExpressionInTable> table =
                TSQLExpressionExpressionItem::CreateWithOperand<TSQLiteExpressionInTable>(Context(),
                                                                                          std::move(operand));
            table->TableObject.Reset(MakeDatabaseObject(set.Sub(R::Table)));
            table->Negated = negated;
            return table;
        }
        }
    }
    // The postfix forms NOTNULL and ISNULL get their own nodes, separate from IS NULL above, so
    // the tree keeps the form that was written.
    case R::PostfixNotNull:
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionNotNull>(Context(), std::move(operand));
    default:
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsNullOp>(Context(), std::move(operand));
    }
}

// The operands nest to the left: a < b < c compares a < b with c.
TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeInequalityExpression(const TacRecordView& view) const {
    using R = G::InequalityExpression;
    // Without a comparison the view is already the record of a lower level and is passed on as it
    // is.
    if (view.Production() != LevelOf(view, Level::Inequality)) return MakeBitExpression(view);
    const TacRecordView left = view.Construct(R::Left);
    // As in MakePredicate, a missing left operand stays null.
    TastPtr<TSQLExpressionItem> result =
        left.Decision() == R::Present ? MakeBitExpression(left.Sub(R::Operand)) : nullptr;
    for (int round = 1; round <= view.Rounds(R::Comparisons); ++round) {
        const TacRecordView next = view.Round(R::Comparisons, round);
        result = TSQLExpressionOperatorBinary::CreateWithOperands(Context(), std::move(result),
                                                                  MakeComparisonOperator(next.Sub(R::Operator)),
                                                                  MakeBitExpression(next.Sub(R::Right)));
    }
    return result;
}

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeBitExpression(const TacRecordView& view) const {
    return Ladder(view).Build(*this, view, 0, [&](const TacRecordView& primary) { return MakePrimary(primary); });
}

// Primary is marked %passthrough too: the view may be the record of the production a branch holds alone.
TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakePrimary(const TacRecordView& view) const {
    static const LoneBranches lone = LoneProductionBranches(view, "Primary");
    // A result of 0 or more is the branch whose production this record belongs to, so the view
    // itself is the operand. Otherwise it is a record of Primary, and its form is read below.
    if (const int passed = lone.Of(view); passed >= 0) return MakePrimaryOperand(passed, view);
    using R = G::Primary;
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    case R::Bracketed: return Brackets(MakeExpression(form.Sub(R::Inner)));
    // These branches hold one production alone, so they share the function that also serves the
    // passed-through records.
    case R::Constant:
    case R::Column:
    case R::Function:
    case R::Case:
    case R::Cast: return MakePrimaryOperand(form.Decision(), form.Sub(R::Operand));
    case R::SubQuery: return ScalarSubQuery(form.Sub(R::Query));
    case R::Exists: return Exists(form.Sub(R::Tested));
    // The remaining branches are the parameters, named or with a question mark.
    default: return MakeParameter(form);
    }
}

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakePrimaryOperand(int branch, const TacRecordView& view) const {
    using R = G::Primary;
    switch (branch) {
    case R::Constant: return MakeConstant(view, nullptr);
    case R::Column: return ColumnOperand(MakeObjectColumn(view));
    case R::Function: return MakeExpressionFunction(view);
    case R::Case: return MakeCaseFunction(view);
    // The default stands for Cast: a new single-production branch needs its own case here, or it
    // would be read with the labels of a cast.
    default: return MakeCast(view, G::ExpressionCast::Operand, G::ExpressionCast::Type);
    }
}

// ?, ?3, and the named ones as SQLite reads them, each one token: :name, @name, $name, $a::b(c).
TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeParameter(const TacRecordView& branch) const {
    using R = G::Primary;
    TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
    if (branch.Decision() == R::Named) {
        // The first character becomes the symbol and the rest the name: :id gives ":" and "id",
        // and $a::b(c) gives "$" and "a::b(c)".
        const std::u16string_view text = branch.Text(R::Parameter);
        parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), std::u16string(text.substr(0, 1))));
        parameter->Name.Reset(NewToken<TastToken>(Context(), std::u16string(text.substr(1))));
        return parameter;
    }
    parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), u"?"));
    const TacRecordView index = branch.Construct(R::Index);
    // ?3 stores 3 as a number token in Name; a bare ? leaves Name unset.
    if (index.Taken())
        parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(index.Text(R::Number))));
    return parameter;
}

// Part 0 is the column, 1 the table, 2 the database.
TastPtr<TSQLObjectColumn> SQLiteTreeBuilder::MakeObjectColumn(const TacRecordView& view) const {
    using R = G::ObjectColumn;
    TastPtr<TSQLObjectColumn> column = New<TSQLObjectColumn>();
    // Each part is inserted at position 0 and pushes the earlier ones up, so they must come in
    // written order: main.t.c grows from [main] to [t, main] to [c, t, main].
    if (view.Taken(R::Qualifier)) {
        const TacRecordView qualifier = view.Construct(R::Qualifier);
        if (qualifier.Taken(R::DatabasePart))
            column->InsertToken(0, MakeIdentifier(qualifier.Construct(R::DatabasePart).Sub(R::Database)));
        column->InsertToken(0, MakeIdentifier(qualifier.Sub(R::Table)));
    }
    const TacRecordView name = view.Construct(R::Column);
    // The row id names are keywords here and are stored in a fixed spelling; other names keep
    // their text and quotes as identifiers.
    switch (name.Decision()) {
    case R::RowId: column->InsertKeyword(0, u"RowId"); break;
    case R::OId: column->InsertKeyword(0, u"OId"); break;
    case R::UnderscoreRowId: column->InsertKeyword(0, u"_RowId_"); break;
    default: column->InsertToken(0, MakeIdentifier(name.Sub(R::Name))); break;
    }
    return column;
}

TastPtr<TSQLExpressionItem> SQLiteTreeBuilder::MakeExpressionFunction(const TacRecordView& view) const {
    return Call(MakeQualifiedName(view.Sub(G::ExpressionFunction::Name)), view, CallLabelsOf<G::ExpressionFunction>());
}

// The type's words in their fixed spelling, the numbers of a length, precision or scale as written and the
// brackets and comma as symbols. The second word of a type stands after a space, but FLOAT of INTERVAL FLOAT
// does not.
TastPtr<TSQLType> SQLiteTreeBuilder::MakeDataType(const TacRecordView& view) const {
    using R = G::DataType;
    const TacRecordView form = view.Construct(R::Form);
    // A type outside the standard words is kept as a name, so the spacing and spelling rules below
    // do not apply to it.
    if (form.Decision() == R::UserDefined) return MakeTypeUser(form.Sub(R::User), G::TypeUser::Name);
    const SpacedWordKinds& spaced = SpacedWords();
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    int previous = -1;
    // Walks the tokens in written order: NUMERIC(10,2) gives a keyword, a bracket, a number, a
    // comma, a number and a bracket.
    ForEachLeaf(form, [&](const TacRecordItem& leaf) {
        const TacToken& token = leaf.Token();
        const int kind = token.Kind;
        switch (kind) {
        case sqliteInteger: tokens->AddNumber(std::u16string(token.Text)); break;
        case sqliteLParen: tokens->AddSymbol(u"("); break;
        case sqliteComma: tokens->AddSymbol(u","); break;
        case sqliteRParen: tokens->AddSymbol(u")"); break;
        default: {
            // TIME is spaced only after WITH or WITHOUT. In TIME WITH TIME ZONE the first TIME has
            // no word before it and gets no space, while WITH, the second TIME and ZONE each get
            // one.
            const bool zonePart = previous == spaced.With || previous == spaced.Without || kind == spaced.Zone;
            const bool spaceBefore = kind == spaced.Precision || kind == spaced.Varying || kind == spaced.With ||
                                     kind == spaced.Without || (kind == spaced.Time && zonePart) || kind == spaced.Zone;
            // The text comes from the table and not from the token, so numeric and NUMERIC are
            // stored alike.
            tokens->AddKeyword(TypeWords()[token], spaceBefore, 2);
            break;
        }
        }
        // Set for symbols and numbers as well, so it holds the leaf directly before the current
        // one, not the last word.
        previous = kind;
    });
    TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
    standard->Tokens.Reset(std::move(tokens));
    return standard;
}

} // namespace velmar
