/*
 * Turns conditions, expressions, types, constants and names into tree nodes. An expression enters
 * at MakeExpression, goes down the operator ladder to the postfix steps and from there to a
 * primary, which may call MakeExpression again for a bracket or build a whole sub-query. Types and
 * constants are instead walked leaf by leaf into token lists, where the code decides the spacing
 * before each token. Lookup tables are static, made on first use and shared by later calls, and
 * one of them gives the fixed spelling of words to constructors, types and constants alike.
 */
#include "dialects/informix/InformixNodes.h"
#include "dialects/informix/InformixScanner.h"
#include "dialects/informix/InformixTreeBuilder.h"
#include "sql/engine/OperatorLadder.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionExpressionsList.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionLogicalOperation.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionParameter.h"
#include "sql/tree/ExpressionSubQueryOperation.h"
#include "sql/tree/ExpressionTypeCast.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SubSelectStatement.h"

#include <array>

namespace velmar {

using G = grammar::informix;

namespace {

// The words the grammar fixes, in the spelling the tree stores: the constants' words, the datetime fields and the
// words of types.
const TacFixedTexts& FixedWords() {
    // Built once, on the first call. A new word in a type, a constant or a constructor needs an
    // entry here: the type and constructor builders look their words up without a test, and
    // MakeExpressionConstant would take an unlisted word for a symbol. The spellings To and Units
    // are also compared literally in MakeExpressionConstant, so changing them here alone would
    // lose the space before them.
    static const TacFixedTexts texts(INFORMIXScanner::Vocabulary(), {{"CURRENT", u"Current"},
                                                                     {"CURRENT_ROLE", u"Current_Role"},
                                                                     {"DEFAULT_ROLE", u"Default_Role"},
                                                                     {"DBSERVERNAME", u"DBServerName"},
                                                                     {"SITENAME", u"SiteName"},
                                                                     {"TODAY", u"Today"},
                                                                     {"USER", u"User"},
                                                                     {"NULL", u"Null"},
                                                                     {"UNITS", u"Units"},
                                                                     {"DATETIME", u"DateTime"},
                                                                     {"INTERVAL", u"Interval"},
                                                                     {"TO", u"To"},
                                                                     {"CURVAL", u"CurVal"},
                                                                     {"NEXTVAL", u"NextVal"},
                                                                     {"YEAR", u"Year"},
                                                                     {"MONTH", u"Month"},
                                                                     {"DAY", u"Day"},
                                                                     {"HOUR", u"Hour"},
                                                                     {"MINUTE", u"Minute"},
                                                                     {"SECOND", u"Second"},
                                                                     {"FRACTION", u"Fraction"},
                                                                     {"INT", u"Int"},
                                                                     {"INTEGER", u"Integer"},
                                                                     {"SMALLINT", u"SmallInt"},
                                                                     {"INT8", u"Int8"},
                                                                     {"SMALLFLOAT", u"SmallFloat"},
                                                                     {"REAL", u"Real"},
                                                                     {"TEXT", u"Text"},
                                                                     {"BYTE", u"Byte"},
                                                                     {"DATE", u"Date"},
                                                                     {"BOOLEAN", u"Boolean"},
                                                                     {"BLOB", u"BLOb"},
                                                                     {"CLOB", u"CLOb"},
                                                                     {"COLLECTION", u"Collection"},
                                                                     {"CHAR", u"Char"},
                                                                     {"CHARACTER", u"Character"},
                                                                     {"NCHAR", u"NChar"},
                                                                     {"LVARCHAR", u"LVarChar"},
                                                                     {"SERIAL", u"Serial"},
                                                                     {"SERIAL8", u"Serial8"},
                                                                     {"FLOAT", u"Float"},
                                                                     {"DOUBLE", u"Double"},
                                                                     {"PRECISION", u"Precision"},
                                                                     {"NVARCHAR", u"NVarChar"},
                                                                     {"VARCHAR", u"VarChar"},
                                                                     {"VARYING", u"Varying"},
                                                                     {"DECIMAL", u"Decimal"},
                                                                     {"DEC", u"Dec"},
                                                                     {"NUMERIC", u"Numeric"},
                                                                     {"MONEY", u"Money"},
                                                                     {"ROW", u"Row"},
                                                                     {"SET", u"Set"},
                                                                     {"MULTISET", u"MultiSet"},
                                                                     {"LIST", u"List"},
                                                                     {"ROWID", u"RowId"}});
    return texts;
}

// The postfix level is marked %passthrough: its builder takes a primary's record in place of its own.
int PostfixLevel(const TacRecordView& view) {
    // The index is looked up from the first record seen and then reused, which holds as long as
    // all records come from the same grammar.
    static const int level = TacTreeBuilder::ProductionIndex(view, "PostfixExpression");
    return level;
}

// + - * / and || share one level and nest to the left: 1 + 2 * 3 is (1 + 2) * 3. The postfix steps below the
// signs are a level of their own, the ladder's bottom.
const TacOperatorLadder<3>& Ladder(const TacRecordView& view) {
    // The levels run from the loosest to the tightest. Since signs stand below the binary
    // operators, -a * b is (-a) * b; since postfix steps stand below the signs, -a::INT is
    // -(a::INT).
    static const TacOperatorLadder<3> ladder(
        view, {WrappedLevel("Expression", G::Expression::Value), BinaryLevel("ExpressionOperatorBinary"),
               PrefixLevel("ExpressionOperatorPrefix", PrefixLabelsOf<G::ExpressionOperatorPrefix>())});
    return ladder;
}

// The productions whose records stand among the leaves of a type or a constant.
enum class Part { DatetimeField, TypeStandard, TokenString };

bool IsPart(const TacRecordView& view, Part part) {
    // The names must stay in the order of the enumerators of Part, because the enumerator's value
    // is the index: TypeStandard is 1 and finds the second entry.
    static const std::array<int, 3> parts =
        TacTreeBuilder::ProductionIndices<3>(view, {"DatetimeField", "TypeStandard", "TokenString"});
    return view.Production() == parts[static_cast<std::size_t>(part)];
}

} // namespace

// The shared StandardConditions puts the condition together from this dialect's grammar labels;
// the builder supplies only the predicates, through the callback.
TastPtr<TSQLExpressionItem> InformixTreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    return StandardConditions<G>(view).Build(*this, view,
                                             [&](const TacRecordView& predicate) { return MakePredicate(predicate); });
}

