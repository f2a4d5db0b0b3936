#pragma once

#include "sql/tree/ExpressionExpressionItem.h"

#include <cstdint>
#include <string>

namespace velmar {

class TSQLExpressionsList;
class TSQLSubSelectStatement;

// An operator as written: "=", "<>", "+", "||" ...
class TSQLOperator : public TastNode {
    VELMAR_NODE_CLASS(TSQLOperator, TastNode)

    std::u16string Text;

    static TastPtr<TSQLOperator> CreateWithText(TacBaseSQLContext& context, const std::u16string& text);
    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLOperator(TacBaseSQLContext& context) : TastNode(context) {}
};

// Whether the two expressions print the same with the context's expanded printer (real names, virtual
// fields and objects expanded); two nulls are the same, a null and a node are not.
bool SameExpressionText(TSQLExpressionItem* a, TSQLExpressionItem* b);

// An operation on a left (or only) operand. As a criterion its operand is the row expression of the
// criteria grid.
class TSQLExpressionOperation : public TSQLExpressionExpressionItem {
    VELMAR_NODE_CLASS(TSQLExpressionOperation, TSQLExpressionExpressionItem)

    // Frees the operand when it prints as the expression.
    void RemoveOperand(TSQLExpressionItem* expression) override;
    // A clone of the expression becomes the operand when there is none.
    void FillMissingOperand(TSQLExpressionItem* expression) override;
    TastPtr<TSQLExpressionItem> MakeCriterion(TastPtr<TSQLExpressionItem> self, TSQLExpressionItem*& operand) override;

protected:
    explicit TSQLExpressionOperation(TacBaseSQLContext& context) : TSQLExpressionExpressionItem(context) {}
};

// An operation with an operator node.
class TSQLExpressionOperator : public TSQLExpressionOperation {
    VELMAR_NODE_CLASS(TSQLExpressionOperator, TSQLExpressionOperation)

    TastChild<TSQLOperator> Operator{*this, StaticClass()};

    // A new node of class T with the operand and operator given; either may be null.
    template <class T>
    static TastPtr<T> CreateWithOperandAndOperator(TacBaseSQLContext& context, TastPtr<TSQLExpressionItem> operand,
                                                   TastPtr<TSQLOperator> op) {
        TastPtr<T> node = NewNode<T>(context);
        node->Operand.Reset(std::move(operand));
        node->Operator.Reset(std::move(op));
        return node;
    }
    template <class T>
    static TastPtr<T> CreateWithOperandAndText(TacBaseSQLContext& context, TastPtr<TSQLExpressionItem> operand,
                                               const std::u16string& text) {
        return CreateWithOperandAndOperator<T>(context, std::move(operand),
                                               TSQLOperator::CreateWithText(context, text));
    }
    template <class T>
    static TastPtr<T> CreateWithOperatorText(TacBaseSQLContext& context, const std::u16string& text) {
        return CreateWithOperandAndText<T>(context, nullptr, text);
    }

    // The operator's text, or an empty text without operator.
    std::u16string OperatorText() const;

protected:
    explicit TSQLExpressionOperator(TacBaseSQLContext& context) : TSQLExpressionOperation(context) {}
};

// operator operand, as in -x.
class TSQLExpressionOperatorPrefix : public TSQLExpressionOperator {
    VELMAR_NODE_CLASS(TSQLExpressionOperatorPrefix, TSQLExpressionOperator)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionOperatorPrefix(TacBaseSQLContext& context) : TSQLExpressionOperator(context) {}
};

// operand operator.
class TSQLExpressionOperatorPostfix : public TSQLExpressionOperator {
    VELMAR_NODE_CLASS(TSQLExpressionOperatorPostfix, TSQLExpressionOperator)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionOperatorPostfix(TacBaseSQLContext& context) : TSQLExpressionOperator(context) {}
};

// left operator right; a condition when the operator is one of the dialect's comparison operators.
class TSQLExpressionOperatorBinary : public TSQLExpressionOperator {
    VELMAR_NODE_CLASS(TSQLExpressionOperatorBinary, TSQLExpressionOperator)

    TastChild<TSQLExpressionItem> Right{*this, StaticClass()};

