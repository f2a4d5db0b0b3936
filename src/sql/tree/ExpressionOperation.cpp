/*
 * Implements operations on a left or only operand: how they print as SQL and how the operand is
 * taken out and put back for criteria. MakeCriterion reports the operand, RemoveOperand drops it
 * when it prints like the given expression, and FillMissingOperand clones an expression into the
 * gap. The operator classes write their parts in order into the builder. The quantified
 * comparisons share one beginning, to which their subclasses add the set.
 */
#include "sql/tree/ExpressionOperation.h"

#include "rtl/Unicode.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/WideStrings.h"
#include "sql/tree/ExpressionSelect.h"
#include "sql/tree/ExpressionsList.h"

namespace velmar {

TastPtr<TSQLOperator> TSQLOperator::CreateWithText(TacBaseSQLContext& context, const std::u16string& text) {
    TastPtr<TSQLOperator> op = NewNode<TSQLOperator>(context);
    op->Text = text;
    return op;
}

void TSQLOperator::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* op = NodeAs<TSQLOperator>(source)) Text = op->Text;
}

void TSQLOperator::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    builder.AppendSymbol(Text);
}

bool SameExpressionText(TSQLExpressionItem* a, TSQLExpressionItem* b) {
    if (a == nullptr || b == nullptr) return a == b;
    const std::u16string textA = a->GetSQLText(a->Context().ExpandedPrinter());
    // Each node is printed with the printer of its own context and the texts have to match
    // exactly, so a different way of writing the same value counts as different.
    return textA == b->GetSQLText(b->Context().ExpandedPrinter());
}

void TSQLExpressionOperation::RemoveOperand(TSQLExpressionItem* expression) {
    if (Operand && SameExpressionText(Operand.Get(), expression)) Operand.Reset();
}

void TSQLExpressionOperation::FillMissingOperand(TSQLExpressionItem* expression) {
    // The clone is made in this node's context and owned here, so the caller keeps its expression
    // and can use it to fill further nodes.
    if (!Operand && expression != nullptr) Operand.Reset(expression->Clone(Context()));
}

TastPtr<TSQLExpressionItem> TSQLExpressionOperation::MakeCriterion(TastPtr<TSQLExpressionItem> self,
                                                                   TSQLExpressionItem*& operand) {
    // The pointer is borrowed: the operand stays owned by the node and is gone once RemoveOperand
    // frees it. The node itself goes back unchanged as the criterion.
    operand = Operand.Get();
    return self;
}

std::u16string TSQLExpressionOperator::OperatorText() const { return Operator ? Operator->Text : std::u16string(); }

void TSQLExpressionOperatorPrefix::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (Operator) {
        // Keeps the operator off the text before it. A minus over -a is meant to read - -a,
        // because two adjacent minus signs start a comment in standard SQL.
        builder.RequestSpace(3);
        Operator->BuildSQL(builder, format);
        // Scanners read some operators joined to a name as one name (~a), so only the signs stay adjacent.
        if (Operator->Text != u"-" && Operator->Text != u"+") builder.RequestSpace(3);
    }
    BuildOperand(builder, format);
}

namespace {

// Whether the expression is written ending with a postfix operator, whose text the next operator would join.
bool EndsWithPostfixOperator(const TSQLExpressionItem* expression) {
    // The last text written comes from the right edge of the tree, so the loop follows Right and
    // the prefix operand. For a + b ! it goes from the binary node to its Right, finds the postfix
    // node and returns true.
    while (expression != nullptr) {
        if (NodeAs<TSQLExpressionOperatorPostfix>(*expression) != nullptr) return true;
        if (const auto* binary = NodeAs<TSQLExpressionOperatorBinary>(*expression))
            expression = binary->Right.Get();
        else if (const auto* prefix = NodeAs<TSQLExpressionOperatorPrefix>(*expression))
            expression = prefix->Operand.Get();
        else
            return false;
    }
    return false;
}

} // namespace