// Starts the ladder at level 0, its loosest, and gives it MakePostfixExpression for the operands
// below its last level. Brackets and constructor items come back to this method, so it always
// begins again at the loosest level, whatever operator stands outside them.
TastPtr<TSQLExpressionItem> InformixTreeBuilder::MakeExpression(const TacRecordView& view) const {
    return Descend([&] {
        return Ladder(view).Build(*this, view, 0,
                                  [&](const TacRecordView& postfix) { return MakePostfixExpression(postfix); });
    });
}

// Builds the primary first and then wraps it once for each step, from left to right, so
// a::INT::CHAR(5) is a cast to Char(5) around a cast to Int.
TastPtr<TSQLExpressionItem> InformixTreeBuilder::MakePostfixExpression(const TacRecordView& view) const {
    using R = G::PostfixExpression;
    // Without any step the record is the primary's own and lacks the Operand and Steps labels, so
    // the production must be tested before either is read.
    if (view.Production() != PostfixLevel(view)) return MakePrimaryExpression(view);
    TastPtr<TSQLExpressionItem> result = MakePrimaryExpression(view.Sub(R::Operand));
    // Rounds are numbered from 1. Each pass gives the operand up and takes back the node that now
    // owns it, or the same column with a longer name.
    for (int round = 1; round <= view.Rounds(R::Steps); ++round)
        result = ApplyPostfixStep(std::move(result), view.Round(R::Steps, round).Construct(R::Step));
    return result;
}

