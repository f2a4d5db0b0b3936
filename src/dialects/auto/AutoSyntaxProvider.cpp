/*
 * Stands in for the syntax provider of whatever server a context is connected to. Pure syntax
 * questions go to the active provider, which is the detected one or, before any detection, a
 * shared universal default, and they do not start a detection. Metadata calls go through
 * DetectedFor, which probes the connection when the metadata provider or its stamp differs from
 * the last detection. Every switch of provider moves the change handler along, so those who listen
 * to the auto provider hear of changes in the one behind it.
 */
#include "dialects/auto/AutoSyntaxProvider.h"

#include "dialects/universal/UniversalSyntaxProvider.h"
#include "sql/SyntaxProvidersList.h"
#include "sql/engine/BaseScanner.h"

#include <utility>

namespace velmar {

namespace {

// The provider kept for a connection that no dialect claims: universal, for an unknown server, which it does
// not try to detect itself.
std::unique_ptr<TacBaseSyntaxProvider> MakeUnknownServerProvider() {
    auto provider = std::make_unique<TacUniversalSyntaxProvider>();
    provider->SetAutoDetectServer(false);
    provider->SetPreferredServer(TacUniversalSyntaxServerType::ustUnknown);
    return provider;
}

} // namespace

// Made on first use and shared by all auto providers that have not detected anything, so it
// belongs to none of them. Each one adds its own change handler to it and has to take it off
// again.
TacUniversalSyntaxProvider& DefaultUniversalSyntaxProvider() {
    static TacUniversalSyntaxProvider provider;
    return provider;
}

// Listening starts here, so that a change in the universal default is passed on even before the
// first detection.
TacAutoSyntaxProvider::TacAutoSyntaxProvider(TacUpdatablePersistent* owner) : TacBaseSyntaxProvider(owner) {
    ListenTo(DefaultUniversalSyntaxProvider());
}

// Both handlers capture this, and the metadata provider and the universal default can outlive the
// object. They are removed in the body, while a detected provider still exists to be unsubscribed
// from.
TacAutoSyntaxProvider::~TacAutoSyntaxProvider() {
    WatchConnection(nullptr);
    if (listenedProvider_ != nullptr) listenedProvider_->RemoveChangeHandler(activeChange_);
}

// Gives a usable provider at all times and has no side effects, which is why the const methods can
// call it. The reference to a detected provider ends with the next detection, so fetch it again
// for each call instead of storing it.
TacBaseSyntaxProvider& TacAutoSyntaxProvider::GetActiveProvider() const {
    return detectedProvider_ ? *detectedProvider_ : DefaultUniversalSyntaxProvider();
}

// The handler id in activeChange_ is valid only for listenedProvider_, so the two are replaced
// together, after the old handler is removed with the old pair. The new handler turns a change of
// the inner provider into a change of this one.
void TacAutoSyntaxProvider::ListenTo(TacBaseSyntaxProvider& provider) {
    if (listenedProvider_ != nullptr) listenedProvider_->RemoveChangeHandler(activeChange_);
    listenedProvider_ = &provider;
    activeChange_ = provider.AddChangeHandler([this](TacUpdatablePersistent*) { Changed(); });
}

// Remembers which connection the detected provider was chosen for; null only forgets the last one.
// The old stamp may stay behind then, because DetectedFor compares the pointer before it looks at
// the stamp. When the metadata provider is destroyed, the handler clears only the pointer: the
// detected provider goes on answering syntax questions until the next metadata call detects again.
// The cleared pointer also keeps this method from removing a handler from an object that is gone.
void TacAutoSyntaxProvider::WatchConnection(TacBaseMetadataProvider* metadataProvider) {
    if (detectedFor_ != nullptr) detectedFor_->RemoveDestroyHandler(connectionGone_);
    detectedFor_ = metadataProvider;
    if (metadataProvider == nullptr) return;
    detectedStamp_ = metadataProvider->ConnectionStamp();
    // A metadata provider made later at the same address is another connection.
    connectionGone_ = metadataProvider->AddDestroyHandler([this](TacUpdatablePersistent*) { detectedFor_ = nullptr; });
}

// The order matters: ListenTo takes the handler off the old provider, which must still be alive,
// and only the assignment after it destroys that provider. Moving the unique_ptr does not move the
// object it points to, so the address ListenTo has stored stays right. Null goes back to the
// universal default.
void TacAutoSyntaxProvider::SetDetectedProvider(std::unique_ptr<TacBaseSyntaxProvider> provider) {
    ListenTo(provider ? *provider : DefaultUniversalSyntaxProvider());
    detectedProvider_ = std::move(provider);
}

// Runs in three stages: drop the old provider, probe the connection, install the result. If a
// probe throws, the universal default stays active and no connection is remembered, so the next
// metadata call probes again.
void TacAutoSyntaxProvider::DetectProvider(TacBaseSQLContext& context) {
    TacBaseMetadataProvider& metadataProvider = RequireMetadataProvider(context);
    // The old connection and provider are let go before the probes, so that a syntax question
    // asked while they run is answered by the universal default and not by the dialect of the
    // former connection.
    WatchConnection(nullptr);
    // Noted before the provider is dropped, because the catch block must know whether the active
    // provider really changed. If there was none before, a failed probe leaves everything as it
    // was and nobody needs to be told.
    const bool dropsProvider = HasDetectedProvider();
    SetDetectedProvider(nullptr);
    const TacSyntaxProviderClass* found = nullptr;
    try {
        found = FindSyntaxProviderClassForConnection(metadataProvider);
    } catch (...) {
        // The contexts drop what they made with the provider that went.
        if (dropsProvider) Changed();
        throw;
    }
    // Finding no class is a result, not a failure. The universal provider made for it counts as
    // detected, so a connection to an unknown server is not probed again on every metadata call.
    SetDetectedProvider(found != nullptr ? found->Create(nullptr) : MakeUnknownServerProvider());
    // The probes may have opened the connection: the stamp is taken after them.
    WatchConnection(&metadataProvider);
    // Raised last, when the provider, its handler and the stamp are all in place. A listener that
    // calls back into a metadata method then finds a finished detection and does not start another
    // one.
    Changed();
}

// Detects only when it has to: nothing detected yet, another metadata provider, or a new stamp on
// the same one. With stamp 4 stored and 4 reported the provider is reused; once 5 is reported, the
// probes run again. There is room for one result only, so two contexts with different metadata
// providers that take turns on one auto provider cause a detection at each turn.
TacBaseSyntaxProvider& TacAutoSyntaxProvider::DetectedFor(TacBaseSQLContext& context) {
    TacBaseMetadataProvider& metadataProvider = RequireMetadataProvider(context);
    if (!HasDetectedProvider() || detectedFor_ != &metadataProvider ||
        metadataProvider.ConnectionStamp() != detectedStamp_)
        DetectProvider(context);
    return *detectedProvider_;
}

// From here on the syntax methods ask the active provider on each call and keep nothing. The same
// question can therefore get another answer after a detection, and whoever stores one should
// refresh it when the auto provider reports a change.
const TacDialect* TacAutoSyntaxProvider::GetDialect() const { return GetActiveProvider().GetDialect(); }

std::unique_ptr<TacBaseScanner> TacAutoSyntaxProvider::NewScanner(const TacDialect& dialect) const {
    return GetActiveProvider().NewScanner(dialect);
}

void TacAutoSyntaxProvider::ConfigureScanner(TacBaseScanner& scanner) const {
    GetActiveProvider().ConfigureScanner(scanner);
}

void TacAutoSyntaxProvider::ConfigureParser(TacBaseParser& parser) const {
    GetActiveProvider().ConfigureParser(parser);
}

// The builders receive a context but do not detect with it, unlike the metadata methods. A
// detection here could replace the dialect in the middle of building a tree, leaving nodes of two
// dialects in it.
TastNodeHandle TacAutoSyntaxProvider::BuildSelectStatement(TacBaseSQLContext& context,
                                                           const TacRecordView& records) const {
    return GetActiveProvider().BuildSelectStatement(context, records);
}

TastNodeHandle TacAutoSyntaxProvider::BuildFromObject(TacBaseSQLContext& context, const TacRecordView& records) const {
    return GetActiveProvider().BuildFromObject(context, records);
}

TastNodeHandle TacAutoSyntaxProvider::BuildExpression(TacBaseSQLContext& context, const TacRecordView& records) const {
    return GetActiveProvider().BuildExpression(context, records);
}

TastNodeHandle TacAutoSyntaxProvider::BuildSearchCondition(TacBaseSQLContext& context,
                                                           const TacRecordView& records) const {
    return GetActiveProvider().BuildSearchCondition(context, records);
}

TastNodeHandle TacAutoSyntaxProvider::BuildSelectItem(TacBaseSQLContext& context, const TacRecordView& records) const {
    return GetActiveProvider().BuildSelectItem(context, records);
}

TastNodeHandle TacAutoSyntaxProvider::BuildDatabaseObject(TacBaseSQLContext& context,
                                                          const TacRecordView& records) const {
    return GetActiveProvider().BuildDatabaseObject(context, records);
}

TastNodeHandle TacAutoSyntaxProvider::BuildIdentifier(TacBaseSQLContext& context, const TacRecordView& records) const {
    return GetActiveProvider().BuildIdentifier(context, records);
}

// The extender class for a node depends on the dialect active at this moment, so a tree built
// before a detection may lack the extenders that the detected dialect would give it.
const TastNodeClass* TacAutoSyntaxProvider::FindExtenderClass(const TastNodeClass& nodeClass, bool inherited) const {
    return GetActiveProvider().FindExtenderClass(nodeClass, inherited);
}

TacIdentCaseSensitivity TacAutoSyntaxProvider::GetIdentCaseSens() const {
    return GetActiveProvider().GetIdentCaseSens();
}

// The value is kept by the active provider, not here. A detection makes a new provider, which
// starts with its own setting.
void TacAutoSyntaxProvider::SetIdentCaseSens(TacIdentCaseSensitivity value) {
    GetActiveProvider().SetIdentCaseSens(value);
}

std::u16string TacAutoSyntaxProvider::GetOpeningQuote() const { return GetActiveProvider().GetOpeningQuote(); }

std::u16string TacAutoSyntaxProvider::GetClosingQuote() const { return GetActiveProvider().GetClosingQuote(); }

bool TacAutoSyntaxProvider::KeepsQuotes(const std::u16string& name) const {
    return GetActiveProvider().KeepsQuotes(name);
}

bool TacAutoSyntaxProvider::IsOwnWord(const std::u16string& word) const { return GetActiveProvider().IsOwnWord(word); }

// A span owns nothing, so do not hold on to it after the active provider may have been replaced.
std::span<const std::string_view> TacAutoSyntaxProvider::OwnWords() const { return GetActiveProvider().OwnWords(); }

bool TacAutoSyntaxProvider::FoldsOnlyAsciiLetters() const { return GetActiveProvider().FoldsOnlyAsciiLetters(); }

void TacAutoSyntaxProvider::GetStarAggregateNames(TacWideStrings& names) const {
    GetActiveProvider().GetStarAggregateNames(names);
}

void TacAutoSyntaxProvider::GetNonDistinctAggregateNames(TacWideStrings& names) const {
    GetActiveProvider().GetNonDistinctAggregateNames(names);
}

void TacAutoSyntaxProvider::GetDistinctAggregateNames(TacWideStrings& names) const {
    GetActiveProvider().GetDistinctAggregateNames(names);
}

void TacAutoSyntaxProvider::GetBuiltinFunctionNames(TacWideStrings& names) const {
    GetActiveProvider().GetBuiltinFunctionNames(names);
}

void TacAutoSyntaxProvider::GetComparisonOperators(TacWideStrings& operators) const {
    GetActiveProvider().GetComparisonOperators(operators);
}

void TacAutoSyntaxProvider::GetSetOperators(TacWideStrings& operators) const {
    GetActiveProvider().GetSetOperators(operators);
}

int TacAutoSyntaxProvider::FindFieldIndex(const TSQLQualifiedName& columnName,
                                          const TacMetadataFieldsList& fields) const {
    return GetActiveProvider().FindFieldIndex(columnName, fields);
}

int TacAutoSyntaxProvider::MatchObjectPrefix(const TSQLQualifiedName& columnName,
                                             const TSQLQualifiedName& objectName) const {
    return GetActiveProvider().MatchObjectPrefix(columnName, objectName);
}

void TacAutoSyntaxProvider::ReservedHook(int value) { GetActiveProvider().ReservedHook(value); }

// The capability questions are forwarded one by one because an inherited answer would describe the
// base class and not the active dialect. A virtual method added to the base class needs a forward
// here as well, and so does a changed signature.
bool TacAutoSyntaxProvider::SupportsJoinSyntax() const { return GetActiveProvider().SupportsJoinSyntax(); }

bool TacAutoSyntaxProvider::RequiresNestedJoins() const { return GetActiveProvider().RequiresNestedJoins(); }

bool TacAutoSyntaxProvider::SupportsPlusOuterJoin() const { return GetActiveProvider().SupportsPlusOuterJoin(); }

bool TacAutoSyntaxProvider::SupportsStarEqualOuterJoin() const {
    return GetActiveProvider().SupportsStarEqualOuterJoin();
}

bool TacAutoSyntaxProvider::SupportsCrossJoin() const { return GetActiveProvider().SupportsCrossJoin(); }

bool TacAutoSyntaxProvider::AllowsConditionAsValue() const { return GetActiveProvider().AllowsConditionAsValue(); }

bool TacAutoSyntaxProvider::AllowsObjectAllColumns() const { return GetActiveProvider().AllowsObjectAllColumns(); }

bool TacAutoSyntaxProvider::AllowsQualifiedObjectAllColumns() const {
    return GetActiveProvider().AllowsQualifiedObjectAllColumns();
}

bool TacAutoSyntaxProvider::SpareCapability39() const { return GetActiveProvider().SpareCapability39(); }

bool TacAutoSyntaxProvider::SpareCapability40() const { return GetActiveProvider().SpareCapability40(); }

bool TacAutoSyntaxProvider::SpareCapability41() const { return GetActiveProvider().SpareCapability41(); }

bool TacAutoSyntaxProvider::AllowsUnionSubQueries() const { return GetActiveProvider().AllowsUnionSubQueries(); }

bool TacAutoSyntaxProvider::AllowsUnionBrackets() const { return GetActiveProvider().AllowsUnionBrackets(); }

bool TacAutoSyntaxProvider::AllowsDerivedTables() const { return GetActiveProvider().AllowsDerivedTables(); }

bool TacAutoSyntaxProvider::SupportsCommonTableExpressions() const {
    return GetActiveProvider().SupportsCommonTableExpressions();
}

bool TacAutoSyntaxProvider::SupportsRecursiveCTE() const { return GetActiveProvider().SupportsRecursiveCTE(); }

bool TacAutoSyntaxProvider::SupportsNullsOrdering() const { return GetActiveProvider().SupportsNullsOrdering(); }

bool TacAutoSyntaxProvider::SortsByAliasFirst() const { return GetActiveProvider().SortsByAliasFirst(); }

bool TacAutoSyntaxProvider::AllowsUnionSubQueriesInSubQuery() const {
    return GetActiveProvider().AllowsUnionSubQueriesInSubQuery();
}

bool TacAutoSyntaxProvider::AllowsUnionBracketsInSubQuery() const {
    return GetActiveProvider().AllowsUnionBracketsInSubQuery();
}

bool TacAutoSyntaxProvider::AllowsDerivedTablesInSubQuery() const {
    return GetActiveProvider().AllowsDerivedTablesInSubQuery();
}

bool TacAutoSyntaxProvider::SpareCapability52() const { return GetActiveProvider().SpareCapability52(); }

// Before the first metadata call this and the other capabilities describe the universal default,
// even if the context already has a connection. Code that needs the real server's answer has to
// make a metadata call first.
bool TacAutoSyntaxProvider::SupportsDatabases() const { return GetActiveProvider().SupportsDatabases(); }

bool TacAutoSyntaxProvider::SupportsSchemas() const { return GetActiveProvider().SupportsSchemas(); }

bool TacAutoSyntaxProvider::WritesEmptyFunctionParens() const {
    return GetActiveProvider().WritesEmptyFunctionParens();
}

bool TacAutoSyntaxProvider::RequiresOuterKeyword() const { return GetActiveProvider().RequiresOuterKeyword(); }

bool TacAutoSyntaxProvider::RequiresInnerKeyword() const { return GetActiveProvider().RequiresInnerKeyword(); }

bool TacAutoSyntaxProvider::RequiresAsForExpressionAlias() const {
    return GetActiveProvider().RequiresAsForExpressionAlias();
}

bool TacAutoSyntaxProvider::RequiresAsForObjectAlias() const { return GetActiveProvider().RequiresAsForObjectAlias(); }

std::u16string TacAutoSyntaxProvider::GetUpperFunctionName() const {
    return GetActiveProvider().GetUpperFunctionName();
}

// Lets dialect-specific dialogs appear under the auto provider: with Access detected, a union
// sub-query gets the form class that the Access provider names.
TacQBPropertiesFormClass TacAutoSyntaxProvider::GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const {
    return GetActiveProvider().GetPropertiesFormClass(object);
}

// Describes the provider in use, so the text changes with a detection and does not tell that the
// choice was automatic.
std::u16string TacAutoSyntaxProvider::GetDescription() const { return GetActiveProvider().GetDescription(); }

std::optional<TacAccessCatalogueOptions> TacAutoSyntaxProvider::AccessCatalogue() const {
    return GetActiveProvider().AccessCatalogue();
}

// Asks the active provider to examine the given connection. It neither chooses a provider nor
// remembers the connection; that is done by DetectProvider alone.
int TacAutoSyntaxProvider::DetectServer(TacBaseMetadataProvider& metadataProvider) const {
    return GetActiveProvider().DetectServer(metadataProvider);
}

// Works on the provider that is active now, without checking that it was detected for this
// metadata provider. A change that the provider reports comes back through the handler set in
// ListenTo.
void TacAutoSyntaxProvider::UpdateServerVersion(TacBaseMetadataProvider& metadataProvider) {
    GetActiveProvider().UpdateServerVersion(metadataProvider);
}

// The probe texts follow the active dialect and are not tied to a context. A detected provider
// that needs such a text during a load reaches its own version of these methods, not the forwards
// here.
std::u16string TacAutoSyntaxProvider::GetFieldsProbeSQL(const std::u16string& fields,
                                                        const std::u16string& object) const {
    return GetActiveProvider().GetFieldsProbeSQL(fields, object);
}

std::u16string TacAutoSyntaxProvider::GetTableFieldsProbeSQL(const std::u16string& fields,
                                                             const std::u16string& table) const {
    return GetActiveProvider().GetTableFieldsProbeSQL(fields, table);
}

std::u16string TacAutoSyntaxProvider::GetViewFieldsProbeSQL(const std::u16string& fields,
                                                            const std::u16string& view) const {
    return GetActiveProvider().GetViewFieldsProbeSQL(fields, view);
}

std::u16string TacAutoSyntaxProvider::GetProcedureFieldsProbeSQL(const std::u16string& fields,
                                                                 const std::u16string& name,
                                                                 const std::u16string& arguments) const {
    return GetActiveProvider().GetProcedureFieldsProbeSQL(fields, name, arguments);
}

std::u16string TacAutoSyntaxProvider::GetSynonymFieldsProbeSQL(const std::u16string& fields,
                                                               const std::u16string& synonym) const {
    return GetActiveProvider().GetSynonymFieldsProbeSQL(fields, synonym);
}

std::u16string TacAutoSyntaxProvider::WrapTableFunction(const std::u16string& text) const {
    return GetActiveProvider().WrapTableFunction(text);
}

bool TacAutoSyntaxProvider::HasPrecisionAndScale(const std::u16string& typeName) const {
    return GetActiveProvider().HasPrecisionAndScale(typeName);
}

bool TacAutoSyntaxProvider::HasNoLength(const std::u16string& typeName) const {
    return GetActiveProvider().HasNoLength(typeName);
}

// The methods from here on need a live connection, so they go through DetectedFor. Any of them may
// run the probes, replace the provider and raise a change before the real work starts, and an
// exception from the probes reaches the caller. Do not keep references to the former provider
// across such a call.
void TacAutoSyntaxProvider::GetDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) {
    DetectedFor(context).GetDatabaseNames(context, names);
}

