#pragma once

#include "sql/engine/DialectSyntaxProvider.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

class MSSQLTreeBuilder;

extern template class TacDialectSyntaxProvider<MSSQLTreeBuilder>;

// The query-properties form of the SQL Server dialect, for a union sub-query.
inline constexpr std::u16string_view kQueryPropsMSForm = u"TacQueryPropsMSForm";

// The servers the provider tells apart; svMSSQLAuto stands for a version not yet learnt from the connection.
enum class TacQBServerVersionMSSQL : std::uint8_t { svMSSQLAuto, svMSSQL7, svMSSQL2000, svMSSQL2005, svMSSQL2008 };

// The SQL Server dialect: its scanner, grammar and tree builders read the texts for the server version set, and its
// five extenders write COLLATE, TOP and INTO, GROUP BY ALL with CUBE or ROLLUP, COMPUTE and FOR XML or FOR BROWSE,
// and table hints.
class TacMSSQLSyntaxProvider : public TacDialectSyntaxProvider<MSSQLTreeBuilder> {
public:
    explicit TacMSSQLSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacMSSQLSyntaxProvider"; }
    // The base's settings, then, from another SQL Server provider, its server version; never DefaultSchema.
    void Assign(const TacUpdatablePersistent& source) override;
    // The server version is kept only while it is not learnt from the connection; DefaultSchema never.
    std::vector<TacPublishedProperty> PublishedProperties() override;

    const TacDialect* GetDialect() const override;
    void ConfigureParser(TacBaseParser& parser) const override;
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const override;
    std::u16string GetOpeningQuote() const override { return u"["; }
    std::u16string GetClosingQuote() const override { return u"]"; }

    void GetStarAggregateNames(TacWideStrings& names) const override;
    void GetNonDistinctAggregateNames(TacWideStrings& names) const override;
    void GetDistinctAggregateNames(TacWideStrings& names) const override;
    void GetBuiltinFunctionNames(TacWideStrings& names) const override;
    void GetComparisonOperators(TacWideStrings& operators) const override;
    // EXCEPT and INTERSECT from SQL Server 2005.
    void GetSetOperators(TacWideStrings& operators) const override;

    // The outer-join operators *= and =* before SQL Server 2005, and while the version is not known.
    bool SupportsStarEqualOuterJoin() const override;
    bool SpareCapability40() const override { return true; }
    bool SupportsCommonTableExpressions() const override { return true; }
    bool SupportsSchemas() const override { return true; }
    bool RequiresInnerKeyword() const override { return false; }
    std::u16string GetDescription() const override { return u"MS SQL Server"; }
    bool HasNoLength(const std::u16string& typeName) const override;

    int DetectServer(TacBaseMetadataProvider& metadataProvider) const override;
    // Switches detection off, which sets svMSSQL2008, then sets the version the server reports.
    void UpdateServerVersion(TacBaseMetadataProvider& metadataProvider) override;
    std::u16string GetFieldsProbeSQL(const std::u16string& fields, const std::u16string& object) const override;

    // Each of these first learns the server version while DetectServerVersion is set.
    void GetDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) override;
    void GetSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                        const TSQLQualifiedName* database) override;
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override;
    void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) override;
    void LoadUserAggregates(TacBaseSQLContext& context, TacMetadataContainer& container,
                            const TSQLQualifiedName* database) override;
    // The catalogue query of the version set: the catalogue views from SQL Server 2005, else the system tables.
    void LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) override;
    TastNodeHandle GetDefaultDatabase(TacBaseSQLContext& context) override;
    // The connection's schemas, with "dbo" always among them, once.
    void GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) override;

    // The version and the detection switch go together: svMSSQLAuto while detection is on, a known version
    // while it is off. Setting either moves the other; each change of the version makes the contexts parse again.
    TacQBServerVersionMSSQL ServerVersion() const { return serverVersion_; }
    void SetServerVersion(TacQBServerVersionMSSQL value);
    void SetDetectServerVersion(bool value) override;
    // The number the grammar's version guards compare: 7 for SQL Server 7, 8 for 2000, 9 for 2005, 10 for 2008
    // and, until the version is learnt, 10.
    static int ParserVersionNumber(TacQBServerVersionMSSQL version);

    // Published for the form data only: no answer of the provider reads it.
    std::u16string DefaultSchema = u"dbo";

private:
    // Whether the server has the catalogue views and EXCEPT and INTERSECT.
    bool IsSQLServer2005OrLater() const;

    TacQBServerVersionMSSQL serverVersion_ = TacQBServerVersionMSSQL::svMSSQLAuto;
};

} // namespace velmar
