/*
 * Supplies a syntax provider with fixed answers and a log of calls, plus two connection types that
 * steer it. An override passes its own name to a private helper, which appends it to the shared
 * log and hands back the answer, so a test can check both that a request arrived and that its
 * result came back unchanged. Detection picks its outcome by the type of the connection: a claim,
 * no claim or an exception. The SQL builders echo their arguments behind a word of their own. No
 * operation calls another, so one request leaves at most one entry.
 */
#pragma once

#include "dialects/sql92/SQL92Dialect.h"
#include "rtl/Exception.h"
#include "sql/QBPropertiesForm.h"
#include "sql/StandIn.h"
#include "sql/SyntaxProvider.h"
#include "sql/TestMetadataProvider.h"
#include "sql/engine/BaseScanner.h"
#include "sql/metadata/MetadataProvider.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmar::test {

// The connection of a server that only the recording provider claims; it can be opened anew.
class RecordingServer : public TestMetadataProvider {
public:
    // Works on the same object, so whoever holds a reference to this connection sees the second
    // opening too. The disconnect has to come first, so that Connect opens a connection that has
    // been closed.
    void Reconnect() {
        DoDisconnect();
        Connect();
    }
};

// A connection whose detection fails in the recording provider's probe.
class FailingServer : public TestMetadataProvider {};

// A provider that records every operation of the base it is asked, by name, and answers each differently
// from the base, so that an answer that did not come from it shows. It claims the recording server only.
class RecordingSyntaxProvider : public TacBaseSyntaxProvider {
public:
    explicit RecordingSyntaxProvider(TacUpdatablePersistent* owner = nullptr) : TacBaseSyntaxProvider(owner) {}
    // Adds nothing to Calls, unlike the operations below, so asking for the name does not disturb
    // an expected sequence.
    std::string ClassName() const override { return "RecordingSyntaxProvider"; }

    // Mutable because the const overrides append to it as well. Entries stand in call order with
    // duplicates kept, and nothing here empties the list, so a test interested in one step has to
    // clear it before that step. Appending takes no lock: use one provider from one thread at a
    // time.
    mutable std::vector<std::string> Calls;

    // Serves as the form class that GetPropertiesFormClass answers with. Calling it yields a null
    // form, so a test can compare the pointer but gets no form to show.
    static std::unique_ptr<TacQBPropertiesForm> NoForm(TacQueryBuilderControlOwner&) { return nullptr; }

