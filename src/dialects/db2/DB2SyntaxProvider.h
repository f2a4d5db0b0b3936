#pragma once

#include "sql/engine/DialectSyntaxProvider.h"

#include <span>
#include <string>
#include <string_view>

namespace velmar {

class DB2TreeBuilder;

extern template class TacDialectSyntaxProvider<DB2TreeBuilder>;

// The query-properties form of the DB2 dialect, for a union sub-query.
inline constexpr std::u16string_view kQueryPropsDb2Form = u"TacQueryPropsDb2Form";

// The DB2 dialect: its five extenders keep FETCH FIRST, the FOR, OPTIMIZE FOR and isolation clauses,
// TABLESAMPLE, ONLY and OUTER, LATERAL and TABLE and the RETURN DATA UNTIL handler, and write TABLE(...) around a
// table function; the catalogue comes from SYSIBM and SYSCAT. No answer depends on a server version.
class TacDB2SyntaxProvider : public TacDialectSyntaxProvider<DB2TreeBuilder> {
public:
    explicit TacDB2SyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacDB2SyntaxProvider"; }

    const TacDialect* GetDialect() const override;
    std::span<const std::string_view> OwnWords() const override;
    // The link and datasource dialogs, and the DB2 dialog for a union sub-query.
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const override;

    void GetStarAggregateNames(TacWideStrings& names) const override;
    void GetNonDistinctAggregateNames(TacWideStrings& names) const override;
    void GetDistinctAggregateNames(TacWideStrings& names) const override;
    // The base's two, then EXCEPT and INTERSECT with and without ALL.
    void GetSetOperators(TacWideStrings& operators) const override;

    bool SupportsCommonTableExpressions() const override { return true; }
    bool SupportsNullsOrdering() const override { return true; }
    bool RequiresFromClause() const override { return true; }
    std::u16string GetDummyRowSource() const override { return u"(SELECT NULL FROM SYSIBM.SYSDUMMY1)"; }
    std::u16string GetDescription() const override { return u"IBM DB2"; }
    std::u16string WrapTableFunction(const std::u16string& text) const override { return u"TABLE(" + text + u")"; }
    // Only the character and graphic string types are shown with their length.
    bool HasNoLength(const std::u16string& typeName) const override;

    int DetectServer(TacBaseMetadataProvider& metadataProvider) const override;
    std::u16string GetFieldsProbeSQL(const std::u16string& fields, const std::u16string& object) const override;

    // Each of these reads the catalogue and falls back to the base where the catalogue cannot be read.
    void GetSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                        const TSQLQualifiedName* database) override;
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override;
    void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) override;
    void LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) override;
    TastNodeHandle GetDefaultDatabase(TacBaseSQLContext& context) override;
    void GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) override;
};

} // namespace velmar
