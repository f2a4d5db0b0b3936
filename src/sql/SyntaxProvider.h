#pragma once

#include "sql/NodeHandle.h"
#include "sql/UpdatablePersistent.h"
#include "sql/WideStrings.h"
#include "sql/tree/NodeClass.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

class TacBaseMetadataProvider;
class TacBaseParser;
class TacBaseScanner;
class TacBaseSQLContext;
class TacDialect;
class TacMetadataContainer;
class TacMetadataFieldsList;
class TacMetadataFilter;
class TacMetadataObject;
class TacMetadataProcedure;
class TacQBPropertiesForm;
class TacQueryBuilderControlOwner;
class TacRecordView;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

enum class TacIdentCaseSensitivity : std::uint8_t { icsNonSensitive, icsSensitiveUpperCase, icsSensitiveLowerCase };

// What the ADO metadata provider lists of an Access database's own catalogue besides its tables, views and
// system tables: linked tables (of another Access file or of an ODBC source) as tables, and saved queries that
// take parameters as procedures.
struct TacAccessCatalogueOptions {
    bool LoadLinkedTables = false;
    bool LoadQueriesWithParameters = false;
};

// Makes the query-properties dialog model for a builder object; the caller frees it after Execute.
using TacQBPropertiesFormClass = std::unique_ptr<TacQBPropertiesForm> (*)(TacQueryBuilderControlOwner& owner);

// One SQL dialect as the SQL core sees it: its quotes and case rule, its answers to the builders, and the
// extender classes it attaches to syntax-tree nodes. Contexts listen to its change and destroy notifications.
// Every answer below is the one a dialect gives unless it says otherwise.
class TacBaseSyntaxProvider : public TacUpdatablePersistent {
public:
    explicit TacBaseSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacBaseSyntaxProvider"; }
    // From another provider: the case rule (through its setter, so a different one notifies), DenyIntoClause
    // and DetectServerVersion, within one update.
    void Assign(const TacUpdatablePersistent& source) override;

    // The dialect whose scanner and grammar read this provider's SQL; none for the base, which cannot parse.
    virtual const TacDialect* GetDialect() const { return nullptr; }
    // A fresh scanner and parser of the dialect, configured by the provider; the caller owns them. Without a
    // dialect both raise EInvalidOperation.
    std::unique_ptr<TacBaseScanner> CreateScanner() const;
    std::unique_ptr<TacBaseParser> CreateParser(const TacBaseScanner& scanner) const;
    virtual void ConfigureScanner(TacBaseScanner& /*scanner*/) const {}
    // The scanner CreateScanner configures: the dialect's, unless a setting of the provider picks another.
    virtual std::unique_ptr<TacBaseScanner> NewScanner(const TacDialect& dialect) const;
    virtual void ConfigureParser(TacBaseParser& /*parser*/) const {}

    // The dialect's tree builders: one per parse entry, each turning the replayed records of a complete parse
    // of that entry into its node. The base builds no tree and hands out no node.
    virtual TastNodeHandle BuildSelectStatement(TacBaseSQLContext& context, const TacRecordView& records) const;
    virtual TastNodeHandle BuildFromObject(TacBaseSQLContext& context, const TacRecordView& records) const;
    virtual TastNodeHandle BuildExpression(TacBaseSQLContext& context, const TacRecordView& records) const;
    virtual TastNodeHandle BuildSearchCondition(TacBaseSQLContext& context, const TacRecordView& records) const;
    virtual TastNodeHandle BuildSelectItem(TacBaseSQLContext& context, const TacRecordView& records) const;
    virtual TastNodeHandle BuildDatabaseObject(TacBaseSQLContext& context, const TacRecordView& records) const;
    virtual TastNodeHandle BuildIdentifier(TacBaseSQLContext& context, const TacRecordView& records) const;

    // Raises Exception "Extender for "<node class>" already registered!" when the node class has one.
    void RegisterExtender(const TastNodeClass& nodeClass, const TastNodeClass& extenderClass);
    // The extender registered for exactly this class; with inherited, else the one registered for the
    // nearest ancestor (the first registered among equally near ones); else null.
    // Contexts keep its answers until the provider changes (Changed) or registers another extender.
    virtual const TastNodeClass* FindExtenderClass(const TastNodeClass& nodeClass, bool inherited) const;
    // Grows with every registration, so that a kept answer can tell it is out of date.
    std::uint64_t ExtenderRegistryVersion() const { return extenders_.size(); }

