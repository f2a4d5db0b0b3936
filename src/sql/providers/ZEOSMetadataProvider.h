#pragma once

#include "sql/metadata/MetadataProvider.h"

namespace velmar {

class TZConnection;

// The metadata provider over a connection of the driver pack: it runs SQL through the pack's query and lists
// the tables and views of the current database through the connection's table listing. Relations, database
// and schema names and the defaults come from the dialects' catalogue queries; fields from the probe query.
class TacZEOSMetadataProvider : public TacBaseMetadataProvider {
public:
    using TacBaseMetadataProvider::TacBaseMetadataProvider;
    std::string ClassName() const override { return "TacZEOSMetadataProvider"; }

    // Not owned; the owner of both clears it before the connection goes.
    TZConnection* Connection() const { return connection_; }
    void SetConnection(TZConnection* connection);

    bool GetConnected() const override;
    // Another connection object, or the sessions of this one.
    TacConnectionStamp ConnectionStamp() const override;
    // Exception "Connection object is not specified (property Connection is not assigned)" without one.
    void CheckConnectionObject() const override;
    void ExecSQL(const std::u16string& sql, const TParams* params) override;
    std::unique_ptr<TDataSet> CreateDataset(bool forwardOnly, bool readOnly) override;
    void SetDatasetSQL(TDataSet& dataSet, const std::u16string& sql, const TParams* params) override;
    // Tables ("TABLE", "LINK"; "SYSTEM TABLE" as system tables) and then views ("VIEW"; "SYSTEM VIEW") of the
    // current database, each with the schema and name the listing gives; other types make no object. A named
    // database raises as the base does.
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override;
    std::string GetDescription() const override { return "ZEOS Connection"; }

protected:
    void DoConnect() override;
    void DoDisconnect() override;

private:
    TZConnection* connection_ = nullptr;
};

} // namespace velmar
