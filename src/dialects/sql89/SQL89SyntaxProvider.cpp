#include "dialects/sql89/SQL89SyntaxProvider.h"

#include "dialects/sql89/SQL89Dialect.h"
#include "dialects/sql89/SQL89TreeBuilder.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromSource.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

const TacDialect* TacSQL89SyntaxProvider::GetDialect() const { return &kSQL89Dialect; }

TacQBPropertiesFormClass TacSQL89SyntaxProvider::GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const {
    return TacPropertiesFormRegistry::Find(object, {kLinkPropsForm, kDatasourcePropsForm});
}

TastNodeHandle TacSQL89SyntaxProvider::BuildSelectStatement(TacBaseSQLContext& context,
                                                            const TacRecordView& records) const {
    return SQL89TreeBuilder(context).MakeSelectStatement(records);
}

TastNodeHandle TacSQL89SyntaxProvider::BuildFromObject(TacBaseSQLContext& context, const TacRecordView& records) const {
    return SQL89TreeBuilder(context).MakeFromObject(records);
}

TastNodeHandle TacSQL89SyntaxProvider::BuildExpression(TacBaseSQLContext& context, const TacRecordView& records) const {
    return SQL89TreeBuilder(context).MakeExpression(records);
}

TastNodeHandle TacSQL89SyntaxProvider::BuildSearchCondition(TacBaseSQLContext& context,
                                                            const TacRecordView& records) const {
    return SQL89TreeBuilder(context).MakeSearchCondition(records);
}

TastNodeHandle TacSQL89SyntaxProvider::BuildSelectItem(TacBaseSQLContext& context, const TacRecordView& records) const {
    return SQL89TreeBuilder(context).MakeSelectItem(records);
}

TastNodeHandle TacSQL89SyntaxProvider::BuildDatabaseObject(TacBaseSQLContext& context,
                                                           const TacRecordView& records) const {
    return SQL89TreeBuilder(context).MakeDatabaseObject(records);
}

TastNodeHandle TacSQL89SyntaxProvider::BuildIdentifier(TacBaseSQLContext& context, const TacRecordView& records) const {
    return SQL89TreeBuilder(context).MakeIdentifier(records);
}

std::vector<TacPublishedProperty> TacSQL89SyntaxProvider::PublishedProperties() {
    return {IdentCaseSensProperty(TacIdentCaseSensitivity::icsSensitiveUpperCase)};
}

bool TacSQL89SyntaxProvider::HasNoLength(const std::u16string& typeName) const {
    return !IsStandardTypeWithLength(typeName);
}

} // namespace velmar