    virtual TacIdentCaseSensitivity GetIdentCaseSens() const { return identCaseSens_; }
    virtual void SetIdentCaseSens(TacIdentCaseSensitivity value);
    bool IdentCaseSensitive() const { return GetIdentCaseSens() != TacIdentCaseSensitivity::icsNonSensitive; }
    bool IdentFoldsToUpper() const { return GetIdentCaseSens() == TacIdentCaseSensitivity::icsSensitiveUpperCase; }
    // Whether the server folds only the ASCII letters of an unquoted name and keeps every other character as
    // written. Where it does not say so, how the server folds a letter beyond ASCII that has a case mapping is
    // not known.
    virtual bool FoldsOnlyAsciiLetters() const { return false; }

    bool DenyIntoClause() const { return denyIntoClause_; }
    void SetDenyIntoClause(bool value) { denyIntoClause_ = value; }
    bool DetectServerVersion() const { return detectServerVersion_; }
    virtual void SetDetectServerVersion(bool value) { detectServerVersion_ = value; }
    // A dialect stores its ServerVersion option only while it does not learn it from the connection.
    bool StoresServerVersion() const { return !detectServerVersion_; }

    virtual std::u16string GetOpeningQuote() const { return u"\""; }
    virtual std::u16string GetClosingQuote() const { return u"\""; }

    // Each list is cleared first, then filled with the dialect's names.
    virtual void GetStarAggregateNames(TacWideStrings& names) const;
    virtual void GetNonDistinctAggregateNames(TacWideStrings& names) const;
    virtual void GetDistinctAggregateNames(TacWideStrings& names) const;
    virtual void GetBuiltinFunctionNames(TacWideStrings& names) const;
    virtual void GetComparisonOperators(TacWideStrings& operators) const;
    virtual void GetSetOperators(TacWideStrings& operators) const;
    // The index of the field the column name names: the first field of the same name, else, for a one-part
    // name, the first whose alternate name is the part's text in any case; -1 for none.
    virtual int FindFieldIndex(const TSQLQualifiedName& columnName, const TacMetadataFieldsList& fields) const;
    // How many leftmost parts of the column name name the object: the column's own parts, or those behind the
    // container's default database (and one of its default schemas); -1 when they do not.
    virtual int MatchObjectPrefix(const TSQLQualifiedName& columnName, const TSQLQualifiedName& objectName) const;
    // The name of the program's picture of a set operator ("MINUS" shares that of "EXCEPT"); empty for an
    // operator without one. Case does not matter.
    static std::string_view GetSetOperatorBitmap(std::u16string_view setOperator);

    virtual void ReservedHook(int /*value*/) {}
    // The last word on whether a name the grammar reads as an identifier may be written without quotes.
    virtual bool AcceptsPlainIdentifier(const std::u16string& /*text*/) const { return true; }
    // Whether a name written in quotes keeps them even where its text reads as a plain identifier: bare, the
    // server would read it as one of its own words. IsOwnWord by default.
    virtual bool KeepsQuotes(const std::u16string& name) const;
    // Whether the server reads the word written bare as one of its own (a keyword, a value word such as
    // CURRENT_DATE) rather than as a name, whatever the dialect's grammar makes of it. The dialect's keywords and
    // the listed words by default.
    virtual bool IsOwnWord(const std::u16string& word) const;
    // The bare words, beyond the grammar's keywords and the standard's value words, that the server reads as its
    // own where the grammar reads a name: value words (SYSDATE, LOCALTIME) and the like; in lower case and sorted.
    virtual std::span<const std::string_view> OwnWords() const { return {}; }
    // Whether the word is one of the provider's OwnWords or a value word of the standard.
    bool ListsOwnWord(std::u16string_view word) const;

