#pragma once

#include "sql/tree/ExpressionItem.h"

#include <string>
#include <vector>

namespace velmar {

class TastToken;

// An expression made of an owned list of nodes that are not registered fields. Index errors raise
// EListError.
class TSQLExpressionItemWithList : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TSQLExpressionItemWithList, TSQLExpressionItem)

    int Add(TastPtr<TastNode> node);
    void Insert(int index, TastPtr<TastNode> node);
    TastNode* GetItem(int index) const;
    // Frees the item held before.
    void SetItem(int index, TastPtr<TastNode> node);
    // Removes the item without freeing it.
    TastPtr<TastNode> Extract(int index);
    int GetCount() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }

    void GetChildren(TastNodeList& list) const override;
    void Assign(const TastNodeBase& source) override;
    // Items that are sub-select statements are replaced too.
    void ReplaceSubSelects(const TastProxyFactory& makeProxy) override;
    // The items separated by "," and a space.
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionItemWithList(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}

    TastNodeVector<TastNode>& Items() { return items_; }
    const TastNodeVector<TastNode>& Items() const { return items_; }

private:
    void CheckIndex(int index, int count) const;

    TastNodeVector<TastNode> items_;
};

// A literal or a run of tokens standing for one value (a typed literal, a keyword constant such as TRUE).
// Its space nodes place the blanks.
class TSQLExpressionConstant : public TSQLExpressionItemWithList {
    VELMAR_NODE_CLASS(TSQLExpressionConstant, TSQLExpressionItemWithList)

    // With spaceBefore a space node of spaceKind goes first; each returns the index of the added token, which
    // takes the text over: a text made for it is not copied again.
    int AddKeyword(std::u16string text, bool spaceBefore = false, int spaceKind = 3);
    int AddNumber(std::u16string text, bool spaceBefore = false, int spaceKind = 3);
    int AddString(std::u16string text, bool spaceBefore = false, int spaceKind = 3);
    int AddSymbol(std::u16string text, bool spaceBefore = false, int spaceKind = 3);
    int AddBuiltin(std::u16string text, bool spaceBefore = false, int spaceKind = 3);
    int AddToken(TastPtr<TastToken> token, bool spaceBefore = false, int spaceKind = 3);
    int AddSpace(int spaceKind = 3);

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionConstant(TacBaseSQLContext& context) : TSQLExpressionItemWithList(context) {}
};

// WHEN value THEN value, one branch of a CASE.
class TSQLCaseFunctionItem : public TastNode {
    VELMAR_NODE_CLASS(TSQLCaseFunctionItem, TastNode)

    TastChild<TSQLExpressionItem> WhenValue{*this, StaticClass()};
    TastChild<TSQLExpressionItem> ThenValue{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLCaseFunctionItem(TacBaseSQLContext& context) : TastNode(context) {}
};

// CASE [subject] WHEN ... THEN ... [ELSE ...] END; the items are TSQLCaseFunctionItem nodes.
class TSQLExpressionCaseFunction : public TSQLExpressionItemWithList {
    VELMAR_NODE_CLASS(TSQLExpressionCaseFunction, TSQLExpressionItemWithList)

    TastChild<TSQLExpressionItem> Subject{*this, StaticClass()};
    TastChild<TSQLExpressionItem> ElseValue{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionCaseFunction(TacBaseSQLContext& context) : TSQLExpressionItemWithList(context) {}
};

// A list whose items are expressions.
class TSQLExpressionItemWithExpressionList : public TSQLExpressionItemWithList {
    VELMAR_NODE_CLASS(TSQLExpressionItemWithExpressionList, TSQLExpressionItemWithList)

    int AddExpression(TastPtr<TSQLExpressionItem> expression) { return Add(std::move(expression)); }
    TSQLExpressionItem* GetExpression(int index) const { return static_cast<TSQLExpressionItem*>(GetItem(index)); }
    void SetExpression(int index, TastPtr<TSQLExpressionItem> expression) { SetItem(index, std::move(expression)); }
    TastPtr<TSQLExpressionItem> ExtractExpression(int index) {
        return TastPtr<TSQLExpressionItem>(static_cast<TSQLExpressionItem*>(Extract(index).release()));
    }

protected:
    explicit TSQLExpressionItemWithExpressionList(TacBaseSQLContext& context) : TSQLExpressionItemWithList(context) {}
};

} // namespace velmar
