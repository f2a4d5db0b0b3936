#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {

class TFirebirdSQLForUpdateClause;
class TSQLSubQueryFirstSkipClause;
class TSQLSubQuerySelectExpression;
class TastNodeWithList;
class TastTokenIdentifier;

// The FOR UPDATE clause of a whole statement, written after its ORDER BY. The statement gets no indentation
// block of its own.
class TFirebirdSQLSelectStatementExtender : public TastExtender {
    VELMAR_NODE_CLASS(TFirebirdSQLSelectStatementExtender, TastExtender)

    TastChild<TFirebirdSQLForUpdateClause> ForUpdateClause{*this, StaticClass()};

    // Raises EInvalidCast for a node that is not a statement.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    void BuildForUpdatePart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);

protected:
    explicit TFirebirdSQLSelectStatementExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// The TRANSACTION name and FIRST/SKIP of one SELECT block, written after SELECT, and its PLAN, written after
// HAVING.
class TFirebirdSQLSubQuerySelectExpressionExtender : public TastExtender {
    VELMAR_NODE_CLASS(TFirebirdSQLSubQuerySelectExpressionExtender, TastExtender)

    TastChild<TastTokenIdentifier> Transaction{*this, StaticClass()};
    TastChild<TSQLSubQueryFirstSkipClause> FirstSkip{*this, StaticClass()};
    // The plan expression as a list of keywords, symbols, spaces and names.
    TastChild<TastNodeWithList> Plan{*this, StaticClass()};

    // Raises EInvalidCast for a node that is not a SELECT block.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    void BuildPlanPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);

protected:
    explicit TFirebirdSQLSubQuerySelectExpressionExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// A SELECT block of the Firebird family from SELECT to HAVING: the TRANSACTION name and FIRST/SKIP (either may be
// null) after SELECT, then the select type and list, FROM, WHERE, GROUP BY and HAVING. The dialect writes its PLAN
// and the ORDER BY after it.
void BuildFamilySelectUpToHaving(TSQLSubQuerySelectExpression& select, TastTokenIdentifier* transaction,
                                 TSQLSubQueryFirstSkipClause* firstSkip, TSQLBuilder& builder,
                                 const TSQLBuilderSelectFormat& format);

} // namespace velmar
