#include "dialects/sql2003/SQL2003SyntaxProvider.h"

#include "dialects/sql2003/SQL2003Dialect.h"
#include "dialects/sql2003/SQL2003TreeBuilder.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/WideStrings.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromSource.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

TacSQL2003SyntaxProvider::TacSQL2003SyntaxProvider(TacUpdatablePersistent* owner)
    : TacInformationSchemaSyntaxProvider(owner) {}

const TacDialect* TacSQL2003SyntaxProvider::GetDialect() const { return &kSQL2003Dialect; }

TacQBPropertiesFormClass TacSQL2003SyntaxProvider::GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const {
    return TacPropertiesFormRegistry::Find(object, {kLinkPropsForm, kDatasourcePropsForm});
}

TastNodeHandle TacSQL2003SyntaxProvider::BuildSelectStatement(TacBaseSQLContext& context,
                                                              const TacRecordView& records) const {
    return SQL2003TreeBuilder(context).MakeSelectStatement(records);
}

TastNodeHandle TacSQL2003SyntaxProvider::BuildFromObject(TacBaseSQLContext& context,
                                                         const TacRecordView& records) const {
    return SQL2003TreeBuilder(context).MakeFromObject(records);
}

TastNodeHandle TacSQL2003SyntaxProvider::BuildExpression(TacBaseSQLContext& context,
                                                         const TacRecordView& records) const {
    return SQL2003TreeBuilder(context).MakeExpression(records);
}

TastNodeHandle TacSQL2003SyntaxProvider::BuildSearchCondition(TacBaseSQLContext& context,
                                                              const TacRecordView& records) const {
    return SQL2003TreeBuilder(context).MakeSearchCondition(records);
}

TastNodeHandle TacSQL2003SyntaxProvider::BuildSelectItem(TacBaseSQLContext& context,
                                                         const TacRecordView& records) const {
    return SQL2003TreeBuilder(context).MakeSelectItem(records);
}

TastNodeHandle TacSQL2003SyntaxProvider::BuildDatabaseObject(TacBaseSQLContext& context,
                                                             const TacRecordView& records) const {
    return SQL2003TreeBuilder(context).MakeDatabaseObject(records);
}

TastNodeHandle TacSQL2003SyntaxProvider::BuildIdentifier(TacBaseSQLContext& context,
                                                         const TacRecordView& records) const {
    return SQL2003TreeBuilder(context).MakeIdentifier(records);
}

void TacSQL2003SyntaxProvider::Assign(const TacUpdatablePersistent& source) {
    AssignWithinDialect<TacSQL2003SyntaxProvider>(source);
}

void TacSQL2003SyntaxProvider::GetBuiltinFunctionNames(TacWideStrings& names) const {
    names.Clear();
    for (const char16_t* name : {u"Position",
                                 u"Char_Length",
                                 u"Character_Length",
                                 u"Octet_Length",
                                 u"Extract",
                                 u"Cardinality",
                                 u"Abs",
                                 u"Mod",
                                 u"Ln",
                                 u"Exp",
                                 u"Power",
                                 u"SqRt",
                                 u"Floor",
                                 u"Ceil",
                                 u"Ceiling",
                                 u"Width_Bucket",
                                 u"SubString",
                                 u"Upper",
                                 u"Lower",
                                 u"Convert",
                                 u"Translate",
                                 u"Trim",
                                 u"Overlay",
                                 u"Normalize",
                                 u"Current_Time",
                                 u"LocalTime",
                                 u"Current_Timestamp",
                                 u"LocalTimestamp",
                                 u"NullIf",
                                 u"Coalesce",
                                 u"Set"})
        names.Add(name);
}

} // namespace velmar
