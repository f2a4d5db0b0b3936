#pragma once

#include "sql/NodeHandle.h"
#include "sql/UpdatablePersistent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TDataSet;
class TFieldDef;
class TParams;
class TacBaseSQLContext;
class TacMetadataContainer;
class TacMetadataField;
class TacMetadataFieldsList;
class TacMetadataFilter;
class TacMetadataObject;
class TacMetadataProcedure;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// The connection side of the SQL core: opens the connection when it is needed, runs SQL on the connected
// server and reads its catalogue for the metadata model. The syntax side asks it whether it can run SQL before
// it sends any probe, and forwards the metadata steps its dialect leaves to the connection; contexts drop it
// when it goes. A concrete provider binds it to one kind of connection and its query dataset.
// Tells one connection of a metadata provider from the next: where the stamp differs, the provider may reach
// another server, for it was given another connection object or its connection was opened anew.
struct TacConnectionStamp {
    std::uint64_t ConnectionObject = 0;
    std::uint64_t Session = 0;
    bool operator==(const TacConnectionStamp&) const = default;
};

class TacBaseMetadataProvider : public TacUpdatablePersistent {
public:
    using TNotifyEvent = std::function<void(TacBaseMetadataProvider& sender)>;

    explicit TacBaseMetadataProvider(TacUpdatablePersistent* owner = nullptr);
    ~TacBaseMetadataProvider() override;
    std::string ClassName() const override { return "TacBaseMetadataProvider"; }

    virtual bool CanExecSQL() const { return true; }
    virtual bool GetConnected() const { return connected_; }
    // Opens the connection unless it is open, between OnBeforeConnect and OnAfterConnect.
    void Connect();
    // The base counts the connections it opens; a provider over a connection object counts the object's
    // sessions, however they were opened.
    virtual TacConnectionStamp ConnectionStamp() const { return {connectionObjects_, sessions_}; }
    // Raises when the provider has no connection to work on.
    virtual void CheckConnectionObject() const {}

    // The three steps the connection kinds give; the base has no connection and raises EInvalidOperation.
    // Runs a statement that gives no rows.
    virtual void ExecSQL(const std::u16string& sql, const TParams* params);
    // A new, unopened query dataset on the connection, which the caller owns.
    virtual std::unique_ptr<TDataSet> CreateDataset(bool forwardOnly, bool readOnly);
    // Closes the dataset (one CreateDataset made) and gives it the SQL text and the parameters.
    virtual void SetDatasetSQL(TDataSet& dataSet, const std::u16string& sql, const TParams* params);
    // The SQL text opened as a new dataset that the caller owns; a forward-only one keeps no rows and is
    // read once, start to end. An error of the connection layer becomes EacQueryBuilderError "Error
    // executing query:\r<sql>\rMessage:\r<message>".
    virtual std::unique_ptr<TDataSet> OpenSQL(const std::u16string& sql, const TParams* params = nullptr,
                                              bool forwardOnly = false);

    std::unique_ptr<TDataSet> CreateCheckedDataset(bool forwardOnly, bool readOnly);
    // ExecSQL and SetDatasetSQL, connecting first, with their errors wrapped as those of OpenSQL.
    void ExecSQLChecked(const std::u16string& sql, const TParams* params = nullptr);
    void SetDatasetSQLChecked(TDataSet& dataSet, const std::u16string& sql, const TParams* params);

    // The catalogue steps fill the metadata model. The base lists no database or schema names and no
    // relations, and cannot list objects.
    virtual void LoadDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names);
    virtual void LoadSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                                 const TSQLQualifiedName* database);
    virtual void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                             const TacMetadataFilter* filter, const TSQLQualifiedName* database);
    virtual void LoadRelations(TacBaseSQLContext& /*context*/, TacMetadataContainer& /*container*/,
                               const TacMetadataFilter* /*filter*/, const TSQLQualifiedName* /*database*/) {}
    // The connection's current database as a new name; none by default.
    virtual TastNodeHandle GetDefaultDatabase(TacBaseSQLContext& /*context*/) { return {}; }
    virtual void GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas);

    // An object's fields where the dialect does not run SQL itself: through the Do steps when the connection
    // can run SQL.
    virtual void LoadTableFields(TacBaseSQLContext& context, TacMetadataObject& table);
    virtual void LoadViewFields(TacBaseSQLContext& context, TacMetadataObject& view);
    virtual void LoadProcedureMetadata(TacBaseSQLContext& context, TacMetadataProcedure& procedure);
    virtual void LoadSynonymFields(TacBaseSQLContext& context, TacMetadataObject& synonym);
    virtual void DoLoadTableFields(TacBaseSQLContext& context, TacMetadataObject& object) {
        LoadFieldsByProbe(context, object);
    }
    virtual void DoLoadViewFields(TacBaseSQLContext& context, TacMetadataObject& object) {
        LoadFieldsByProbe(context, object);
    }
    virtual void DoLoadProcedureParameters(TacBaseSQLContext& /*context*/, TacMetadataProcedure& /*procedure*/) {}
    virtual void DoLoadProcedureFields(TacBaseSQLContext& context, TacMetadataProcedure& procedure);
    virtual void DoLoadSynonymFields(TacBaseSQLContext& context, TacMetadataObject& object) {
        LoadFieldsByProbe(context, object);
    }
    // The object's fields from the field definitions of its probe query, which returns no rows. When the
    // whole probe fails, fields another source listed are probed one by one.
    virtual void LoadFieldsByProbe(TacBaseSQLContext& context, TacMetadataObject& object);
    // The fields of a query text, from the field definitions the server reports for it; a text the server
    // rejects leaves an empty list that is not loaded.
    virtual void LoadFieldsOfSQL(TacBaseSQLContext& context, const std::u16string& sql, TacMetadataFieldsList& fields);

    // What a connection editor shows; no part of the program but that editor asks.
    virtual std::string GetDescription() const { return ClassName(); }
    virtual bool HasConnectionEditor() const { return false; }
    virtual void CreateOwnConnection() { ClearOwnedObjects(); }

    // The definition's type always; its size and precision where the field has none; it can only make the
    // field not nullable and read-only. A new field takes the definition's name as a quoted identifier.
    void AssignFieldDefToField(TacBaseSQLContext& context, const TFieldDef& fieldDef, TacMetadataField& field,
                               bool isNew) const;

    void AddOwnedObject(std::shared_ptr<void> object) { ownedObjects_.push_back(std::move(object)); }
    void ClearOwnedObjects() { ownedObjects_.clear(); }

    TNotifyEvent OnBeforeConnect;
    TNotifyEvent OnAfterConnect;
    // Kept for the connection editor; no operation calls them.
    TNotifyEvent OnBeforeDisconnect;
    TNotifyEvent OnAfterDisconnect;

protected:
    virtual void DoConnect() { connected_ = true; }
    // For a provider given another connection object.
    void ConnectionObjectChanged() { ++connectionObjects_; }
    std::uint64_t ConnectionObjects() const { return connectionObjects_; }
    virtual void DoDisconnect() { connected_ = false; }

private:
    [[noreturn]] void RaiseNoConnection() const;
    // The probe of one field, whose first definition completes the field; a failing probe changes nothing.
    void ProbeOneField(TacBaseSQLContext& context, TacMetadataObject& object, TacMetadataField& field);

    bool connected_ = false;
    std::uint64_t connectionObjects_ = 0;
    std::uint64_t sessions_ = 0;
    std::vector<std::shared_ptr<void>> ownedObjects_;
};

} // namespace velmar
