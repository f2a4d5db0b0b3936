/*
 * Plugs DB2 into the shared syntax provider. The constructor pairs tree node classes with the
 * extenders that hold or write DB2 clauses, and the overrides supply word lists, probe SQL and
 * metadata. Schema, object and relation loading and the defaults ask a DB2 catalogue function
 * first and turn to the base class only when that function reports nothing.
 */
#include "dialects/db2/DB2SyntaxProvider.h"

#include "dialects/db2/DB2Dialect.h"
#include "dialects/db2/DB2Extenders.h"
#include "dialects/db2/DB2TreeBuilder.h"
#include "rtl/Unicode.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/WideStrings.h"
#include "sql/catalog/DB2Catalog.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

// Pairs with the extern template declaration in the header: users of the header link against this
// one instantiation.
template class TacDialectSyntaxProvider<DB2TreeBuilder>;

TacDB2SyntaxProvider::TacDB2SyntaxProvider(TacUpdatablePersistent* owner) : TacDialectSyntaxProvider(owner) {
    // The tree builder fetches these extenders through ExtenderOf when it meets a DB2 clause, so a
    // pairing here has to agree with the node class used there. The function extender is not
    // fetched there: it has no children and matters only when SQL is written.
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(),
                     db2::TDB2SubQuerySelectExpressionExtender::StaticClass());
    RegisterExtender(TSQLSelectStatement::StaticClass(), db2::TDB2SQLSelectStatementExtender::StaticClass());
    RegisterExtender(TSQLFromObject::StaticClass(), db2::TDB2SQLFromObjectExtender::StaticClass());
    RegisterExtender(TSQLFromQuery::StaticClass(), db2::TDB2SQLFromQueryExtender::StaticClass());
    RegisterExtender(TSQLFromFunction::StaticClass(), db2::TDB2SQLFromFunctionExtender::StaticClass());
}

const TacDialect* TacDB2SyntaxProvider::GetDialect() const { return &kDB2Dialect; }

TacQBPropertiesFormClass TacDB2SyntaxProvider::GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const {
    return TacPropertiesFormRegistry::Find(object, {kLinkPropsForm, kDatasourcePropsForm, kQueryPropsDb2Form});
}

void TacDB2SyntaxProvider::GetStarAggregateNames(TacWideStrings& names) const {
    FillNames(names, {u"Count", u"Count_Big"});
}

void TacDB2SyntaxProvider::GetNonDistinctAggregateNames(TacWideStrings& names) const {
    FillNames(names, {u"Grouping"});
}

void TacDB2SyntaxProvider::GetDistinctAggregateNames(TacWideStrings& names) const {
    FillNames(names, {u"Avg", u"Count", u"Count_Big", u"Max", u"Min", u"StdDev", u"StdDev_Samp", u"Sum", u"Var",
                      u"Var_Pop", u"Variance", u"Var_Samp", u"Variance_Samp"});
}

void TacDB2SyntaxProvider::GetSetOperators(TacWideStrings& operators) const {
    TacBaseSyntaxProvider::GetSetOperators(operators);
    for (const char16_t* name : {u"Except", u"Except All", u"Intersect", u"Intersect All"}) operators.Add(name);
}

bool TacDB2SyntaxProvider::HasNoLength(const std::u16string& typeName) const {
    // False means that the length is shown: varchar returns false, while decimal matches no entry
    // and returns true.
    for (const char16_t* type : {u"char", u"character", u"varchar", u"graphic", u"vargraphic"})
        if (WideSameText(typeName, type)) return false;
    return true;
}

int TacDB2SyntaxProvider::DetectServer(TacBaseMetadataProvider& metadataProvider) const {
    const int answer = DB2DetectServer(metadataProvider);
    // Only the answer 3 hands the question to the base detection; other answers are returned
    // unchanged.
    return answer == 3 ? TacBaseSyntaxProvider::DetectServer(metadataProvider) : answer;
}

std::u16string TacDB2SyntaxProvider::GetFieldsProbeSQL(const std::u16string& fields,
                                                       const std::u16string& object) const {
    // The condition is never true, so the query describes its columns without returning rows.
    // Empty fields and the object S.T give: select * from S.T a where 0<>0 fetch first row only.
    return u"select " + (fields.empty() ? std::u16string(u"*") : fields) + u" from " + object +
           u" a where 0<>0 fetch first row only";
}

void TacDB2SyntaxProvider::GetSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                                          const TSQLQualifiedName* database) {
    // A nonzero result ends the call; 0 lets the base load the names. LoadObjects, LoadRelations
    // and GetDefaultSchemas decide by the same test.
    if (DB2LoadSchemaNames(context, schemas, database) != 0) return;
    TacBaseSyntaxProvider::GetSchemaNames(context, schemas, database);
}

void TacDB2SyntaxProvider::LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                       const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    if (DB2LoadObjects(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadObjects(context, container, filter, database);
}

void TacDB2SyntaxProvider::LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                                         const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    if (DB2LoadRelations(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadRelations(context, container, filter, database);
}

void TacDB2SyntaxProvider::LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) {
    DB2LoadFields(context, object);
}

TastNodeHandle TacDB2SyntaxProvider::GetDefaultDatabase(TacBaseSQLContext& context) {
    TastNodeHandle name = DB2GetDefaultDatabase(context);
    // Here an empty handle, not a zero, sends the question to the base.
    if (name) return name;
    return TacBaseSyntaxProvider::GetDefaultDatabase(context);
}

void TacDB2SyntaxProvider::GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) {
    if (DB2GetDefaultSchemas(context, schemas) != 0) return;
    TacBaseSyntaxProvider::GetDefaultSchemas(context, schemas);
}

// DB2's special registers written with an underscore that the standard lacks.
std::span<const std::string_view> TacDB2SyntaxProvider::OwnWords() const {
    // The returned span points into this array, which is static so that it outlives the call.
    static constexpr std::string_view kWords[] = {"current_server", "current_timezone"};
    return kWords;
}

} // namespace velmar
