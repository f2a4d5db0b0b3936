#include "dialects/sql92/SQL92Scanner.h"
#include "dialects/sql92/SQL92TreeBuilder.h"
#include "sql/SQLContext.h"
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
#include "sql/tree/ExpressionSelect.h"
#include "sql/tree/ExpressionSubQueryOperation.h"
#include "sql/tree/ExpressionTypeCast.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

namespace {

// The words of the grammar that the tree stores in a fixed spelling.
const TacFixedTexts& FixedTexts() {
    static const TacFixedTexts texts(SQL92Scanner::Vocabulary(),
                                     {TacFixedTexts::StandardTypeWords(), TacFixedTexts::DateTimeFieldWords()},
                                     {{"NULL", u"Null"},
                                      {"CURRENT_DATE", u"Current_Date"},
                                      {"CURRENT_TIME", u"Current_Time"},
                                      {"CURRENT_TIMESTAMP", u"Current_TimeStamp"},
                                      {"CURRENT_USER", u"Current_User"},
                                      {"SESSION_USER", u"Session_User"},
                                      {"SYSTEM_USER", u"System_User"}});
    return texts;
}

// Built-in function names; the function CURRENT_TIMESTAMP is spelt apart from the literal.
const TacFixedTexts& BuiltinNames() {
    static const TacFixedTexts texts(SQL92Scanner::Vocabulary(), {{"POSITION", u"Position"},
                                                                  {"CHAR_LENGTH", u"Char_Length"},
                                                                  {"CHARACTER_LENGTH", u"Character_Length"},
                                                                  {"OCTET_LENGTH", u"Octet_Length"},
                                                                  {"BIT_LENGTH", u"Bit_Length"},
                                                                  {"EXTRACT", u"Extract"},
                                                                  {"SUBSTRING", u"SubString"},
                                                                  {"UPPER", u"Upper"},
                                                                  {"LOWER", u"Lower"},
                                                                  {"CONVERT", u"Convert"},
                                                                  {"TRANSLATE", u"Translate"},
                                                                  {"TRIM", u"Trim"},
                                                                  {"CURRENT_DATE", u"Current_Date"},
                                                                  {"CURRENT_TIME", u"Current_Time"},
                                                                  {"CURRENT_TIMESTAMP", u"Current_Timestamp"},
                                                                  {"NULLIF", u"NullIf"},
                                                                  {"COALESCE", u"Coalesce"}});
    return texts;
}

// The levels of the expression chain, which the grammar marks %passthrough: the builder of each takes the
// record of a lower level in place of its own.
enum class Level { Expression, Additive, Multiplicative, Prefix };

[[gnu::always_inline]] inline int LevelOf(const TacRecordView& view, Level level) {
    static const std::array<int, 4> levels = TacTreeBuilder::ProductionIndices<4>(
        view, {"Expression", "AdditiveExpression", "MultiplicativeExpression", "ExpressionOperatorPrefix"});
    return levels[static_cast<std::size_t>(level)];
}

const TacTypeTokens& TypeTokens() {
    static const TacTypeTokens tokens(SQL92Scanner::Vocabulary(), FixedTexts());
    return tokens;
}

} // namespace

TastPtr<TSQLExpressionItem> SQL92TreeBuilder::MakeExpression(const TacRecordView& view) const {
    return Descend([&] {
        return MakeAdditiveExpression(view.Production() == LevelOf(view, Level::Expression) ? view.Sub(0) : view);
    });
}

TastPtr<TSQLExpressionItem> SQL92TreeBuilder::MakePredicateValue(const TacRecordView& view) const {
    return MakeExpression(view);
}

TastPtr<TSQLExpressionItem> SQL92TreeBuilder::MakeAdditiveExpression(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Additive)) return MakeMultiplicativeExpression(view);
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeMultiplicativeExpression(operand); });
}

