/*
 * Reads database and schema names row by row into a collection. The base classes own the loop:
 * Open, then First, Eof and Next around one name per row, then Close. The dataset classes supply
 * those steps from a named column, and the query classes supply the dataset by running their SQL.
 */
#include "sql/metadata/MetadataNamesFetchers.h"

#include "data/TDataSet.h"
#include "sql/SQLContext.h"
#include "sql/metadata/MetadataFetcherColumns.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/QualifiedNamesList.h"
#include "sql/tree/Token.h"

namespace velmar {

namespace {

// A query fetcher's dataset: none for an empty text.
std::unique_ptr<TDataSet> OpenNamesQuery(TacBaseSQLContext& context, const std::u16string& sql) {
    // Comes before the test for an empty text, so it applies to a fetcher without SQL too.
    CheckCanExecuteSQL(context);
    return sql.empty() ? nullptr : OpenFetcherQuery(context, sql);
}

} // namespace

// Leaves the name empty, so a subclass that does not override this adds nothing to the list.
void TacBaseMetadataDatabasesFetcher::GetDatabaseName(TSQLQualifiedName& name) { name.Clear(); }

void TacBaseMetadataDatabasesFetcher::LoadDatabases(TSQLQualifiedNamesList& list) {
    // Stands outside the try block: if Open throws, Close is not called, so an override of Open
    // has to clean up after itself.
    Open();
    try {
        for (First(); !Eof(); Next()) {
            // Each row needs a node of its own, because the list takes it over by the move below.
            TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(context_);
            GetDatabaseName(*name);
            if (!name->IsEmpty()) list.Add(std::move(name));
        }
    } catch (...) {
        Close();
        throw;
    }
    Close();
}

void TacMetadataDatabasesFetcherFromDataset::Open() {
    // The column is looked up once per load, not once per row.
    name_ = Dataset != nullptr && !NameFieldName.empty() ? RequireColumn(*Dataset, NameFieldName) : nullptr;
}

void TacMetadataDatabasesFetcherFromDataset::First() {
    if (Dataset != nullptr) Dataset->First();
}

// Without a dataset the end is reported at once, so the loading loop never runs.
bool TacMetadataDatabasesFetcherFromDataset::Eof() { return Dataset == nullptr || Dataset->Eof(); }

void TacMetadataDatabasesFetcherFromDataset::Next() {
    if (Dataset != nullptr) Dataset->Next();
}

void TacMetadataDatabasesFetcherFromDataset::GetDatabaseName(TSQLQualifiedName& name) {
    name.Clear();
    const std::u16string text = TrimFetchedText(ColumnText(name_), TrimValues);
    // Tested after trimming, so a value that trims to nothing leaves the name empty and
    // LoadDatabases skips the row.
    if (!text.empty()) name.AddName(text, FetcherCaseSensitive(Context()));
}

std::unique_ptr<TDataSet> TacMetadataDatabasesFetcherFromQuery::RunQuery() { return OpenNamesQuery(Context(), SQL); }

void TacBaseMetadataSchemasFetcher::GetSchemaName(TastTokenIdentifier& schema) { schema.Clear(); }

void TacBaseMetadataSchemasFetcher::LoadSchemas(TSQLIdentifiersCollection& schemas) {
    Open();
    try {
        // One token serves all rows, since its value is assigned to a new item each time.
        // GetSchemaName must therefore overwrite or clear it on every call, or the previous row's
        // name would be added again.
        TastPtr<TastTokenIdentifier> schema = TastTokenIdentifier::CreateWithCase(context_, {}, false);
        for (First(); !Eof(); Next()) {
            GetSchemaName(*schema);
            if (!schema->IsEmpty()) schemas.AddItem().Assign(*schema);
        }
    } catch (...) {
        Close();
        throw;
    }
    Close();
}

void TacMetadataSchemasFetcherFromDataset::Open() {
    name_ = Dataset != nullptr && !NameFieldName.empty() ? RequireColumn(*Dataset, NameFieldName) : nullptr;
}

void TacMetadataSchemasFetcherFromDataset::First() {
    if (Dataset != nullptr) Dataset->First();
}

bool TacMetadataSchemasFetcherFromDataset::Eof() { return Dataset == nullptr || Dataset->Eof(); }

void TacMetadataSchemasFetcherFromDataset::Next() {
    if (Dataset != nullptr) Dataset->Next();
}

void TacMetadataSchemasFetcherFromDataset::GetSchemaName(TastTokenIdentifier& schema) {
    schema.SetText(TrimFetchedText(ColumnText(name_), TrimValues));
    // Set on every row together with the text, because the token is reused.
    schema.CaseSensitive = FetcherCaseSensitive(Context());
}

std::unique_ptr<TDataSet> TacMetadataSchemasFetcherFromQuery::RunQuery() { return OpenNamesQuery(Context(), SQL); }

} // namespace velmar
