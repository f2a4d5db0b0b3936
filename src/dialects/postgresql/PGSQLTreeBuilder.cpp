#include "dialects/postgresql/PGSQLTreeBuilder.h"

#include "dialects/postgresql/PGSQLExpressionArraySelection.h"
#include "dialects/postgresql/PGSQLExtenders.h"
#include "dialects/postgresql/PGSQLPositionalParam.h"
#include "rtl/Exception.h"
#include "rtl/StrToNumber.h"
#include "rtl/Unicode.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionLogicalOperation.h"
#include "sql/tree/ExpressionParameter.h"
#include "sql/tree/ExpressionSelect.h"
#include "sql/tree/ExpressionSubQueryOperation.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/JoinKinds.h"
#include "sql/tree/Limit.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"

namespace velmar {

namespace {

// The extender the PostgreSQL provider gives the node; its absence means the node was made under another
// provider, which the PostgreSQL builders are never run with.
template <class Extender>
Extender& PgExtender(TastNode& node) {
    if (!node.Extender)
        throw EInvalidOperation("The node " + std::string(node.ClassType().Name) + " has no PostgreSQL extender");
    return NodeCast<Extender>(*node.Extender);
}

std::int32_t Count(std::u16string_view text) { return StrToInt(Utf16ToUtf8(text)); }

} // namespace

void PGSQLTreeBuilder::NotBuilt(const std::string& production) {
    throw EInvalidOperation("The PostgreSQL tree builders do not read this form of " + production + " yet");
}

TastPtr<TSQLSelectStatement> PGSQLTreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    FillStatement(view, *statement);
    return statement;
}

TastPtr<TSQLSubSelectStatement> PGSQLTreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    return Descend([&] {
        TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
        FillStatement(view, *statement);
        return statement;
    });
}

void PGSQLTreeBuilder::FillStatement(const TacRecordView& view, TSQLSubSelectStatement& statement) const {
    TPgSQLSubSelectStatementExtender& extender = PgExtender<TPgSQLSubSelectStatementExtender>(statement);
    MakeSubQueryExpressions(view.Sub(0), statement);
    if (view.Taken(1)) statement.OrderBy.Reset(MakeOrderByClause(view.Construct(1).Sub(0)));
    if (view.Taken(2)) {
        TastPtr<TSQLLimit> limit = New<TSQLLimit>();
        limit->RowCount = Count(view.Construct(2).Sub(0).Text(1));
        extender.LimitClause.Reset(std::move(limit));
    }
    if (view.Taken(3)) {
        TastPtr<TSQLOffset> offset = New<TSQLOffset>();
        offset->Offset = Count(view.Construct(3).Sub(0).Text(1));
        extender.OffsetClause.Reset(std::move(offset));
    }
}

TastPtr<TSQLSubQuerySelectExpression> PGSQLTreeBuilder::MakeSubQuerySelectExpression(const TacRecordView& view) const {
    TastPtr<TSQLSubQuerySelectExpression> block = New<TSQLSubQuerySelectExpression>();
    MakeSelectClause(view.Sub(0), *block);
    if (view.Branch(1) == 0)
        PgExtender<TPgSQLSubQuerySelectExpressionExtender>(*block).IntoClause.Reset(
            MakeSelectIntoClause(view.Construct(1).Sub(0)));
    if (view.Taken(2)) block->FromClause.Reset(MakeFromClause(view.Construct(2).Sub(0)));
    if (view.Taken(3)) block->Where.Reset(MakeExpression(view.Construct(3).Sub(1)));
    if (view.Taken(4)) block->GroupBy.Reset(MakeGroupByList(view.Construct(4).Sub(0)));
    if (view.Taken(5)) block->Having.Reset(MakeExpression(view.Construct(5).Sub(1)));
    return block;
}

// TEMP is written back as TEMPORARY, and TABLE always.
TastPtr<TPgSQLSelectIntoClause> PGSQLTreeBuilder::MakeSelectIntoClause(const TacRecordView& view) const {
    TastPtr<TPgSQLSelectIntoClause> into = New<TPgSQLSelectIntoClause>();
    into->Temporary = view.Taken(1);
    into->TableName.Reset(MakeQualifiedName(view.Sub(3)));
    return into;
}