    virtual bool SupportsJoinSyntax() const { return true; }
    virtual bool RequiresNestedJoins() const { return false; }
    virtual bool SupportsPlusOuterJoin() const { return false; }
    virtual bool SupportsStarEqualOuterJoin() const { return false; }
    virtual bool SupportsCrossJoin() const { return true; }
    virtual bool SupportsFullOuterJoin() const { return true; }
    virtual bool AllowsConditionAsValue() const { return false; }
    virtual bool AllowsObjectAllColumns() const { return true; }
    // Whether the server reads a database or schema before a table's name in "t.*"; where it does not, the
    // item names the table by its name alone.
    virtual bool AllowsQualifiedObjectAllColumns() const { return true; }
    virtual bool SpareCapability39() const { return true; }
    virtual bool SpareCapability40() const { return false; }
    virtual bool SpareCapability41() const { return false; }
    virtual bool AllowsUnionSubQueries() const { return true; }
    virtual bool AllowsUnionBrackets() const { return true; }
    virtual bool AllowsDerivedTables() const { return true; }
    virtual bool SupportsCommonTableExpressions() const { return false; }
    virtual bool SupportsRecursiveCTE() const { return true; }
    virtual bool SupportsNullsOrdering() const { return false; }
    // Whether a lone name in ORDER BY names the output column of that alias before a source's column of that
    // name, as the SQL standard reads a sort key.
    virtual bool SortsByAliasFirst() const { return true; }
    virtual bool SupportsGroupByStar() const { return false; }
    virtual bool AllowsUnionSubQueriesInSubQuery() const { return true; }
    virtual bool AllowsUnionBracketsInSubQuery() const { return true; }
    virtual bool AllowsDerivedTablesInSubQuery() const { return true; }
    virtual bool SpareCapability52() const { return false; }
    virtual bool SupportsDatabases() const { return true; }
    virtual bool SupportsSchemas() const { return true; }
    virtual bool WritesEmptyFunctionParens() const { return true; }
    virtual bool RequiresOuterKeyword() const { return false; }
    virtual bool RequiresInnerKeyword() const { return true; }
    virtual bool RequiresAsForExpressionAlias() const { return false; }
    virtual bool RequiresAsForObjectAlias() const { return false; }
    virtual bool RequiresFromClause() const { return false; }

    virtual std::u16string GetDummyRowSource() const { return u"(SELECT NULL)"; }
    // The upper-case function of the metadata filter's conditions.
    virtual std::u16string GetUpperFunctionName() const { return u"upper"; }
    // The properties dialog for a builder object; null for none.
    virtual TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& /*object*/) const {
        return nullptr;
    }
    virtual std::u16string GetDescription() const;

    // Set when the connection is an Access database, whose objects the ADO metadata provider then reads from the
    // file's own catalogue; none for every other server.
    virtual std::optional<TacAccessCatalogueOptions> AccessCatalogue() const { return std::nullopt; }

    // Whether the connection's server speaks this dialect: 0 no, 1 possibly, 2 certainly, 3 cannot tell.
    virtual int DetectServer(TacBaseMetadataProvider& /*metadataProvider*/) const { return 3; }
    // A dialect first learns its ServerVersion from the connection, then calls this.
    virtual void UpdateServerVersion(TacBaseMetadataProvider& /*metadataProvider*/) { SetDetectServerVersion(false); }

    // Queries that return no rows but an object's columns; an empty fields text asks for all of them.
    virtual std::u16string GetFieldsProbeSQL(const std::u16string& fields, const std::u16string& object) const;
    virtual std::u16string GetTableFieldsProbeSQL(const std::u16string& fields, const std::u16string& table) const;
    virtual std::u16string GetViewFieldsProbeSQL(const std::u16string& fields, const std::u16string& view) const;
    virtual std::u16string GetProcedureFieldsProbeSQL(const std::u16string& fields, const std::u16string& name,
                                                      const std::u16string& arguments) const;
    virtual std::u16string GetSynonymFieldsProbeSQL(const std::u16string& fields, const std::u16string& synonym) const;
    // How a procedure call is written as a FROM source.
    virtual std::u16string WrapTableFunction(const std::u16string& text) const { return text; }
    // Types written as type(precision,scale) and types written without a length.
    virtual bool HasPrecisionAndScale(const std::u16string& typeName) const;
    virtual bool HasNoLength(const std::u16string& /*typeName*/) const { return true; }

    // Metadata loading. Where a step goes to the context's metadata provider, it raises Exception
    // "acQBNoMetadataProvider" when the context has none.
    virtual void GetDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names);
    virtual void GetSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                                const TSQLQualifiedName* database);
    virtual void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                             const TacMetadataFilter* filter, const TSQLQualifiedName* database);
    virtual void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                               const TacMetadataFilter* filter, const TSQLQualifiedName* database);
    virtual void LoadUserAggregates(TacBaseSQLContext& /*context*/, TacMetadataContainer& /*container*/,
                                    const TSQLQualifiedName* /*database*/) {}
    virtual void LoadQueryFields(TacBaseSQLContext& context, const std::u16string& sql, TacMetadataFieldsList& fields);
    // An object's fields on demand: where the connection runs SQL, from the dialect's catalogue queries and
    // then from the metadata provider, once while the fields are not loaded; else from the metadata provider
    // alone. A source that fails does not stop the next; when none gave fields, the object keeps the first
    // error (FieldsLoadError).
    virtual void LoadTableFields(TacBaseSQLContext& context, TacMetadataObject& table);
    virtual void LoadViewFields(TacBaseSQLContext& context, TacMetadataObject& view);
    // The parameters, then the result fields, each while it is not loaded.
    virtual void LoadProcedureFields(TacBaseSQLContext& context, TacMetadataProcedure& procedure);
    virtual void LoadSynonymFields(TacBaseSQLContext& context, TacMetadataObject& synonym);
    // The dialect's catalogue queries for an object's fields and a procedure's parameters; none by default.
    virtual void LoadFieldsFromCatalog(TacBaseSQLContext& /*context*/, TacMetadataObject& /*object*/) {}
    virtual void LoadTableFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& table) {
        LoadFieldsFromCatalog(context, table);
    }
    virtual void LoadViewFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& view) {
        LoadFieldsFromCatalog(context, view);
    }
    virtual void LoadProcedureParametersFromCatalog(TacBaseSQLContext& /*context*/, TacMetadataObject& /*procedure*/) {}
    virtual void LoadProcedureFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& procedure) {
        LoadFieldsFromCatalog(context, procedure);
    }
    virtual void LoadSynonymFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& synonym) {
        LoadFieldsFromCatalog(context, synonym);
    }

