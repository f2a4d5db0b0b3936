#pragma once

#include "sql/metadata/MetadataProvider.h"

namespace velmar {

class TADOConnection;
class TacADOConnectionEdit;
struct TacAccessCatalogueOptions;

// The metadata provider over an ADO connection: it runs SQL through ADO queries and reads database and
// schema names, tables, views, synonyms, foreign keys and columns from the connection's schema rowsets.
class TacADOMetadataProvider : public TacBaseMetadataProvider {
public:
    using TacBaseMetadataProvider::TacBaseMetadataProvider;
    std::string ClassName() const override { return "TacADOMetadataProvider"; }

    // Not owned unless CreateOwnConnection made it.
    TADOConnection* Connection() const { return connection_; }
    void SetConnection(TADOConnection* connection);
    // Seconds, for every query dataset the provider makes.
    int CommandTimeout = 30;

    bool GetConnected() const override;
    // Another connection object, or the sessions of this one.
    TacConnectionStamp ConnectionStamp() const override;
    // Exception "Connection object is not specified (property Connection is not assigned)" without one.
    void CheckConnectionObject() const override;
    void ExecSQL(const std::u16string& sql, const TParams* params) override;
    // A query that is read-only and forward-only as asked.
    std::unique_ptr<TDataSet> CreateDataset(bool forwardOnly, bool readOnly) override;
    void SetDatasetSQL(TDataSet& dataSet, const std::u16string& sql, const TParams* params) override;

    // The names are added to what the list or collection holds; errors after connecting are swallowed.
    void LoadDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) override;
    void LoadSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                         const TSQLQualifiedName* database) override;
    // From the TABLES rowset, with the named database made the connection's default for the time of the load.
    // An Access database (the context's dialect says so) without a named database lists its objects from the
    // file's own catalogue instead, as its dialect asks.
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override;
    // From the FOREIGN_KEYS rowset; errors are swallowed.
    void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) override;
    // The COLUMNS and PRIMARY_KEYS rowsets of the object, completed by the probe query in every case; an error of
    // the rowsets passes on after the probe.
    void LoadFieldsByProbe(TacBaseSQLContext& context, TacMetadataObject& object) override;

    std::string GetDescription() const override { return "ADO Connection"; }
    bool HasConnectionEditor() const override { return true; }
    // A new connection owned by the provider becomes Connection.
    void CreateOwnConnection() override;
    // A new connection editor bound to Connection; the caller owns it.
    std::unique_ptr<TacADOConnectionEdit> CreateConnectionEditor() const;

protected:
    void DoConnect() override;
    void DoDisconnect() override;

private:
    // Tables, views and system tables; linked tables and the queries that take parameters as the options say.
    // Errors pass on, but where the query definitions cannot be read no procedures are listed.
    void LoadAccessObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                           const TSQLQualifiedName* database, const TacAccessCatalogueOptions& options);

    TADOConnection* connection_ = nullptr;
};

// The database as the connection names its catalogs (DefaultDatabase, catalog restrictions): the name's text
// without identifier quotes; empty for none.
std::string ADODatabaseName(const TSQLQualifiedName* database);

// Enters the ADO provider's class in the metadata-provider registry; later calls change nothing.
void RegisterADOMetadataProvider();

} // namespace velmar
