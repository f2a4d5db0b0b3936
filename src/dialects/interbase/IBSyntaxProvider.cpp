/*
 * Connects the InterBase dialect to the rest of the program. The constructor pairs the statement
 * and query block classes with the extenders in which IBTreeBuilder stores InterBase's clauses;
 * the overrides supply the dialect object, the property forms and server detection.
 */
#include "dialects/interbase/IBSyntaxProvider.h"

#include "dialects/interbase/IBDialect.h"
#include "dialects/interbase/IBExtenders.h"
#include "dialects/interbase/IBTreeBuilder.h"
#include "dialects/interbase/QueryPropsIbForm.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/catalog/InterbaseCatalog.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

// The header declares this instantiation extern, so it has to be defined here, where IBTreeBuilder
// is complete.
template class TacDialectSyntaxProvider<IBTreeBuilder, TacInterbaseFamilySyntaxProvider>;

TacIBSyntaxProvider::TacIBSyntaxProvider(TacUpdatablePersistent* owner) : TacDialectSyntaxProvider(owner) {
    RegisterExtender(TSQLSelectStatement::StaticClass(), TIBSQLSelectStatementExtender::StaticClass());
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(),
                     TIBSQLSubQuerySelectExpressionExtender::StaticClass());
}

const TacDialect* TacIBSyntaxProvider::GetDialect() const { return &kIBDialect; }

TacQBPropertiesFormClass TacIBSyntaxProvider::GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const {
    return TacPropertiesFormRegistry::Find(object, {kLinkPropsForm, kDatasourcePropsForm, kQueryPropsIbForm});
}

int TacIBSyntaxProvider::DetectServer(TacBaseMetadataProvider& metadataProvider) const {
    const int answer = InterbaseDetectServer(metadataProvider);
    // An answer of 3 hands the question to the base class's detection; other answers are returned
    // unchanged.
    return answer == 3 ? TacBaseSyntaxProvider::DetectServer(metadataProvider) : answer;
}

} // namespace velmar
