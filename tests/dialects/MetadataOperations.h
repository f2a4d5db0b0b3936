#pragma once

#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedNamesList.h"

#include <functional>
#include <vector>

namespace velmar::test {

// One metadata operation of a provider, run with empty arguments on a context and its container.
struct MetadataOperation {
    const char* Name;
    std::function<void(TacBaseSyntaxProvider&, TacBaseSQLContext&, TacMetadataContainer&)> Run;
};

// The metadata operations of every provider that reads a catalogue with schemas.
inline std::vector<MetadataOperation> SchemaCatalogOperations() {
    using P = TacBaseSyntaxProvider;
    using C = TacBaseSQLContext;
    using M = TacMetadataContainer;
    return {
        {"GetSchemaNames",
         [](P& p, C& c, M&) {
             TastPtr<TSQLIdentifiersCollection> schemas = NewNode<TSQLIdentifiersCollection>(c);
             p.GetSchemaNames(c, *schemas, nullptr);
         }},
        {"LoadObjects", [](P& p, C& c, M& m) { p.LoadObjects(c, m, nullptr, nullptr); }},
        {"LoadRelations", [](P& p, C& c, M& m) { p.LoadRelations(c, m, nullptr, nullptr); }},
        {"LoadFieldsFromCatalog",
         [](P& p, C& c, M& m) {
             TacMetadataTable table(&m, c);
             p.LoadFieldsFromCatalog(c, table);
         }},
        {"GetDefaultSchemas",
         [](P& p, C& c, M&) {
             TastPtr<TSQLIdentifiersCollection> schemas = NewNode<TSQLIdentifiersCollection>(c);
             p.GetDefaultSchemas(c, *schemas);
         }},
    };
}

// The operations a vendor provider learns its server version before: those of the schemas and the databases',
// the user aggregates among them where the dialect loads them.
inline std::vector<MetadataOperation> MetadataOperations(bool withUserAggregates) {
    using P = TacBaseSyntaxProvider;
    using C = TacBaseSQLContext;
    using M = TacMetadataContainer;
    std::vector<MetadataOperation> operations = SchemaCatalogOperations();
    operations.push_back({"GetDatabaseNames", [](P& p, C& c, M&) {
                              TSQLQualifiedNamesList names(c);
                              p.GetDatabaseNames(c, names);
                          }});
    operations.push_back({"GetDefaultDatabase", [](P& p, C& c, M&) { p.GetDefaultDatabase(c); }});
    if (withUserAggregates)
        operations.push_back({"LoadUserAggregates", [](P& p, C& c, M& m) { p.LoadUserAggregates(c, m, nullptr); }});
    return operations;
}

} // namespace velmar::test
