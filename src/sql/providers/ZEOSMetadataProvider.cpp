/*
 * Runs SQL and lists tables and views through a connection that it borrows and does not free.
 * Queries are made on that connection and given their text by SetDatasetSQL. For the object list,
 * the connection's table listing is copied into an in-memory dataset, which the general dataset
 * fetcher then reads by column name and type text.
 */
#include "sql/providers/ZEOSMetadataProvider.h"

#include "data/ClientDataSet.h"
#include "drivers/ZConnection.h"
#include "drivers/ZQuery.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Unicode.h"
#include "sql/language/QBMessages.h"
#include "sql/metadata/MetadataObjectsFetcher.h"
#include "sql/tree/QualifiedName.h"

namespace velmar {

namespace {

// Datasets arrive as the base type, so one that another provider made raises here instead of being
// used as a query.
TZQuery& QueryOf(TDataSet& dataSet) {
    auto* query = dynamic_cast<TZQuery*>(&dataSet);
    if (query == nullptr) throw EInvalidCast("The dataset is not a query of the driver pack");
    return *query;
}

// The listing's tables, then its views, as rows of a dataset the object fetcher reads.
std::unique_ptr<TClientDataSet> TablesAndViews(const std::vector<ZTableInfo>& tables) {
    auto rows = std::make_unique<TClientDataSet>();
    for (const char* column : {"TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE"})
        rows->FieldDefs().Add(column, ftString, 1024);
    rows->CreateDataSet();
    // Two passes over the listing put the views last; within each pass the listing's order is
    // kept. Types that are not views, known or not, go in the first pass.
    for (const bool views : {false, true})
        for (const ZTableInfo& table : tables) {
            if ((table.Type == "VIEW" || table.Type == "SYSTEM VIEW") != views) continue;
            rows->Append();
            rows->Fields()[0]->SetAsString(table.Schema);
            rows->Fields()[1]->SetAsString(table.Name);
            rows->Fields()[2]->SetAsString(table.Type);
            rows->Post();
        }
    rows->First();
    return rows;
}

} // namespace

// The base is notified on every call, even when the same pointer is set again.
void TacZEOSMetadataProvider::SetConnection(TZConnection* connection) {
    connection_ = connection;
    ConnectionObjectChanged();
}

TacConnectionStamp TacZEOSMetadataProvider::ConnectionStamp() const {
    // The session count is 0 without a connection, so the stamp can be taken before one is
    // assigned.
    return {ConnectionObjects(), connection_ == nullptr ? 0 : connection_->Sessions()};
}

bool TacZEOSMetadataProvider::GetConnected() const { return connection_ != nullptr && connection_->Connected(); }

void TacZEOSMetadataProvider::DoConnect() {
    TacBaseMetadataProvider::DoConnect();
    // Raises the readable error before the null pointer would be used on the next line.
    CheckConnectionObject();
    connection_->Connect();
}

void TacZEOSMetadataProvider::DoDisconnect() {
    TacBaseMetadataProvider::DoDisconnect();
    CheckConnectionObject();
    connection_->Disconnect();
}

void TacZEOSMetadataProvider::CheckConnectionObject() const {
    if (connection_ == nullptr) throw Exception(Format(QBMessageText(acQBNoConnectionObject), {"Connection"}));
}

void TacZEOSMetadataProvider::ExecSQL(const std::u16string& sql, const TParams* params) {
    TZQuery query(connection_);
    SetDatasetSQL(query, sql, params);
    query.ExecSQL();
}

std::unique_ptr<TDataSet> TacZEOSMetadataProvider::CreateDataset(bool, bool readOnly) {
    auto query = std::make_unique<TZQuery>(connection_);
    query->SetReadOnly(readOnly);
    return query;
}

void TacZEOSMetadataProvider::SetDatasetSQL(TDataSet& dataSet, const std::u16string& sql, const TParams* params) {
    TZQuery& query = QueryOf(dataSet);
    // The query is closed before its text changes. With null params its parameters stay as SetSQL
    // leaves them.
    query.Close();
    query.SetSQL(Utf16ToUtf8(sql));
    if (params != nullptr) query.Params().Assign(*params);
}

void TacZEOSMetadataProvider::LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                          const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    // The base raises for a named database, so the listing below serves the current one; an empty
    // name counts as none.
    if (database != nullptr && !database->IsEmpty())
        TacBaseMetadataProvider::LoadObjects(context, container, filter, database);
    CheckConnectionObject();
    connection_->Connect();
    // The rows are owned here and the fetcher holds a bare pointer to them, so they must live
    // until its LoadObjects returns.
    std::unique_ptr<TClientDataSet> rows = TablesAndViews(connection_->GetTables({}, {}, {}, {}));
    TacMetadataObjectFetcherFromDataset fetcher(context);
    fetcher.Dataset = rows.get();
    fetcher.SchemaFieldName = "TABLE_SCHEMA";
    fetcher.NameFieldName = "TABLE_NAME";
    fetcher.TypeFieldName = "TABLE_TYPE";
    fetcher.TableTypeValues = {"TABLE", "LINK"};
    fetcher.SystemTableTypeValues = {"SYSTEM TABLE"};
    fetcher.ViewTypeValues = {"VIEW"};
    fetcher.SystemViewTypeValues = {"SYSTEM VIEW"};
    fetcher.LoadObjects(container, filter, nullptr);
}

} // namespace velmar
