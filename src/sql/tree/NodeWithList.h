#pragma once

#include "sql/tree/NodeBase.h"
#include "sql/tree/Token.h"

#include <string>
#include <utility>
#include <vector>

namespace velmar {

// Raises EListError when index is not below count.
void CheckListIndex(int index, int count);

// An ordered list of owned child nodes, with adders for the token runs the dialect parsers assemble without
// a node class of their own. Index errors raise EListError.
class TastNodeWithList : public TastNode {
    VELMAR_NODE_CLASS(TastNodeWithList, TastNode)

    int Add(TastPtr<TastNode> node);
    void Insert(int index, TastPtr<TastNode> node);
    int GetCount() const { return static_cast<int>(items_.size()); }
    TastNode* GetItem(int index) const;
    int IndexOf(const TastNode* node) const;
    void Delete(int index);
    // The former index of the node, or -1.
    int Remove(const TastNode* node);
    void Clear() { items_.clear(); }
    // Removes the item without freeing it.
    TastPtr<TastNode> Extract(int index);
    // Truncates (freeing) or pads with null entries.
    void SetCount(int count);

    // Token adders: with spaceBefore, a space node of spaceKind goes first. They return the index of the
    // added node. The token takes the text over: a text made for it is not copied again.
    int AddSymbol(std::u16string text, bool spaceBefore = false, int spaceKind = 3);
    int AddKeyword(std::u16string text, bool spaceBefore = false, int spaceKind = 3);
    int AddNumber(std::u16string text, bool spaceBefore = false, int spaceKind = 3);
    int AddBuiltin(std::u16string text, bool spaceBefore = false, int spaceKind = 3);
    // The text is read as an SQL identifier.
    int AddIdentifier(const std::u16string& text, bool spaceBefore = false, int spaceKind = 3);
    int AddNode(TastPtr<TastNode> node, bool spaceBefore = false, int spaceKind = 3);
    int AddSpace(int spaceKind = 3);
    int AddNewLine();
    // The node goes to the index, then the space node to the same index, so the space stands before it.
    void InsertIdentifier(int index, const std::u16string& text, bool spaceBefore = false, int spaceKind = 3);
    void InsertKeyword(int index, std::u16string text, bool spaceBefore = false, int spaceKind = 3);
    void InsertSpace(int index, int spaceKind = 3);
    // The twins some dialects' builders call.
    int AppendSymbol(std::u16string text, bool spaceBefore = false, int spaceKind = 3) {
        return AddSymbol(std::move(text), spaceBefore, spaceKind);
    }
    int AppendKeyword(std::u16string text, bool spaceBefore = false, int spaceKind = 3) {
        return AddKeyword(std::move(text), spaceBefore, spaceKind);
    }
    int AppendNumber(std::u16string text, bool spaceBefore = false, int spaceKind = 3) {
        return AddNumber(std::move(text), spaceBefore, spaceKind);
    }
    int AppendSpace(int spaceKind = 3) { return AddSpace(spaceKind); }

    // Every item in order, nothing between them.
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    // Every item, with the separator written between two items when one is given.
    void BuildSQLSeparated(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format, TastNodeWithList* separator);
    void GetChildren(TastNodeList& list) const override;
    void Assign(const TastNodeBase& source) override;
    // Also every item that is a sub-select statement is replaced, at its index, by a proxy made from it.
    void ReplaceSubSelects(const TastProxyFactory& makeProxy) override;

protected:
    explicit TastNodeWithList(TacBaseSQLContext& context) : TastNode(context) {}

    // Adds the space node first when asked.
    int AddAfterSpace(TastPtr<TastNode> node, bool spaceBefore, int spaceKind);
    void InsertAfterSpace(int index, TastPtr<TastNode> node, bool spaceBefore, int spaceKind);

private:
    TastNodeVector<TastNode> items_;
};

// The separator of comma-separated lists: ",", then a space of level 2, or a line break when asked.
TastPtr<TastNodeWithList> NewCommaSeparator(TacBaseSQLContext& context, bool newLine = false);

// A list of tokens.
class TastTokenList : public TastNodeWithList {
    VELMAR_NODE_CLASS(TastTokenList, TastNodeWithList)

    int Add(TastPtr<TastToken> token) { return TastNodeWithList::Add(std::move(token)); }
    // Raises EInvalidCast when the item is not a token.
    TastToken* GetToken(int index) const;
    void InsertToken(int index, TastPtr<TastToken> token) { Insert(index, std::move(token)); }
    TastPtr<TastToken> ExtractToken(int index) { return NodeCast<TastToken>(Extract(index)); }

protected:
    explicit TastTokenList(TacBaseSQLContext& context) : TastNodeWithList(context) {}
};

// A list of identifiers.
class TastIdentifiersList : public TastTokenList {
    VELMAR_NODE_CLASS(TastIdentifiersList, TastTokenList)

    // Raises EInvalidCast when the item is not an identifier.
    TastTokenIdentifier* GetIdentifier(int index) const;
    using TastNodeWithList::IndexOf;
    // The first index whose identifier is the same name, or -1.
    int IndexOf(const TastTokenIdentifier& identifier) const;

protected:
    explicit TastIdentifiersList(TacBaseSQLContext& context) : TastTokenList(context) {}
};

// The column aliases of a derived table or a common table expression.
class TastAliasExpressionsList : public TastNodeWithList {
    VELMAR_NODE_CLASS(TastAliasExpressionsList, TastNodeWithList)

protected:
    explicit TastAliasExpressionsList(TacBaseSQLContext& context) : TastNodeWithList(context) {}
};

} // namespace velmar
