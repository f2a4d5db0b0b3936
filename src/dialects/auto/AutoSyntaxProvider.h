#pragma once

#include "dialects/universal/UniversalSyntaxProvider.h"
#include "rtl/Event.h"
#include "sql/SyntaxProvider.h"
#include "sql/metadata/MetadataProvider.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace velmar {

// The process-wide universal provider with its default settings, which every auto provider speaks until it
// has detected the dialect of its connection.
TacUniversalSyntaxProvider& DefaultUniversalSyntaxProvider();

// A provider that speaks whatever dialect the connected server speaks. It has no grammar of its own: the
// operations of the base go to the active provider, which is the default universal provider until the first
// metadata operation detects the server's dialect through the registry of provider classes. A new connection
// (another metadata provider, or its connection opened anew) is detected again. The active provider's change
// notifications reach the contexts of the auto provider.
class TacAutoSyntaxProvider : public TacBaseSyntaxProvider {
public:
    explicit TacAutoSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    ~TacAutoSyntaxProvider() override;
    std::string ClassName() const override { return "TacAutoSyntaxProvider"; }

    // The detected provider, else the default universal one; never detects.
    TacBaseSyntaxProvider& GetActiveProvider() const;
    bool HasDetectedProvider() const { return detectedProvider_ != nullptr; }
    // Asks the registry which dialect the context's connection speaks and keeps a provider of it; where no
    // dialect claims the server, a universal provider for an unknown server. Raises Exception
    // "acQBNoMetadataProvider" for a context without a metadata provider; an error of a dialect's probe passes
    // on and leaves no provider detected.
    void DetectProvider(TacBaseSQLContext& context);

