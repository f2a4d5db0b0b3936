#pragma once

#include "sql/NodeHandle.h"
#include "sql/UpdatablePersistent.h"

#include <memory>
#include <string>

namespace velmar {

class TDataSet;
class TacBaseSQLContext;
class TacMetadataContainer;
class TacMetadataFieldsList;
class TacMetadataFilter;
class TacMetadataObject;
class TacMetadataProcedure;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// The connection side of the SQL core: runs SQL on the connected server and reads its catalogue for the
// metadata model. The syntax side asks it whether it can run SQL before it sends any probe, and forwards
// the metadata steps its dialect leaves to the connection; contexts drop it when it goes.
class TacBaseMetadataProvider : public TacUpdatablePersistent {
public:
    explicit TacBaseMetadataProvider(TacUpdatablePersistent* owner = nullptr) : TacUpdatablePersistent(owner) {}
    std::string ClassName() const override { return "TacBaseMetadataProvider"; }

    virtual bool CanExecSQL() const { return true; }
    // The SQL text opened as a new dataset that the caller owns. The base has no connection to open it on
    // and raises EInvalidOperation.
    virtual std::unique_ptr<TDataSet> OpenSQL(const std::u16string& sql);

    // The catalogue steps fill the metadata model, which each connection kind reads its own way.
    virtual void LoadDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) = 0;
    virtual void LoadSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                                 const TSQLQualifiedName* database) = 0;
    virtual void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                             const TacMetadataFilter* filter, const TSQLQualifiedName* database) = 0;
    virtual void LoadRelations(TacBaseSQLContext& /*context*/, TacMetadataContainer& /*container*/,
                               const TacMetadataFilter* /*filter*/, const TSQLQualifiedName* /*database*/) {}
    // The connection's current database as a new name; none by default.
    virtual TastNodeHandle GetDefaultDatabase(TacBaseSQLContext& /*context*/) { return {}; }
    virtual void GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) = 0;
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
    // The object's fields from the field definitions of its probe query; the connection kinds probe their own
    // way, the base has nothing to probe with.
    virtual void LoadFieldsByProbe(TacBaseSQLContext& /*context*/, TacMetadataObject& /*object*/) {}
    // The fields of a query text, from the field definitions the server reports for it.
    virtual void LoadFieldsOfSQL(TacBaseSQLContext& context, const std::u16string& sql,
                                 TacMetadataFieldsList& fields) = 0;
};

} // namespace velmar
