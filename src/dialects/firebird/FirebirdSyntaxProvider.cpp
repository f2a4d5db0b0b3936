#include "dialects/firebird/FirebirdSyntaxProvider.h"

#include "dialects/firebird/FirebirdDialect.h"
#include "dialects/firebird/FirebirdExtenders.h"
#include "dialects/firebird/FirebirdTreeBuilder.h"
#include "sql/engine/BaseParser.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

template class TacDialectSyntaxProvider<FirebirdTreeBuilder>;

TacFirebirdSyntaxProvider::TacFirebirdSyntaxProvider(TacUpdatablePersistent* owner) : TacDialectSyntaxProvider(owner) {
    RegisterExtender(TSQLSelectStatement::StaticClass(), TFirebirdSQLSelectStatementExtender::StaticClass());
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(),
                     TFirebirdSQLSubQuerySelectExpressionExtender::StaticClass());
}

const TacDialect* TacFirebirdSyntaxProvider::GetDialect() const { return &kFirebirdDialect; }

void TacFirebirdSyntaxProvider::ConfigureParser(TacBaseParser& parser) const {
    parser.ServerVersionNumber = ParserVersionNumber(serverVersion_);
}

int TacFirebirdSyntaxProvider::ParserVersionNumber(TacFirebirdServerVersion version) {
    switch (version) {
    case TacFirebirdServerVersion::svFirebird1: return 10;
    case TacFirebirdServerVersion::svFirebird1_5: return 15;
    case TacFirebirdServerVersion::svFirebird2: return 20;
    case TacFirebirdServerVersion::svFirebird2_5: return 25;
    }
    return 20;
}

} // namespace velmar
