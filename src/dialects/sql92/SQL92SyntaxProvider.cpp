#include "dialects/sql92/SQL92SyntaxProvider.h"

#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sql92/SQL92TreeBuilder.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/SQLContext.h"
#include "sql/StandardSQLNames.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromSource.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

TacSQL92SyntaxProvider::TacSQL92SyntaxProvider(TacUpdatablePersistent* owner)
    : TacInformationSchemaSyntaxProvider(owner) {}

const TacDialect* TacSQL92SyntaxProvider::GetDialect() const { return &kSQL92Dialect; }

TacQBPropertiesFormClass TacSQL92SyntaxProvider::GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const {
    return TacPropertiesFormRegistry::Find(object, {kLinkPropsForm, kDatasourcePropsForm});
}

TastNodeHandle TacSQL92SyntaxProvider::BuildSelectStatement(TacBaseSQLContext& context,
                                                            const TacRecordView& records) const {
    return SQL92TreeBuilder(context).MakeSelectStatement(records);
}

TastNodeHandle TacSQL92SyntaxProvider::BuildFromObject(TacBaseSQLContext& context, const TacRecordView& records) const {
    return SQL92TreeBuilder(context).MakeFromObject(records);
}

TastNodeHandle TacSQL92SyntaxProvider::BuildExpression(TacBaseSQLContext& context, const TacRecordView& records) const {
    return SQL92TreeBuilder(context).MakeExpression(records);
}

TastNodeHandle TacSQL92SyntaxProvider::BuildSearchCondition(TacBaseSQLContext& context,
                                                            const TacRecordView& records) const {
    return SQL92TreeBuilder(context).MakeSearchCondition(records);
}

TastNodeHandle TacSQL92SyntaxProvider::BuildSelectItem(TacBaseSQLContext& context, const TacRecordView& records) const {
    return SQL92TreeBuilder(context).MakeSelectItem(records);
}

TastNodeHandle TacSQL92SyntaxProvider::BuildDatabaseObject(TacBaseSQLContext& context,
                                                           const TacRecordView& records) const {
    return SQL92TreeBuilder(context).MakeDatabaseObject(records);
}

TastNodeHandle TacSQL92SyntaxProvider::BuildIdentifier(TacBaseSQLContext& context, const TacRecordView& records) const {
    return SQL92TreeBuilder(context).MakeIdentifier(records);
}

void TacSQL92SyntaxProvider::Assign(const TacUpdatablePersistent& source) {
    AssignWithinDialect<TacSQL92SyntaxProvider>(source);
}

void TacSQL92SyntaxProvider::GetBuiltinFunctionNames(TacWideStrings& names) const {
    names.Clear();
    AddStandardFunctionNames(names);
}

} // namespace velmar
