#pragma once

#include "querybuilder/UnionSubQueryBase.h"

namespace velmar {

class TSQLExpressionItem;
class TSQLFromClause;
class TSQLGroupByList;
class TSQLSelectItems;

// The model of one SELECT block. It keeps the parsed block as its SELECT shell: loading takes the clauses the
// model edits (select items, FROM, WHERE, GROUP BY, HAVING) out of it, and building copies the shell and puts
// those clauses back, so that every other part of the block (select mode, ORDER BY, row limits, dialect
// clauses) survives loading, editing and rebuilding unchanged.
class TacUnionSubQuery : public TacUnionSubQueryBase {
public:
    // Owned by the parent sub-query; made by union groups only.
    TacUnionSubQuery(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder);
    ~TacUnionSubQuery() override;

    // The SELECT shell.
    TSQLSubQuerySelectExpression* SelectExpression() const;
    void LoadFromSelectExpression(TastPtr<TSQLSubQuerySelectExpression> node) override;
    TastPtr<TSQLSubQuerySelectExpression> GetSelectExpressionCopy();

    TastPtr<TastNode> BuildNode() override;
    // 0 the panel of the block (shown by the sub-query for its active member), 1 the union button, 2 the
    // set-operator glyph.
    int GetControlCount() override { return 3; }
    bool IsControlVisible(int index) override { return index != 0; }
    TControl* GetUnionOperatorControl() override { return GetControl(2); }

    // The commands of the union button's menu.
    bool CanMoveLeft() const;
    bool CanMoveRight() const;
    bool CanAddUnionSubQuery() const;
    bool CanEncloseInBrackets() const;
    bool CanRemove() const;
    void NewUnionSubQueryClick();
    void CopyToNewUnionSubQueryClick();
    void EncloseInBracketsClick();
    void RemoveClick();
    void MoveLeftClick();
    void MoveRightClick();

private:
    void PassActiveRole();

    // The clauses taken out of the shell, kept as loaded until the select list and the join tree model them.
    TastPtr<TSQLSelectItems> selectItems_;
    TastPtr<TSQLFromClause> fromClause_;
    TastPtr<TSQLExpressionItem> where_;
    TastPtr<TSQLGroupByList> groupBy_;
    TastPtr<TSQLExpressionItem> having_;
};

} // namespace velmar