    const TacDialect* GetDialect() const override { return Answer("GetDialect", &kSQL92Dialect); }
    // The scanner is left exactly as it came; only the log shows that the provider was asked.
    // ConfigureParser does the same with the parser.
    void ConfigureScanner(TacBaseScanner&) const override { Answer("ConfigureScanner"); }
    // The answer is a null scanner, so this provider can show that the request was passed on but
    // cannot drive real scanning.
    std::unique_ptr<TacBaseScanner> NewScanner(const TacDialect&) const override {
        return Answer("NewScanner", std::unique_ptr<TacBaseScanner>());
    }
    void ConfigureParser(TacBaseParser&) const override { Answer("ConfigureParser"); }
    // Neither the context nor the record view is read. This builder and the six after it answer
    // with a default-constructed handle, so only the name in Calls tells which of them was asked.
    TastNodeHandle BuildSelectStatement(TacBaseSQLContext&, const TacRecordView&) const override {
        return Answer("BuildSelectStatement", TastNodeHandle());
    }
    TastNodeHandle BuildFromObject(TacBaseSQLContext&, const TacRecordView&) const override {
        return Answer("BuildFromObject", TastNodeHandle());
    }
    TastNodeHandle BuildExpression(TacBaseSQLContext&, const TacRecordView&) const override {
        return Answer("BuildExpression", TastNodeHandle());
    }
    TastNodeHandle BuildSearchCondition(TacBaseSQLContext&, const TacRecordView&) const override {
        return Answer("BuildSearchCondition", TastNodeHandle());
    }
    TastNodeHandle BuildSelectItem(TacBaseSQLContext&, const TacRecordView&) const override {
        return Answer("BuildSelectItem", TastNodeHandle());
    }
    TastNodeHandle BuildDatabaseObject(TacBaseSQLContext&, const TacRecordView&) const override {
        return Answer("BuildDatabaseObject", TastNodeHandle());
    }
    TastNodeHandle BuildIdentifier(TacBaseSQLContext&, const TacRecordView&) const override {
        return Answer("BuildIdentifier", TastNodeHandle());
    }
    const TastNodeClass* FindExtenderClass(const TastNodeClass&, bool) const override {
        return Answer("FindExtenderClass", &StandIn<TastNodeClass>());
    }
    TacIdentCaseSensitivity GetIdentCaseSens() const override {
        return Answer("GetIdentCaseSens", TacIdentCaseSensitivity::icsSensitiveLowerCase);
    }
    // The value is dropped: GetIdentCaseSens goes on answering icsSensitiveLowerCase whatever is
    // set here.
    void SetIdentCaseSens(TacIdentCaseSensitivity) override { Answer("SetIdentCaseSens"); }
    // The opening and closing quotes differ from each other, so a caller that mixes up the two
    // shows in the result.
    std::u16string GetOpeningQuote() const override { return Answer("GetOpeningQuote", std::u16string(u"[")); }
    std::u16string GetClosingQuote() const override { return Answer("GetClosingQuote", std::u16string(u"]")); }
    bool KeepsQuotes(const std::u16string&) const override { return Answer("KeepsQuotes", true); }
    // True for every word, even one missing from OwnWords, which lists only "recorded". The two
    // answers are independent, so don't derive one from the other.
    bool IsOwnWord(const std::u16string&) const override { return Answer("IsOwnWord", true); }
    std::span<const std::string_view> OwnWords() const override {
        // A span doesn't own its elements, so the array needs static storage; as a plain local it
        // would be gone by the time the caller reads the span.
        static constexpr std::string_view kWords[] = {"recorded"};
        return Answer("OwnWords", std::span<const std::string_view>(kWords));
    }
    bool FoldsOnlyAsciiLetters() const override { return Answer("FoldsOnlyAsciiLetters", true); }
    void GetStarAggregateNames(TacWideStrings& names) const override { List("GetStarAggregateNames", names); }
    void GetNonDistinctAggregateNames(TacWideStrings& names) const override {
        List("GetNonDistinctAggregateNames", names);
    }
    void GetDistinctAggregateNames(TacWideStrings& names) const override { List("GetDistinctAggregateNames", names); }
    void GetBuiltinFunctionNames(TacWideStrings& names) const override { List("GetBuiltinFunctionNames", names); }
    void GetComparisonOperators(TacWideStrings& names) const override { List("GetComparisonOperators", names); }
    void GetSetOperators(TacWideStrings& names) const override { List("GetSetOperators", names); }
    // 42 comes back whatever the name and however short the list, so treat it as a marker to
    // compare, not as an index to use.
    int FindFieldIndex(const TSQLQualifiedName&, const TacMetadataFieldsList&) const override {
        return Answer("FindFieldIndex", 42);
    }
    int MatchObjectPrefix(const TSQLQualifiedName&, const TSQLQualifiedName&) const override {
        return Answer("MatchObjectPrefix", 42);
    }
    void ReservedHook(int) override { Answer("ReservedHook"); }
    bool AcceptsPlainIdentifier(const std::u16string&) const override {
        return Answer("AcceptsPlainIdentifier", false);
    }
    // This answer and the capability answers after it are picked one by one and don't add up to a
    // workable dialect: joins are refused here while nested joins are required on the next line.
    // Flipping one for consistency could make it equal to the base's answer and hide a call that
    // never reached this provider.
    bool SupportsJoinSyntax() const override { return Answer("SupportsJoinSyntax", false); }
    bool RequiresNestedJoins() const override { return Answer("RequiresNestedJoins", true); }
    bool SupportsPlusOuterJoin() const override { return Answer("SupportsPlusOuterJoin", true); }
    bool SupportsStarEqualOuterJoin() const override { return Answer("SupportsStarEqualOuterJoin", true); }
    bool SupportsCrossJoin() const override { return Answer("SupportsCrossJoin", false); }
    bool SupportsFullOuterJoin() const override { return Answer("SupportsFullOuterJoin", false); }
    bool AllowsConditionAsValue() const override { return Answer("AllowsConditionAsValue", true); }
    bool AllowsObjectAllColumns() const override { return Answer("AllowsObjectAllColumns", false); }
    bool AllowsQualifiedObjectAllColumns() const override { return Answer("AllowsQualifiedObjectAllColumns", false); }
    bool SpareCapability39() const override { return Answer("SpareCapability39", false); }
    bool SpareCapability40() const override { return Answer("SpareCapability40", true); }
    bool SpareCapability41() const override { return Answer("SpareCapability41", true); }
    bool AllowsUnionSubQueries() const override { return Answer("AllowsUnionSubQueries", false); }
    bool AllowsUnionBrackets() const override { return Answer("AllowsUnionBrackets", false); }
    bool AllowsDerivedTables() const override { return Answer("AllowsDerivedTables", false); }
    bool SupportsCommonTableExpressions() const override { return Answer("SupportsCommonTableExpressions", true); }
    bool SupportsRecursiveCTE() const override { return Answer("SupportsRecursiveCTE", false); }
    bool SupportsNullsOrdering() const override { return Answer("SupportsNullsOrdering", true); }
    bool SortsByAliasFirst() const override { return Answer("SortsByAliasFirst", false); }
    bool SupportsGroupByStar() const override { return Answer("SupportsGroupByStar", true); }
    // The plain and the InSubQuery variants both answer false, so a mix-up between them shows only
    // through the name in Calls.
    bool AllowsUnionSubQueriesInSubQuery() const override { return Answer("AllowsUnionSubQueriesInSubQuery", false); }
    bool AllowsUnionBracketsInSubQuery() const override { return Answer("AllowsUnionBracketsInSubQuery", false); }
    bool AllowsDerivedTablesInSubQuery() const override { return Answer("AllowsDerivedTablesInSubQuery", false); }
    bool SpareCapability52() const override { return Answer("SpareCapability52", true); }
    bool SupportsDatabases() const override { return Answer("SupportsDatabases", false); }
    bool SupportsSchemas() const override { return Answer("SupportsSchemas", false); }
    bool WritesEmptyFunctionParens() const override { return Answer("WritesEmptyFunctionParens", false); }
    bool RequiresOuterKeyword() const override { return Answer("RequiresOuterKeyword", true); }
    bool RequiresInnerKeyword() const override { return Answer("RequiresInnerKeyword", false); }
    bool RequiresAsForExpressionAlias() const override { return Answer("RequiresAsForExpressionAlias", true); }
    bool RequiresAsForObjectAlias() const override { return Answer("RequiresAsForObjectAlias", true); }
    bool RequiresFromClause() const override { return Answer("RequiresFromClause", true); }
    std::u16string GetDummyRowSource() const override {
        return Answer("GetDummyRowSource", std::u16string(u"(recorded)"));
    }
    std::u16string GetUpperFunctionName() const override {
        return Answer("GetUpperFunctionName", std::u16string(u"recorded_upper"));
    }
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner&) const override {
        return Answer("GetPropertiesFormClass", &NoForm);
    }
    std::u16string GetDescription() const override { return Answer("GetDescription", std::u16string(u"Recorded")); }
    // The optional is engaged and its options are given as true, so a caller can tell it from an
    // empty optional.
    std::optional<TacAccessCatalogueOptions> AccessCatalogue() const override {
        return Answer("AccessCatalogue",
                      std::optional<TacAccessCatalogueOptions>(TacAccessCatalogueOptions{true, true}));
    }
    int DetectServer(TacBaseMetadataProvider& metadataProvider) const override {
        // Throws before anything is logged, so a failed probe leaves no "DetectServer" entry. The
        // casts are on pointers and give null for other connections, so a mismatch falls through
        // to the answer below.
        if (dynamic_cast<FailingServer*>(&metadataProvider) != nullptr) throw Exception("probe failed");
        return Answer("DetectServer", dynamic_cast<RecordingServer*>(&metadataProvider) != nullptr ? 2 : 3);
    }
    void UpdateServerVersion(TacBaseMetadataProvider&) override { Answer("UpdateServerVersion"); }
    // The leading word tells the five probe builders apart, and the arguments follow without a
    // separator: fields "*" and object "t" give "fields *t". Swapped or altered arguments
    // therefore show in the text.
    std::u16string GetFieldsProbeSQL(const std::u16string& fields, const std::u16string& object) const override {
        return Answer("GetFieldsProbeSQL", u"fields " + fields + object);
    }
    std::u16string GetTableFieldsProbeSQL(const std::u16string& fields, const std::u16string& table) const override {
        return Answer("GetTableFieldsProbeSQL", u"table " + fields + table);
    }
    std::u16string GetViewFieldsProbeSQL(const std::u16string& fields, const std::u16string& view) const override {
        return Answer("GetViewFieldsProbeSQL", u"view " + fields + view);
    }
    std::u16string GetProcedureFieldsProbeSQL(const std::u16string& fields, const std::u16string& name,
                                              const std::u16string& arguments) const override {
        return Answer("GetProcedureFieldsProbeSQL", u"procedure " + fields + name + arguments);
    }
    std::u16string GetSynonymFieldsProbeSQL(const std::u16string& fields,
                                            const std::u16string& synonym) const override {
        return Answer("GetSynonymFieldsProbeSQL", u"synonym " + fields + synonym);
    }
    std::u16string WrapTableFunction(const std::u16string& text) const override {
        return Answer("WrapTableFunction", u"wrapped " + text);
    }
    bool HasPrecisionAndScale(const std::u16string&) const override { return Answer("HasPrecisionAndScale", true); }
    bool HasNoLength(const std::u16string&) const override { return Answer("HasNoLength", false); }
    // The list is not touched, so names already in it stay, unlike the name lists filled through
    // List. The Load operations below leave their containers and objects alone in the same way.
    void GetDatabaseNames(TacBaseSQLContext&, TSQLQualifiedNamesList&) override { Answer("GetDatabaseNames"); }
    void GetSchemaNames(TacBaseSQLContext&, TSQLIdentifiersCollection&, const TSQLQualifiedName*) override {
        Answer("GetSchemaNames");
    }
    void LoadObjects(TacBaseSQLContext&, TacMetadataContainer&, const TacMetadataFilter*,
                     const TSQLQualifiedName*) override {
        Answer("LoadObjects");
    }
    void LoadRelations(TacBaseSQLContext&, TacMetadataContainer&, const TacMetadataFilter*,
                       const TSQLQualifiedName*) override {
        Answer("LoadRelations");
    }
    void LoadUserAggregates(TacBaseSQLContext&, TacMetadataContainer&, const TSQLQualifiedName*) override {
        Answer("LoadUserAggregates");
    }
    void LoadQueryFields(TacBaseSQLContext&, const std::u16string&, TacMetadataFieldsList&) override {
        Answer("LoadQueryFields");
    }
    void LoadTableFields(TacBaseSQLContext&, TacMetadataObject&) override { Answer("LoadTableFields"); }
    void LoadViewFields(TacBaseSQLContext&, TacMetadataObject&) override { Answer("LoadViewFields"); }
    void LoadProcedureFields(TacBaseSQLContext&, TacMetadataProcedure&) override { Answer("LoadProcedureFields"); }
    void LoadSynonymFields(TacBaseSQLContext&, TacMetadataObject&) override { Answer("LoadSynonymFields"); }
    // Records only its own name and doesn't pass on to the table, view or synonym variants below,
    // as a real loader might.
    void LoadFieldsFromCatalog(TacBaseSQLContext&, TacMetadataObject&) override { Answer("LoadFieldsFromCatalog"); }
    void LoadTableFieldsFromCatalog(TacBaseSQLContext&, TacMetadataObject&) override {
        Answer("LoadTableFieldsFromCatalog");
    }
    void LoadViewFieldsFromCatalog(TacBaseSQLContext&, TacMetadataObject&) override {
        Answer("LoadViewFieldsFromCatalog");
    }
    void LoadProcedureParametersFromCatalog(TacBaseSQLContext&, TacMetadataObject&) override {
        Answer("LoadProcedureParametersFromCatalog");
    }
    void LoadProcedureFieldsFromCatalog(TacBaseSQLContext&, TacMetadataObject&) override {
        Answer("LoadProcedureFieldsFromCatalog");
    }
    void LoadSynonymFieldsFromCatalog(TacBaseSQLContext&, TacMetadataObject&) override {
        Answer("LoadSynonymFieldsFromCatalog");
    }
    TastNodeHandle GetDefaultDatabase(TacBaseSQLContext&) override {
        return Answer("GetDefaultDatabase", TastNodeHandle());
    }
    void GetDefaultSchemas(TacBaseSQLContext&, TSQLIdentifiersCollection&) override { Answer("GetDefaultSchemas"); }
    TastNodeHandle GetPublicSchemaName(TacBaseSQLContext&) const override {
        return Answer("GetPublicSchemaName", TastNodeHandle());
    }
    // The flag is not kept; DetectServer and UpdateServerVersion behave the same after either
    // value.
    void SetDetectServerVersion(bool) override { Answer("SetDetectServerVersion"); }

private:
    // Chosen when there is no value to return. The name is a literal typed by hand in each
    // override, so renaming an operation means changing its string and the tests that expect it.
    void Answer(const char* operation) const { Calls.emplace_back(operation); }
    template <class T>
    T Answer(const char* operation, T answer) const {
        // The answer is taken by value and moved out on return, which lets move-only types such as
        // the scanner's unique_ptr pass through.
        Calls.emplace_back(operation);
        return answer;
    }
    void List(const char* operation, TacWideStrings& names) const {
        Calls.emplace_back(operation);
        // Clearing first makes the result exactly one name, even when the caller hands over a list
        // that already holds some.
        names.Clear();
        names.Add(u"recorded");
    }
};

} // namespace velmar::test
