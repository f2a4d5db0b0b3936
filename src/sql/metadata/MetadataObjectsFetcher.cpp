/*
 * Turns rows of catalogue data into table, view, procedure and synonym objects in a metadata
 * container. LoadObjects settles the default database and schemas, then drives virtual steps in a
 * fixed order: Open, First, a loop over Eof, LoadRow and Next, and Close. LoadRow asks the
 * subclass for the kind, system flag and names, which are read from whatever row the source stands
 * on. One layer decides kind and flag from configured values, the next reads them from dataset
 * columns, and the last gets its dataset by running a query with the filter's conditions written
 * into it.
 */
#include "sql/metadata/MetadataObjectsFetcher.h"

#include "data/TDataSet.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
#include "sql/SyntaxProvider.h"
#include "sql/language/QBMessages.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataFetcherColumns.h"
#include "sql/metadata/MetadataFilter.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/Token.h"

#include <array>

namespace velmar {

namespace {

// An object that is no view, procedure or synonym is filtered as a table, so a further kind would
// fall under the table conditions until it gets its own line.
TacMetadataFilterApplyFor FilterKindOf(const TacMetadataObject& object) {
    if (IsMetadataObjectOf<TacMetadataView>(object)) return TacMetadataFilterApplyFor::mfViews;
    if (IsMetadataObjectOf<TacMetadataProcedure>(object)) return TacMetadataFilterApplyFor::mfProcedures;
    if (IsMetadataObjectOf<TacMetadataSynonym>(object)) return TacMetadataFilterApplyFor::mfSynonyms;
    return TacMetadataFilterApplyFor::mfTables;
}

bool MatchesAny(const Value& value, const std::vector<Value>& values) {
    return !values.empty() && VarEqualsAnyOf(value, values);
}

} // namespace

template <class T>
std::unique_ptr<TacMetadataObject> ConstructMetadataObject(TacMetadataContainer& container,
                                                           TacBaseSQLContext& context) {
    return std::make_unique<T>(&container, context);
}

// The template's body stands only in this file, so each kind passed to MetadataObjectClassOf
// elsewhere needs an instantiation here; without one the program does not link.
template std::unique_ptr<TacMetadataObject> ConstructMetadataObject<TacMetadataTable>(TacMetadataContainer&,
                                                                                      TacBaseSQLContext&);
template std::unique_ptr<TacMetadataObject> ConstructMetadataObject<TacMetadataView>(TacMetadataContainer&,
                                                                                     TacBaseSQLContext&);
template std::unique_ptr<TacMetadataObject> ConstructMetadataObject<TacMetadataProcedure>(TacMetadataContainer&,
                                                                                          TacBaseSQLContext&);
template std::unique_ptr<TacMetadataObject> ConstructMetadataObject<TacMetadataSynonym>(TacMetadataContainer&,
                                                                                        TacBaseSQLContext&);

TacBaseMetadataObjectsFetcher::TacBaseMetadataObjectsFetcher(TacBaseSQLContext& context)
    : context_(context), systemSchemas_(NewNode<TSQLIdentifiersCollection>(context)) {}

TacBaseMetadataObjectsFetcher::~TacBaseMetadataObjectsFetcher() = default;

void TacBaseMetadataObjectsFetcher::SetSystemSchemas(const TSQLIdentifiersCollection& schemas) {
    // SystemSchemas() hands out this same collection, so a caller can pass it back; there is
    // nothing to copy then.
    if (&schemas != systemSchemas_.get()) systemSchemas_->Assign(schemas);
}

std::u16string TacBaseMetadataObjectsFetcher::TrimValue(const std::u16string& text) const {
    return TrimFetchedText(text, TrimValues);
}

bool TacBaseMetadataObjectsFetcher::IdentCaseSensitive() const { return FetcherCaseSensitive(context_); }

// Leaves both empty, and LoadRow skips a row without a name, so a subclass that does not override
// this adds no objects.
void TacBaseMetadataObjectsFetcher::GetSchemaAndName(TastTokenIdentifier& schema, TastTokenIdentifier& name) {
    schema.Clear();
    name.Clear();
}

void TacBaseMetadataObjectsFetcher::GetSynonymReference(TSQLQualifiedName& refDatabase, TastTokenIdentifier& refSchema,
                                                        TastTokenIdentifier& refName) {
    refDatabase.Clear();
    refSchema.Clear();
    refName.Clear();
}

// The whole load is one update of the container. Filter and Container are set first because the
// steps called from here read them.
void TacBaseMetadataObjectsFetcher::LoadObjects(TacMetadataContainer& container, const TacMetadataFilter* filter,
                                                const TSQLQualifiedName* database) {
    Filter = filter;
    Container = &container;
    TacBaseSyntaxProvider& syntax = FetcherSyntaxProvider(context_);
    container.WithinUpdate([&] {
        // An empty database name counts as none given, the same as null.
        if (syntax.SupportsDatabases() && (database == nullptr || database->IsEmpty())) {
            if (container.DefaultDatabase().IsEmpty()) {
                TastNodeHandle found = syntax.GetDefaultDatabase(context_);
                container.SetDefaultDatabase(found ? NodeAs<TSQLQualifiedName>(found.get()) : nullptr);
            }
            database = &container.DefaultDatabase();
        }
        // Default schemas already in the container are kept; the dialect is asked only when there
        // are none.
        if (syntax.SupportsSchemas() && container.DefaultSchemas().GetCount() == 0)
            syntax.GetDefaultSchemas(context_, container.DefaultSchemas());
        // Open stands outside the try, so Close follows only an Open that succeeded.
        Open();
        try {
            First();
            // This handle has to outlive the loop, as publicIdentifier points into the node it
            // holds.
            TastNodeHandle publicSchema = syntax.GetPublicSchemaName(context_);
            const auto* publicIdentifier = publicSchema ? NodeAs<TastTokenIdentifier>(publicSchema.get()) : nullptr;
            // A row that LoadRow skips still moves on through Next, while an exception from a row
            // ends the load. AbortLoading is tested before each row, so a row already begun is
            // finished.
            for (; !Eof() && !container.AbortLoading; Next()) LoadRow(database, publicIdentifier);
        } catch (...) {
            Close();
            throw;
        }
        Close();
        // Missing fields are loaded after Close, when the row source is no longer in use. Only
        // errors derived from std::exception are swallowed; others leave LoadObjects.
        if (container.Offline()) {
            try {
                container.LoadMissingFields();
            } catch (const std::exception&) {
                // An offline container keeps the objects whose fields could not be fetched.
            }
        }
    });
}

// Builds the object completely before the container gets it, then adds what needs the object in
// place: a synonym's target and the visibility. A row without a kind or a name is dropped before
// an object is made.
void TacBaseMetadataObjectsFetcher::LoadRow(const TSQLQualifiedName* database,
                                            const TastTokenIdentifier* publicSchema) {
    TacMetadataContainer& container = *Container;
    const TacBaseSyntaxProvider& syntax = FetcherSyntaxProvider(context_);
    const TacMetadataObjectClass objectClass = GetObjectClass();
    if (objectClass == nullptr) return;
    bool system = IsSystemObject();
    const bool caseSensitive = IdentCaseSensitive();
    TastPtr<TastTokenIdentifier> schema = TastTokenIdentifier::CreateWithCase(context_, {}, caseSensitive);
    TastPtr<TastTokenIdentifier> name = TastTokenIdentifier::CreateWithCase(context_, {}, caseSensitive);
    GetSchemaAndName(*schema, *name);
    if (name->IsEmpty()) return;
    std::unique_ptr<TacMetadataObject> object = objectClass(container, context_);
    const bool schemas = syntax.SupportsSchemas();
    // Has to run before the public schema is cleared below, or a public schema listed among the
    // system schemas would go unnoticed. It can only raise the flag, not take back what
    // IsSystemObject found.
    if (!system && schemas && !schema->IsEmpty() && systemSchemas_->GetCount() > 0)
        system = systemSchemas_->Contains(*schema);
    // The filter sees the schema as the catalogue gave it, as the server-side condition does.
    const std::u16string fetchedSchema = schema->Text();
    // Objects of the public schema are stored without a schema. If that schema is "public", a row
    // public, orders is stored as plain orders, while the filter below still gets "public".
    if (publicSchema != nullptr && !schema->IsEmpty() && schema->SameIdentifier(*publicSchema)) {
        schema->Clear();
        schema->CaseSensitive = false;
    }
    object->WithinUpdate([&] {
        object->SetDatabase(database);
        object->SetSchema(schema.get());
        object->SetName(name.get());
        object->System = system;
        object->ShortDescription = GetDescription();
        object->LongDescription = GetLongDescription();
    });
    // A rejected object dies here with its unique_ptr and does not reach the container. Rows from
    // a query are tested here too, even though the query may already carry the filter's
    // conditions.
    if (Filter != nullptr && !Filter->AcceptsName(FilterKindOf(*object), fetchedSchema, name->Text())) return;
    // Taken before the move, since the object pointer is null after it.
    TacMetadataObject& added = *object;
    container.AddObject(std::move(object));
    if (auto* synonym = dynamic_cast<TacMetadataSynonym*>(&added)) {
        TastPtr<TSQLQualifiedName> refDatabase = NewNode<TSQLQualifiedName>(context_);
        TastPtr<TastTokenIdentifier> refSchema = TastTokenIdentifier::CreateWithCase(context_, {}, caseSensitive);
        TastPtr<TastTokenIdentifier> refName = TastTokenIdentifier::CreateWithCase(context_, {}, caseSensitive);
        GetSynonymReference(*refDatabase, *refSchema, *refName);
        // A target that names no database is taken to lie in the database being loaded.
        if (refDatabase->IsEmpty() && database != nullptr) refDatabase->Assign(*database);
        if (publicSchema != nullptr && !refSchema->IsEmpty() && refSchema->SameIdentifier(*publicSchema))
            refSchema->Clear();
        synonym->WithinUpdate([&] {
            synonym->SetRefDatabase(refDatabase.get());
            synonym->SetRefSchema(refSchema.get());
            synonym->SetRefName(refName.get());
        });
        // A synonym not yet marked as system becomes so when its target's schema is a system
        // schema, whatever schema the synonym itself is in.
        if (!synonym->System && schemas && !refSchema->IsEmpty() && systemSchemas_->GetCount() > 0)
            synonym->System = systemSchemas_->Contains(*refSchema);
    }
    // Visibility is asked last, so the handler sees the object in its container and a synonym with
    // its target set.
    try {
        added.Visible = container.IsObjectVisible(added);
    } catch (const std::exception&) {
        // A failing visibility handler leaves the object as it is.
    }
}

// Lists are tried in the order table, view, procedure, synonym, so a value configured in two of
// them gives the earlier kind. A value found in none gives DefaultObjectClass, as an empty one
// does.
TacMetadataObjectClass TacBaseMetadataObjectsFetcherVariants::GetObjectClass() {
    const Value type = GetTypeValue();
    if (type.IsEmpty()) return TacBaseMetadataObjectsFetcher::GetObjectClass();
    if (MatchesAny(type, TableTypeValues) || MatchesAny(type, SystemTableTypeValues))
        return MetadataObjectClassOf<TacMetadataTable>();
    if (MatchesAny(type, ViewTypeValues) || MatchesAny(type, SystemViewTypeValues))
        return MetadataObjectClassOf<TacMetadataView>();
    if (MatchesAny(type, ProcedureTypeValues) || MatchesAny(type, SystemProcedureTypeValues))
        return MetadataObjectClassOf<TacMetadataProcedure>();
    if (MatchesAny(type, SynonymTypeValues) || MatchesAny(type, SystemSynonymTypeValues))
        return MetadataObjectClassOf<TacMetadataSynonym>();
    return DefaultObjectClass;
}

// The first source with a value decides: user flag, then system flag, then type. With
// UserFlagValues holding 1, a row whose user flag is 0 is a system object even if its system flag
// says otherwise.
bool TacBaseMetadataObjectsFetcherVariants::IsSystemObject() {
    const Value user = GetUserFlagValue();
    if (!user.IsEmpty()) return !MatchesAny(user, UserFlagValues);
    const Value system = GetSystemFlagValue();
    if (!system.IsEmpty()) return MatchesAny(system, SystemFlagValues);
    const Value type = GetTypeValue();
    if (!type.IsEmpty())
        return MatchesAny(type, SystemTableTypeValues) || MatchesAny(type, SystemViewTypeValues) ||
               MatchesAny(type, SystemProcedureTypeValues) || MatchesAny(type, SystemSynonymTypeValues);
    return false;
}

void TacMetadataObjectFetcherFromDataset::Open() {
    // The size must equal the number of pairs: a spare entry would hold null pointers, which the
    // loop below dereferences.
    const std::array<std::pair<TField**, const std::string*>, 11> columns{{
        {&schema_, &SchemaFieldName},
        {&name_, &NameFieldName},
        {&type_, &TypeFieldName},
        {&systemFlag_, &SystemFlagFieldName},
        {&userFlag_, &UserFlagFieldName},
        {&description_, &DescriptionFieldName},
        {&longDescription_, &LongDescriptionFieldName},
        {&refFullName_, &RefFullNameFieldName},
        {&refDatabase_, &RefDatabaseFieldName},
        {&refSchema_, &RefSchemaFieldName},
        {&refName_, &RefNameFieldName},
    }};
    // Every column is set again on each Open, so no pointer into an earlier dataset remains.
    for (const auto& [column, name] : columns) *column = Dataset != nullptr ? FindColumn(*Dataset, *name) : nullptr;
}

void TacMetadataObjectFetcherFromDataset::First() {
    if (Dataset != nullptr) Dataset->First();
}

// Without a dataset the rows are at their end at once, so the load adds nothing.
bool TacMetadataObjectFetcherFromDataset::Eof() { return Dataset == nullptr || Dataset->IsEmpty() || Dataset->Eof(); }

void TacMetadataObjectFetcherFromDataset::Next() {
    if (Dataset != nullptr) Dataset->Next();
}

void TacMetadataObjectFetcherFromDataset::GetSchemaAndName(TastTokenIdentifier& schema, TastTokenIdentifier& name) {
    if (name_ == nullptr) return;
    const bool caseSensitive = IdentCaseSensitive();
    name.SetText(TrimValue(ColumnText(name_)));
    name.CaseSensitive = caseSensitive;
    const std::u16string schemaText = TrimValue(ColumnText(schema_));
    if (!schemaText.empty()) {
        schema.SetText(schemaText);
        schema.CaseSensitive = caseSensitive;
    }
}

void TacMetadataObjectFetcherFromDataset::GetSynonymReference(TSQLQualifiedName& refDatabase,
                                                              TastTokenIdentifier& refSchema,
                                                              TastTokenIdentifier& refName) {
    const bool caseSensitive = IdentCaseSensitive();
    // The presence of the name column decides, not its value: when the dataset has it, the full
    // name column is not read, even for a row whose target name is empty.
    if (refName_ != nullptr) {
        refName.SetText(TrimValue(ColumnText(refName_)));
        refName.CaseSensitive = caseSensitive;
        const std::u16string schemaText = TrimValue(ColumnText(refSchema_));
        if (!schemaText.empty()) {
            refSchema.SetText(schemaText);
            refSchema.CaseSensitive = caseSensitive;
        }
        const std::u16string databaseText = TrimValue(ColumnText(refDatabase_));
        if (!databaseText.empty()) refDatabase.AddName(databaseText, caseSensitive);
        return;
    }
    if (refFullName_ == nullptr) return;
    TastNodeHandle parsed = Context().ParseQualifiedNameQuoted(TrimValue(ColumnText(refFullName_)));
    auto* full = parsed ? NodeAs<TSQLQualifiedName>(parsed.get()) : nullptr;
    // A text that gives no name parts leaves the whole target empty.
    if (full == nullptr || full->GetCount() == 0) return;
    TastPtr<TastToken> last = full->ExtractLastPart();
    refName.Assign(*last);
    // Parts are taken from the end. For a target a.b.c the name is c; with schemas the schema is b
    // and the database a, without them the database is a.b.
    if (FetcherSyntaxProvider(Context()).SupportsSchemas() && full->GetCount() > 0) {
        TastPtr<TastToken> schemaPart = full->ExtractLastPart();
        refSchema.Assign(*schemaPart);
    }
    refDatabase.Assign(*full);
}

// Descriptions are passed on as read; TrimValues does not apply to them.
std::u16string TacMetadataObjectFetcherFromDataset::GetDescription() { return ColumnText(description_); }

std::u16string TacMetadataObjectFetcherFromDataset::GetLongDescription() { return ColumnText(longDescription_); }

// A missing column gives an empty Value, which makes the kind and system flag checks move on to
// their next source.
Value TacMetadataObjectFetcherFromDataset::GetTypeValue() { return type_ ? type_->Value() : Value(); }

Value TacMetadataObjectFetcherFromDataset::GetSystemFlagValue() { return systemFlag_ ? systemFlag_->Value() : Value(); }

Value TacMetadataObjectFetcherFromDataset::GetUserFlagValue() { return userFlag_ ? userFlag_->Value() : Value(); }

std::unique_ptr<TDataSet> TacMetadataObjectFetcherFromQuery::RunQuery() {
    CheckCanExecuteSQL(Context());
    static constexpr std::array<std::pair<const char16_t*, TacMetadataFilterApplyFor>, 4> placeholders{{
        {kTablesFilterPlaceholder, TacMetadataFilterApplyFor::mfTables},
        {kViewsFilterPlaceholder, TacMetadataFilterApplyFor::mfViews},
        {kProceduresFilterPlaceholder, TacMetadataFilterApplyFor::mfProcedures},
        {kSynonymsFilterPlaceholder, TacMetadataFilterApplyFor::mfSynonyms},
    }};
    // Works on a copy, so SQL keeps its placeholders and can be filled in again with another
    // filter.
    std::u16string text = SQL;
    for (const auto& [placeholder, kind] : placeholders) {
        if (text.find(placeholder) == std::u16string::npos) continue;
        // The condition is built on the result's schema and name field names, so the SQL must
        // accept those names where the placeholder stands. The last two arguments are the LIKE
        // wildcards for any run of characters and for a single one.
        const std::u16string condition = Filter != nullptr
                                             ? Filter->BuildSQLCondition(Context(), Utf8ToUtf16(SchemaFieldName),
                                                                         Utf8ToUtf16(NameFieldName), kind, u"%", u"_")
                                             : std::u16string();
        // The always true condition keeps a clause such as WHERE followed by a placeholder valid
        // when there is nothing to filter.
        text = ReplaceTextW(text, placeholder, condition.empty() ? u"(0=0)" : condition, rfReplaceAll);
    }
    return OpenFetcherQuery(Context(), text);
}

} // namespace velmar
