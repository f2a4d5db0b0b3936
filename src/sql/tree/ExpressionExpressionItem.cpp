/*
 * Handles expressions built around one operand: brackets, and a field or star selected from a
 * value. Brackets pass questions and edits on to their operand and stay in place themselves. They
 * are written either plainly, through BuildOperand, or as a condition, through
 * BuildBracketedCondition, which can indent the content and hands the nesting level down.
 */
#include "sql/tree/ExpressionExpressionItem.h"

#include "rtl/StackRoom.h"
#include "sql/SQLBuilder.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/Token.h"

namespace velmar {

namespace {

// Looks only at the last item of a constant: 68 qualifies, while (68) is a brackets node and does
// not.
bool EndsInNumber(const TSQLExpressionItem* operand) {
    if (operand == nullptr) return false;
    const auto* constant = NodeAs<TSQLExpressionConstant>(*operand);
    return constant != nullptr && constant->GetCount() > 0 &&
           NodeAs<TastTokenNumber>(*constant->GetItem(constant->GetCount() - 1)) != nullptr;
}

} // namespace

void TSQLExpressionExpressionItem::BuildOperand(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildChildSQL(Operand.Get(), builder, format, false);
}

bool TSQLExpressionBrackets::IsCondition() const { return Operand && Operand->IsCondition(); }

void TSQLExpressionBrackets::RemoveOperand(TSQLExpressionItem* expression) {
    if (Operand) Operand->RemoveOperand(expression);
}

void TSQLExpressionBrackets::FillMissingOperand(TSQLExpressionItem* expression) {
    if (Operand) Operand->FillMissingOperand(expression);
}

TastPtr<TSQLExpressionItem> TSQLExpressionBrackets::MakeCriterion(TastPtr<TSQLExpressionItem> self,
                                                                  TSQLExpressionItem*& operand) {
    // Cleared first, so that empty brackets report no operand.
    operand = nullptr;
    if (Operand) {
        // The pointer is taken before Release empties Operand. The inner expression receives
        // ownership of itself, and whatever it returns goes back between the same brackets.
        TSQLExpressionItem* inner = Operand.Get();
        Operand.Reset(inner->MakeCriterion(Operand.Release(), operand));
    }
    return self;
}

void TSQLExpressionBrackets::BuildCondition(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format,
                                            const TSQLBuilderConditionFormat& conditionFormat, int level) {
    // The content is one level deeper: brackets at level 0 write it at level 1.
    BuildBracketedCondition(Operand.Get(), builder, format, conditionFormat, level + 1);
}

void TSQLExpressionBrackets::BuildBracketedCondition(TSQLExpressionItem* inside, TSQLBuilder& builder,
                                                     const TSQLBuilderSelectFormat& format,
                                                     const TSQLBuilderConditionFormat& conditionFormat, int level) {
    builder.AppendSymbol(u"(");
    const bool indented = conditionFormat.IndentNestedConditions() > 0;
    if (indented) builder.BeginBlock(conditionFormat.IndentNestedConditions());
    // Nested brackets come back through here once per pair, so the recursion is as deep as the
    // nesting. With nothing inside, just the bracket pair is written.
    if (inside != nullptr) CallWithStackRoom([&] { inside->BuildCondition(builder, format, conditionFormat, level); });
    if (indented) builder.EndBlock();
    builder.AppendSymbol(u")");
}

void TSQLExpressionBrackets::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendSymbol(u"(");
    BuildOperand(builder, format);
    builder.AppendSymbol(u")");
}

void TSQLExpressionFieldSelection::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    // Copied so that a star written apart from its dot stays apart in the assigned node.
    if (const auto* selection = NodeAs<TSQLExpressionFieldSelection>(source)) StarApart = selection->StarApart;
}

void TSQLExpressionFieldSelection::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    // Right after a number the dot would be read as its decimal point: "68 .col1" is a field of 68, "68.col1" the
    // number 68. with an alias.
    if (EndsInNumber(Operand.Get())) builder.RequestSpace(-1);
    if (FieldName) {
        builder.AppendSymbol(u".");
        FieldName->BuildSQL(builder, format);
    } else if (StarApart) {
        // Two symbols rather than one, so that a space can be requested between them.
        builder.AppendSymbol(u".");
        builder.RequestSpace(3);
        builder.AppendSymbol(u"*");
    } else {
        builder.AppendSymbol(u".*");
    }
}

} // namespace velmar
