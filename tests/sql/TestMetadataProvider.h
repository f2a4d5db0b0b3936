/*
 * Plays a database connection for tests by logging requests instead of reaching a server. The
 * catalogue steps note their name and context and leave the collections they are handed as they
 * were, while OpenSQL notes the statement and then throws or returns a dataset. A test sets the
 * switches first, runs the code that uses the connection and then reads the logs.
 */
#pragma once

#include "StandIn.h"

#include "data/ClientDataSet.h"
#include "rtl/Exception.h"
#include "sql/metadata/MetadataProvider.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar::test {

// A connection that records what it was asked: the catalogue steps by name with the context that asked,
// and the SQL it was given to open. Its queries open as empty datasets unless told to fail.
class TestMetadataProvider : public TacBaseMetadataProvider {
public:
    bool CanExecSQL() const override { return CanRun; }
    std::unique_ptr<TDataSet> OpenSQL(const std::u16string& sql, const TParams* = nullptr, bool = false) override {
        // Logged before the switch is checked, so a statement that fails to open is found here
        // too.
        Sent.push_back(sql);
        if (!Opens) throw EDatabaseError("no such table");
        auto dataSet = std::make_unique<TClientDataSet>();
        // The column is defined before CreateDataSet, which builds the dataset from the
        // definitions. No row is added.
        dataSet->FieldDefs().Add("dummy_value", ftInteger);
        dataSet->CreateDataSet();
        return dataSet;
    }
    void LoadDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList&) override {
        Asked("LoadDatabaseNames", context);
    }
    void LoadSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection&, const TSQLQualifiedName*) override {
        Asked("LoadSchemaNames", context);
    }
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer&, const TacMetadataFilter*,
                     const TSQLQualifiedName*) override {
        Asked("LoadObjects", context);
    }
    void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer&, const TacMetadataFilter*,
                       const TSQLQualifiedName*) override {
        Asked("LoadRelations", context);
    }
    void GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection&) override {
        Asked("GetDefaultSchemas", context);
    }
    void LoadFieldsOfSQL(TacBaseSQLContext& context, const std::u16string&, TacMetadataFieldsList&) override {
        Asked("LoadFieldsOfSQL", context);
    }

    bool CanRun = true;
    bool Opens = true;
    std::vector<std::string> Calls;
    std::vector<std::u16string> Sent;
    // The context of the latest catalogue step, null before the first one. It is not owned and may
    // be used only while that context lives; OpenSQL does not change it.
    TacBaseSQLContext* Context = nullptr;

private:
    void Asked(const char* step, TacBaseSQLContext& context) {
        Calls.push_back(step);
        Context = &context;
    }
};

} // namespace velmar::test