// A name after a column's dot is one more part of the column's name; after any other value it selects a field.
TastPtr<TSQLExpressionItem> InformixTreeBuilder::ApplyPostfixStep(TastPtr<TSQLExpressionItem> operand,
                                                                  const TacRecordView& step) const {
    using R = G::PostfixExpression;
    switch (step.Decision()) {
    case R::CastTo: {
        // The cast takes ownership of the operand, which must not be used after this.
        TastPtr<TSQLExpressionCastOperator> cast =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionCastOperator>(Context(), std::move(operand));
        cast->TypeNode.Reset(MakeDataType(step.Sub(R::Type)));
        return cast;
    }
    case R::Field: {
        // Three forms can follow the dot: a name, ROWID, or the star, which leaves name null and
        // is told by that below.
        const TacRecordView selected = step.Construct(R::Selected);
        TastPtr<TastToken> name;
        if (selected.Decision() == R::FieldName)
            name = MakeIdentifier(selected.Sub(R::Name));
        else if (selected.Decision() == R::FieldRowId)
            name = NewToken<TastTokenKeyword>(Context(), std::u16string(u"RowId"));
        // The cast only looks at the operand through a raw pointer; ownership stays with operand,
        // which can still be returned or moved on.
        auto* column = dynamic_cast<TSQLExpressionColumn*>(operand.get());
        if (name && column != nullptr && column->Column) {
            // Parts are stored last first, as in MakeDatabaseObject. For a.b.c the column starts
            // as a, becomes b, a and then c, b, a, and stays one column node throughout.
            column->Column->InsertToken(0, std::move(name));
            return operand;
        }
        // Reached for a name after a value that is not a column, such as f(x).c, and for a star
        // after any operand, since a star is never made a part of a column's name.
        TastPtr<TSQLExpressionFieldSelection> selection =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionFieldSelection>(Context(),
                                                                                          std::move(operand));
        if (name)
            selection->FieldName.Reset(std::move(name));
        else
            selection->StarApart = true;
        return selection;
    }
    default: {
        // '[' start ',' end ']'
        TastPtr<informix::TinfSQLSubstringOperator> substring =
            TSQLExpressionExpressionItem::CreateWithOperand<informix::TinfSQLSubstringOperator>(Context(),
                                                                                                std::move(operand));
        // Both bounds are kept as the text read and not turned into numbers: [2,5] stores 2 and 5
        // as strings.
        substring->StartText = std::u16string(step.Text(R::Start));
        substring->EndText = std::u16string(step.Text(R::End));
        return substring;
    }
    }
}

TastPtr<TSQLExpressionItem> InformixTreeBuilder::MakePrimaryExpression(const TacRecordView& view) const {
    using R = G::PrimaryExpression;
    // The alternative read decides which builder gets the nested record. The labels passed along,
    // as for the cast, tell shared base methods where this grammar keeps the parts.
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    case R::Cast: return MakeCast(form.Sub(R::Operand), G::ExpressionCast::Operand, G::ExpressionCast::Type);
    case R::Column: {
        const TacRecordView column = form.Construct(R::ColumnForm);
        // A column begins here with a single part, even in t.c; the parts after a dot are added
        // later by ApplyPostfixStep, which relies on finding this column node.
        TastPtr<TSQLObjectColumn> name = New<TSQLObjectColumn>();
        if (column.Decision() == R::ColumnName)
            name->InsertToken(0, MakeIdentifier(column.Sub(R::Name)));
        else
            name->InsertToken(0, NewToken<TastTokenKeyword>(Context(), std::u16string(u"RowId")));
        return ColumnOperand(std::move(name));
    }
    case R::Case: return MakeCaseFunction(form.Sub(R::Operand));
    case R::Constructor: return MakeConctructorExpression(form.Sub(R::Operand));
    case R::Collection: return MakeCollectionSubquery(form.Sub(R::Operand));
    case R::Constant: return MakeExpressionConstant(form.Sub(R::Operand));
    case R::NodesList: return MakeExpressionNodesList(form.Sub(R::Operand));
    case R::Call: return MakeFunctionCall(form.Sub(R::Operand));
    case R::SubQuery: return ScalarSubQuery(form.Sub(R::Query));
    // The brackets are kept as a node around the inner expression, so the grouping written by the
    // user stays visible in the tree.
    case R::Bracketed: return Brackets(MakeExpression(form.Sub(R::Inner)));
    // What is left is a parameter. It gets the whole form, because its mark and its parts are
    // labels of this same rule.
    default: return MakeParameter(form);
    }
}

