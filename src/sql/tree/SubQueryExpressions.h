#pragma once

#include "sql/tree/NodeBase.h"

#include <string>
#include <vector>

namespace velmar {

class TSQLSubQuerySelectExpression;

// One query expression of a chain joined by set operators: a SELECT block or a bracketed nested chain.
// OperatorText and All are those of the operator before it, meaningful from the second item of a chain on.
class TSQLSubQueryExpression : public TastNode {
    VELMAR_NODE_CLASS(TSQLSubQueryExpression, TastNode)

    // As the parsers store the word: UNION, EXCEPT, INTERSECT, MINUS.
    std::u16string OperatorText = u"Union";
    bool All = false;

    void Assign(const TastNodeBase& source) override;
    void BuildOperator(TSQLBuilder& builder);
    // The operator written by the cleared builder.
    std::u16string GetOperatorText(TSQLBuilder& builder);

protected:
    explicit TSQLSubQueryExpression(TacBaseSQLContext& context) : TastNode(context) {}
};

// A chain of query expressions joined by set operators; a nested chain stands for a bracketed group.
class TSQLSubQueryExpressions : public TSQLSubQueryExpression {
    VELMAR_NODE_CLASS(TSQLSubQueryExpressions, TSQLSubQueryExpression)

    // Raises EListError for an index outside the chain.
    virtual TSQLSubQueryExpression* GetItem(int index) const;
    virtual int GetCount() const { return static_cast<int>(items_.size()); }
    virtual int Add(TastPtr<TSQLSubQueryExpression> item);
    // Remove, Delete and Clear free the items; Remove returns the former index or -1.
    virtual int Remove(const TSQLSubQueryExpression* item);
    virtual void Delete(int index);
    // ExtractItem and Extract hand the item to the caller; null when it is not in the chain.
    virtual TastPtr<TSQLSubQueryExpression> ExtractItem(const TSQLSubQueryExpression* item);
    virtual TastPtr<TSQLSubQueryExpression> Extract(int index);
    virtual void Clear() { items_.clear(); }
    int IndexOf(const TSQLSubQueryExpression* item) const;
    // The first item that is not a chain, descending into nested chains in order; null when there is none or
    // when it is no SELECT block (a dialect's VALUES list).
    virtual TSQLSubQuerySelectExpression* GetFirstSelect();

    void GetChildren(TastNodeList& list) const override;
    // The operator, then clones of the source's items when the source is a chain.
    void Assign(const TastNodeBase& source) override;
    // The items with their operators between them, nested chains in brackets.
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLSubQueryExpressions(TacBaseSQLContext& context) : TSQLSubQueryExpression(context) {}

    // The first item that is not a chain, descending into nested chains in order; null when there is none.
    TSQLSubQueryExpression* FirstBlock() const;

private:
    TastNodeVector<TSQLSubQueryExpression> items_;
};

} // namespace velmar
