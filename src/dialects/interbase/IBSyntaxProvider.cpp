#include "dialects/interbase/IBSyntaxProvider.h"

#include "dialects/interbase/IBDialect.h"
#include "dialects/interbase/IBExtenders.h"
#include "dialects/interbase/IBTreeBuilder.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

template class TacDialectSyntaxProvider<IBTreeBuilder>;

TacIBSyntaxProvider::TacIBSyntaxProvider(TacUpdatablePersistent* owner) : TacDialectSyntaxProvider(owner) {
    RegisterExtender(TSQLSelectStatement::StaticClass(), TIBSQLSelectStatementExtender::StaticClass());
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(),
                     TIBSQLSubQuerySelectExpressionExtender::StaticClass());
}

const TacDialect* TacIBSyntaxProvider::GetDialect() const { return &kIBDialect; }

} // namespace velmar
