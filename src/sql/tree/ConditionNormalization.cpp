/*
 * Rewrites condition trees into a flatter form with the same logic. NormalizeCondition drops the
 * outer brackets and hands over to NormalizeLogicalExpression, which removes double negations,
 * moves a NOT inward, merges nested collections of the same kind and takes off brackets that
 * precedence makes needless. ReplaceBooleanComparisons is a separate pass that removes comparisons
 * with TRUE and FALSE. Both take ownership of the tree and return the result, which may be a
 * different node, so the caller must use the returned pointer.
 */
#include "sql/tree/ConditionNormalization.h"

#include "rtl/StackRoom.h"
#include "rtl/Unicode.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/Token.h"

namespace velmar {

namespace {

// The innermost brackets of a chain, or null when the expression is not bracketed.
TSQLExpressionBrackets* InnermostBrackets(TSQLExpressionItem* expression) {
    TSQLExpressionBrackets* innermost = nullptr;
    while (auto* brackets = NodeAs<TSQLExpressionBrackets>(expression)) {
        innermost = brackets;
        expression = brackets->Operand.Get();
    }
    return innermost;
}

// The expression without its brackets; the emptied brackets are freed.
TastPtr<TSQLExpressionItem> DropBrackets(TastPtr<TSQLExpressionItem> expression) {
    // The parameter is held by value, so the brackets left in it are freed when this call ends.
    return ExtractFromBrackets(expression);
}

// True for a constant of exactly one keyword whose upper-cased text is the given word.
bool IsKeywordConstant(TSQLExpressionItem* expression, std::u16string_view upperWord) {
    auto* constant = NodeAs<TSQLExpressionConstant>(expression);
    if (constant == nullptr || constant->GetCount() != 1) return false;
    TastNode* item = constant->GetItem(0);
    return item != nullptr && item->ClassType().InheritsFrom(TastTokenKeyword::StaticClass()) &&
           WideUpperCase(static_cast<TastToken*>(item)->Text()) == upperWord;
}

// Step of the normalization: in an AND, every item whose content is not an OR loses its brackets.
void DropAndItemBrackets(TSQLExpressionAnd& conjunction) {
    for (int i = 0; i < conjunction.GetCount(); ++i) {
        TSQLExpressionItem* item = conjunction.GetExpression(i);
        // In (a) AND ((b OR c)) the first item becomes a, while the second keeps both pairs, as
        // without them AND would bind b first.
        if (NodeAs<TSQLExpressionBrackets>(item) == nullptr || NodeAs<TSQLExpressionOr>(SkipBrackets(item)) != nullptr)
            continue;
        conjunction.Insert(i, DropBrackets(conjunction.ExtractExpression(i)));
    }
}

} // namespace

TSQLExpressionItem* SkipBrackets(TSQLExpressionItem* expression) {
    TSQLExpressionBrackets* innermost = InnermostBrackets(expression);
    return innermost != nullptr ? innermost->Operand.Get() : expression;
}

// Unbracketed, the expression itself is moved out. Otherwise the caller's pointer still holds the
// emptied brackets, and empty brackets give null.
TastPtr<TSQLExpressionItem> ExtractFromBrackets(TastPtr<TSQLExpressionItem>& expression) {
    TSQLExpressionBrackets* innermost = InnermostBrackets(expression.get());
    if (innermost == nullptr) return std::move(expression);
    return innermost->Operand.Release();
}

TSQLExpressionOperatorBinary* GetBracketedBinaryOperator(TSQLExpressionItem* expression) {
    return NodeAs<TSQLExpressionOperatorBinary>(SkipBrackets(expression));
}

// Works through collections, NOT and brackets down to the comparisons: (a > b) = TRUE becomes (a >
// b), and (a > b) = FALSE becomes NOT (a > b). The constant is looked for on the right side only.
TastPtr<TSQLExpressionItem> ReplaceBooleanComparisons(TastPtr<TSQLExpressionItem> expression) {
    if (auto* collection = NodeAs<TSQLExpressionLogicalCollection>(expression.get())) {
        // Each item is taken out and its replacement put back at the same index, so order and
        // count hold. The recursion is as deep as the tree, hence CallWithStackRoom.
        for (int i = collection->GetCount() - 1; i >= 0; --i)
            CallWithStackRoom(
                [&] { collection->Insert(i, ReplaceBooleanComparisons(collection->ExtractExpression(i))); });
        return expression;
    }
    if (NodeAs<TSQLExpressionNot>(expression.get()) != nullptr ||
        NodeAs<TSQLExpressionBrackets>(expression.get()) != nullptr) {
        auto* holder = static_cast<TSQLExpressionExpressionItem*>(expression.get());
        CallWithStackRoom([&] { holder->Operand.Reset(ReplaceBooleanComparisons(holder->Operand.Release())); });
        return expression;
    }
    auto* comparison = NodeAs<TSQLExpressionOperatorBinary>(expression.get());
    // The left side must itself be a condition; otherwise dropping the constant would leave a
    // plain value where a condition stood.
    if (comparison == nullptr || !comparison->Operand || !comparison->Operand->IsCondition() ||
        comparison->OperatorText() != u"=")
        return expression;
    const bool isTrue = IsKeywordConstant(comparison->Right.Get(), u"TRUE");
    if (!isTrue && !IsKeywordConstant(comparison->Right.Get(), u"FALSE")) return expression;
    TastPtr<TSQLExpressionItem> left = comparison->Operand.Release();
    // The context is fetched while the comparison still exists, as the next line frees it and the
    // new NOT needs the context.
    TacBaseSQLContext& context = expression->Context();
    expression.reset();
    if (isTrue) return left;
    return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionNot>(context, std::move(left));
}

TastPtr<TSQLExpressionItem> NormalizeLogicalExpression(TastPtr<TSQLExpressionItem> expression) {
    // Anything but a NOT, AND or OR under the brackets is returned unchanged, brackets included.
    TSQLExpressionItem* content = SkipBrackets(expression.get());
    if (NodeAs<TSQLExpressionNot>(content) == nullptr && NodeAs<TSQLExpressionLogicalCollection>(content) == nullptr)
        return expression;

    // NOT NOT x is x.
    for (;;) {
        auto* outer = NodeAs<TSQLExpressionNot>(SkipBrackets(expression.get()));
        auto* inner = outer != nullptr ? NodeAs<TSQLExpressionNot>(SkipBrackets(outer->Operand.Get())) : nullptr;
        if (inner == nullptr) break;
        // The operand is released before the assignment frees the old tree that held it. NOT NOT
        // NOT a loses two negations in one round and stops at NOT a.
        expression = inner->Operand.Release();
    }

    // NOT (a AND b) is NOT a OR NOT b, NOT (a OR b) is NOT a AND NOT b.
    if (auto* negation = NodeAs<TSQLExpressionNot>(SkipBrackets(expression.get()))) {
        if (auto* collection = NodeAs<TSQLExpressionLogicalCollection>(SkipBrackets(negation->Operand.Get()))) {
            TastPtr<TSQLExpressionLogicalCollection> opposite;
            if (NodeAs<TSQLExpressionAnd>(collection) != nullptr)
                opposite = NewNode<TSQLExpressionOr>(collection->Context());
            else
                opposite = NewNode<TSQLExpressionAnd>(collection->Context());
            // The items must move before the next line, which frees the negation together with the
            // collection they came from.
            opposite->TakeItems(*collection, true);
            expression = std::move(opposite);
        }
    }

    // Brackets are not skipped here, so a collection still inside them is returned as it stands.
    auto* collection = NodeAs<TSQLExpressionLogicalCollection>(expression.get());
    if (collection == nullptr) return expression;

    // Going from the last item down, removing an item or splicing in several does not shift those
    // still to be visited.
    for (int i = collection->GetCount() - 1; i >= 0; --i) {
        TastPtr<TSQLExpressionItem> item;
        CallWithStackRoom([&] { item = NormalizeLogicalExpression(collection->ExtractExpression(i)); });
        if (!item) continue;
        // A NOT (b OR c) inside an AND comes back as the AND of NOT b and NOT c and is merged into
        // this one. Inserting the nested items last to first at the same index keeps their order.
        if (&item->ClassType() == &collection->ClassType()) {
            auto& nested = static_cast<TSQLExpressionLogicalCollection&>(*item);
            for (int j = nested.GetCount() - 1; j >= 0; --j) collection->Insert(i, nested.ExtractExpression(j));
            continue;
        }
        collection->Insert(i, std::move(item));
    }
    // Null tells the calling level to leave this item out.
    if (collection->GetCount() == 0) return nullptr;

    if (auto* disjunction = NodeAs<TSQLExpressionOr>(collection)) {
        for (int i = 0; i < disjunction->GetCount(); ++i) {
            // AND binds tighter than OR, so an OR's items can lose their brackets whatever they
            // hold: (a AND (b)) OR (c) becomes a AND b OR c.
            disjunction->Insert(i, DropBrackets(disjunction->ExtractExpression(i)));
            if (auto* conjunction = NodeAs<TSQLExpressionAnd>(disjunction->GetExpression(i)))
                DropAndItemBrackets(*conjunction);
        }
    } else if (auto* conjunction = NodeAs<TSQLExpressionAnd>(collection)) {
        DropAndItemBrackets(*conjunction);
    }
    return expression;
}

// The outer brackets must go first, since a bracketed AND or OR would otherwise pass through
// unchanged.
TastPtr<TSQLExpressionItem> NormalizeCondition(TastPtr<TSQLExpressionItem> expression) {
    return NormalizeLogicalExpression(DropBrackets(std::move(expression)));
}

} // namespace velmar