// ? and : are the parameter's mark; a number after it is kept as written, a name as an identifier.
TastPtr<TSQLExpressionItem> InformixTreeBuilder::MakeParameter(const TacRecordView& form) const {
    using R = G::PrimaryExpression;
    TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
    // The mark is the first token of either form, so it can be stored before the forms are told
    // apart.
    parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), std::u16string(FirstToken(form).Text)));
    if (form.Decision() == R::Question) {
        // A lone ? leaves Name null, while ?3 gets the number 3 as its Name. Code that reads the
        // parameter must allow for the missing name.
        if (form.Taken(R::Numbered))
            parameter->Name.Reset(NewToken<TastTokenNumber>(
                Context(), std::u16string(form.Construct(R::Numbered).Text(R::QuestionNumber))));
        return parameter;
    }
    // After a colon there is either a name or an integer, so Name is set on both paths: :id keeps
    // id and :3 keeps 3.
    const TacRecordView name = form.Construct(R::ColonForm);
    if (name.Decision() == R::ColonName)
        parameter->Name.Reset(NameAsWritten(name.Sub(R::ColonIdentifier)));
    else
        parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(name.Text(R::ColonInteger))));
    return parameter;
}

// The first token names the kind of collection and takes its fixed spelling. Only the nested
// records are visited after it, so brackets and commas are dropped: SET{1, 2} gives Set with the
// two items 1 and 2, and without items the list stays empty.
TastPtr<TSQLExpressionItem> InformixTreeBuilder::MakeConctructorExpression(const TacRecordView& view) const {
    TastPtr<informix::TinfSQLConctructorExpression> constructor = New<informix::TinfSQLConctructorExpression>();
    constructor->ConstructorName = FixedWords()[FirstToken(view)];
    ForEachProduction(view, [&](const TacRecordView& item) { constructor->Add(MakeExpression(item)); });
    return constructor;
}

// The word is written as a constant, since this form has just one, and the query is built by the
// same method as any other sub-query.
TastPtr<TSQLExpressionItem> InformixTreeBuilder::MakeCollectionSubquery(const TacRecordView& view) const {
    using R = G::CollectionSubquery;
    TastPtr<informix::TinfSQLCollectionSubquery> collection = New<informix::TinfSQLCollectionSubquery>();
    collection->CollectionName = u"MultiSet";
    collection->Query.Reset(MakeSubSelectStatement(view.Sub(R::Query)));
    return collection;
}

// name # type, kept as read.
TastPtr<TSQLExpressionItem> InformixTreeBuilder::MakeExpressionNodesList(const TacRecordView& view) const {
    using R = G::ExpressionNodesList;
    // The parts go in by the order of reading, with a space before # and before the type, so a#INT
    // becomes a # Int.
    TastPtr<TastNodeWithList> body = New<TastNodeWithList>();
    body->AddNode(MakeIdentifier(view.Sub(R::Name)));
    body->AddSymbol(u"#", true, 2);
    body->AddNode(MakeDataType(view.Sub(R::Type)), true, 2);
    return NodesExpression(std::move(body));
}

// Only the name is built here; the arguments and the rest are read by the shared Call, which finds
// them through the labels of this grammar's rule.
TastPtr<TSQLExpressionItem> InformixTreeBuilder::MakeFunctionCall(const TacRecordView& view) const {
    return Call(MakeQualifiedName(view.Sub(G::FunctionCall::Name)), view, CallLabelsOf<G::FunctionCall>());
}

// A user-defined type is told apart first and goes to the shared builder. A built-in type becomes
// a flat token list, into which AddTypeTokens may put further types by calling back here, so types
// nest as deep as they were written.
TastPtr<TSQLType> InformixTreeBuilder::MakeDataType(const TacRecordView& view) const {
    using R = G::TypeStandard;
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::User) return MakeTypeUser(form.Sub(R::Name), G::TypeUser::Name);
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    AddTypeTokens(form, *tokens);
    TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
    standard->Tokens.Reset(std::move(tokens));
    return standard;
}

