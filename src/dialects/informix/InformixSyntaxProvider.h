#pragma once

#include "sql/engine/DialectSyntaxProvider.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

class InformixTreeBuilder;

extern template class TacDialectSyntaxProvider<InformixTreeBuilder>;

// The server generations the provider tells apart.
enum class TacInformixVersion : std::uint8_t { svInformixDS8, svInformixDS9, svInformixDS10, svInformixDS11 };

// The Informix dialect: its scanner and grammar read SKIP, FIRST, LIMIT and MIDDLE, DATETIME and INTERVAL
// literals, '::' casts, substrings and collection constructors; its two extenders write the row limits and the
// FOR clause; the catalogue comes from the system tables. No answer depends on the server version: it is only
// learnt, kept and copied. Detection never claims a server for certain.
class TacInformixSyntaxProvider : public TacDialectSyntaxProvider<InformixTreeBuilder> {
public:
    explicit TacInformixSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacInformixSyntaxProvider"; }
    // The base's settings, then, from another Informix provider, its server version.
    void Assign(const TacUpdatablePersistent& source) override;
    // The server version, kept only while it is not learnt from the connection, and the detection switch.
    std::vector<TacPublishedProperty> PublishedProperties() override;

    const TacDialect* GetDialect() const override;
    std::span<const std::string_view> OwnWords() const override;
    // The link and datasource dialogs; the dialect has no query-properties dialog.
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const override;

    void GetStarAggregateNames(TacWideStrings& names) const override;
    void GetNonDistinctAggregateNames(TacWideStrings& names) const override;
    void GetDistinctAggregateNames(TacWideStrings& names) const override;
    void GetBuiltinFunctionNames(TacWideStrings& names) const override;

    bool AllowsDerivedTables() const override { return false; }
    bool AllowsDerivedTablesInSubQuery() const override { return false; }
    bool SupportsSchemas() const override { return true; }
    std::u16string GetDescription() const override { return u"Informix"; }
    bool HasNoLength(const std::u16string& typeName) const override;

    int DetectServer(TacBaseMetadataProvider& metadataProvider) const override;
    // Switches detection off, then sets the version of the server's major number; DS11 when it gives none.
    void UpdateServerVersion(TacBaseMetadataProvider& metadataProvider) override;

    // Each of these first learns the server version while DetectServerVersion is set.
    void GetSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                        const TSQLQualifiedName* database) override;
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override;
    void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) override;
    void LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) override;

    TacInformixVersion ServerVersion() const { return serverVersion_; }
    // Each change of the version makes the contexts parse again.
    void SetServerVersion(TacInformixVersion value);

private:
    TacInformixVersion serverVersion_ = TacInformixVersion::svInformixDS11;
};

} // namespace velmar