    static TastPtr<TSQLExpressionOperatorBinary>
    CreateWithLeftAndText(TacBaseSQLContext& context, TastPtr<TSQLExpressionItem> left, const std::u16string& text) {
        return CreateWithOperandAndText<TSQLExpressionOperatorBinary>(context, std::move(left), text);
    }
    static TastPtr<TSQLExpressionOperatorBinary>
    CreateWithLeftAndOperator(TacBaseSQLContext& context, TastPtr<TSQLExpressionItem> left, TastPtr<TSQLOperator> op) {
        return CreateWithOperandAndOperator<TSQLExpressionOperatorBinary>(context, std::move(left), std::move(op));
    }
    static TastPtr<TSQLExpressionOperatorBinary> CreateWithOperands(TacBaseSQLContext& context,
                                                                    TastPtr<TSQLExpressionItem> left,
                                                                    TastPtr<TSQLOperator> op,
                                                                    TastPtr<TSQLExpressionItem> right);

    bool IsCondition() const override;
    void FillMissingOperand(TSQLExpressionItem* expression) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionOperatorBinary(TacBaseSQLContext& context) : TSQLExpressionOperator(context) {}
};

// operand ISNULL.
class TSQLExpressionIsNullOp : public TSQLExpressionOperation {
    VELMAR_NODE_CLASS(TSQLExpressionIsNullOp, TSQLExpressionOperation)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionIsNullOp(TacBaseSQLContext& context) : TSQLExpressionOperation(context) {}
};

// operand NOTNULL.
class TSQLExpressionNotNull : public TSQLExpressionOperation {
    VELMAR_NODE_CLASS(TSQLExpressionNotNull, TSQLExpressionOperation)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionNotNull(TacBaseSQLContext& context) : TSQLExpressionOperation(context) {}
};

// An operation with a second operand that only dialect subclasses write.
class TSQLExpressionOperationExpression : public TSQLExpressionOperation {
    VELMAR_NODE_CLASS(TSQLExpressionOperationExpression, TSQLExpressionOperation)

    TastChild<TSQLExpressionItem> Expression{*this, StaticClass()};

protected:
    explicit TSQLExpressionOperationExpression(TacBaseSQLContext& context) : TSQLExpressionOperation(context) {}
};

// operand [operator] ALL | SOME | ANY, followed by the set in the subclasses.
class TSQLExpressionCompWithSet : public TSQLExpressionOperator {
    VELMAR_NODE_CLASS(TSQLExpressionCompWithSet, TSQLExpressionOperator)

    enum : std::uint8_t { QuantifierAll = 0, QuantifierSome = 1, QuantifierAny = 2 };

    std::uint8_t Quantifier = QuantifierAll;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionCompWithSet(TacBaseSQLContext& context) : TSQLExpressionOperator(context) {}
};

// x > ALL (sub-query).
class TSQLExpressionCompWithSubQuery : public TSQLExpressionCompWithSet {
    VELMAR_NODE_CLASS(TSQLExpressionCompWithSubQuery, TSQLExpressionCompWithSet)

    TastChild<TSQLSubSelectStatement> Query{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionCompWithSubQuery(TacBaseSQLContext& context) : TSQLExpressionCompWithSet(context) {}
};

// x > ALL (expression).
class TSQLExpressionCompWithSetExpression : public TSQLExpressionCompWithSet {
    VELMAR_NODE_CLASS(TSQLExpressionCompWithSetExpression, TSQLExpressionCompWithSet)

    TastChild<TSQLExpressionItem> Expression{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionCompWithSetExpression(TacBaseSQLContext& context) : TSQLExpressionCompWithSet(context) {}
};

// x > ANY (1, 2).
class TSQLExpressionCompWithSetSetOfExpressions : public TSQLExpressionCompWithSet {
    VELMAR_NODE_CLASS(TSQLExpressionCompWithSetSetOfExpressions, TSQLExpressionCompWithSet)

    TastChild<TSQLExpressionsList> Values{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionCompWithSetSetOfExpressions(TacBaseSQLContext& context)
        : TSQLExpressionCompWithSet(context) {}
};

} // namespace velmar
