/*
 * Answers what a SQL context asks of the SQL-92 dialect: its dialect object, its property forms
 * and its built-in function names. The rest comes from the base template, which is instantiated
 * here once so that files including the header do not repeat the work.
 */
#include "dialects/sql92/SQL92SyntaxProvider.h"

#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sql92/SQL92TreeBuilder.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/SQLContext.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"
#include "sql/engine/StandardSQLNames.h"

namespace velmar {

template class TacDialectSyntaxProvider<SQL92TreeBuilder, TacInformationSchemaSyntaxProvider>;

TacSQL92SyntaxProvider::TacSQL92SyntaxProvider(TacUpdatablePersistent* owner) : TacDialectSyntaxProvider(owner) {}

const TacDialect* TacSQL92SyntaxProvider::GetDialect() const { return &kSQL92Dialect; }

TacQBPropertiesFormClass TacSQL92SyntaxProvider::GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const {
    return TacPropertiesFormRegistry::Find(object, {kLinkPropsForm, kDatasourcePropsForm});
}

void TacSQL92SyntaxProvider::Assign(const TacUpdatablePersistent& source) {
    AssignWithinDialect<TacSQL92SyntaxProvider>(source);
}

void TacSQL92SyntaxProvider::GetBuiltinFunctionNames(TacWideStrings& names) const {
    // The list is emptied first, so names the caller already had in it are dropped, not mixed in.
    names.Clear();
    AddStandardFunctionNames(names);
}

} // namespace velmar