// Every word but the first, the datetime fields and the numbers of a datetime qualifier stand a space apart from
// what is before them; in a ROW type each field's type follows its name after a space, and each name but the first
// follows the comma after a space.
void InformixTreeBuilder::AddTypeTokens(const TacRecordView& view, TastNodeWithList& tokens) const {
    using R = G::TypeStandard;
    // In DECIMAL(10,2) the first word, the brackets, the comma and the numbers all go without a
    // space, giving Decimal(10,2). ROW(a INT, b CHAR(5)) gives Row(a Int, b Char(5)).
    const TacRecordView kind = view.Construct(R::Kind);
    const bool qualified = kind.Decision() == R::Qualified;
    bool afterComma = false;
    ForEachLeaf(kind, [&](const TacRecordItem& leaf) {
        if (!leaf.IsToken()) {
            const TacRecordView part = leaf.Record();
            if (IsPart(part, Part::DatetimeField))
                tokens.AddNode(MakeDatetimeField(part), true, 2);
            else if (IsPart(part, Part::TypeStandard))
                tokens.AddNode(MakeDataType(part), kind.Decision() == R::Row, 2);
            else
                tokens.AddNode(MakeIdentifier(part), afterComma, 2);
            // A record ends the effect of a comma, so the flag is true only for the leaf directly
            // after one.
            afterComma = false;
            return;
        }
        const TacToken& token = leaf.Token();
        afterComma = token.Kind == ifxComma;
        // Numbers and punctuation must be sorted out first, because whatever remains is looked up
        // in FixedWords.
        if (token.Kind == ifxInteger)
            tokens.AddNumber(std::u16string(token.Text), qualified, 2);
        else if (token.Kind == ifxLParen || token.Kind == ifxComma || token.Kind == ifxRParen)
            tokens.AddSymbol(std::u16string(token.Text), false, 2);
        else
            tokens.AddKeyword(FixedWords()[token], tokens.GetCount() > 0, 2);
    });
}

// Serves both the types and the constants, so a field such as YEAR is spelt alike in either.
TastPtr<TastTokenKeyword> InformixTreeBuilder::MakeDatetimeField(const TacRecordView& view) const {
    return NewToken<TastTokenKeyword>(Context(), FixedWords()[FirstToken(view)]);
}

// The constant's words in their fixed spelling, its numbers, strings and names as read. TO, UNITS and the fields
// stand a space apart from what is before them; a number that follows another number in a DATETIME or INTERVAL
// value (the hour after the day) keeps the space it needs, of the kind that never breaks a line.
TastPtr<TSQLExpressionItem> InformixTreeBuilder::MakeExpressionConstant(const TacRecordView& view) const {
    // Walks the leaves in source order. With the day and hour values 5 and 12 as neighbouring
    // numbers, INTERVAL(5 12) DAY TO HOUR gives Interval(5 12) Day To Hour.
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    bool afterNumber = false;
    ForEachLeaf(view, [&](const TacRecordItem& leaf) {
        bool number = false;
        if (!leaf.IsToken()) {
            const TacRecordView part = leaf.Record();
            if (IsPart(part, Part::DatetimeField))
                constant->AddToken(MakeDatetimeField(part), true, 2);
            else if (IsPart(part, Part::TokenString))
                constant->AddToken(MakeTokenString(part));
            else
                constant->AddToken(MakeIdentifier(part));
        } else {
            const TacToken& token = leaf.Token();
            if (token.Kind == ifxInteger || token.Kind == ifxReal) {
                // The space is needed only between two neighbouring numbers, where 5 12 would
                // otherwise run together as 512. A symbol between them, as in 2024-01-15, ends the
                // run and no space is added.
                constant->AddNumber(std::u16string(token.Text), afterNumber, afterNumber ? 0 : 2);
                number = true;
            } else if (FixedWords().Has(token)) {
                const std::u16string& word = FixedWords()[token];
                // The other words, such as NextVal, take no space of their own.
                constant->AddKeyword(word, word == u"To" || word == u"Units", 2);
            } else {
                constant->AddSymbol(std::u16string(token.Text), false, 2);
            }
        }
        // Set at the end of each leaf, records included, so a field, string, name or symbol clears
        // the flag and only a directly preceding number keeps it.
        afterNumber = number;
    });
    return constant;
}

// Three spellings of a name end in one identifier node. A quoted name has its own helper; a
// non-reserved word lies one record deeper, so its first token is taken, while a plain name is a
// token of the form itself.
TastPtr<TastTokenIdentifier> InformixTreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    using R = G::Identifier;
    const TacRecordView form = view.Construct(R::Form);
    switch (form.Decision()) {
    case R::Quoted: return DoubleQuotedIdentifier(form.Token(R::Name));
    case R::NonReserved: return Identifier(FirstToken(form.Sub(R::Name)), false, u"", u"");
    default: return Identifier(form.Token(R::Name), false, u"", u"");
    }
}

// Used for string constants and, from MakeAliasName, for aliases written as strings, so both yield
// the same kind of token.
TastPtr<TastTokenString> InformixTreeBuilder::MakeTokenString(const TacRecordView& view) const {
    return TokenWithText<TastTokenString>(view, G::TokenString::Text);
}

} // namespace velmar