void TSQLExpressionOperatorPostfix::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    // Two operators written together read back as one: a ! ! is not a !!.
    if (EndsWithPostfixOperator(Operand.Get())) builder.RequestSpace(3);
    BuildChildSQL(Operator.Get(), builder, format, false);
}

TastPtr<TSQLExpressionOperatorBinary>
TSQLExpressionOperatorBinary::CreateWithOperands(TacBaseSQLContext& context, TastPtr<TSQLExpressionItem> left,
                                                 TastPtr<TSQLOperator> op, TastPtr<TSQLExpressionItem> right) {
    TastPtr<TSQLExpressionOperatorBinary> node = CreateWithLeftAndOperator(context, std::move(left), std::move(op));
    node->Right.Reset(std::move(right));
    return node;
}

// Without a dialect no operator counts as a comparison.
bool TSQLExpressionOperatorBinary::IsCondition() const {
    const TacBaseSyntaxProvider* provider = Context().SyntaxProvider();
    if (!Operator || provider == nullptr) return false;
    TacWideStrings operators;
    provider->GetComparisonOperators(operators);
    // The whole operator text is compared: with = in the dialect's list a = 1 is a condition,
    // while a + 1 is one only if the list holds +.
    for (int i = 0; i < operators.GetCount(); ++i)
        if (WideSameText(operators.Get(i), Operator->Text)) return true;
    return false;
}

void TSQLExpressionOperatorBinary::FillMissingOperand(TSQLExpressionItem* expression) {
    Inherited::FillMissingOperand(expression);
    // The right side can have a gap of its own. When the left operand is missing both before = and
    // before + 1, filling with x gives x = x + 1, each gap getting its own clone. A right side
    // that is absent altogether stays absent.
    if (Right) Right->FillMissingOperand(expression);
}

void TSQLExpressionOperatorBinary::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    builder.RequestSpace(3);
    BuildChildSQL(Operator.Get(), builder, format, false);
    builder.RequestSpace(2);
    BuildChildSQL(Right.Get(), builder, format, false);
}

void TSQLExpressionIsNullOp::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    builder.RequestSpace(3);
    builder.AppendKeyword(u"IsNull");
}

void TSQLExpressionNotNull::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    builder.RequestSpace(3);
    builder.AppendKeyword(u"NotNull");
}

void TSQLExpressionCompWithSet::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* comparison = NodeAs<TSQLExpressionCompWithSet>(source)) Quantifier = comparison->Quantifier;
}

void TSQLExpressionCompWithSet::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    if (Operator) {
        builder.RequestSpace(3);
        Operator->BuildSQL(builder, format);
        builder.RequestSpace(3);
    }
    switch (Quantifier) {
    case QuantifierSome: builder.AppendKeyword(u"Some"); break;
    case QuantifierAny: builder.AppendKeyword(u"Any"); break;
    // QuantifierAll and any value outside the enum are written as All. No space is requested after
    // the word.
    default: builder.AppendKeyword(u"All"); break;
    }
}

void TSQLExpressionCompWithSubQuery::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // Qualified, so that the base version runs and writes x > All; a virtual call would re-enter
    // this method.
    TSQLExpressionCompWithSet::DoBuildSQL(builder, format);
    BuildSubQueryInBrackets(Query, builder);
}

void TSQLExpressionCompWithSetExpression::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    TSQLExpressionCompWithSet::DoBuildSQL(builder, format);
    builder.AppendSymbol(u"(");
    BuildChildSQL(Expression.Get(), builder, format, false);
    builder.AppendSymbol(u")");
}

void TSQLExpressionCompWithSetSetOfExpressions::DoBuildSQL(TSQLBuilder& builder,
                                                           const TSQLBuilderSelectFormat& format) {
    // With > and QuantifierAny the shared part gives x > Any, and the brackets written next
    // enclose the values, such as 1 and 2.
    TSQLExpressionCompWithSet::DoBuildSQL(builder, format);
    builder.AppendSymbol(u"(");
    BuildChildSQL(Values.Get(), builder, format, false);
    builder.AppendSymbol(u")");
}

} // namespace velmar
