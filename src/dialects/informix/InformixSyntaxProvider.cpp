#include "dialects/informix/InformixSyntaxProvider.h"

#include "dialects/informix/InformixDialect.h"
#include "dialects/informix/InformixExtenders.h"
#include "dialects/informix/InformixTreeBuilder.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

template class TacDialectSyntaxProvider<InformixTreeBuilder>;

TacInformixSyntaxProvider::TacInformixSyntaxProvider(TacUpdatablePersistent* owner) : TacDialectSyntaxProvider(owner) {
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(),
                     informix::TinfSQLSubQuerySelectExpressionExtender::StaticClass());
    RegisterExtender(TSQLSelectStatement::StaticClass(), informix::TinfSQLSelectStatementExtender::StaticClass());
    SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
}

const TacDialect* TacInformixSyntaxProvider::GetDialect() const { return &kInformixDialect; }

void TacInformixSyntaxProvider::SetServerVersion(TacInformixVersion value) {
    if (serverVersion_ == value) return;
    serverVersion_ = value;
    Changed();
}

} // namespace velmar
