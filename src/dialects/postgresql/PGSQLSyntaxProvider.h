#pragma once

#include "sql/engine/DialectSyntaxProvider.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmar {

class PGSQLTreeBuilder;

extern template class TacDialectSyntaxProvider<PGSQLTreeBuilder>;

// The query-properties form of the PostgreSQL dialect, for a union sub-query.
inline constexpr std::u16string_view kQueryPropsPgForm = u"TacQueryPropsPgForm";

// The PostgreSQL dialect: the catalogue comes from pg_catalog, and the comparison operators a site uses are a
// setting that the parser also reads, so that such an operator text is never taken for another operator.
class TacPGSQLSyntaxProvider : public TacDialectSyntaxProvider<PGSQLTreeBuilder> {
public:
    explicit TacPGSQLSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacPGSQLSyntaxProvider"; }
    std::vector<TacPublishedProperty> PublishedProperties() override;
    // The base settings; from another PostgreSQL provider also its comparison operators.
    void Assign(const TacUpdatablePersistent& source) override;

    const std::vector<std::u16string>& ComparisonOperators() const { return comparisonOperators_; }
    // Announces no change: a parser already made keeps its copy.
    void SetComparisonOperators(std::vector<std::u16string> operators) { comparisonOperators_ = std::move(operators); }
    // Whether the server reads backslashes in ordinary string literals as written (on since version 9.1);
    // learnt from the server with every load of its objects. A different value announces a change, so that
    // contexts make their scanners again.
    bool StandardConformingStrings() const { return standardConformingStrings_; }
    void SetStandardConformingStrings(bool value);

    const TacDialect* GetDialect() const override;
    bool IsOwnWord(const std::u16string& word) const override;
    // The server folds A to Z alone (in a database of a multi-byte encoding, as UTF-8): a quoted name made of a
    // bare one keeps every other character as written.
    bool FoldsOnlyAsciiLetters() const override { return true; }
    // The server's standard_conforming_strings to the scanner, the comparison operators to the parser.
    void ConfigureScanner(TacBaseScanner& scanner) const override;
    void ConfigureParser(TacBaseParser& parser) const override;
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const override;

    void GetStarAggregateNames(TacWideStrings& names) const override;
    void GetNonDistinctAggregateNames(TacWideStrings& names) const override;
    void GetDistinctAggregateNames(TacWideStrings& names) const override;
    void GetComparisonOperators(TacWideStrings& operators) const override;
    void GetSetOperators(TacWideStrings& operators) const override;
    bool AllowsConditionAsValue() const override { return true; }
    bool SupportsNullsOrdering() const override { return true; }
    bool RequiresAsForExpressionAlias() const override { return true; }
    std::u16string GetDescription() const override { return u"PostgreSQL"; }
    int DetectServer(TacBaseMetadataProvider& metadataProvider) const override;
    // Reads standard_conforming_strings; the server keeps no version setting here.
    void UpdateServerVersion(TacBaseMetadataProvider& metadataProvider) override;

    std::u16string GetFieldsProbeSQL(const std::u16string& fields, const std::u16string& object) const override;
    bool HasNoLength(const std::u16string& typeName) const override;

    void GetSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                        const TSQLQualifiedName* database) override;
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override;
    void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) override;
    // The columns from pg_attribute with their sizes decoded per type; an object without a schema is the one
    // the search path finds. An error of the query passes to the caller.
    void LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) override;
    TastNodeHandle GetDefaultDatabase(TacBaseSQLContext& context) override;
    void GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) override;

private:
    std::vector<std::u16string> comparisonOperators_;
    bool standardConformingStrings_ = true;
};

// The text as a PostgreSQL string literal that reads the same whatever standard_conforming_strings says.
std::u16string PgStringLiteral(std::u16string_view text);

} // namespace velmar