// The container is handed over only after detection has succeeded, so a failed probe adds nothing
// to it. The filter and the database are passed on as they came, null included.
void TacAutoSyntaxProvider::LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                        const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    DetectedFor(context).LoadObjects(context, container, filter, database);
}

void TacAutoSyntaxProvider::LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                                          const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    DetectedFor(context).LoadRelations(context, container, filter, database);
}

// The query text arrives finished. A detection started by this call does not rewrite it, so text
// composed for the former dialect is sent as it is.
void TacAutoSyntaxProvider::LoadQueryFields(TacBaseSQLContext& context, const std::u16string& sql,
                                            TacMetadataFieldsList& fields) {
    DetectedFor(context).LoadQueryFields(context, sql, fields);
}

// Each field loader checks the connection for itself, which costs a pointer and a stamp
// comparison. Loading 50 tables in a row on an unchanged connection therefore probes once, at the
// first table, or not at all if the dialect is already known.
void TacAutoSyntaxProvider::LoadTableFields(TacBaseSQLContext& context, TacMetadataObject& table) {
    DetectedFor(context).LoadTableFields(context, table);
}

void TacAutoSyntaxProvider::LoadViewFields(TacBaseSQLContext& context, TacMetadataObject& view) {
    DetectedFor(context).LoadViewFields(context, view);
}

