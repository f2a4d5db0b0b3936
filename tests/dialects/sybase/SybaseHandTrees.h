#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "dialects/sybase/SybaseExtenders.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar::test {

// SQL-92's reading with Sybase's two extenders on its nodes: the trees the Sybase builders make for the common
// parts of a query, whose row limits and FOR clauses the tests set by hand.
class SybaseExtendedSQL92Provider : public TacSQL92SyntaxProvider {
public:
    SybaseExtendedSQL92Provider() {
        RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(),
                         sybase::TSybaseSubQuerySelectExpressionExtender::StaticClass());
        RegisterExtender(TSQLSelectStatement::StaticClass(), sybase::TSybaseSelectStatementExtender::StaticClass());
    }
};

struct SybaseHandTrees : DialectTrees<SybaseExtendedSQL92Provider> {
    TastPtr<TSQLSelectStatement> Statement(const std::u16string& text) {
        return NodeCast<TSQLSelectStatement>(Parse(TacParseEntry::SelectStatement, text));
    }
    TastPtr<TSQLExpressionItem> Expression(const std::u16string& text) {
        return NodeCast<TSQLExpressionItem>(Parse(TacParseEntry::Expression, text));
    }

    static TSQLSubQuerySelectExpression& Block(const TSQLSelectStatement& statement, int index = 0) {
        return NodeCast<TSQLSubQuerySelectExpression>(*statement.GetItem(index));
    }
    static sybase::TSybaseSubQuerySelectExpressionExtender& SelectParts(const TSQLSelectStatement& statement,
                                                                        int index = 0) {
        return NodeCast<sybase::TSybaseSubQuerySelectExpressionExtender>(*Block(statement, index).Extender);
    }
    static sybase::TSybaseSelectStatementExtender& StatementParts(const TSQLSelectStatement& statement) {
        return NodeCast<sybase::TSybaseSelectStatementExtender>(*statement.Extender);
    }
};

} // namespace velmar::test
