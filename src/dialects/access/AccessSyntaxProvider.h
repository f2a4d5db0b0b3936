#pragma once

#include "sql/engine/DialectSyntaxProvider.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

class AccessTreeBuilder;

extern template class TacDialectSyntaxProvider<AccessTreeBuilder>;

// The query-properties form of the Access dialect, for a union sub-query.
inline constexpr std::u16string_view kQueryPropsAccessForm = u"TacQueryPropsAccessForm";

// The Jet versions the provider tells apart; the parser reads 3 or 4.
enum class TacQBServerVersionMSAccess : std::uint8_t { svMSJET3, svMSJET4 };

// The Access (Jet) dialect: its scanner and grammar read TOP, DISTINCTROW, INTO, '&', '!', #dates# and the Jet
// functions, its extender writes TOP and INTO. Objects and fields come from the metadata provider, which for an
// ADO connection reads LoadLinkedTables and LoadQueriesWithParameters to choose the object types it loads. The
// version is chosen, never learnt from the server.
class TacMSAccessSyntaxProvider : public TacDialectSyntaxProvider<AccessTreeBuilder> {
public:
    explicit TacMSAccessSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacMSAccessSyntaxProvider"; }
    // The base's settings, then, from another Access provider, its version and both loading switches.
    void Assign(const TacUpdatablePersistent& source) override;
    // ServerVersion, always kept, LoadQueriesWithParameters, LoadLinkedTables and DenyIntoClause.
    std::vector<TacPublishedProperty> PublishedProperties() override;

    const TacDialect* GetDialect() const override;
    std::span<const std::string_view> OwnWords() const override;
    // The Jet version, which the grammar reads.
    void ConfigureParser(TacBaseParser& parser) const override;
    TacIdentCaseSensitivity GetIdentCaseSens() const override { return TacIdentCaseSensitivity::icsNonSensitive; }
    std::u16string GetOpeningQuote() const override { return u"["; }
    std::u16string GetClosingQuote() const override { return u"]"; }

    void GetStarAggregateNames(TacWideStrings& names) const override;
    void GetNonDistinctAggregateNames(TacWideStrings& names) const override;
    void GetDistinctAggregateNames(TacWideStrings& names) const override;
    void GetComparisonOperators(TacWideStrings& operators) const override;

    // A name with an underscore is always written in brackets.
    bool AcceptsPlainIdentifier(const std::u16string& text) const override;
    bool RequiresNestedJoins() const override { return true; }
    bool SupportsCrossJoin() const override { return false; }
    bool SupportsFullOuterJoin() const override { return false; }
    bool AllowsConditionAsValue() const override { return true; }
    // Jet 3 reads no derived table, in a sub-query neither.
    bool AllowsDerivedTables() const override { return serverVersion_ == TacQBServerVersionMSAccess::svMSJET4; }
    bool AllowsDerivedTablesInSubQuery() const override { return AllowsDerivedTables(); }
    bool SupportsDatabases() const override { return false; }
    bool SupportsSchemas() const override { return false; }
    bool RequiresAsForExpressionAlias() const override { return true; }
    // The engine sorts by fields and expressions only: a name in ORDER BY is a field, never an alias.
    bool SortsByAliasFirst() const override { return false; }
    std::u16string GetUpperFunctionName() const override { return u"UCase"; }
    // The link and datasource dialogs, and the Access dialog for a union sub-query.
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const override;
    std::u16string GetDescription() const override { return u"MS Access"; }
    // By the Jet date literal; where the connection cannot run SQL, the base's answer.
    int DetectServer(TacBaseMetadataProvider& metadataProvider) const override;
    std::u16string GetFieldsProbeSQL(const std::u16string& fields, const std::u16string& object) const override;
    // The ADO metadata provider reads the file's own catalogue, with the object types the two switches choose.
    std::optional<TacAccessCatalogueOptions> AccessCatalogue() const override {
        return TacAccessCatalogueOptions{LoadLinkedTables, LoadQueriesWithParameters};
    }

    TacQBServerVersionMSAccess ServerVersion() const { return serverVersion_; }
    // Each change of the version makes the contexts parse again.
    void SetServerVersion(TacQBServerVersionMSAccess value);

    // Read by the ADO metadata provider at its next load: saved queries with parameters as procedures, and
    // linked and pass-through tables as tables.
    bool LoadQueriesWithParameters = false;
    bool LoadLinkedTables = true;

private:
    TacQBServerVersionMSAccess serverVersion_ = TacQBServerVersionMSAccess::svMSJET4;
};

} // namespace velmar
