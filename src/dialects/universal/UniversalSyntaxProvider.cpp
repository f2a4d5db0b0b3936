#include "dialects/universal/UniversalSyntaxProvider.h"

#include "dialects/universal/UniversalDialect.h"
#include "dialects/universal/UniversalTreeBuilder.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromSource.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

TacUniversalSyntaxProvider::TacUniversalSyntaxProvider(TacUpdatablePersistent* owner) : TacBaseSyntaxProvider(owner) {}

const TacDialect* TacUniversalSyntaxProvider::GetDialect() const { return &kUniversalDialect; }

TastNodeHandle TacUniversalSyntaxProvider::BuildSelectStatement(TacBaseSQLContext& context,
                                                                const TacRecordView& records) const {
    return UniversalTreeBuilder(context).MakeSelectStatement(records);
}

TastNodeHandle TacUniversalSyntaxProvider::BuildFromObject(TacBaseSQLContext& context,
                                                           const TacRecordView& records) const {
    return UniversalTreeBuilder(context).MakeFromObject(records);
}

TastNodeHandle TacUniversalSyntaxProvider::BuildExpression(TacBaseSQLContext& context,
                                                           const TacRecordView& records) const {
    return UniversalTreeBuilder(context).MakeExpression(records);
}

TastNodeHandle TacUniversalSyntaxProvider::BuildSearchCondition(TacBaseSQLContext& context,
                                                                const TacRecordView& records) const {
    return UniversalTreeBuilder(context).MakeSearchCondition(records);
}

TastNodeHandle TacUniversalSyntaxProvider::BuildSelectItem(TacBaseSQLContext& context,
                                                           const TacRecordView& records) const {
    return UniversalTreeBuilder(context).MakeSelectItem(records);
}

TastNodeHandle TacUniversalSyntaxProvider::BuildDatabaseObject(TacBaseSQLContext& context,
                                                               const TacRecordView& records) const {
    return UniversalTreeBuilder(context).MakeDatabaseObject(records);
}

TastNodeHandle TacUniversalSyntaxProvider::BuildIdentifier(TacBaseSQLContext& context,
                                                           const TacRecordView& records) const {
    return UniversalTreeBuilder(context).MakeIdentifier(records);
}

} // namespace velmar