    // Forwarded to the active provider.
    const TacDialect* GetDialect() const override;
    void ConfigureScanner(TacBaseScanner& scanner) const override;
    std::unique_ptr<TacBaseScanner> NewScanner(const TacDialect& dialect) const override;
    void ConfigureParser(TacBaseParser& parser) const override;
    TastNodeHandle BuildSelectStatement(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildFromObject(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildExpression(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildSearchCondition(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildSelectItem(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildDatabaseObject(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildIdentifier(TacBaseSQLContext& context, const TacRecordView& records) const override;
    const TastNodeClass* FindExtenderClass(const TastNodeClass& nodeClass, bool inherited) const override;
    TacIdentCaseSensitivity GetIdentCaseSens() const override;
    void SetIdentCaseSens(TacIdentCaseSensitivity value) override;
    std::u16string GetOpeningQuote() const override;
    std::u16string GetClosingQuote() const override;
    bool KeepsQuotes(const std::u16string& name) const override;
    bool IsOwnWord(const std::u16string& word) const override;
    std::span<const std::string_view> OwnWords() const override;
    bool FoldsOnlyAsciiLetters() const override;
    void GetStarAggregateNames(TacWideStrings& names) const override;
    void GetNonDistinctAggregateNames(TacWideStrings& names) const override;
    void GetDistinctAggregateNames(TacWideStrings& names) const override;
    void GetBuiltinFunctionNames(TacWideStrings& names) const override;
    void GetComparisonOperators(TacWideStrings& operators) const override;
    void GetSetOperators(TacWideStrings& operators) const override;
    int FindFieldIndex(const TSQLQualifiedName& columnName, const TacMetadataFieldsList& fields) const override;
    int MatchObjectPrefix(const TSQLQualifiedName& columnName, const TSQLQualifiedName& objectName) const override;
    void ReservedHook(int value) override;
    bool SupportsJoinSyntax() const override;
    bool RequiresNestedJoins() const override;
    bool SupportsPlusOuterJoin() const override;
    bool SupportsStarEqualOuterJoin() const override;
    bool SupportsCrossJoin() const override;
    bool AllowsConditionAsValue() const override;
    bool AllowsObjectAllColumns() const override;
    bool AllowsQualifiedObjectAllColumns() const override;
    bool SpareCapability39() const override;
    bool SpareCapability40() const override;
    bool SpareCapability41() const override;
    bool AllowsUnionSubQueries() const override;
    bool AllowsUnionBrackets() const override;
    bool AllowsDerivedTables() const override;
    bool SupportsCommonTableExpressions() const override;
    bool SupportsRecursiveCTE() const override;
    bool SupportsNullsOrdering() const override;
    bool SortsByAliasFirst() const override;
    bool AllowsUnionSubQueriesInSubQuery() const override;
    bool AllowsUnionBracketsInSubQuery() const override;
    bool AllowsDerivedTablesInSubQuery() const override;
    bool SpareCapability52() const override;
    bool SupportsDatabases() const override;
    bool SupportsSchemas() const override;
    bool WritesEmptyFunctionParens() const override;
    bool RequiresOuterKeyword() const override;
    bool RequiresInnerKeyword() const override;
    bool RequiresAsForExpressionAlias() const override;
    bool RequiresAsForObjectAlias() const override;
    std::u16string GetUpperFunctionName() const override;
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const override;
    std::u16string GetDescription() const override;
    std::optional<TacAccessCatalogueOptions> AccessCatalogue() const override;
    int DetectServer(TacBaseMetadataProvider& metadataProvider) const override;
    void UpdateServerVersion(TacBaseMetadataProvider& metadataProvider) override;
    std::u16string GetFieldsProbeSQL(const std::u16string& fields, const std::u16string& object) const override;
    std::u16string GetTableFieldsProbeSQL(const std::u16string& fields, const std::u16string& table) const override;
    std::u16string GetViewFieldsProbeSQL(const std::u16string& fields, const std::u16string& view) const override;
    std::u16string GetProcedureFieldsProbeSQL(const std::u16string& fields, const std::u16string& name,
                                              const std::u16string& arguments) const override;
    std::u16string GetSynonymFieldsProbeSQL(const std::u16string& fields, const std::u16string& synonym) const override;
    std::u16string WrapTableFunction(const std::u16string& text) const override;
    bool HasPrecisionAndScale(const std::u16string& typeName) const override;
    bool HasNoLength(const std::u16string& typeName) const override;

    // Detected for the context's connection first, then forwarded.
    void GetDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) override;
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override;
    void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) override;
    void LoadQueryFields(TacBaseSQLContext& context, const std::u16string& sql, TacMetadataFieldsList& fields) override;
    void LoadTableFields(TacBaseSQLContext& context, TacMetadataObject& table) override;
    void LoadViewFields(TacBaseSQLContext& context, TacMetadataObject& view) override;
    void LoadProcedureFields(TacBaseSQLContext& context, TacMetadataProcedure& procedure) override;
    void LoadSynonymFields(TacBaseSQLContext& context, TacMetadataObject& synonym) override;
    void LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) override;
    void LoadTableFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& table) override;
    void LoadViewFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& view) override;
    void LoadProcedureParametersFromCatalog(TacBaseSQLContext& context, TacMetadataObject& procedure) override;
    void LoadProcedureFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& procedure) override;
    void LoadSynonymFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& synonym) override;
    TastNodeHandle GetDefaultDatabase(TacBaseSQLContext& context) override;
    void GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) override;
    TastNodeHandle GetPublicSchemaName(TacBaseSQLContext& context) const override;

    // Not forwarded: AcceptsPlainIdentifier, SupportsFullOuterJoin, SupportsGroupByStar, RequiresFromClause,
    // GetDummyRowSource, GetSchemaNames, LoadUserAggregates and SetDetectServerVersion keep the base answers
    // on the auto provider's own fields, whatever the detected dialect answers.

private:
    // The active provider for the context's connection, detected first where the connection is new.
    TacBaseSyntaxProvider& DetectedFor(TacBaseSQLContext& context);
    void SetDetectedProvider(std::unique_ptr<TacBaseSyntaxProvider> provider);
    void ListenTo(TacBaseSyntaxProvider& provider);
    void WatchConnection(TacBaseMetadataProvider* metadataProvider);

    std::unique_ptr<TacBaseSyntaxProvider> detectedProvider_;
    TacBaseSyntaxProvider* listenedProvider_ = nullptr;
    EventToken activeChange_{};
    // The connection detection asked, while it lives, and its stamp then.
    TacBaseMetadataProvider* detectedFor_ = nullptr;
    EventToken connectionGone_{};
    TacConnectionStamp detectedStamp_;
};

} // namespace velmar
