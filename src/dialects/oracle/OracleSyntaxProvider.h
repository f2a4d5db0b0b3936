#pragma once

#include "sql/engine/DialectSyntaxProvider.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

class OracleTreeBuilder;

extern template class TacDialectSyntaxProvider<OracleTreeBuilder>;

// The query-properties form of the Oracle dialect, for a union sub-query.
inline constexpr std::u16string_view kQueryPropsOracleForm = u"TacQueryPropsOracleForm";

// The servers the provider tells apart, oldest first: every version test compares in this order.
enum class TacQBServerVersionOracle : std::uint8_t { svOracle7, svOracle8, svOracle9, svOracle10, svOracle11 };

// The Oracle dialect: its scanner and grammar read the texts for the server version set, its four extenders
// write FOR UPDATE and the restriction clauses, the hierarchical and MODEL clauses, PARTITION and SAMPLE, and the
// catalogue comes from the ALL_* dictionary views. Unquoted names compare in upper case.
class TacOracleSyntaxProvider : public TacDialectSyntaxProvider<OracleTreeBuilder> {
public:
    explicit TacOracleSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacOracleSyntaxProvider"; }
    // The base's settings, then, from another Oracle provider, its server version.
    void Assign(const TacUpdatablePersistent& source) override;
    // The server version, kept only while it is not learnt from the connection, and the detection switch.
    std::vector<TacPublishedProperty> PublishedProperties() override;

    const TacDialect* GetDialect() const override;
    void ConfigureParser(TacBaseParser& parser) const override;
    std::span<const std::string_view> OwnWords() const override;
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const override;

    void GetStarAggregateNames(TacWideStrings& names) const override;
    void GetNonDistinctAggregateNames(TacWideStrings& names) const override;
    void GetDistinctAggregateNames(TacWideStrings& names) const override;
    // As the server's reference lists them by topic: a name listed under two topics stands twice.
    void GetBuiltinFunctionNames(TacWideStrings& names) const override;
    void GetComparisonOperators(TacWideStrings& operators) const override;
    void GetSetOperators(TacWideStrings& operators) const override;

    // JOIN ... ON, CROSS JOIN and WITH from Oracle 9; outer joins with (+) at every version.
    bool SupportsJoinSyntax() const override { return IsOracle9OrLater(); }
    bool SupportsPlusOuterJoin() const override { return true; }
    bool SupportsCrossJoin() const override { return IsOracle9OrLater(); }
    bool SpareCapability40() const override { return IsOracle9OrLater(); }
    bool SpareCapability41() const override { return true; }
    bool SupportsCommonTableExpressions() const override { return IsOracle9OrLater(); }
    bool SupportsRecursiveCTE() const override { return false; }
    bool SupportsNullsOrdering() const override { return true; }
    bool SupportsDatabases() const override { return false; }
    bool SupportsSchemas() const override { return true; }
    bool RequiresFromClause() const override { return true; }
    std::u16string GetDummyRowSource() const override { return u"(SELECT NULL FROM DUAL)"; }
    std::u16string GetDescription() const override { return u"Oracle"; }
    std::u16string WrapTableFunction(const std::u16string& text) const override { return u"TABLE(" + text + u")"; }
    bool HasNoLength(const std::u16string& typeName) const override;

    int DetectServer(TacBaseMetadataProvider& metadataProvider) const override;
    // Switches detection off, then sets the version the server's banner gives; Oracle 11 when it gives none.
    void UpdateServerVersion(TacBaseMetadataProvider& metadataProvider) override;
    std::u16string GetFieldsProbeSQL(const std::u16string& fields, const std::u16string& object) const override;

    // Each of these first learns the server version while DetectServerVersion is set.
    void GetSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                        const TSQLQualifiedName* database) override;
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override;
    void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) override;
    // An object without schema is read as PUBLIC's; nothing is loaded when a dictionary view cannot be read.
    void LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) override;
    void GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) override;
    // PUBLIC, the owner of the public synonyms, which names of the catalogue go without.
    TastNodeHandle GetPublicSchemaName(TacBaseSQLContext& context) const override;

    TacQBServerVersionOracle ServerVersion() const { return serverVersion_; }
    // A change makes the contexts parse again.
    void SetServerVersion(TacQBServerVersionOracle value) { SetOption(serverVersion_, value); }
    // The number the grammar's version guards compare: 7, 8, 9, and 10 for Oracle 10 and later.
    static int ParserVersionNumber(TacQBServerVersionOracle version);

private:
    bool IsOracle9OrLater() const { return serverVersion_ >= TacQBServerVersionOracle::svOracle9; }

    TacQBServerVersionOracle serverVersion_ = TacQBServerVersionOracle::svOracle11;
};

} // namespace velmar