void TacAutoSyntaxProvider::LoadProcedureFields(TacBaseSQLContext& context, TacMetadataProcedure& procedure) {
    DetectedFor(context).LoadProcedureFields(context, procedure);
}

void TacAutoSyntaxProvider::LoadSynonymFields(TacBaseSQLContext& context, TacMetadataObject& synonym) {
    DetectedFor(context).LoadSynonymFields(context, synonym);
}

// Called on the detected provider directly, so if that provider goes on to one of its methods for
// a certain kind of object, it stays within itself and the connection is not checked again
// halfway.
void TacAutoSyntaxProvider::LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) {
    DetectedFor(context).LoadFieldsFromCatalog(context, object);
}

void TacAutoSyntaxProvider::LoadTableFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& table) {
    DetectedFor(context).LoadTableFieldsFromCatalog(context, table);
}

void TacAutoSyntaxProvider::LoadViewFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& view) {
    DetectedFor(context).LoadViewFieldsFromCatalog(context, view);
}

void TacAutoSyntaxProvider::LoadProcedureParametersFromCatalog(TacBaseSQLContext& context,
                                                               TacMetadataObject& procedure) {
    DetectedFor(context).LoadProcedureParametersFromCatalog(context, procedure);
}

void TacAutoSyntaxProvider::LoadProcedureFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& procedure) {
    DetectedFor(context).LoadProcedureFieldsFromCatalog(context, procedure);
}

void TacAutoSyntaxProvider::LoadSynonymFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& synonym) {
    DetectedFor(context).LoadSynonymFieldsFromCatalog(context, synonym);
}

// A getter by name, but it can probe the connection and switch the dialect, so it is not const.
TastNodeHandle TacAutoSyntaxProvider::GetDefaultDatabase(TacBaseSQLContext& context) {
    return DetectedFor(context).GetDefaultDatabase(context);
}

void TacAutoSyntaxProvider::GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) {
    DetectedFor(context).GetDefaultSchemas(context, schemas);
}

// Const in its signature, yet it can replace the detected provider and raise a change, so callers
// should treat it like the loaders above. The cast relies on the auto provider not being declared
// as a const object.
TastNodeHandle TacAutoSyntaxProvider::GetPublicSchemaName(TacBaseSQLContext& context) const {
    // Asking for the public schema is a metadata operation like the others: it detects a new connection's
    // dialect, which changes the auto provider.
    return const_cast<TacAutoSyntaxProvider*>(this)->DetectedFor(context).GetPublicSchemaName(context);
}

} // namespace velmar
