#pragma once

#include "sql/engine/DialectSyntaxProvider.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

class MySQLTreeBuilder;

extern template class TacDialectSyntaxProvider<MySQLTreeBuilder>;

// The query-properties form of the MySQL dialect, for a union sub-query.
inline constexpr std::u16string_view kQueryPropsMYForm = u"TacQueryPropsMYForm";

// The MySQL dialect: its extenders carry the SELECT options, INTO OUTFILE / DUMPFILE, LIMIT, PROCEDURE, the
// lock modes, WITH ROLLUP and string introducers; names are quoted in backquotes and compared ignoring case;
// several answers depend on the server version, which it learns from the connection once.
class TacMYSQLSyntaxProvider : public TacDialectSyntaxProvider<MySQLTreeBuilder> {
public:
    explicit TacMYSQLSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacMYSQLSyntaxProvider"; }
    // The base's options, then, from another MySQL provider, its server version and AnsiQuotes.
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    // Versions as MySQLParseVersion numbers them: major * 10000 + minor * 100 + release.
    int ServerVersionNumber() const { return serverVersionNumber_; }
    void SetServerVersionNumber(int value) { SetOption(serverVersionNumber_, value); }
    std::u16string ServerVersion() const { return FormatServerVersion(serverVersionNumber_); }
    // Raises Exception "<text> is invalid version value" for a text without digits; the number stays.
    void SetServerVersion(const std::u16string& text);
    // major.minor, then .release when it is not 0: 50051 is 5.0.51, 50200 is 5.2.
    static std::u16string FormatServerVersion(int number);

    // Double-quoted texts are names instead of strings. A change makes the contexts scan again.
    bool AnsiQuotes() const { return ansiQuotes_; }
    void SetAnsiQuotes(bool value) { SetOption(ansiQuotes_, value); }
    // Whether relations come from the metadata provider when the catalogue cannot give them.
    bool TryToSelectLinksViaDriver = false;

    const TacDialect* GetDialect() const override;
    // A charset introducer quoted is a name, bare it would introduce the string after it.
    bool KeepsQuotes(const std::u16string& name) const override;
    bool IsOwnWord(const std::u16string& word) const override;
    // The ANSI scanner while AnsiQuotes is set.
    std::unique_ptr<TacBaseScanner> NewScanner(const TacDialect& dialect) const override;
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const override;

    std::u16string GetOpeningQuote() const override { return u"`"; }
    std::u16string GetClosingQuote() const override { return u"`"; }

    void GetStarAggregateNames(TacWideStrings& names) const override;
    void GetNonDistinctAggregateNames(TacWideStrings& names) const override;
    void GetDistinctAggregateNames(TacWideStrings& names) const override;
    void GetBuiltinFunctionNames(TacWideStrings& names) const override;
    void GetComparisonOperators(TacWideStrings& operators) const override;

    bool AllowsConditionAsValue() const override { return true; }
    bool SpareCapability39() const override { return serverVersionNumber_ >= 50010; }
    bool AllowsUnionSubQueries() const override { return serverVersionNumber_ >= 40000; }
    bool AllowsUnionBrackets() const override { return false; }
    // Derived tables came with 4.1.
    bool AllowsDerivedTables() const override { return serverVersionNumber_ >= 40100; }
    bool AllowsUnionSubQueriesInSubQuery() const override { return serverVersionNumber_ >= 40000; }
    bool AllowsUnionBracketsInSubQuery() const override { return false; }
    bool AllowsDerivedTablesInSubQuery() const override { return serverVersionNumber_ >= 40100; }
    bool SupportsSchemas() const override { return false; }
    bool RequiresInnerKeyword() const override { return false; }
    std::u16string GetDescription() const override { return u"MySQL"; }
    bool HasNoLength(const std::u16string& typeName) const override;

    int DetectServer(TacBaseMetadataProvider& metadataProvider) const override;
    // The base's step, which clears DetectServerVersion, then the version the server reports.
    void UpdateServerVersion(TacBaseMetadataProvider& metadataProvider) override;
    std::u16string GetFieldsProbeSQL(const std::u16string& fields, const std::u16string& object) const override;

    // Each of these first learns the server version while DetectServerVersion is set.
    void GetDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) override;
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override;
    void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) override;
    TastNodeHandle GetDefaultDatabase(TacBaseSQLContext& context) override;
    // "show columns from": an error of the statement passes to the caller.
    void LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) override;

private:
    int serverVersionNumber_ = 50200;
    bool ansiQuotes_ = false;
};

} // namespace velmar