TastPtr<TSQLQualifiedName> PGSQLTreeBuilder::MakeQualifiedName(const TacRecordView& view) const {
    return DottedName<TSQLQualifiedName>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLSelectItem> PGSQLTreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0: return New<TSQLSelectItemAllColumns>();
    case 1: {
        TastPtr<TSQLSelectItemAllTableColumns> item = New<TSQLSelectItemAllTableColumns>();
        item->Table.Reset(MakeDatabaseObject(branch.Sub(0)));
        return item;
    }
    default: {
        TastPtr<TSQLSelectItemExpression> item = New<TSQLSelectItemExpression>();
        item->Expression.Reset(MakeExpression(branch.Sub(0)));
        if (branch.Taken(2)) {
            TastPtr<TSQLAliasExpressionAlias> alias = New<TSQLAliasExpressionAlias>();
            alias->AsWritten = true;
            alias->AliasName.Reset(MakeIdentifier(branch.Construct(2).Sub(1).Sub(0)));
            item->Alias.Reset(std::move(alias));
        }
        return item;
    }
    }
}

TastPtr<TastTokenIdentifier> PGSQLTreeBuilder::MakeIdentifier(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 1: return Identifier(branch.Token(0), true, u"\"", u"\"");
    case 2: return Identifier(FirstToken(branch.Sub(0)), false, u"", u"");
    default: return Identifier(branch.Token(0), false, u"", u"");
    }
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    return MakeExpression(view);
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeExpression(const TacRecordView& view) const {
    return Descend([&]() -> TastPtr<TSQLExpressionItem> {
        const std::string& name = view.ProductionName();
        if (name == "SearchCondition")
            return Collect<TSQLExpressionOr>(view, [&](const TacRecordView& term) { return MakeExpression(term); });
        if (name == "ExpressionAnd")
            return Collect<TSQLExpressionAnd>(view, [&](const TacRecordView& term) { return MakeExpression(term); });
        if (name == "ExpressionNot") return MakeExpressionNot(view);
        if (name == "EqualityComparison" || name == "RelationalComparison") return MakeComparison(view);
        if (name == "IsTest") return MakeIsTest(view);
        if (name == "LikePredicate") return MakeLikePredicate(view);
        if (name == "BetweenPredicate") return MakeBetweenPredicate(view);
        if (name == "InPredicate") return MakeInPredicate(view);
        if (name == "CaseExpression") return MakeCaseExpression(view);
        if (name == "OperatorExpression") return MakeOperatorExpression(view);
        if (name == "AdditiveExpression" || name == "MultiplicativeExpression" || name == "ExponentExpression")
            return BinaryChain(view, [&](const TacRecordView& operand) { return MakeExpression(operand); });
        if (name == "SignedExpression")
            return PrefixChain(view, [&](const TacRecordView& operand) { return MakeExpression(operand); });
        if (name == "ArraySelection") return MakeArraySelection(view);
        if (name == "ValueExpressionPrimary") return MakeValueExpressionPrimary(view);
        if (name == "Literal") return MakeLiteral(view);
        if (name == "FunctionCall") return MakeFunctionCall(view);
        return PassThrough(view);
    });
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::PassThrough(const TacRecordView& view) const {
    TacRecordView operand;
    int productions = 0;
    bool tokens = false;
    ForEachLeaf(view, [&](const TacRecordItem& leaf) {
        if (leaf.IsToken()) {
            tokens = true;
        } else {
            operand = leaf.Record();
            ++productions;
        }
    });
    if (tokens || productions != 1) NotBuilt(view.ProductionName());
    return MakeExpression(operand);
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeExpressionNot(const TacRecordView& view) const {
    return NotChain(view, [&](const TacRecordView& operand) { return MakeExpression(operand); });
}

// The criteria-cell forms without a left operand and the quantified comparisons have no builder yet.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeComparison(const TacRecordView& view) const {
    if (view.Branch(1) == 0) NotBuilt(view.ProductionName());
    return BinaryChain(view.Construct(1), [&](const TacRecordView& operand) { return MakeExpression(operand); });
}

// The criteria-cell forms without a left operand have no builder yet.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeLikePredicate(const TacRecordView& view) const {
    const TacRecordView operand = view.Construct(1);
    if (operand.Decision() == 0) NotBuilt("LikePredicate");
    TastPtr<TSQLExpressionLikeTemplate> like =
        TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionLikeTemplate>(Context(),
                                                                                    MakeExpression(operand.Sub(0)));
    like->Negated = view.Taken(2);
    static constexpr const char16_t* kOperators[] = {u"Like", u"ILike", u"Similar To"};
    like->LikeOperator = kOperators[view.Branch(3)];
    like->Pattern.Reset(MakeExpression(view.Sub(3)));
    if (view.Taken(4)) like->EscapeValue.Reset(MakeExpression(view.Construct(4).Sub(1)));
    return like;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeBetweenPredicate(const TacRecordView& view) const {
    const TacRecordView first = view.Construct(1);
    if (first.Decision() == 0) NotBuilt("BetweenPredicate");
    TastPtr<TSQLExpressionItem> result = MakeExpression(first.Sub(0));
    for (int round = 1; round <= view.Rounds(3); ++round) {
        const TacRecordView range = view.Round(3, round);
        TastPtr<TSQLExpressionBetween> between =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBetween>(Context(), std::move(result));
        between->Negated = range.Taken(4);
        between->LowValue.Reset(MakeExpression(range.Sub(2)));
        between->HighValue.Reset(MakeExpression(range.Sub(4)));
        result = std::move(between);
    }
    return result;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeInPredicate(const TacRecordView& view) const {
    const TacRecordView first = view.Construct(1);
    if (first.Decision() == 0) NotBuilt("InPredicate");
    TastPtr<TSQLExpressionItem> result = MakeExpression(first.Sub(0));
    for (int round = 1; round <= view.Rounds(4); ++round) {
        const TacRecordView test = view.Round(4, round);
        const TacRecordView set = test.Construct(6);
        TastPtr<TSQLExpressionIn> in;
        if (set.Decision() == 0) {
            TastPtr<TSQLExpressionInSubQuery> query =
                TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionInSubQuery>(Context(), std::move(result));
            query->Query.Reset(MakeSubSelectStatement(set.Sub(0)));
            in = std::move(query);
        } else {
            TastPtr<TSQLExpressionInSet> values =
                TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionInSet>(Context(), std::move(result));
            values->Values.Reset(ListOf<TSQLExpressionsList>(
                set.Sub(0), [&](const TacRecordView& value) { return MakeExpression(value); }));
            in = std::move(values);
        }
        in->Negated = test.Taken(5);
        result = std::move(in);
    }
    return result;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeCaseExpression(const TacRecordView& view) const {
    TastPtr<TSQLExpressionCaseFunction> function = New<TSQLExpressionCaseFunction>();
    if (view.Taken(1)) function->Subject.Reset(MakeExpression(view.Construct(1).Sub(0)));
    const auto addWhen = [&](const TacRecordView& when, int at) {
        TastPtr<TSQLCaseFunctionItem> item = New<TSQLCaseFunctionItem>();
        item->WhenValue.Reset(MakeExpression(when.Sub(at)));
        item->ThenValue.Reset(MakeExpression(when.Sub(at + 2)));
        function->Add(std::move(item));
    };
    addWhen(view, 3);
    for (int round = 1; round <= view.Rounds(2); ++round) addWhen(view.Round(2, round), 1);
    if (view.Taken(3)) function->ElseValue.Reset(MakeExpression(view.Construct(3).Sub(1)));
    return function;
}

// Binary operators written as operator tokens (<>, >=, ||, ~~ ...), left-nested; the criteria-cell form, the
// OPERATOR(...) form and trailing postfix operators have no builder yet.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeOperatorExpression(const TacRecordView& view) const {
    const TacRecordView first = view.Construct(1);
    if (first.Decision() == 0 || view.Rounds(5) > 0) NotBuilt("OperatorExpression");
    TastPtr<TSQLExpressionItem> result = MakeExpression(first.Sub(0));
    for (int round = 1; round <= view.Rounds(3); ++round) {
        const TacRecordView next = view.Round(3, round);
        const TacRecordView op = next.Sub(0).Construct(1);
        if (op.Decision() != 0) NotBuilt("Operator");
        result =
            BinaryOperation(std::move(result), std::u16string(op.Text(0)), MakeExpression(next.Construct(4).Sub(0)));
    }
    return result;
}

// IS [NOT] NULL after an operand; the other IS tests have no builder yet.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeIsTest(const TacRecordView& view) const {
    const TacRecordView first = view.Construct(1);
    if (first.Decision() == 0) NotBuilt("IsTest");
    TastPtr<TSQLExpressionItem> result = MakeExpression(first.Sub(0));
    for (int round = 1; round <= view.Rounds(4); ++round) {
        const TacRecordView test = view.Round(4, round);
        if (test.Branch(6) != 2) NotBuilt("IsTest");
        TastPtr<TSQLExpressionIsNull> isNull =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsNull>(Context(), std::move(result));
        isNull->Negated = test.Taken(5);
        result = std::move(isNull);
    }
    return result;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeArraySelection(const TacRecordView& view) const {
    TastPtr<TSQLExpressionItem> result = MakeExpression(view.Sub(0));
    for (int round = 1; round <= view.Rounds(1); ++round) {
        const TacRecordView subscript = view.Round(1, round);
        TastPtr<TPGSQLExpressionArraySelection> selection =
            TSQLExpressionExpressionItem::CreateWithOperand<TPGSQLExpressionArraySelection>(Context(),
                                                                                            std::move(result));
        selection->Index.Reset(MakeExpression(subscript.Sub(1)));
        if (subscript.Taken(2)) selection->UpperBound.Reset(MakeExpression(subscript.Construct(2).Sub(1)));
        result = std::move(selection);
    }
    return result;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeValueExpressionPrimary(const TacRecordView& view) const {
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 1:
        if (branch.Rounds(3) > 0) break;
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(Context(),
                                                                                       MakeExpression(branch.Sub(1)));
    case 2: return MakeLiteral(branch.Sub(0));
    case 3: {
        if (branch.Rounds(4) > 0) break;
        TastPtr<TPGSQLPositionalParam> param = New<TPGSQLPositionalParam>();
        param->Number = Count(branch.Text(1));
        return param;
    }
    case 4: {
        TastPtr<TSQLExpressionColumn> column = New<TSQLExpressionColumn>();
        column->Column.Reset(MakeColumnReference(branch.Sub(0)));
        return column;
    }
    case 5: return MakeFunctionCall(branch.Sub(0));
    case 7: return MakeCaseExpression(branch.Sub(0));
    case 6: {
        TastPtr<TSQLExpressionSelect> select = New<TSQLExpressionSelect>();
        select->Query.Reset(MakeSubSelectStatement(branch.Sub(1)));
        return select;
    }
    case 10: {
        TastPtr<TSQLExpressionExists> exists = New<TSQLExpressionExists>();
        exists->Query.Reset(MakeSubSelectStatement(branch.Sub(2)));
        return exists;
    }
    case 11: {
        TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
        parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), u"?"));
        const TacRecordView number = branch.Construct(5);
        if (number.Decision() == 1)
            parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(number.Text(0))));
        return parameter;
    }
    case 12: {
        TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
        parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), u":"));
        const TacRecordView name = branch.Construct(6);
        if (name.Decision() == 0)
            parameter->Name.Reset(MakeIdentifier(name.Sub(0)));
        else
            parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(name.Text(0))));
        return parameter;
    }
    default: break;
    }
    NotBuilt("ValueExpressionPrimary");
}

