#include "dialects/mssql/MSSQLSyntaxProvider.h"

#include "dialects/mssql/MSSQLDialect.h"
#include "dialects/mssql/MSSQLExtenders.h"
#include "dialects/mssql/MSSQLTreeBuilder.h"
#include "sql/engine/BaseParser.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromSource.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

template class TacDialectSyntaxProvider<MSSQLTreeBuilder>;

TacMSSQLSyntaxProvider::TacMSSQLSyntaxProvider(TacUpdatablePersistent* owner) : TacDialectSyntaxProvider(owner) {
    RegisterExtender(TSQLExpressionItem::StaticClass(), mssql::TMSSQLExpressionItemExtender::StaticClass());
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(),
                     mssql::TMSSQLSubQuerySelectExpressionExtender::StaticClass());
    RegisterExtender(TSQLGroupByList::StaticClass(), mssql::TMSSQLGroupByListExtender::StaticClass());
    RegisterExtender(TSQLSelectStatement::StaticClass(), mssql::TMSSQLSelectStatementExtender::StaticClass());
    RegisterExtender(TSQLFromSource::StaticClass(), mssql::TMSSQLFromSourceExtender::StaticClass());
}

const TacDialect* TacMSSQLSyntaxProvider::GetDialect() const { return &kMSSQLDialect; }

void TacMSSQLSyntaxProvider::ConfigureParser(TacBaseParser& parser) const {
    parser.ServerVersionNumber = ParserVersionNumber(serverVersion_);
}

int TacMSSQLSyntaxProvider::ParserVersionNumber(TacQBServerVersionMSSQL version) {
    switch (version) {
    case TacQBServerVersionMSSQL::svMSSQL7: return 7;
    case TacQBServerVersionMSSQL::svMSSQL2000: return 8;
    case TacQBServerVersionMSSQL::svMSSQL2005: return 9;
    default: return 10;
    }
}

} // namespace velmar