TastPtr<TSQLExpressionItem> SQL92TreeBuilder::MakeMultiplicativeExpression(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Multiplicative)) return MakeExpressionOperatorPrefix(view);
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeExpressionOperatorPrefix(operand); });
}

TastPtr<TSQLExpressionItem> SQL92TreeBuilder::MakeExpressionOperatorPrefix(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Prefix)) return MakePrimaryExpression(view);
    return PrefixChain(view, [&](const TacRecordView& primary) { return MakePrimaryExpression(primary); });
}

TastPtr<TSQLExpressionItem> SQL92TreeBuilder::MakePrimaryExpression(const TacRecordView& view) const {
    return Primary(view, "PrimaryExpression", &SQL92TreeBuilder::MakeFunctionCall,
                   &SQL92TreeBuilder::MakeExtractExpression, 9);
}

TastPtr<TSQLExpressionItem> SQL92TreeBuilder::MakeExpressionConstant(const TacRecordView& view) const {
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0:
    case 1:
    case 4: constant->AddNumber(std::u16string(branch.Text(0)), false, 2); break;
    case 3: constant->Add(MakeTokenString(branch.Sub(0))); break;
    case 5: constant->AddString(std::u16string(branch.Text(0)), false, 2); break;
    default: constant->AddKeyword(FixedTexts()[branch.Token(0)], false, 2); break;
    }
    return constant;
}

TastPtr<TSQLExpressionItem> SQL92TreeBuilder::MakeFunctionCall(const TacRecordView& view) const {
    const TacRecordView nameBranch = view.Construct(1);
    TastPtr<TSQLQualifiedName> name =
        nameBranch.Decision() == 0 ? MakeBuiltinFunctionName(nameBranch.Sub(0)) : MakeQualifiedName(nameBranch.Sub(0));
    const TacRecordView arguments = view.Construct(2);
    if (arguments.Decision() == 0) return StarAggregate(std::move(name));
    const TacRecordView quantifier = arguments.Construct(3);
    const bool distinct = quantifier.Decision() == 1 && quantifier.Branch(4) == 1;
    return FunctionCall(std::move(name), distinct, MakeArgumentList(arguments.Sub(1)));
}

TastPtr<TSQLQualifiedName> SQL92TreeBuilder::MakeBuiltinFunctionName(const TacRecordView& view) const {
    TastPtr<TSQLQualifiedName> name = New<TSQLQualifiedName>();
    name->AddBuiltin(BuiltinNames()[FirstToken(view)], false, 2);
    return name;
}

TastPtr<TSQLExpressionItem> SQL92TreeBuilder::MakeExtractExpression(const TacRecordView& view) const {
    return MakeExpressionNodesList(view.Sub(0));
}

TastPtr<TSQLExpressionItem> SQL92TreeBuilder::MakeExpressionNodesList(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> nodes = New<TastNodeWithList>();
    nodes->AddBuiltin(BuiltinNames()[view.Token(0)]);
    nodes->AddSymbol(u"(");
    nodes->AddNode(MakeExtractField(view.Sub(2)));
    nodes->AddSpace(2);
    nodes->AddKeyword(u"From");
    nodes->AddSpace(2);
    nodes->AddNode(MakeExpression(view.Sub(4)));
    nodes->AddSymbol(u")");
    TastPtr<TSQLExpressionNodesList> list = New<TSQLExpressionNodesList>();
    list->Body.Reset(std::move(nodes));
    return list;
}

// The field of EXTRACT, a date-time or a time-zone field: one keyword in its fixed spelling.
TastPtr<TastToken> SQL92TreeBuilder::MakeExtractField(const TacRecordView& view) const {
    return NewToken<TastTokenKeyword>(Context(), FixedTexts()[FirstToken(view)]);
}

TastPtr<TSQLType> SQL92TreeBuilder::MakeDataType(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0) return MakeTypeUser(branch.Sub(0));
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    TypeTokens().Add(branch, *tokens);
    TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
    standard->Tokens.Reset(std::move(tokens));
    return standard;
}

} // namespace velmar
