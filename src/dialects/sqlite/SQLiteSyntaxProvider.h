#pragma once

#include "sql/engine/DialectSyntaxProvider.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmar {

class SQLiteTreeBuilder;

extern template class TacDialectSyntaxProvider<SQLiteTreeBuilder>;

// The query-properties form of the SQLite dialect, for a union sub-query.
inline constexpr std::u16string_view kQueryPropsSQLiteForm = u"TacQueryPropsSQLiteForm";

// The SQLite dialect: its scanner, grammar and tree builders read the texts, its extenders carry LIMIT and
// COLLATE, and the database's objects, columns and foreign keys come from sqlite_master and the pragmas.
class TacSQLiteSyntaxProvider : public TacDialectSyntaxProvider<SQLiteTreeBuilder> {
public:
    explicit TacSQLiteSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacSQLiteSyntaxProvider"; }
    std::vector<TacPublishedProperty> PublishedProperties() override;

    const TacDialect* GetDialect() const override;
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const override;

    void GetStarAggregateNames(TacWideStrings& names) const override;
    void GetNonDistinctAggregateNames(TacWideStrings& names) const override;
    void GetDistinctAggregateNames(TacWideStrings& names) const override;
    void GetBuiltinFunctionNames(TacWideStrings& names) const override;
    void GetComparisonOperators(TacWideStrings& operators) const override;
    // SQLite reads a name in double quotes that names no column as a string, never one in backquotes: the
    // program quotes names in these.
    std::u16string GetOpeningQuote() const override { return u"`"; }
    std::u16string GetClosingQuote() const override { return u"`"; }
    // A name the user quoted never loses its quotes.
    bool KeepsQuotes(const std::u16string& /*name*/) const override { return true; }
    bool AllowsConditionAsValue() const override { return true; }
    bool AllowsUnionBrackets() const override { return false; }
    bool AllowsUnionBracketsInSubQuery() const override { return false; }
    bool SupportsDatabases() const override { return true; }
    bool SupportsSchemas() const override { return false; }
    // SQLite reads "main.t.c" but not "main.t.*".
    bool AllowsQualifiedObjectAllColumns() const override { return false; }
    std::u16string GetDescription() const override { return u"SQLite"; }
    int DetectServer(TacBaseMetadataProvider& metadataProvider) const override;

    void GetDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) override;
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override;
    // The fields, then the table's foreign keys, read again with every load of the fields; a reload replaces
    // the keys it finds rather than adding them twice. A failing foreign-key pragma is ignored.
    void LoadTableFields(TacBaseSQLContext& context, TacMetadataObject& table) override;
    // The table_info pragma: every column of the primary key is a key column; an error of the pragma passes
    // to the caller.
    void LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) override;
    TastNodeHandle GetDefaultDatabase(TacBaseSQLContext& context) override;
};

} // namespace velmar
