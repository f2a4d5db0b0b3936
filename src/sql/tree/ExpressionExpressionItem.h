#pragma once

#include "sql/tree/ExpressionItem.h"

namespace velmar {

class TastToken;

// An expression built around one operand.
class TSQLExpressionExpressionItem : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TSQLExpressionExpressionItem, TSQLExpressionItem)

    TastChild<TSQLExpressionItem> Operand{*this, StaticClass()};

    // A new node of class T holding the operand.
    template <class T>
    static TastPtr<T> CreateWithOperand(TacBaseSQLContext& context, TastPtr<TSQLExpressionItem> operand) {
        TastPtr<T> node = NewNode<T>(context);
        node->Operand.Reset(std::move(operand));
        return node;
    }

    void BuildOperand(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);

protected:
    explicit TSQLExpressionExpressionItem(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}
};

// An expression in brackets, as the SQL text had them.
class TSQLExpressionBrackets : public TSQLExpressionExpressionItem {
    VELMAR_NODE_CLASS(TSQLExpressionBrackets, TSQLExpressionExpressionItem)

    bool IsCondition() const override;
    void RemoveOperand(TSQLExpressionItem* expression) override;
    void FillMissingOperand(TSQLExpressionItem* expression) override;
    // The brackets stay and now hold the operand's criterion.
    TastPtr<TSQLExpressionItem> MakeCriterion(TastPtr<TSQLExpressionItem> self, TSQLExpressionItem*& operand) override;
    // The inside is indented by the condition format and written one level deeper.
    void BuildCondition(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format,
                        const TSQLBuilderConditionFormat& conditionFormat, int level) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    // Writes a condition in brackets the way a brackets node writes its inside, so that brackets the condition
    // writer adds read back as a brackets node that writes the same text again.
    static void BuildBracketedCondition(TSQLExpressionItem* inside, TSQLBuilder& builder,
                                        const TSQLBuilderSelectFormat& format,
                                        const TSQLBuilderConditionFormat& conditionFormat, int level);

protected:
    explicit TSQLExpressionBrackets(TacBaseSQLContext& context) : TSQLExpressionExpressionItem(context) {}
};

// A field of a composite value: operand.field, or operand.* without a field name.
class TSQLExpressionFieldSelection : public TSQLExpressionExpressionItem {
    VELMAR_NODE_CLASS(TSQLExpressionFieldSelection, TSQLExpressionExpressionItem)

    TastChild<TastToken> FieldName{*this, StaticClass()};
    // operand. * with the star apart, for the dialects whose scanner reads .* as the one token of table.*.
    bool StarApart = false;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionFieldSelection(TacBaseSQLContext& context) : TSQLExpressionExpressionItem(context) {}
};

} // namespace velmar
