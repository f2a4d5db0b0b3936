/*
 * Answers the SQL context's questions about SQL-89, while the shared provider template,
 * instantiated here for the SQL-89 tree builder, supplies the rest.
 */
#include "dialects/sql89/SQL89SyntaxProvider.h"

#include "dialects/sql89/SQL89Dialect.h"
#include "dialects/sql89/SQL89TreeBuilder.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"

namespace velmar {

// The header declares this instantiation extern, so other files that include it link to the one
// made here.
template class TacDialectSyntaxProvider<SQL89TreeBuilder>;

const TacDialect* TacSQL89SyntaxProvider::GetDialect() const { return &kSQL89Dialect; }

TacQBPropertiesFormClass TacSQL89SyntaxProvider::GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const {
    return TacPropertiesFormRegistry::Find(object, {kLinkPropsForm, kDatasourcePropsForm});
}

std::vector<TacPublishedProperty> TacSQL89SyntaxProvider::PublishedProperties() {
    return {IdentCaseSensProperty(TacIdentCaseSensitivity::icsSensitiveUpperCase)};
}

bool TacSQL89SyntaxProvider::HasNoLength(const std::u16string& typeName) const {
    return !IsStandardTypeWithLength(typeName);
}

} // namespace velmar