// Numbers and string literals keep their text as written.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeLiteral(const TacRecordView& view) const {
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    const TacRecordView branch = view.Construct(1);
    switch (branch.Decision()) {
    case 0:
    case 1: constant->AddNumber(std::u16string(branch.Text(0)), false, 2); break;
    case 2: constant->AddKeyword(u"Null", false, 2); break;
    case 3: constant->AddKeyword(u"True", false, 2); break;
    case 4: constant->AddKeyword(u"False", false, 2); break;
    case 5:
    case 6: constant->AddString(std::u16string(branch.Text(0)), false, 2); break;
    case 7: constant->AddString(std::u16string(FirstToken(branch.Sub(0)).Text), false, 2); break;
    default: NotBuilt("Literal");
    }
    return constant;
}

TastPtr<TSQLObjectColumn> PGSQLTreeBuilder::MakeColumnReference(const TacRecordView& view) const {
    return DottedName<TSQLObjectColumn>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeFunctionCall(const TacRecordView& view) const {
    TastPtr<TSQLQualifiedName> name = MakeQualifiedName(view.Sub(0));
    const TacRecordView arguments = view.Construct(1);
    if (arguments.Decision() == 0) return StarAggregate(std::move(name));
    const bool distinct = arguments.Taken(2) && arguments.Construct(2).Branch(3) == 1;
    return FunctionCall(std::move(name), distinct, MakeArgumentList(arguments.Sub(1)));
}

} // namespace velmar
