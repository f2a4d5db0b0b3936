#pragma once

#include "sql/engine/DialectSyntaxProvider.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmar {

class SybaseTreeBuilder;

extern template class TacDialectSyntaxProvider<SybaseTreeBuilder>;

// The two servers the provider tells apart: Adaptive Server Anywhere and Adaptive Server Enterprise.
enum class TacQBServerVersionSybase : std::uint8_t { svSybaseASA, svSybaseASE };

// The Sybase dialect: its scanner, grammar and tree builders read the texts of both servers alike; the server kind
// steers only the provider's own answers, never the parser.
class TacSybaseSyntaxProvider : public TacDialectSyntaxProvider<SybaseTreeBuilder> {
public:
    explicit TacSybaseSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacSybaseSyntaxProvider"; }
    // The base's settings, then, from another Sybase provider, its server kind; never DefaultSchema.
    void Assign(const TacUpdatablePersistent& source) override;
    // The server kind is kept only while it is not learnt from the connection; DefaultSchema never.
    std::vector<TacPublishedProperty> PublishedProperties() override;

    const TacDialect* GetDialect() const override;
    std::u16string GetOpeningQuote() const override { return u"["; }
    std::u16string GetClosingQuote() const override { return u"]"; }
    // Names are compared without regard to case on both kinds, whatever was set.
    TacIdentCaseSensitivity GetIdentCaseSens() const override { return TacIdentCaseSensitivity::icsNonSensitive; }
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const override;

    void GetStarAggregateNames(TacWideStrings& names) const override;
    void GetNonDistinctAggregateNames(TacWideStrings& names) const override;
    void GetDistinctAggregateNames(TacWideStrings& names) const override;
    void GetBuiltinFunctionNames(TacWideStrings& names) const override;
    void GetComparisonOperators(TacWideStrings& operators) const override;
    // The set operators stay the base's Union and Union All on both kinds: the grammar reads no other.

    bool SupportsStarEqualOuterJoin() const override { return true; }
    bool SpareCapability40() const override { return true; }
    // ASA only.
    bool SupportsCommonTableExpressions() const override;
    bool SupportsSchemas() const override { return true; }
    std::u16string GetDescription() const override { return u"Sybase ASA/ASE"; }
    bool HasNoLength(const std::u16string& typeName) const override;
    // NATURAL and KEY, which the grammar reads as no bare name, keep their brackets.
    bool AcceptsPlainIdentifier(const std::u16string& text) const override;

    // 2 for either kind, 0 for another server, 3 without SQL; detection does not learn the kind.
    int DetectServer(TacBaseMetadataProvider& metadataProvider) const override;
    // Switches detection off, then sets ASA when the server says it is one and ASE on any other answer.
    void UpdateServerVersion(TacBaseMetadataProvider& metadataProvider) override;
    std::u16string GetFieldsProbeSQL(const std::u16string& fields, const std::u16string& object) const override;

    // Each of these first learns the server kind while DetectServerVersion is set; where the Sybase routine
    // declines, the metadata provider answers.
    void GetDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) override;
    void GetSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                        const TSQLQualifiedName* database) override;
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override;
    // The routine asks the server's kind itself, whatever ServerVersion says.
    void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) override;
    // The column query of the kind set.
    void LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) override;
    TastNodeHandle GetDefaultDatabase(TacBaseSQLContext& context) override;
    // The connection's user and "dbo".
    void GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) override;

    TacQBServerVersionSybase ServerVersion() const { return serverVersion_; }
    // Each change of the kind makes the contexts parse again.
    void SetServerVersion(TacQBServerVersionSybase value);

    // Published for the form data only: no answer of the provider reads it.
    std::u16string DefaultSchema = u"dbo";

private:
    TacQBServerVersionSybase serverVersion_ = TacQBServerVersionSybase::svSybaseASA;
};

} // namespace velmar