protected:
    // The context's metadata provider; Exception "acQBNoMetadataProvider" when it has none.
    static TacBaseMetadataProvider& RequireMetadataProvider(const TacBaseSQLContext& context);
    // Clears the list, then adds the texts in order.
    static void FillNames(TacWideStrings& list, std::initializer_list<const char16_t*> texts);

    using TLoadObjectStep = void (TacBaseSyntaxProvider::*)(TacBaseSQLContext&, TacMetadataObject&);
    using TLoadObjectFromConnection = void (TacBaseMetadataProvider::*)(TacBaseSQLContext&, TacMetadataObject&);
    // The fields of a table, view or synonym through the steps of its kind.
    void LoadObjectFields(TacBaseSQLContext& context, TacMetadataObject& object, TLoadObjectStep catalog,
                          TLoadObjectFromConnection fromConnection, TLoadObjectFromConnection doLoad);
    // The published IdentCaseSens of a dialect, through the virtual accessors so that a change notifies the
    // contexts.
    TacPublishedProperty IdentCaseSensProperty(TacIdentCaseSensitivity defaultValue);
    // While DetectServerVersion is set, learns the server version from the context's metadata provider, which
    // UpdateServerVersion then clears; the vendor dialects call it before each catalogue operation.
    void DetectVersion(TacBaseSQLContext& context);
    // Whether the type is one of the character and binary types of standard SQL, which carry a length.
    static bool IsStandardTypeWithLength(const std::u16string& typeName);
    // Whether the type is one of the character and binary types that SQL Server and Sybase write with a length.
    static bool IsTSQLTypeWithLength(const std::u16string& typeName);

public:
    // The connection's current database and default schemas. A dialect without databases (schemas) raises
    // Exception "The server doesn't support queries with objects from different databases." ("The server
    // doesn't support schemas.").
    virtual TastNodeHandle GetDefaultDatabase(TacBaseSQLContext& context);
    virtual void GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas);
    // The schema that owns public objects; none by default.
    virtual TastNodeHandle GetPublicSchemaName(TacBaseSQLContext& context) const;

private:
    struct ExtenderEntry {
        const TastNodeClass* NodeClass;
        const TastNodeClass* ExtenderClass;
    };
    std::vector<ExtenderEntry> extenders_;
    TacIdentCaseSensitivity identCaseSens_ = TacIdentCaseSensitivity::icsSensitiveUpperCase;
    bool detectServerVersion_ = true;
    bool denyIntoClause_ = false;
};

} // namespace velmar
