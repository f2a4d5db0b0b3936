#include "dialects/sql2003/SQL2003FixedTexts.h"
#include "dialects/sql2003/SQL2003TreeBuilder.h"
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

// The levels of the condition and expression chains that the grammar marks %passthrough and these builders
// read (ExpressionAnd and ExpressionNot are read by the generic ones): the builder of each takes the record of
// a lower level in place of its own.
enum class Level { Or, Value, Term, Prefix };

[[gnu::always_inline]] inline int LevelOf(const TacRecordView& view, Level level) {
    static const std::array<int, 4> levels = TacTreeBuilder::ProductionIndices<4>(
        view, {"Expression", "ValueExpression", "Term", "ExpressionOperatorPrefix"});
    return levels[static_cast<std::size_t>(level)];
}

} // namespace

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpression(const TacRecordView& view) const {
    return Descend([&] {
        if (view.Production() != LevelOf(view, Level::Or)) return MakeExpressionAnd(view);
        return Collect<TSQLExpressionOr>(view, [&](const TacRecordView& term) { return MakeExpressionAnd(term); });
    });
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakePredicate(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0: return MakeValueExpression(branch.Sub(0));
    case 1: {
        const TacRecordView operand = branch.Construct(2);
        return MakePredicateTail(operand.Empty() ? nullptr : MakeValueExpression(operand.Sub(0)), branch.Construct(3));
    }
    case 2: {
        TastPtr<TSQLExpressionExists> exists = New<TSQLExpressionExists>();
        exists->Query.Reset(MakeSubSelectStatement(branch.Sub(2)));
        return exists;
    }
    default: return MakeOverlaps(branch.Sub(0));
    }
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeValueExpression(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Value)) return MakeTerm(view);
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeTerm(operand); });
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakePredicateValue(const TacRecordView& view) const {
    return MakeValueExpression(view);
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeTerm(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Term)) return MakeExpressionOperatorPrefix(view);
    return BinaryChain(view, [&](const TacRecordView& operand) { return MakeExpressionOperatorPrefix(operand); });
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpressionOperatorPrefix(const TacRecordView& view) const {
    if (view.Production() != LevelOf(view, Level::Prefix)) return MakePrimary(view);
    return PrefixChain(view, [&](const TacRecordView& primary) { return MakePrimary(primary); });
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakePrimary(const TacRecordView& view) const {
    return Primary(view, "Primary", &SQL2003TreeBuilder::MakeExpressionFunction, &SQL2003TreeBuilder::MakeValueFunction,
                   9);
}

// The alternatives by number: 0 and 1 numbers, 2 NULL, 3 a string, 4 to 6 a typed string, 7 an interval,
// 8 to 10 the truth values, 11 on the value keywords (built-in names), 14 with a type name after it.
TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpressionConstant(const TacRecordView& view) const {
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    const TacRecordView branch = view.Construct(1);
    const int alternative = branch.Decision();
    switch (alternative) {
    case 0:
    case 1: constant->AddNumber(std::u16string(branch.Text(0))); break;
    case 3: constant->Add(MakeTokenString(branch.Sub(0))); break;
    case 4:
    case 5:
    case 6:
        constant->AddKeyword(SQL2003FixedTexts()[branch.Token(0)]);
        constant->AddSpace(2);
        constant->Add(MakeTokenString(branch.Sub(1)));
        break;
    case 7: MakeIntervalLiteral(branch.Sub(0), *constant); break;
    case 2:
    case 8:
    case 9:
    case 10: constant->AddKeyword(SQL2003FixedTexts()[branch.Token(0)]); break;
    default:
        constant->AddBuiltin(SQL2003FixedTexts()[branch.Token(0)]);
        if (alternative == 14) {
            constant->AddSpace(2);
            constant->Add(MakeQualifiedName(branch.Sub(1)));
        }
        break;
    }
    return constant;
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpressionFunction(const TacRecordView& view) const {
    const TacRecordView nameBranch = view.Construct(1);
    TastPtr<TSQLQualifiedName> name =
        nameBranch.Decision() == 0 ? MakeBuiltinFunctionName(nameBranch.Sub(0)) : MakeQualifiedName(nameBranch.Sub(0));
    const TacRecordView arguments = view.Construct(2);
    if (arguments.Decision() == 0) return StarAggregate(std::move(name));
    const TacRecordView quantifier = arguments.Construct(3);
    const bool distinct = quantifier.Decision() == 1 && quantifier.Branch(4) == 1;
    return FunctionCall(std::move(name), distinct, MakeArgumentList(arguments.Sub(1)));
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeValueFunction(const TacRecordView& view) const {
    return MakeExtract(view.Sub(0));
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExtract(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> nodes = New<TastNodeWithList>();
    nodes->AddBuiltin(SQL2003FixedTexts()[view.Token(0)]);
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

TastPtr<TastToken> SQL2003TreeBuilder::MakeExtractField(const TacRecordView& view) const {
    return NewToken<TastTokenKeyword>(Context(), SQL2003FixedTexts()[FirstToken(view)]);
}

TastPtr<TSQLQualifiedName> SQL2003TreeBuilder::MakeBuiltinFunctionName(const TacRecordView& view) const {
    TastPtr<TSQLQualifiedName> name = New<TSQLQualifiedName>();
    name->AddBuiltin(SQL2003FixedTexts()[FirstToken(view)]);
    return name;
}

void SQL2003TreeBuilder::MakeIntervalLiteral(const TacRecordView& view, TSQLExpressionConstant& constant) const {
    constant.AddKeyword(u"Interval");
    constant.AddSpace(2);
    if (view.Taken(1)) constant.AddSymbol(std::u16string(FirstToken(view.Construct(1)).Text));
    constant.Add(MakeTokenString(view.Sub(2)));
    constant.AddSpace(2);
    TastPtr<TastNodeWithList> qualifier = New<TastNodeWithList>();
    MakeTypeItems(view.Sub(3), *qualifier);
    constant.Add(std::move(qualifier));
}

} // namespace velmar
