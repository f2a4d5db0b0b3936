#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/mssql/MSSQLExtenders.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromSource.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar::test {

// SQL-92's reading with SQL Server's five extenders on its nodes: the trees SQL Server's builders make for the
// common parts of a query, whose dialect parts the tests set by hand.
class MSSQLExtendedSQL92Provider : public TacSQL92SyntaxProvider {
public:
    MSSQLExtendedSQL92Provider() {
        RegisterExtender(TSQLExpressionItem::StaticClass(), mssql::TMSSQLExpressionItemExtender::StaticClass());
        RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(),
                         mssql::TMSSQLSubQuerySelectExpressionExtender::StaticClass());
        RegisterExtender(TSQLGroupByList::StaticClass(), mssql::TMSSQLGroupByListExtender::StaticClass());
        RegisterExtender(TSQLSelectStatement::StaticClass(), mssql::TMSSQLSelectStatementExtender::StaticClass());
        RegisterExtender(TSQLFromSource::StaticClass(), mssql::TMSSQLFromSourceExtender::StaticClass());
    }
};

struct MSSQLHandTrees : DialectTrees<MSSQLExtendedSQL92Provider> {
    TastPtr<TSQLSelectStatement> Statement(const std::u16string& text) {
        return NodeCast<TSQLSelectStatement>(Parse(TacParseEntry::SelectStatement, text));
    }
    TastPtr<TSQLExpressionItem> Expression(const std::u16string& text) {
        return NodeCast<TSQLExpressionItem>(Parse(TacParseEntry::Expression, text));
    }
    template <class Name>
    TastPtr<Name> NameOf(const std::u16string& text) {
        return NodeCast<Name>(Parse(TacParseEntry::DatabaseObject, text));
    }

    // The extender of the node, of the class the provider registers for it.
    template <class Extender>
    static Extender& ExtenderOf(const TastNode& node) {
        return NodeCast<Extender>(*node.Extender);
    }
    static TSQLSubQuerySelectExpression& Block(const TSQLSelectStatement& statement, int index = 0) {
        return NodeCast<TSQLSubQuerySelectExpression>(*statement.GetItem(index));
    }
};

} // namespace velmar::test
